/*
 * Builds a blocker holder in two stages: first the bars and the cutter are made at the holder's
 * origin with colliders and references, then Layout scales the bars and joins them end to end. The
 * striped meshes come last, because the number of bands depends on the lengths Layout settles on.
 * Bars are modelled one unit long and stretched by their scale, while the cutter is sized directly
 * in metres.
 */
#include "game/level_objects/blocker/BlockerLook.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFactory.h"
#include "game/level_objects/LightHapticCollision.h"
#include "game/level_objects/ObjectBuilds.h"
#include "game/level_objects/ObjectLooks.h"

namespace game {

namespace looks {

namespace {

constexpr float kBandLength = 0.5f;  // m of one red or white band

}  // namespace

// Each band is a box centred on the origin, lifted to its own middle: 3 stripes give bands 1/3
// high with middles at 1/6, 1/2 and 5/6. Even bands are red, so an odd count is red at both ends.
// At least one band is made, which also keeps the division defined.
engine::Mesh StripedBar(int stripes) {
  stripes = std::max(1, stripes);
  engine::Mesh bar;
  const float band = 1.0f / static_cast<float>(stripes);
  for (int i = 0; i < stripes; ++i) {
    engine::Mesh piece = engine::MeshFactory::Box({1.0f, band, 1.0f});
    const float middle = band * (static_cast<float>(i) + 0.5f);
    for (Vector3& p : piece.positions) p.y += middle;
    piece.colors.assign(piece.positions.size(), i % 2 == 0 ? kWarningRed : kWarningWhite);
    bar.Append(piece);
  }
  bar.MarkChanged();
  return bar;
}

void DressBar(engine::GameObject& bar, float lengthMetres) {
  // Rounded to whole bands, so their length varies a little: 3 m gives 6 bands of 0.5 m, 1.25 m
  // gives 3 of about 0.42 m.
  const int stripes = std::max(1, static_cast<int>(std::lround(lengthMetres / kBandLength)));
  Draw(bar, StripedBar(stripes), Color::White(), "HolderBar");
}

void DressBlocker(engine::GameObject& blocker, const Vector3& size) {
  engine::GameObject& look = Child(blocker, "Look", Vector3(0.0f));
  // The scale goes on the child, since the trigger box on the blocker itself is already in metres
  // and would be scaled a second time.
  look.transform().SetLocalScale(size);
  Draw(look, StripedBar(3), Color::White(), "Blocker");
}

}  // namespace looks

namespace {

// A bar standing on its origin along its up axis, turned by `turn` in the
// holder; a solid box of the bar's size once it is scaled.
HolderPart& Bar(const char* name, engine::Transform& holder, const Quaternion& turn, bool vibrate) {
  engine::GameObject& go = Placed(name, &holder, Vector3(0.0f), turn);
  engine::BoxCollider& box = go.AddComponent<engine::BoxCollider>();
  box.SetCenter({0.0f, 0.5f, 0.0f});
  if (vibrate) go.AddComponent<LightHapticCollision>();
  HolderPart& part = go.AddComponent<HolderPart>();
  // At y 1 in the bar's own space, so the bar's scale carries it to the far end: 3 m out for a bar
  // of 12 units.
  part.endPos = &Placed("End", &go.transform(), {0.0f, 1.0f, 0.0f}).transform();
  return part;
}

Vector3 CheckedBlockerSize(const Vector3& size) {
  const Vector3 fallback = BlockerHolderValues{}.blockerSize;
  for (int axis = 0; axis < 3; ++axis) {
    // NaN compares false with 0, so it needs the finite test. One bad side replaces all three.
    if (!std::isfinite(size[axis]) || size[axis] <= 0.0f) {
      engine::Log("BlockerHolder: blockerSize " + std::to_string(size.x) + ", " + std::to_string(size.y) + ", " +
                  std::to_string(size.z) + " has a side that is not above 0; the default used");
      return fallback;
    }
  }
  return size;
}

}  // namespace

BlockerHolder& BuildBlockerHolder(engine::Transform* parent, const Vector3& localPosition,
                                  const Quaternion& localRotation, const BlockerHolderValues& values) {
  engine::GameObject& root = Placed("BlockerHolder", parent, localPosition, localRotation);
  engine::Transform& t = root.transform();
  const Vector3 z(0.0f, 0.0f, 1.0f);
  HolderPart& up = Bar("PartVertical", t, engine::IdentityRotation(), values.vibrate);
  // Minus 90 degrees about z takes up to +x, plus 90 takes it to -x.
  HolderPart& across = Bar("PartHorizontal", t, engine::AngleAxis(values.mirrored ? 90.0f : -90.0f, z), values.vibrate);
  HolderPart* down = nullptr;
  if (values.holderType == BlockerHolder::HolderType::Rest_Horizontal) {
    down = &Bar("PartVertical_2", t, engine::AngleAxis(180.0f, z), values.vibrate);
  }
  const Vector3 size = CheckedBlockerSize(values.blockerSize);
  // A child of the holder, not of a bar, so no bar's scale distorts it; Layout moves it to the
  // last end.
  engine::GameObject& cutter = Placed("Blocker", &t, Vector3(0.0f));
  engine::BoxCollider& trigger = cutter.AddComponent<engine::BoxCollider>();
  trigger.SetSize(size);
  trigger.SetCenter({0.0f, 0.5f * size.y, 0.0f});
  trigger.SetIsTrigger(true);
  looks::DressBlocker(cutter, size);
  Blocker& blocker = cutter.AddComponent<Blocker>();
  blocker.removalType = values.removalType;

  BlockerHolder& holder = root.AddComponent<BlockerHolder>();
  holder.holderType = values.holderType;
  holder.partVertical = &up;
  holder.partHorizontal = &across;
  holder.partVertical_2 = down;
  holder.blocker = &blocker;
  holder.height = values.height;
  holder.width = values.width;
  holder.height_2 = values.height_2;
  holder.thickness = values.thickness;
  holder.Layout();
  // Drawn once laid out: the bands follow each bar's length.
  looks::DressBar(up.gameObject(), holder.BarScale(holder.height).y);
  looks::DressBar(across.gameObject(), holder.BarScale(holder.width).y);
  if (down) looks::DressBar(down->gameObject(), holder.BarScale(holder.height_2).y);
  return holder;
}

}  // namespace game
