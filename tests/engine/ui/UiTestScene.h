#pragma once
// A headless user-interface scene: a journal that outlives the engine, the
// headless game (its engine at 120 frames per second with the UI event
// system), one canvas and one event system object, on a 1080 x 1920 screen
// unless a test says otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/Journal.h"

namespace test {

using test_support::Journal;

// Each side within 1e-3 (canvas units or pixels).
inline void ExpectRect(const engine::Rect& actual, const engine::Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

inline std::string Fmt(const engine::Vector2& v) {
  auto n = [](float f) {
    std::string s = std::to_string(f);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  };
  return "(" + n(v.x) + "," + n(v.y) + ")";
}

// Writes every pointer event it receives as "<tag>.<event> <position>".
class PointerRecorder : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IDragHandler {
 public:
  PointerRecorder(Journal& journal, std::string tag) : m_journal(journal), m_tag(std::move(tag)) {}
  std::vector<engine::PointerEventData> received;

  void OnPointerDown(const engine::PointerEventData& e) override { Note("down", e); }
  void OnPointerUp(const engine::PointerEventData& e) override { Note("up", e); }
  void OnDrag(const engine::PointerEventData& e) override { Note("drag", e); }

 private:
  void Note(const std::string& what, const engine::PointerEventData& e) {
    received.push_back(e);
    m_journal.Add(m_tag + "." + what + " " + Fmt(e.position));
  }
  Journal& m_journal;
  std::string m_tag;
};

struct UiScene {
  static engine::AssemblySettings OnScreen(int width, int height) {
    engine::AssemblySettings s;
    s.screenWidth = width;
    s.screenHeight = height;
    return s;
  }

  Journal journal;
  test_support::HeadlessGame game;
  engine::Engine& engine = game.engine();
  engine::UiEventSystem& ui = game.assembly().ui();
  engine::Canvas* canvas = nullptr;
  engine::EventSystem* eventSystem = nullptr;

  explicit UiScene(int screenWidth = 1080, int screenHeight = 1920) : game(OnScreen(screenWidth, screenHeight)) {
    canvas = &engine::Canvas::Create("Canvas");
    eventSystem = &engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
  }
  ~UiScene() { engine::Text::SetMeasureFunction({}); }  // a test may have set its own

  engine::RectTransform& root() { return *canvas->rectTransform(); }

  // A rectangle anchored at its parent's centre, pivot in the middle.
  engine::RectTransform& Box(const std::string& name, engine::RectTransform& parent, engine::Vector2 position,
                             engine::Vector2 size) {
    engine::RectTransform& rt = engine::RectTransform::Create(name, parent);
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    return rt;
  }
  // The same with a plain image (a raycast target) and a recorder on it.
  PointerRecorder& Target(const std::string& name, engine::RectTransform& parent, engine::Vector2 position,
                          engine::Vector2 size) {
    engine::RectTransform& rt = Box(name, parent, position, size);
    rt.gameObject().AddComponent<engine::UiImage>();
    return rt.gameObject().AddComponent<PointerRecorder>(journal, name);
  }

  // A finger's touches, as the harness gives them (dispatched in the next frame).
  void Down(int id, engine::Vector2 p) { game.TouchDown(id, p); }
  void Move(int id, engine::Vector2 p) { game.TouchMove(id, p); }
  void Up(int id, engine::Vector2 p) { game.TouchUp(id, p); }
  void Tap(engine::Vector2 p, int id = 0) {
    Down(id, p);
    Up(id, p);
    game.Step();
  }
};

}  // namespace test
