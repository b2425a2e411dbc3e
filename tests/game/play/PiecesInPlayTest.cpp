// What is cut off the chain in the shipped game: each piece falls onto the
// road (or the ground beside it), stays on it and comes to rest.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "tests/game/play/PlayFixture.h"

namespace game::play_test {
namespace {

constexpr float kLinkRadius = 0.25f;
constexpr float kRestSpeed = 0.05f;  // m/s
// s after the piece is made. A piece is flung back at up to 20 m/s (its kick
// counts every link object of the template) and slides along the road: a cut
// at the first level's stairs slides back down its open road for about 7 s.
constexpr double kRestWithin = 8.0;
// s the test runs on past the level's end: pieces sliding back from the
// stairs may knock an earlier piece, which must then settle again.
constexpr int kSecondsAfterEnd = 15;

struct PieceRecord {
  double madeAt = 0.0;
  double restAt = -1.0;       // since when every link has moved slower than kRestSpeed (-1: not now)
  double firstRestAt = -1.0;  // the first time it was at rest after its fling
  bool moved = false;
  float lowest = 1e9f;   // the lowest clearance of a link over the surface under it, m
  int links = 0;
};

using Pieces = PlayScene;

// A cut at link 3 two seconds into level 1 (and whatever the obstacles cut
// on the way): every piece's links stay no deeper than a link radius under
// the surface beneath them, to the end of the level and fifteen seconds past
// it; each comes to rest within kRestWithin and is at rest at the end.
TEST_F(Pieces, ACutOffPieceLandsOnTheRoadAndComesToRest) {
  ASSERT_NO_FATAL_FAILURE(Start(PlaySettings().Size(8).Level(0)));
  ASSERT_TRUE(game->PressJoystick());
  ASSERT_TRUE(game->ReleaseJoystick());  // held once: the chain keeps running
  game->AdvanceSeconds(2.0);
  ASSERT_EQ(chain().size, 8);
  chain().LosePartsAround(link(3));
  ASSERT_EQ(chain().size, 3) << "links 1 to 5 go";

  std::map<const LinkContainer*, PieceRecord> pieces;
  std::map<const LinkContainer*, engine::Ref<LinkContainer>> alive;
  const auto check = [&] {
    for (LinkContainer* c : AllChains()) {
      if (c->player) continue;
      PieceRecord& record = pieces[c];
      if (!alive.count(c)) {
        alive.emplace(c, engine::Ref<LinkContainer>(*c));
        record.madeAt = game->time();
        record.links = c->size;
      }
      bool resting = true;
      for (int i = 0; i < c->size && i < static_cast<int>(c->links.size()); ++i) {
        const Link& l = *c->links[static_cast<std::size_t>(i)];
        const Vector3 low = LowestPoint(l);
        const std::optional<float> surface = SurfaceBelow(low);
        ASSERT_TRUE(surface.has_value()) << "nothing under link " << i << " of a piece at " << low.x << ", " << low.y
                                         << ", " << low.z;
        record.lowest = std::min(record.lowest, low.y - *surface);
        if (glm::length(l.rb->velocity()) >= kRestSpeed) resting = false;
      }
      if (resting && record.restAt < 0.0) record.restAt = game->time();
      if (!resting) record.moved = true;
      if (resting && record.moved && record.firstRestAt < 0.0) record.firstRestAt = game->time();
      if (!resting) record.restAt = -1.0;  // at rest means it stays so
    }
  };
  check();
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces.begin()->second.links, 5);
  for (int f = 0; f < 120 * 60 && !Ended(); ++f) {
    game->Step();
    check();
  }
  ASSERT_TRUE(Ended()) << "level 1 did not end within a minute";
  for (int f = 0; f < 120 * kSecondsAfterEnd; ++f) {
    game->Step();
    check();
  }
  for (const auto& [piece, record] : pieces) {
    const bool stillThere = alive.at(piece).Get() != nullptr;
    std::printf("piece of %d links made at %.2f s: lowest clearance %.4f m, first at rest after %.2f s\n",
                record.links, record.madeAt, record.lowest,
                record.firstRestAt < 0.0 ? -1.0 : record.firstRestAt - record.madeAt);
    EXPECT_TRUE(stillThere);
    EXPECT_GE(record.lowest, -kLinkRadius) << "a piece of " << record.links << " links made at " << record.madeAt;
    EXPECT_GE(record.restAt, 0.0) << "a piece made at " << record.madeAt << " is not at rest at the end";
    ASSERT_GE(record.firstRestAt, 0.0) << "a piece made at " << record.madeAt << " never came to rest";
    EXPECT_LE(record.firstRestAt - record.madeAt, kRestWithin);
  }
}

}  // namespace
}  // namespace game::play_test
