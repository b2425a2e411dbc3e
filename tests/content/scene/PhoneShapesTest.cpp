// The interface on every phone shape, with and without a notch and a home
// indicator: on each screen set the game shows, everything a player reads or
// presses lies inside the safe area, and nothing a player can reach covers
// anything else. The game scene is the real one; the screens are shown
// through the menu manager, the panels by opening them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "content/scene/GameScene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/menus/M_Menu.h"
#include "tests/support/HeadlessGame.h"

namespace content::test {
namespace {

using engine::Rect;

constexpr float kSlack = 0.5f;  // pixels: rounding at the edges

struct PhoneShape {
  int width;
  int height;
  engine::SafeAreaInsets insets;
};

std::string Describe(const PhoneShape& shape) {
  std::ostringstream out;
  out << shape.width << "x" << shape.height << "_inset_" << shape.insets.top << "_" << shape.insets.bottom;
  return out.str();
}
void PrintTo(const PhoneShape& shape, std::ostream* out) { *out << Describe(shape); }

const engine::SafeAreaInsets kNone{};
const engine::SafeAreaInsets kNotch{120, 80, 0, 0};  // a notch above, the home indicator below

const PhoneShape kShapes[] = {
    {1080, 1920, kNone}, {1080, 1920, kNotch},  // 9:16
    {1080, 2340, kNone}, {1080, 2340, kNotch},  // 9:19.5
    {1080, 2400, kNone}, {1080, 2400, kNotch},  // 9:20
    {1440, 3200, kNone}, {1440, 3200, kNotch},  // 9:20 at a higher density
    {1536, 2048, kNone}, {1536, 2048, kNotch},  // the 3:4 tablet
};

struct ScreenSet {
  const char* name;
  std::function<void(GameInterface&)> show;
};

void Choose(int a, int b, int c, int d) {
  game::M_Menu* menu = game::M_Menu::I();
  ASSERT_NE(menu, nullptr);
  menu->ChooseScene(a, b, c, d, -1);
}

const ScreenSet kScreenSets[] = {
    {"main menu", [](GameInterface&) { Choose(0, 4, 6, -1); }},
    {"play", [](GameInterface&) { Choose(1, 4, 6, 8); }},
    {"complete", [](GameInterface&) { Choose(2, 4, 6, 7); }},
    {"fail", [](GameInterface&) { Choose(3, 4, 6, -1); }},
    {"settings over play",
     [](GameInterface& ui) {
       Choose(1, 4, 6, 8);
       ui.settingsPanel->SetActive(true);
     }},
    {"earning over the main menu",
     [](GameInterface& ui) {
       Choose(0, 4, 6, -1);
       ui.earningPanel.root->SetActive(true);
     }},
};

// A button or a label in view, with where it is drawn.
struct Piece {
  std::string path;
  Rect rect;                          // screen pixels
  const engine::GameObject* button;   // the button it is or belongs to, or nullptr
  bool isButton;
  std::size_t order;                  // in drawing (and touch) order
};

std::string Path(const engine::Transform& t) {
  const engine::Transform* parent = t.parent();
  return parent ? Path(*parent) + "/" + t.gameObject().name() : t.gameObject().name();
}

std::string Show(const Rect& r) {
  std::ostringstream out;
  out << "(" << r.x << ", " << r.y << ") " << r.width << " x " << r.height;
  return out.str();
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

bool Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > kSlack && h > kSlack;
}

// Walks the canvas in drawing order: every active button, every active label
// with text, and the last full-screen touch catcher (a modal backdrop).
struct Survey {
  std::vector<Piece> pieces;
  std::size_t backdropOrder = 0;  // what is drawn before it is out of reach
  std::size_t next = 0;

  void Walk(const engine::Transform& t, const engine::GameObject* button, const Rect& screen) {
    const engine::GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    const std::size_t order = ++next;
    const auto* b = go.GetComponent<engine::Button>();
    if (b != nullptr && b->enabled()) {
      button = &go;
      pieces.push_back({Path(t), go.GetComponent<engine::RectTransform>()->screenRect(), button, true, order});
    }
    const auto* text = go.GetComponent<engine::Text>();
    if (text != nullptr && text->enabled() && !text->text().empty()) {
      pieces.push_back({Path(t), text->rectTransform()->screenRect(), button, false, order});
    }
    for (std::size_t i = 0; i < go.componentCount(); ++i) {
      const auto* g = dynamic_cast<const engine::Graphic*>(go.GetComponentAt(i));
      if (g != nullptr && g->enabled() && g->raycastTarget() && Inside(screen, g->rectTransform()->screenRect())) {
        backdropOrder = order;
      }
    }
    for (const engine::Transform* child : t.children()) Walk(*child, button, screen);
  }
};

class PhoneShapes : public ::testing::TestWithParam<PhoneShape> {};

TEST_P(PhoneShapes, EveryScreenSetFitsTheSafeAreaWithNothingOverlapping) {
  const PhoneShape& shape = GetParam();
  const std::string where = Describe(shape);
  engine::AssemblySettings settings = engine::AssemblySettings::Headless();
  settings.screenWidth = shape.width;
  settings.screenHeight = shape.height;
  GameSceneSettings scene;
  scene.levels = LoadLevels(SWAYSTACK_LEVELS_DIR);
  GameInterface ui;
  test_support::HeadlessGame game([scene, &ui] { ui = BuildGameScene(scene); }, settings);
  ASSERT_TRUE(engine::Screen::SetSafeAreaInsets(shape.insets));
  game.Step(100);  // the first level is built and the splash is open
  ASSERT_EQ(engine::Screen::width(), shape.width);
  ASSERT_EQ(engine::Screen::height(), shape.height);

  // The 1080 x 1920 layout fits whole: the canvas is at least that on both axes.
  const engine::Vector2 canvas = ui.canvasRect->rect().size();
  EXPECT_GE(canvas.x, 1080.0f - 0.01f) << where;
  EXPECT_GE(canvas.y, 1920.0f - 0.01f) << where;

  const Rect screen(0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height));
  const Rect safe = engine::Screen::safeArea();
  ASSERT_EQ(safe.height, static_cast<float>(shape.height - shape.insets.top - shape.insets.bottom)) << where;

  for (const ScreenSet& set : kScreenSets) {
    SCOPED_TRACE(where + ", " + set.name);
    ui.settingsPanel->SetActive(false);
    ui.earningPanel.root->SetActive(false);
    ui.handScene->SetActive(false);
    set.show(ui);
    game.Step(180);  // every show motion has ended: the complete panel slides for 0.75 s, the earning panel opens after 1.15 s

    Survey survey;
    survey.Walk(ui.canvasRect->transform(), nullptr, screen);
    ASSERT_FALSE(survey.pieces.empty());
    int buttons = 0;
    for (const Piece& piece : survey.pieces) {
      buttons += piece.isButton ? 1 : 0;
      EXPECT_TRUE(Inside(piece.rect, screen)) << piece.path << " at " << Show(piece.rect) << " leaves the screen";
      EXPECT_TRUE(Inside(piece.rect, safe))
          << piece.path << " at " << Show(piece.rect) << " leaves the safe area " << Show(safe);
    }
    EXPECT_GE(buttons, 1) << "every set shows at least the gear";

    if (std::string(set.name) == "complete") {
      // The panel slides in from below the screen: at its start nothing of it shows.
      engine::RectTransform& panel = *ui.completePanel;
      const engine::Vector2 rest = panel.anchoredPosition();
      panel.SetAnchoredPosition(ui.completeStartPos);
      for (const engine::RectTransform* part : panel.GetComponentsInChildren<engine::RectTransform>()) {
        const Rect r = part->screenRect();
        EXPECT_LE(r.y + r.height, kSlack) << Path(part->transform()) << " at " << Show(r) << " shows at the start";
      }
      panel.SetAnchoredPosition(rest);
    }

    // Among what the player can reach (drawn after the last modal backdrop):
    // no two buttons meet, no two labels of different buttons (or of none),
    // and no label lies over a button it is not part of.
    for (std::size_t i = 0; i < survey.pieces.size(); ++i) {
      const Piece& a = survey.pieces[i];
      if (a.order < survey.backdropOrder) continue;
      for (std::size_t j = i + 1; j < survey.pieces.size(); ++j) {
        const Piece& b = survey.pieces[j];
        if (b.order < survey.backdropOrder || !Overlap(a.rect, b.rect)) continue;
        // A button's own captions lie on it (and on each other).
        if (a.button != nullptr && a.button == b.button) continue;
        ADD_FAILURE() << a.path << " at " << Show(a.rect) << " overlaps " << b.path << " at " << Show(b.rect);
      }
    }
  }
}

// A screen that changes shape (a resized window, a folding phone) takes the
// fitting canvas by the next frame drawn: matched by width when tall, by
// height when wide.
TEST(PhoneShapesResize, TheCanvasFollowsTheScreensShape) {
  GameSceneSettings scene;
  scene.levels = LoadLevels(SWAYSTACK_LEVELS_DIR);
  GameInterface ui;
  test_support::HeadlessGame game([scene, &ui] { ui = BuildGameScene(scene); });
  game.Step();
  EXPECT_EQ(ui.canvasRect->rect().size(), engine::Vector2(1080, 1920));
  struct Case {
    int width, height;
    engine::Vector2 canvas;
  };
  for (const Case c : {Case{1536, 2048, {1440, 1920}}, Case{1080, 2400, {1080, 2400}}, Case{2048, 1536, {2560, 1920}},
                       Case{540, 960, {1080, 1920}}}) {
    ASSERT_TRUE(engine::Screen::SetSize(c.width, c.height));
    game.Step();
    const engine::Vector2 size = ui.canvasRect->rect().size();
    EXPECT_NEAR(size.x, c.canvas.x, 0.01f) << c.width << "x" << c.height;
    EXPECT_NEAR(size.y, c.canvas.y, 0.01f) << c.width << "x" << c.height;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryShape, PhoneShapes, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<PhoneShape>& param) { return Describe(param.param); });

}  // namespace
}  // namespace content::test
