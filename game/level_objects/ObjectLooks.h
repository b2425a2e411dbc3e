#pragma once
// What the looks of the level objects share, from generated meshes: the
// parts they are made of, a mesh drawn with a paint of its own, and the idle
// bob and spin of the pick-ups. Each kind's own look lives in its folder's
// Look file and adds the drawing to an object that already has its shape
// and logic, so a template of any maker can use it. Animated looks go on a
// child "Look" of their own, with a float parameter "offset" for an
// AnimationOffsetter.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/base/Types.h"

namespace game::looks {

// A child `name` of `parent` at `at`, turned by `turn` (local values): the
// parts the code-drawn looks are made of.
engine::GameObject& Part(const char* name, engine::Transform& parent, const engine::Vector3& at,
                         const engine::Quaternion& turn = engine::IdentityRotation());
// A child `name` of `parent` at `local`, its turn left as made.
engine::GameObject& Child(engine::GameObject& parent, const char* name, const Vector3& local);

// A mesh renderer on `go` drawing `mesh` in `color`, with a material of its own named `materialName`.
void Draw(engine::GameObject& go, engine::Mesh mesh, const Color& color, const char* materialName);
// A paint that many objects share (meshes and materials do not change once
// built), and a mesh renderer on `go` drawing a shared mesh with it.
std::shared_ptr<engine::Material> Paint(std::string name, const Color& color);
void Draw(engine::GameObject& go, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material);
// The mesh with every position moved by `offset` (a box hanging below its origin).
engine::Mesh Moved(engine::Mesh mesh, const Vector3& offset);

// An idle motion on `look`: a bob up and down (`bob` m every `bobPeriod` s)
// and a turn about up (every `spinPeriod` s), both shifted by "offset".
void Animate(engine::GameObject& look, float bob, float bobPeriod, float spinPeriod);

}  // namespace game::looks
