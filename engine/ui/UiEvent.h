#pragma once
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners called in the order they were added. Invoke calls the
// listeners present when it starts, so a listener may add or remove listeners
// (itself included) without disturbing the call in progress.
template <typename... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = int;

  ListenerId AddListener(Listener listener) {
    const ListenerId id = ++m_lastId;
    m_listeners.push_back({id, std::move(listener)});
    return id;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(m_listeners, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { m_listeners.clear(); }
  std::size_t listenerCount() const { return m_listeners.size(); }

  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = m_listeners;
    for (const Entry& e : snapshot)
      if (e.listener) e.listener(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    Listener listener;
  };
  std::vector<Entry> m_listeners;
  ListenerId m_lastId = 0;
};

}  // namespace engine
