/*
 * Places new objects at a pose local to their parent and gives animated ones a checked phase
 * offset, so a bad level value is logged rather than stopping the build.
 */
#include "game/level_objects/ObjectBuilds.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/level_objects/AnimationOffsetter.h"

namespace game {

engine::GameObject& Placed(std::string name, engine::Transform* parent, const Vector3& localPosition,
                           const Quaternion& localRotation) {
  engine::GameObject& go = engine::GameObject::Create(std::move(name));
  if (parent) go.transform().SetParent(parent, false);
  go.transform().SetLocalPosition(localPosition);
  go.transform().SetLocalRotation(localRotation);
  return go;
}

void AddOffsetter(engine::GameObject& go, const char* kind, int offset) {
  // Both ends are allowed: 20 passes, while 21 or -1 becomes 0.
  if (offset < 0 || offset > AnimationOffsetter::kMaxOffset) {
    engine::Log(std::string(kind) + ": offset " + std::to_string(offset) + " is outside 0..20; 0 used");
    offset = 0;
  }
  go.AddComponent<AnimationOffsetter>().offset = offset;
}

}  // namespace game
