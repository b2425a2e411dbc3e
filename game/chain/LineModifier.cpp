#include "game/chain/LineModifier.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "game/chain/Feet.h"
#include "game/chain/LinkContainer.h"
#include "game/base/M_Logic.h"

namespace game {

namespace {
constexpr float kMeshRestLength = 5.0f;  // the bent mesh's length at scale 1
}  // namespace

// The skinned look shows the line and the mesh bent along it.
void LineModifier::Awake() {
  const M_Logic* logic = M_Logic::I();
  if (!logic || !logic->isSkinned) return;
  if (engine::GameObject* go = line.Get()) go->SetActive(true);
  if (engine::GameObject* go = worldPathDeform.Get()) go->SetActive(true);
}

// A cut-off piece has no feet to stand on.
void LineModifier::Start() {
  LinkContainer* chain = linkContainer.Get();
  if (chain && !chain->player) {
    if (Feet* f = feet.Get()) f->gameObject().SetActive(false);
  }
}

void LineModifier::CreateKnots(const std::vector<Vector3>& localPositions) {
  spline.Clear();
  spline.Reserve(localPositions.size() + 1);
  spline.AddKnot(Vector3(0.0f));
  for (const Vector3& p : localPositions) spline.AddKnot(p);
}

void LineModifier::AddKnot(const Vector3& localPosition) { spline.AddKnot(localPosition); }

void LineModifier::RemoveKnots(int targetSize) {
  while (static_cast<long long>(spline.KnotCount()) > targetSize && spline.KnotCount() > 0) spline.RemoveLastKnot();
}

// Knot i onto link i, smooth handles through them, and the mesh stretched to
// the line. Only a skinned chain shows the mesh; measuring the line's length
// every frame for a mesh nobody sees cost a fifth of the game's frame.
void LineModifier::SetKnotPositions(const std::vector<engine::Ref<Link>>& links) {
  const std::size_t count = std::min(spline.KnotCount(), links.size());
  for (std::size_t i = 0; i < count; ++i) spline.SetKnotPosition(i, links[i]->transform().localPosition());
  spline.SmoothAllHandles();
  const M_Logic* logic = M_Logic::I();
  if (logic && logic->isSkinned) deformer.SetScale({1.0f, spline.Length() / kMeshRestLength, 1.0f});
}

}  // namespace game
