// The camera never loses the chain: a column of links framed by the game's
// rig, running a road with a 90 degree bend at the game's speed, stays
// inside the portrait screen with room to spare on every frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/game/visuals/CameraFixture.h"

using namespace engine;
using namespace game;
using game::test::CameraScene;

namespace {

constexpr float kSpeed = 10.0f;       // metres per second, the game's default running speed
constexpr float kLinkSpacing = 0.5f;  // between link centres
constexpr float kMargin = 0.05f;      // of the screen, on each side

// The road: straight ahead (downhill by `slope` degrees), a flat right-hand
// bend of a quarter turn, straight on.
struct Road {
  float slope = 0.0f;
  float straightIn = 20.0f;
  float radius = 10.0f;
  float straightOut = 20.0f;

  float BendLength() const { return radius * 1.5707964f; }
  float Length() const { return straightIn + BendLength() + straightOut; }
  // Position, heading (degrees about y) and downhill tilt after `d` metres.
  void At(float d, Vector3& position, float& heading, float& tilt) const {
    tilt = 0;
    if (d <= straightIn) {
      position = {0, 0, d};
      heading = 0;
      tilt = slope;
    } else if (d <= straightIn + BendLength()) {
      const float phi = (d - straightIn) / radius;
      position = {radius - radius * std::cos(phi), 0, straightIn + radius * std::sin(phi)};
      heading = phi * kRad2Deg;
    } else {
      position = {radius + (d - straightIn - BendLength()), 0, straightIn + radius};
      heading = 90;
    }
  }
};

// Carries its object along the road in Update, as the path follower does.
struct RoadRunner : Component {
  Road road;
  float travelled = 0;
  void Update() override {
    travelled = std::min(travelled + kSpeed * Time::deltaTime(), road.Length());
    Vector3 position;
    float heading = 0, tilt = 0;
    road.At(travelled, position, heading, tilt);
    // Downhill lowers the whole road ahead of the bend by its drop.
    const float drop = std::tan(road.slope * kDeg2Rad) * std::min(travelled, road.straightIn);
    position.y -= drop;
    transform().SetPositionAndRotation(position, Euler(tilt, heading, 0));
  }
  bool Arrived() const { return travelled >= road.Length(); }
};

// Link centres in the player's frame: upright, or bent evenly along the
// chain until the top link lies `bendDegrees` over to the right (negative: left).
std::vector<Vector3> Column(int links, float bendDegrees) {
  std::vector<Vector3> points{{0, kLinkSpacing, 0}};
  for (int k = 0; k + 1 < links; ++k) {
    const float a = bendDegrees * kDeg2Rad * static_cast<float>(k + 1) / static_cast<float>(links - 1);
    points.push_back(points.back() + kLinkSpacing * Vector3(std::sin(a), std::cos(a), 0));
  }
  return points;
}

struct FramingProperty : CameraScene {
  // The level starts: the player hands its targets over (the snap), then the
  // game places the camera 13 m behind the player, unrotated.
  std::vector<GameObject*> StartLevel(const std::vector<Vector3>& localPoints) {
    std::vector<GameObject*> targets;
    for (std::size_t i = 0; i < localPoints.size(); ++i) {
      GameObject& link = GameObject::Create("link " + std::to_string(i));
      link.transform().SetParent(player);
      link.transform().SetLocalPosition(localPoints[i]);
      targets.push_back(&link);
    }
    MakeCurrentPlayer();
    rig->playerToFollow = player;
    rig->SetTargets(targets);
    camera->transform().SetPositionAndRotation(player->position() - Vector3(0, 0, 13), IdentityRotation());
    return targets;
  }
  float SmallestMargin(const std::vector<GameObject*>& targets) const {
    float smallest = 1.0f;
    for (const GameObject* t : targets) smallest = std::min(smallest, Margin(t->transform().position()));
    return smallest;
  }
};

TEST_F(FramingProperty, EveryLinkStaysOnScreenThroughABendAtRunningSpeed) {
  struct Case {
    int links;
    float bend, slope;
  };
  const Case cases[] = {{1, 0, 0},    {10, 0, 0},   {10, 90, 0},  {10, -90, 0},  {25, 0, 0},
                        {25, 90, 0},  {25, -90, 0}, {25, 150, 0}, {10, 90, 15},
                        {25, 0, 15}};
  for (const Case c : cases) {
    SCOPED_TRACE(std::to_string(c.links) + " links bent " + std::to_string(static_cast<int>(c.bend)) +
                 ", downhill " + std::to_string(static_cast<int>(c.slope)));
    GameObject& root = GameObject::Create("Player " + std::to_string(c.links));
    player = &root.transform();
    RoadRunner& runner = root.AddComponent<RoadRunner>();
    runner.road.slope = c.slope;
    const std::vector<GameObject*> targets = StartLevel(Column(c.links, c.bend));

    // The whole road, then a second standing at its end while the camera settles.
    float smallest = 1.0f;
    int frame = 0, worstFrame = 0, standing = 0;
    while (standing < 120) {
      engine.Frame();
      ++frame;
      if (runner.Arrived()) ++standing;
      const float m = SmallestMargin(targets);
      if (m < smallest) smallest = m, worstFrame = frame;
    }
    std::printf("[ margin   ] %2d links, bent %4.0f, downhill %2.0f deg: smallest margin %.3f (frame %d of %d)\n",
                c.links, static_cast<double>(c.bend), static_cast<double>(c.slope), static_cast<double>(smallest),
                worstFrame, frame);
    EXPECT_GE(smallest, kMargin) << "at frame " << worstFrame;
    DestroyImmediate(root);
  }
}

// The chain grows from 1 to 25 links, one every 0.2 s, and its two targets
// follow it the way the player moves them after each frame. The camera pulls
// back the whole time, a little each frame, never jumping.
TEST_F(FramingProperty, TheCameraPullsBackSmoothlyAsTheChainGrows) {
  CameraTarget& foot = *cameras->cameraTargetDown;
  CameraTarget& top = *cameras->cameraTargetUp;
  MakeCurrentPlayer();
  rig->playerToFollow = player;
  rig->SetTargets(std::vector<GameObject*>{&foot.gameObject(), &top.gameObject()});
  camera->transform().SetPositionAndRotation({0, 0, -13}, IdentityRotation());
  engine.RunFrames(2);

  float lastDistance = 0;
  float largestStep = 0;
  for (int frame = 0; frame < 25 * 24 + 240; ++frame) {
    const int size = std::min(25, 1 + frame / 24);
    // The player's rule: the foot eases to the ground, the top toward
    // size x 0.5 / 1.1 above it.
    const float downY = foot.transform().position().y * 0.98f;
    const float upY = top.transform().position().y + (downY + size * 0.5f / 1.1f - top.transform().position().y) * 0.1f;
    foot.transform().SetPosition({0, downY, 0});
    top.transform().SetPosition({0, upY, 0});
    const Vector3 before = camera->transform().position();
    engine.Frame();
    const Vector3 after = camera->transform().position();
    largestStep = std::max(largestStep, glm::length(after - before));
    const float distance = glm::length(after - foot.transform().position());
    EXPECT_GE(distance, lastDistance - 1e-4f) << "frame " << frame << ": the camera came closer";
    lastDistance = distance;
    EXPECT_GE(std::min(Margin(foot.transform().position()), Margin(top.transform().position())), kMargin)
        << "frame " << frame;
  }
  std::printf("[ growth   ] pulled back to %.2f m; largest step in one frame %.3f m\n",
              static_cast<double>(lastDistance), static_cast<double>(largestStep));
  // At 120 frames a second, 0.1 m a frame is 12 m/s: quicker than the chain
  // itself runs, yet no single frame moves the view by a noticeable jump.
  EXPECT_LT(largestStep, 0.1f);
}

}  // namespace
