// The camera in the shipped game, the bot steering as --autoplay does: on
// every frame of play every active link of the player's chain, both its
// ends, lies inside the view of the main camera with room to spare.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "game/visuals/M_Camera.h"
#include "tests/game/play/PlayFixture.h"

namespace game::play_test {
namespace {

constexpr float kMargin = 0.02f;  // of the screen along each axis

// How far inside the nearest edge of a 1080 x 1920 screen a world point
// lies, as a share of the screen; negative outside, -1 behind the camera.
float Margin(const engine::Camera& camera, const Vector3& world) {
  const Vector2 size(1080.0f, 1920.0f);
  const Vector3 s = engine::CameraMath::WorldToScreenPoint(camera.Params(size), world, size);
  if (s.z <= camera.nearClipPlane()) return -1.0f;
  const float x = s.x / size.x, y = s.y / size.y;
  return std::min({x, 1.0f - x, y, 1.0f - y});
}

struct CameraCase {
  int startSize;
  std::size_t level;
};

class CameraInPlay : public PlayScene, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraInPlay, EveryLinkStaysInViewOnEveryFrame) {
  ASSERT_NO_FATAL_FAILURE(Start(PlaySettings().Size(GetParam().startSize).Level(GetParam().level).Autoplay()));
  const engine::Camera* camera = M_Camera::I()->mainCamera.Get();
  ASSERT_NE(camera, nullptr);
  float least = 1.0f;
  int frames = 0, worstLink = -1, worstSize = 0;
  double worstAt = 0.0;
  while (InPlay() && frames < 120 * 90) {
    game->Step();
    ++frames;
    if (!InPlay()) break;
    const LinkContainer& c = chain();
    for (int i = 0; i < c.size; ++i) {
      const engine::Transform& t = c.links[static_cast<std::size_t>(i)]->transform();
      const float m = std::min(Margin(*camera, t.position()), Margin(*camera, t.TransformPoint({0.0f, kLinkLength, 0.0f})));
      if (m < least) {
        least = m;
        worstLink = i;
        worstSize = c.size;
        worstAt = game->time();
      }
    }
  }
  EXPECT_FALSE(InPlay()) << "the level was still in play after 90 s";
  std::printf("start size %d, level %zu: least margin %.4f (link %d of %d at %.2f s) over %d frames\n",
              GetParam().startSize, GetParam().level + 1, least, worstLink, worstSize, worstAt, frames);
  EXPECT_GE(least, kMargin) << "link " << worstLink << " of " << worstSize << " at " << worstAt << " s";
}

INSTANTIATE_TEST_SUITE_P(Sizes, CameraInPlay,
                         ::testing::Values(CameraCase{1, 0}, CameraCase{10, 0}, CameraCase{25, 0}, CameraCase{10, 1},
                                           CameraCase{25, 2}),
                         [](const ::testing::TestParamInfo<CameraCase>& c) {
                           return "Links" + std::to_string(c.param.startSize) + "Level" +
                                  std::to_string(c.param.level + 1);
                         });

}  // namespace
}  // namespace game::play_test
