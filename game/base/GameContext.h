#pragma once
// The one place the accessors find the game's managers. The game scene puts
// a context first in its scene; every manager that stores itself joins it on
// creation, and the scene adds the ones found on first use. `X::I()` then
// reads a slot instead of searching the scene by name, and the scene names
// once, when it is built, any manager it was meant to hold and does not.
// Tests build a context holding only what they need; a scene without one
// falls back to the search by name.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

class Level;

// What the parts ask of the game's flow without knowing it: the flow sits
// above them and fills this in. A level announces each state it enters.
class LevelFlow {
 public:
  virtual ~LevelFlow() = default;
  virtual void OnInitialization(Level& level) = 0;  // the joystick waits for a first touch
  virtual void OnLevelReady(Level& level) = 0;      // the hand tutorial shows
  virtual void OnLevelEnd(Level& level) = 0;        // completion or failure runs
  virtual void OnJoystickPress() = 0;               // a real finger touched the joystick
  virtual void OnJoystickRelease() = 0;
};

class GameContext : public engine::Component {
 public:
  // The context of the scene being played: the one made last that lives.
  static GameContext* Current() { return s_current.Get(); }

  // The current context, made on the spot in a scene built without one
  // (a test's few managers), so what joins it is found all the same.
  static GameContext& Ensure() {
    if (GameContext* context = Current()) return *context;
    // Current at once: a scene's Awakes wait for the end of its build.
    GameContext& made = engine::GameObject::Create(kSceneObjectName).AddComponent<GameContext>();
    s_current = &made;
    return made;
  }
  static constexpr const char* kSceneObjectName = "GameContext";


  template <typename T>
  void Add(T& manager) {
    const std::size_t slot = SlotOf<T>();
    if (m_slots.size() <= slot) m_slots.resize(slot + 1);
    m_slots[slot] = engine::Ref<engine::Component>(static_cast<engine::Component*>(&manager));
  }

  template <typename T>
  T* Find() const {
    const std::size_t slot = SlotOf<T>();
    if (slot >= m_slots.size()) return nullptr;
    return static_cast<T*>(m_slots[slot].Get());
  }

  // One log line for each listed manager the context lacks; true when none is missing.
  template <typename... T>
  bool Require() const {
    bool complete = true;
    ((Find<T>() ? void() : (Missing(T::kSceneObjectName), complete = false, void())), ...);
    return complete;
  }

  // Set by the flow when it is created; empty in scenes without one, and
  // again once the flow's component is gone.
  template <typename F>
  void SetFlow(F& flow) {
    m_flowHolder = engine::Ref<engine::Component>(static_cast<engine::Component*>(&flow));
    m_flow = &flow;
  }
  LevelFlow* Flow() const { return m_flowHolder ? m_flow : nullptr; }

 private:
  static std::size_t NextSlot() {
    static std::size_t next = 0;
    return next++;
  }
  template <typename T>
  static std::size_t SlotOf() {
    static const std::size_t slot = NextSlot();
    return slot;
  }
  static void Missing(const char* name) {
    engine::Log(std::string("GameContext: the game scene holds no ") + name);
  }

  static inline engine::Ref<GameContext> s_current;
  std::vector<engine::Ref<engine::Component>> m_slots;
  engine::Ref<engine::Component> m_flowHolder;
  LevelFlow* m_flow = nullptr;
};

// The flow of the scene being played, or nullptr.
inline LevelFlow* CurrentFlow() {
  GameContext* context = GameContext::Current();
  return context ? context->Flow() : nullptr;
}

}  // namespace game
