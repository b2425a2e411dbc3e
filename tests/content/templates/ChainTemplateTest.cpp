/*
 * Instantiates the chain templates and checks how the copies are wired before any frame is
 * stepped. Each test builds the shipped scene through the fixture, makes its copies with
 * Instantiate, then reads the links back through LinksOf, whose order is the hierarchy's, so an
 * index in that list is a link's place counted from the base. A player, an enemy beside a player
 * and a piece without a player are covered in turn. Pointers a test goes on to dereference are
 * mostly asserted first, so a missing part ends that test with a message instead of a crash.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/templates/ChainTemplates.h"
#include "content/templates/ChainTuning.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "game/chain/Feet.h"
#include "game/chain/LineModifier.h"
#include "game/chain/Link.h"
#include "game/chain/LinkController.h"
#include "tests/content/scene/GameSceneFixture.h"

namespace content::test {
namespace {

using game::Link;
using game::LinkContainer;
using game::Player;

// The link objects in hierarchy order, spares (inactive ones) included.
std::vector<Link*> LinksOf(const LinkContainer& chain) { return chain.GetComponentsInChildren<Link>(true); }

// Reads the first link alone, so the result speaks for a whole chain only while its links share
// one colour. The chain must have at least one link, since front() on an empty list is undefined.
engine::Color LinkColor(const LinkContainer& chain) {
  return LinksOf(chain).front()->meshRenderer->sharedMaterial()->GetColor("_Color");
}

// A player's template needs the scene's managers: it registers on creation.
class ChainTemplateTest : public GameSceneTest {
 protected:
  // Runs before each test's body, so the managers are there by the time a template is
  // instantiated.
  ChainTemplateTest() { BuildShipped(); }
};

TEST_F(ChainTemplateTest, ThePlayerHoldsThirtyLinksNamedInOrderEachJoinedToTheOneBelow) {
  Player* player = engine::Instantiate(PlayerTemplate());
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->owner, Player::Owner::Player_1);
  ASSERT_NE(player->linkContainer, nullptr);
  EXPECT_NE(player->pathFollower, nullptr);
  const std::vector<Link*> links = LinksOf(*player->linkContainer);
  // Spares count too: the total is 30 however many links are active.
  ASSERT_EQ(links.size(), 30u);
  for (std::size_t i = 0; i < links.size(); ++i) {
    const Link& link = *links[i];
    SCOPED_TRACE("link " + std::to_string(i));
    EXPECT_EQ(link.gameObject().name(), "Link_" + std::to_string(i));
    ASSERT_NE(link.rb, nullptr);
    ASSERT_NE(link.capsuleCollider, nullptr);
    EXPECT_EQ(link.capsuleCollider->radius(), ChainTuning::kCapsuleRadius);
    EXPECT_NE(link.meshRenderer, nullptr);
    EXPECT_NE(link.bottomTransform, nullptr);
    EXPECT_NE(link.capDown, nullptr);
    EXPECT_NE(link.capUp, nullptr);
    EXPECT_NE(link.onEnableParticle, nullptr);
    // The base is handled apart because i is unsigned: i - 1 at 0 would wrap around and index far
    // outside the list. From there on link 7, for example, must be joined to the body of link 6,
    // which the previous pass has already found non-null.
    if (i == 0) {
      EXPECT_EQ(link.configurable, nullptr) << "the base has nothing below it";
    } else {
      ASSERT_NE(link.configurable, nullptr);
      EXPECT_EQ(link.configurable->connectedBody(), links[i - 1]->rb.Get());
      EXPECT_EQ(link.configurable->angularYZDrive().maximumForce, ChainTuning::kDriveMaximumForce);
    }
  }
  const game::LineModifier& line = *player->linkContainer->lineModifier;
  EXPECT_NE(line.line, nullptr);
  EXPECT_NE(line.worldPathDeform, nullptr);
  ASSERT_NE(line.feet, nullptr);
  const engine::Animator& feet = *line.feet->animator;
  EXPECT_TRUE(feet.HasParameter("speed"));
  EXPECT_TRUE(feet.HasParameter("run"));
}

TEST_F(ChainTemplateTest, TheEnemyRunsBesideThePlayerOnItsOwnKeysInItsOwnColour) {
  Player* player = engine::Instantiate(PlayerBesideEnemyTemplate());
  Player* enemy = engine::Instantiate(EnemyTemplate());
  ASSERT_NE(player, nullptr);
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(player->owner, Player::Owner::Player_1);
  EXPECT_EQ(enemy->owner, Player::Owner::Player_2);
  // The sideways offset sits on the chain's own transform, relative to its parent, not on the
  // player object.
  EXPECT_FLOAT_EQ(player->linkContainer->transform().localPosition().x, kPlayerBesideEnemyOffset);
  EXPECT_FLOAT_EQ(enemy->linkContainer->transform().localPosition().x, kEnemyOffset);
  const game::LinkController* keys = enemy->linkContainer->GetComponent<game::LinkController>();
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->owner, Player::Owner::Player_2);
  EXPECT_TRUE(keys->useController);
  // Only the enemy's chain carries this controller; one on the player's chain as well would fail
  // here.
  EXPECT_EQ(player->linkContainer->GetComponent<game::LinkController>(), nullptr);
  EXPECT_NE(LinkColor(*player->linkContainer), LinkColor(*enemy->linkContainer));
  EXPECT_EQ(LinksOf(*enemy->linkContainer).size(), 30u);
}

TEST_F(ChainTemplateTest, APieceIsAChainOfSimulatedLinksWithoutAPlayer) {
  LinkContainer* piece = engine::Instantiate(LinkContainerTemplate());
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->GetComponent<Player>(), nullptr);
  EXPECT_EQ(piece->player, nullptr);
  const std::vector<Link*> links = LinksOf(*piece);
  ASSERT_EQ(links.size(), 30u);
  // This includes link 0, so no link of a piece is held in place as a kinematic base.
  for (const Link* link : links) EXPECT_FALSE(link->rb->isKinematic()) << link->gameObject().name();
  // With link 0 at the local origin, the container's position is also that of its lowest link.
  EXPECT_EQ(links.front()->transform().localPosition(), engine::Vector3(0.0f)) << "placed by its lower end";
}

}  // namespace
}  // namespace content::test
