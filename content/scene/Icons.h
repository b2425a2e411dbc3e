#pragma once
// The interface's own pictures, painted by code and added to the renderer's
// sprite library under the names below (the engine's built-ins, "circle",
// "star", "coin", "panel", stay as they are). Icons are white shapes, tinted
// by the image's colour; the grey coin and the baked upgrade faces carry
// their own colours, since the upgrade manager swaps sprites, not colours.
#include "engine/render/SpriteLibrary.h"

namespace content::sprites {

inline constexpr const char* kShadow = "ui.shadow";          // soft rounded blur, sliced
inline constexpr const char* kPill = "ui.pill";              // rounded rectangle, corner 48, sliced
inline constexpr const char* kCard = "ui.card";              // rounded rectangle, corner 56, sliced
inline constexpr const char* kButton = "ui.button";          // a toon button face over a darker lip, sliced
inline constexpr const char* kBarPill = "ui.barPill";        // a 36-high pill with round ends, sliced
inline constexpr const char* kStarOn = "ui.starOn";          // a gold star with a warm rim
inline constexpr const char* kStarOff = "ui.starOff";        // a dark star with a light rim: not earned yet
inline constexpr const char* kGear = "ui.gear";
inline constexpr const char* kSpeaker = "ui.speaker";
inline constexpr const char* kSpeakerOff = "ui.speakerOff";
inline constexpr const char* kVibrate = "ui.vibrate";
inline constexpr const char* kVibrateOff = "ui.vibrateOff";
inline constexpr const char* kMotion = "ui.motion";        // a ball with speed lines behind it
inline constexpr const char* kMotionOff = "ui.motionOff";  // the ball at rest, struck through
inline constexpr const char* kStarOutline = "ui.starOutline";
inline constexpr const char* kCheck = "ui.check";
inline constexpr const char* kClose = "ui.close";
inline constexpr const char* kLock = "ui.lock";
inline constexpr const char* kClock = "ui.clock";
inline constexpr const char* kLinks = "ui.links";           // three links of the chain, in its colours (drawn untinted)
inline constexpr const char* kPlusBadge = "ui.plusBadge";   // a green round badge with a plus, in colour
inline constexpr const char* kRiseBadge = "ui.riseBadge";   // the same with a rising arrow
inline constexpr const char* kMail = "ui.mail";
inline constexpr const char* kHeart = "ui.heart";
inline constexpr const char* kRetry = "ui.retry";
inline constexpr const char* kCoinGrey = "ui.coinGrey";          // the coin beside a price out of reach
inline constexpr const char* kUpgradeOn = "ui.upgradeOn";        // a buy button that can be pressed
inline constexpr const char* kUpgradeOff = "ui.upgradeOff";      // and one that cannot

// Paints every picture above into the library (replacing earlier ones).
void AddInterfaceSprites(engine::SpriteLibrary& library);

}  // namespace content::sprites
