#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/spline/LineShape.h"
#include "engine/spline/PathDeformer.h"
#include "game/chain/Link.h"
#include "game/base/Types.h"

namespace game {

class Feet;
class LinkContainer;

// A smooth line through the chain's links (one knot per active link), along
// which the skinned chain mesh is bent.
class LineModifier : public engine::Component {
 public:
  engine::Ref<LinkContainer> linkContainer;
  engine::Ref<Feet> feet;
  engine::Ref<engine::GameObject> line;             // the object that shows the line
  engine::Ref<engine::GameObject> worldPathDeform;  // the object with the bent mesh
  engine::LineShape spline;                         // the line's curve
  engine::PathDeformer deformer;

  void CreateKnots(const std::vector<Vector3>& localPositions);
  void AddKnot(const Vector3& localPosition);
  void RemoveKnots(int targetSize);
  void SetKnotPositions(const std::vector<engine::Ref<Link>>& links);

  void Awake() override;
  void Start() override;
};

}  // namespace game
