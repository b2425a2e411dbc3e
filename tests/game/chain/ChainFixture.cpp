/*
 * Builds the scene the chain tests share, then lets them add a player to it, run it and check it.
 * The constructor makes the managers first, because the curves, templates and piece stock set up
 * after them are stored on or read from them. MakePlayer then builds a player with its chain from
 * a template and returns only after a physics step, so tests start from a settled chain. The raw
 * pointers it fills stay valid until DestroyPlayer clears them.
 */
#include "tests/game/chain/ChainFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"

namespace chain_test {

namespace {
template <typename T>
T& Manager(const char* name) {
  return GameObject::Create(name).AddComponent<T>();
}
}  // namespace

ChainTest::ChainTest() {
  logic = &Manager<M_Logic>(M_Logic::kSceneObjectName);
  ease = &Manager<M_Ease>(M_Ease::kSceneObjectName);
  prefabs = &Manager<M_Prefabs>(M_Prefabs::kSceneObjectName);
  levels = &Manager<M_Level>(M_Level::kSceneObjectName);
  colors = &Manager<M_Color>(M_Color::kSceneObjectName);
  haptic = &Manager<M_Haptic>(M_Haptic::kSceneObjectName);
  colors->deathColor = {0.2f, 0.2f, 0.25f, 1.0f};
  colors->deathColorTime = 0.6f;
  UseConstantCurves();
  ChainTemplateSettings piece;
  piece.name = "Piece";
  prefabs->linkContainerPrefab = ChainTemplate(piece);
  // Pieces are made ahead from the same template taken apart: its container and its links.
  ChainTemplateSettings container = piece;
  // Only the link count differs from the whole piece, so a container and loose links put together
  // match it.
  container.links = 0;
  prefabs->pieceContainerPrefab = ChainTemplate(container);
  prefabs->pieceLinkPrefabs = {LinkTemplate(piece)};
  // Added after the templates are set, so they are in place whenever the stock first reads them.
  stock = &Manager<PieceStock>(PieceStock::kSceneObjectName);

  // A level in play; the game flow's reaction to its end is not under test.
  GameObject& levelObject = GameObject::Create("Level");
  level = &levelObject.AddComponent<Level>();
  level->SetEnabled(false);
  level->SetProgression(Level::Progression::LevelStart_Stage_1);
  level->canBeCompleted = false;
  road = &GameObject::Create("Road");
  road->transform().SetParent(&levelObject.transform());
  road->transform().SetPosition({0.0f, -0.5f, 0.0f});
  road->AddComponent<BoxCollider>().SetSize({60.0f, 1.0f, 400.0f});
}

void ChainTest::UseConstantCurves() {
  ease->springPositionCurve = Curve::Constant(1.0f);
  ease->dampingCurve = Curve::Constant(1.0f);
  ease->dragCurve = Curve::Constant(1.0f);
  ease->rotationTime = Curve::Constant(0.5f);
  logic->twistCurve = Curve::Constant(1.0f);
}

void ChainTest::UseShapedCurves() {
  // Arguments are start time, start value, end time, end value: the spring factor falls from 1 at
  // 0 to 0.3 at 1, so 0.65 midway.
  ease->springPositionCurve = Curve::Linear(0.0f, 1.0f, 1.0f, 0.3f);
  ease->dampingCurve = Curve::Linear(0.0f, 1.0f, 1.0f, 0.4f);
  ease->dragCurve = Curve::Linear(0.0f, 1.0f, 1.0f, 4.0f);
  ease->rotationTime = Curve::EaseInOut(0.0f, 0.4f, 1.0f, 0.1f);
  logic->twistCurve = Curve::EaseInOut(0.0f, 1.0f, 1.0f, 0.5f);
}

LinkContainer& ChainTest::MakePlayer(int startSize, int linkObjects, const Vector3& position,
                                     const Quaternion& rotation, float drag) {
  logic->startSize = startSize;
  ChainTemplateSettings settings;
  settings.links = linkObjects;
  settings.drag = drag;
  // Position and rotation are captured by reference, which holds because the template is a local
  // used up before this call returns.
  Template<Player> tpl{"Player", [&, startSize, settings]() -> GameObject& {
                         GameObject& root = GameObject::Create("Player");
                         root.transform().SetPositionAndRotation(position, rotation);
                         Player& p = root.AddComponent<Player>();
                         PathFollower& f = root.AddComponent<PathFollower>();
                         LinkContainer* c = Instantiate(ChainTemplate(settings), &root.transform());
                         p.linkContainer = c;
                         p.pathFollower = &f;
                         c->player = &p;
                         // Size may be below the number of link objects: MakePlayer(10) gives 30
                         // links, of which 0 to 9 are active and 10 to 29 wait switched off.
                         c->size = startSize;
                         return root;
                       }};
  player = Instantiate(tpl);
  follower = player->pathFollower.Get();
  chain = player->linkContainer.Get();
  Frames(1);
  NextPhysicsStep();  // the joints take their rest rotations
  return *chain;
}

void ChainTest::DestroyPlayer() {
  // Pieces already cut off hang under the level, not the player, so they survive this and a test
  // removes them itself.
  if (player) DestroyImmediate(player->gameObject());
  player = nullptr;
  follower = nullptr;
  chain = nullptr;
}

void ChainTest::NextPhysicsStep() {
  // Waits on the step count because a frame need not contain a physics step; physics must be
  // running, or the loop never ends.
  const int steps = physics.stats().steps;
  while (physics.stats().steps == steps) Frames(1);
}

void ChainTest::ExpectInvariants(const LinkContainer& c) {
  // A failed ASSERT leaves only this function, before any link is indexed; the calling test goes
  // on.
  ASSERT_LE(c.size, static_cast<int>(c.links.size()));
  for (std::size_t i = 0; i < c.links.size(); ++i) {
    const Link* link = c.links[i].Get();
    ASSERT_NE(link, nullptr) << i;
    EXPECT_EQ(link->order, static_cast<int>(i));
    EXPECT_EQ(link->gameObject().name(), "Link_" + std::to_string(i));
    EXPECT_EQ(link->gameObject().activeSelf(), static_cast<int>(i) < c.size) << "link " << i;
    EXPECT_EQ(link->linkContainer.Get(), &c) << i;
  }
  EXPECT_EQ(Knots(c), static_cast<std::size_t>(c.size)) << "one knot per active link";
}

std::vector<LinkContainer*> ChainTest::Pieces() const {
  std::vector<LinkContainer*> out;
  for (Transform* child : level->transform().children()) {
    // The road is a child of the level too, and is passed over for having no LinkContainer.
    if (auto* c = child->gameObject().GetComponent<LinkContainer>()) out.push_back(c);
  }
  return out;
}

}  // namespace chain_test
