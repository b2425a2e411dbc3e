// Pieces made ahead: a cut takes a container and exactly the links it lost
// from the stock, each used once; the stock builds nothing in the cut's
// frame or the next ones, then tops itself up one object a frame; without a
// stock, a piece is the link-container template, instantiated at the cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "tests/game/chain/ChainFixture.h"

namespace chain_test {
namespace {

class PieceStockTest : public ChainTest {
 protected:
  LinkContainer& Chain(int size) {
    LinkContainer& c = MakePlayer(size);
    Frames(6);
    return c;
  }
  // Whether the object waits in the stock (under its object, asleep).
  bool InStock(const Component& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
      if (t == &stock->transform()) return true;
    }
    return false;
  }
};

TEST_F(PieceStockTest, TheStockIsFullBeforeTheFirstCut) {
  EXPECT_EQ(stock->readyContainers(), stock->containers);
  EXPECT_EQ(stock->readyLinks(), stock->links);
}

struct Loss {
  const char* name;
  int size;
  int from;  // LoseRestPartsFrom this link (-1: LosePartsAround link 5)
  int lost;
};

TEST_F(PieceStockTest, ACutTakesAPieceMadeAheadWithExactlyTheLinksLost) {
  const Loss losses[] = {{"the rest from link 6", 10, 6, 4}, {"a cut through the middle", 10, -1, 5},
                         {"the rest from link 2 of 25", 25, 2, 23}};
  for (const Loss& loss : losses) {
    SCOPED_TRACE(loss.name);
    LinkContainer& c = Chain(loss.size);
    Frames(60);  // the stock is full again
    const int containers = stock->readyContainers();
    const int links = stock->readyLinks();
    if (loss.from >= 0) {
      c.LoseRestPartsFrom(*c.links[static_cast<std::size_t>(loss.from)]);
    } else {
      c.LosePartsAround(*c.links[5]);
    }
    ASSERT_EQ(Pieces().size(), 1u);
    const LinkContainer& piece = *Pieces().front();
    EXPECT_EQ(piece.links.size(), static_cast<std::size_t>(loss.lost)) << "no spare links";
    EXPECT_EQ(piece.size, loss.lost);
    EXPECT_EQ(stock->readyContainers(), containers - 1);
    EXPECT_EQ(stock->readyLinks(), links - loss.lost);
    for (int i = 0; i < piece.size; ++i) {
      const Link& l = *piece.links[static_cast<std::size_t>(i)];
      EXPECT_EQ(l.order, i);
      EXPECT_EQ(l.gameObject().name(), "Link_" + std::to_string(i));
      EXPECT_TRUE(l.gameObject().activeInHierarchy());
      EXPECT_EQ(l.configurable == nullptr, i == 0) << "only the base has no joint, link " << i;
    }
    for (const auto& p : Pieces()) DestroyImmediate(p->gameObject());
    DestroyPlayer();
  }
}

// Nothing is built in the frame of the cut, nor in the frame of the next
// physics step (which takes the piece in); then one object a frame until full.
TEST_F(PieceStockTest, TheStockIsToppedUpOneObjectAFrameAwayFromTheCut) {
  LinkContainer& c = Chain(10);
  c.LoseRestPartsFrom(*c.links[4]);
  const int full = stock->containers + stock->links;
  const int afterCut = stock->readyContainers() + stock->readyLinks();
  EXPECT_EQ(afterCut, full - 7);
  NextPhysicsStep();
  EXPECT_EQ(stock->readyContainers() + stock->readyLinks(), afterCut);
  for (int k = 1; k <= 7; ++k) {
    Frames(1);
    EXPECT_EQ(stock->readyContainers() + stock->readyLinks(), afterCut + k) << "frame " << k;
  }
  Frames(10);
  EXPECT_EQ(stock->readyContainers() + stock->readyLinks(), full);
}

// Every piece has its own container and links, none of them back in the
// stock, and a destroyed piece takes its links with it.
TEST_F(PieceStockTest, EachPieceAndLinkIsUsedOnce) {
  std::set<const Object*> used;
  std::vector<Ref<Link>> links;
  for (int cut = 0; cut < 4; ++cut) {
    LinkContainer& c = Chain(10);
    c.LoseRestPartsFrom(*c.links[7]);
    Frames(30);
    DestroyPlayer();
  }
  const std::vector<LinkContainer*> pieces = Pieces();
  ASSERT_EQ(pieces.size(), 4u);
  for (const LinkContainer* piece : pieces) {
    EXPECT_TRUE(used.insert(piece).second);
    EXPECT_FALSE(InStock(*piece));
    for (const auto& l : piece->links) {
      EXPECT_TRUE(used.insert(l.Get()).second) << "a link in two pieces";
      EXPECT_FALSE(InStock(*l));
      links.emplace_back(l);
    }
  }
  DestroyImmediate(level->gameObject());
  for (const auto& l : links) EXPECT_EQ(l.Get(), nullptr);
}

// Without a stock the piece is a fresh link-container template, spares and
// all, placed, kicked and faded the same way.
TEST_F(PieceStockTest, WithoutAStockAPieceIsTheTemplateInstantiatedAtTheCut) {
  DestroyImmediate(stock->gameObject());
  LinkContainer& c = Chain(10);
  const Vector3 lostBase = c.links[6]->transform().position();
  c.LoseRestPartsFrom(*c.links[6]);
  ASSERT_EQ(Pieces().size(), 1u);
  const LinkContainer& piece = *Pieces().front();
  EXPECT_EQ(piece.links.size(), 30u);
  EXPECT_EQ(piece.size, 4);
  EXPECT_NEAR(glm::length(piece.links[0]->transform().position() - lostBase), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace chain_test
