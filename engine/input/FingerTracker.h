#pragma once
// The fingers touching the screen and the listeners that hear of them. The
// host reports touches as they come; Deliver (once per frame) applies them in
// order and calls the listeners.
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/Finger.h"

namespace engine {

class FingerTracker {
 public:
  using ListenerId = int;

  void Down(int id, const Vector2& position);
  void Move(int id, const Vector2& position);
  void Up(int id, const Vector2& position);

  // With an owner, the listener goes away by itself once the owner is destroyed.
  ListenerId AddListener(FingerListener listener, Object* owner = nullptr);
  void RemoveListener(ListenerId id);
  std::size_t listenerCount() const { return m_listeners.size(); }

  // Applies the reported touches and calls the listeners; `deltaTime` ages
  // the fingers that keep touching.
  void Deliver(float deltaTime);
  // Fingers touching now, in the order they touched down.
  const std::vector<Finger>& fingers() const { return m_fingers; }
  const Finger* Find(int id) const;

 private:
  enum class Kind { Down, Move, Up };
  struct Report {
    Kind kind;
    int id;
    Vector2 position;
  };
  struct Listener {
    ListenerId id;
    FingerListener callbacks;
    Ref<Object> owner;
    bool owned;
  };
  using Callback = std::function<void(const Finger&)> FingerListener::*;

  void Apply(const Report& report);
  void Notify(Callback which, const Finger& finger);
  Finger* FindMutable(int id);

  std::vector<Report> m_reports;
  std::vector<Report> m_delivering;  // kept between frames: delivering allocates nothing
  std::vector<int> m_touching;
  std::vector<Finger> m_fingers;
  std::vector<Listener> m_listeners;
  ListenerId m_lastId = 0;
};

}  // namespace engine
