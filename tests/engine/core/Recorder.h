#pragma once
// A component that writes every callback it receives into a shared journal,
// and can run a hook on any of them, to test the order of the lifecycle.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/Journal.h"

namespace test {

using test_support::Journal;

class Recorder : public engine::Component {
 public:
  Recorder(Journal& journal, std::string tag) : m_journal(journal), m_tag(std::move(tag)) {}
  std::map<std::string, std::function<void(Recorder&)>> hooks;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  const std::string& tag() const { return m_tag; }

 private:
  void Note(const std::string& what) {
    m_journal.Add(m_tag + "." + what);
    auto it = hooks.find(what);
    if (it == hooks.end()) return;
    const auto hook = it->second;  // a hook may remove itself
    hook(*this);
  }
  Journal& m_journal;
  std::string m_tag;
};

// The headless game's engine at the game's 120 frames per second, fixed
// frame time. The journal outlives the engine, so callbacks of its teardown
// can still write.
struct EngineFixture {
  Journal journal;
  test_support::HeadlessGame game;
  engine::Engine& engine = game.engine();
};

inline engine::GameObject& MakeObject(const std::string& name, engine::Transform* parent = nullptr) {
  engine::GameObject& go = engine::GameObject::Create(name);
  if (parent) go.transform().SetParent(parent, false);
  return go;
}

}  // namespace test
