/*
 * Runs an object pool on a headless engine and checks its stock after filling, handing out,
 * recycling and topping up. Copies are numbered from one counter in the fixture, so a copy's name
 * shows its place in the order and the counter shows how many were built. Each test calls MakePool
 * first, because the pool pointer is null until then.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/base/M_Pool.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;
using namespace game;

namespace {

struct Pool : ::testing::Test {
  test_support::HeadlessGame game;
  Engine& engine = game.engine();
  int made = 0;
  M_Pool* pool = nullptr;

  void MakePool(int size, bool withTemplate = true) {
    Template<M_Pool> tpl{"M_Pool", [this, size, withTemplate]() -> GameObject& {
                           GameObject& go = GameObject::Create("M_Pool");
                           M_Pool& p = go.AddComponent<M_Pool>();
                           p.poolSize = size;
                           if (withTemplate)
                             p.objectPrefab = {"Copy", [this]() -> GameObject& {
                                                 // The increment comes after the name is built, so
                                                 // the first copy is copy0 and made always equals the
                                                 // number of copies.
                                                 return GameObject::Create("copy" + std::to_string(made++));
                                               }};
                           return go;
                         }};
    pool = Instantiate(tpl);
    engine.Frame();  // Start fills the stock
  }
  // The static reference outlives the fixture, so it is cleared here; this body runs before the
  // game member is destroyed.
  ~Pool() override { M_Pool::II = nullptr; }
};

TEST_F(Pool, HandsOutFirstInFirstOutAndRefillsWhenEmptied) {
  MakePool(3);
  EXPECT_EQ(pool->stockSize(), 3);
  GameObject* a = pool->GetObject();
  GameObject* b = pool->GetObject();
  EXPECT_EQ(made, 3);
  // Two requests leave one idle copy. This one takes it, and the refill adds copy3 to copy5, so
  // made goes from 3 to 6.
  GameObject* c = pool->GetObject();
  EXPECT_EQ(a->name(), "copy0");
  EXPECT_EQ(b->name(), "copy1");
  EXPECT_EQ(c->name(), "copy2");
  EXPECT_EQ(made, 6) << "the third request refills before it returns";
  EXPECT_EQ(pool->stockSize(), 3);
  EXPECT_TRUE(c->activeSelf());
  EXPECT_EQ(c->transform().parent(), &pool->transform());
  for (const auto& idle : pool->pooledObjects) {
    EXPECT_FALSE(idle->activeSelf());
    EXPECT_EQ(idle->transform().localPosition(), Vector3(0, 0, 0));
  }
}

TEST_F(Pool, ReturnsBeyondTheLimitAreDestroyedAtOnce) {
  MakePool(3);
  GameObject& extra = GameObject::Create("extra");
  Ref<GameObject> ref = &extra;
  pool->RecycleObjectToPool(&extra);
  EXPECT_TRUE(ref == nullptr);
  EXPECT_EQ(pool->stockSize(), 3);
}

TEST_F(Pool, AForeignObjectReturnedIsHandedOutInTurn) {
  MakePool(3);
  // Taking one out leaves 2 of 3 idle. With a full stock the stranger would be destroyed instead
  // of kept.
  GameObject* a = pool->GetObject();
  GameObject& stranger = GameObject::Create("stranger");
  stranger.transform().SetPosition({4, 5, 6});
  pool->RecycleObjectToPool(&stranger);
  EXPECT_FALSE(stranger.activeSelf());
  EXPECT_EQ(stranger.transform().localPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(pool->GetObject()->name(), "copy1");
  EXPECT_EQ(pool->GetObject()->name(), "copy2");
  EXPECT_EQ(pool->GetObject(), &stranger);
  (void)a;
}

TEST_F(Pool, RefreshTopsUpOnlyWhenShort) {
  MakePool(5);
  // The argument is a target, not an amount to add: 2 changes nothing at 5, while 8 builds just 3
  // more.
  pool->RefreshPoolOfObjects(2);
  EXPECT_EQ(pool->stockSize(), 5);
  pool->RefreshPoolOfObjects(8);
  EXPECT_EQ(pool->stockSize(), 8);
  EXPECT_EQ(made, 8);
}

TEST_F(Pool, WithoutATemplateNothingIsMadeOrHandedOut) {
  MakePool(3, false);
  EXPECT_EQ(pool->stockSize(), 0);
  EXPECT_EQ(pool->GetObject(), nullptr);
}

}  // namespace
