#pragma once
// How the level objects look, from generated meshes: warning bars in red
// and white, pick-up links glowing green, gold stars. Each Dress function
// adds the drawing to an object that already has its shape and logic, so a
// template of any maker can use it. Animated looks go on a child "Look" of
// their own, with a float parameter "offset" for an AnimationOffsetter.
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "game/base/Types.h"

namespace game::looks {

inline const Color kWarningRed{0.88f, 0.12f, 0.10f, 1.0f};
inline const Color kWarningWhite{0.97f, 0.96f, 0.93f, 1.0f};
inline const Color kPickupGreen{0.30f, 1.0f, 0.42f, 1.0f};
inline const Color kStarGold{1.0f, 0.80f, 0.16f, 1.0f};

// A bar 1 wide and deep from y 0 to 1, in `stripes` bands alternating red
// and white from the bottom (vertex colours), so it can be scaled to length.
engine::Mesh StripedBar(int stripes);
// A five-pointed star on the xy plane, point up, `thickness` deep along z,
// flat-shaded.
engine::Mesh Star(float outerRadius, float innerRadius, float thickness);

// A child `name` of `parent` at `at`, turned by `turn` (local values): the
// parts the code-drawn looks are made of.
engine::GameObject& Part(const char* name, engine::Transform& parent, const engine::Vector3& at,
                         const engine::Quaternion& turn = engine::IdentityRotation());

// The bar's own mesh: bands about 0.5 m long for a bar `lengthMetres` long.
void DressBar(engine::GameObject& bar, float lengthMetres);
// A red and white block of `size` (metres) reaching from the object's origin along its up axis.
void DressBlocker(engine::GameObject& blocker, const Vector3& size);
// A green link, tilted, bobbing and spinning about `centreHeight` above the origin.
void DressPickupLink(engine::GameObject& pickup, float centreHeight);
// A gold star, standing, spinning and bobbing about `centreHeight` above the origin.
void DressStar(engine::GameObject& star, float centreHeight);

}  // namespace game::looks
