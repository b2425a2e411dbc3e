#pragma once
// The chain templates: the player's, the enemy's, the player's beside an
// enemy, and the link container that cut-off pieces become.
//
// A player template:
//   "Player"            Player, PathFollower (the follower carries this root along the road)
//     "LinkContainer"   LinkContainer (stored size 1; the player sets the start size),
//                       LinkController for the enemy (keys "Horizontal_2", "Vertical_2")
//       "Link_0".."Link_29"  Link, Rigidbody, CapsuleCollider, ConfigurableJoint to the link
//                       below (none on Link_0, the base), the link's mesh; children "Bottom"
//                       (the marker at its lower end, its origin), "CapDown", "CapUp" and
//                       "GrowSparkle" (the ParticleSystem played when growth adds it)
//       "LineModifier"  LineModifier; "Line" (the line's object) and "BentMesh" (the tube
//                       bent along the line), both inactive until the chain is skinned
//       "Feet"          Feet with its Animator (float "speed", bool "run"), two feet below
//
// Every link stands 0.5 above the one below it, Link_0 at 0.5 above the root,
// where the feet end. Values: ChainTuning.h and docs/tuning.md, "Chain".
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "game/chain/LinkContainer.h"
#include "game/chain/Player.h"

namespace content {

// How a chain looks: the two colours its links alternate between and the
// colour of the rings between them.
struct ChainLook {
  engine::Color linkA;
  engine::Color linkB;
  engine::Color rings;
};

// The single-player chain (owner Player_1) on the road's middle.
engine::Template<game::Player> PlayerTemplate();
// The player's chain when an enemy runs beside it: left of the middle.
engine::Template<game::Player> PlayerBesideEnemyTemplate();
// The enemy's chain (owner Player_2), right of the middle, steered by its keys.
engine::Template<game::Player> EnemyTemplate();
// The chain a cut-off piece becomes: the same links, every body simulated.
engine::Template<game::LinkContainer> LinkContainerTemplate();
// What pieces are made ahead from (game::PieceStock): the link-container
// template's container without links ("LinkContainer" with its line and
// feet), and one of its links with a joint to nothing yet ("Link_0" painted
// like the template's even links, or "Link_1" like its odd ones).
engine::Template<game::LinkContainer> PieceTemplate();
engine::Template<game::Link> PieceLinkTemplate(bool second);

// Sideways place of the chains when two run, metres right of the road's middle.
inline constexpr float kPlayerBesideEnemyOffset = -1.25f;
inline constexpr float kEnemyOffset = 1.25f;

ChainLook PlayerLook();
ChainLook EnemyLook();

}  // namespace content
