// tween-curve: five balls cross their tracks in 2 s, each tweened from the
// left end to the right with another ease; the last one follows a tuning
// curve that reaches the far end at half time and comes back, so it ends
// where it began. A pass starts after a 1 s pause, again and again; the
// first one records where each ball was 0.5, 1, 1.5 and 2 s into it.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/TextMesh.h"
#include "engine/time/Routine.h"
#include "engine/tween/Curve.h"
#include "engine/tween/TransformTweens.h"
#include "tools/demos/Demo.h"
#include "tools/demos/Stage.h"

namespace demos {
namespace {

using namespace engine;

constexpr float kFrom = -2.0f;  // x of each track's ends
constexpr float kTo = 2.0f;
constexpr float kSeconds = 2.0f;
constexpr float kPause = 1.0f;  // before each pass
constexpr double kSampleTimes[] = {0.5, 1.0, 1.5, 2.0};
constexpr float kRowSpacing = 1.2f;

// Out to the far end at half time and back: slope 4 leaving 0, flat at the
// top, so a quarter of the way it is already at 3/4.
const Curve kThereAndBack{{0.0f, 0.0f, 0.0f, 4.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -4.0f, 0.0f}};

struct Row {
  const char* name;
  Ease ease;
  bool curve;  // kThereAndBack instead of the ease
};
const Row kRows[] = {
    {"Linear", Ease::Linear, false},
    {"InOutSine", Ease::InOutSine, false},
    {"OutBack", Ease::OutBack, false},
    {"OutBounce", Ease::OutBounce, false},
    {"there-and-back curve", Ease::Linear, true},
};

// Starts every row's tween, again after each pass, and records the first pass.
class TweenRows : public Component {
 public:
  std::vector<Ref<Transform>> balls;  // one per row of kRows

  void Start() override { StartRoutine(PlayIE()); }
  void LateUpdate() override {
    m_elapsed += Time::deltaTime();
    const bool due = m_samples.size() < std::size(kSampleTimes) && m_elapsed + 1e-4 >= kSampleTimes[m_samples.size()];
    if (m_passes == 1 && due) Record();
  }

  std::string Describe() const {
    if (m_passes == 0) return "the balls wait for the first pass";
    std::string line = "x at 0.5, 1, 1.5, 2 s:";
    for (std::size_t row = 0; row < std::size(kRows); ++row) {
      line += std::string(row == 0 ? " " : "; ") + kRows[row].name;
      for (const std::vector<float>& sample : m_samples) line += " " + Number(sample[row]);
    }
    if (m_samples.size() < std::size(kSampleTimes)) return line + " (still moving)";
    const bool back = std::abs(m_samples.back().back() - kFrom) < 1e-4f;
    return line + (back ? " (back at its start)" : " (not back at its start)");
  }

 private:
  Routine PlayIE() {
    for (;;) {
      co_await WaitForSeconds(kPause);
      Launch();
      co_await WaitForSeconds(kSeconds);
    }
  }

  void Launch() {
    ++m_passes;
    m_elapsed = 0.0;
    for (std::size_t row = 0; row < std::size(kRows); ++row) {
      Transform* ball = balls[row].Get();
      if (ball == nullptr) continue;
      ball->SetPosition({kFrom, ball->position().y, 0.0f});  // where the last pass left it
      Tween tween = TweenMove(*ball, {kTo, ball->position().y, 0.0f}, kSeconds);
      if (kRows[row].curve) {
        tween.SetEase(kThereAndBack);
      } else {
        tween.SetEase(kRows[row].ease);
      }
    }
  }

  void Record() {
    std::vector<float> xs;
    for (const Ref<Transform>& ball : balls) xs.push_back(ball ? ball->position().x : 0.0f);
    m_samples.push_back(std::move(xs));
  }

  static std::string Number(float x) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", x);
    return text;
  }

  int m_passes = 0;
  double m_elapsed = 0.0;  // since the last pass began
  std::vector<std::vector<float>> m_samples;  // [sample][row]
};

void Label(const std::string& text, const Vector3& position) {
  GameObject& go = GameObject::Create(text + " Label");
  go.transform().SetPosition(position);
  TextMesh& label = go.AddComponent<TextMesh>();
  label.SetText(text);
  TextStyle style = label.style();
  style.size = 0.34f;
  style.align = HorizontalAlign::Centre;
  style.color = {0.08f, 0.1f, 0.25f, 1.0f};
  label.SetStyle(style);
}

void Build() {
  const float middle = 0.5f * kRowSpacing * static_cast<float>(std::size(kRows) - 1);
  stage::CameraLookingAt({0.0f, middle, -9.0f}, {0.0f, middle, 0.0f});
  stage::Sun({0.3f, -0.6f, 1.0f});
  TweenRows& rows = GameObject::Create("Tween Rows").AddComponent<TweenRows>();
  for (std::size_t row = 0; row < std::size(kRows); ++row) {
    const float y = kRowSpacing * static_cast<float>(std::size(kRows) - 1 - row);
    stage::Shape(std::string(kRows[row].name) + " Track", MeshFactory::Box({kTo - kFrom, 0.06f, 0.06f}),
                 {0.3f, 0.35f, 0.5f, 1.0f}, {0.0f, y, 0.3f});
    Label(kRows[row].name, {0.0f, y + 0.42f, 0.0f});
    const Color color = kRows[row].curve ? Color(0.95f, 0.3f, 0.25f, 1.0f) : Color(1.0f, 0.75f, 0.2f, 1.0f);
    GameObject& ball = stage::Shape(kRows[row].name, MeshFactory::Sphere(0.25f), color, {kFrom, y, 0.0f});
    rows.balls.push_back(&ball.transform());
  }
}

std::string Describe() {
  const GameObject* go = Find("Tween Rows");
  const TweenRows* rows = go ? go->GetComponent<TweenRows>() : nullptr;
  return std::string("tween-curve: ") + (rows ? rows->Describe() : "the rows are gone");
}

}  // namespace

Demo TweenCurveDemo() {
  return {"tween-curve", "balls tweened with four eases and a tuning curve that returns to its start", Build,
          Describe};
}

}  // namespace demos
