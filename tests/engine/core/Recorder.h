#pragma once
// A component that writes every callback it receives into a shared journal,
// and can run a hook on any of them, to test the order of the lifecycle.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace test {

struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& s) { lines.push_back(s); }
  // Lines that start with `prefix`.
  std::vector<std::string> With(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  std::size_t Count(const std::string& line) const {
    std::size_t n = 0;
    for (const auto& l : lines) n += (l == line);
    return n;
  }
};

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

// An engine at the game's 120 frames per second, fixed frame time.
// The journal outlives the engine, so callbacks of its teardown can still write.
struct EngineFixture {
  Journal journal;
  engine::Engine engine;
  EngineFixture() { engine::Time::SetTargetFrameRate(120); }
};

inline engine::GameObject& MakeObject(const std::string& name, engine::Transform* parent = nullptr) {
  engine::GameObject& go = engine::GameObject::Create(name);
  if (parent) go.transform().SetParent(parent, false);
  return go;
}

}  // namespace test
