#pragma once
#include <functional>
#include <string>

namespace engine {

class GameObject;

// A recipe that builds a fresh hierarchy with its components and values and
// returns its root. Typed by a component of the root: Instantiate returns that
// component. Nothing built is shared between instances.
template <typename T = GameObject>
struct Template {
  std::string name;
  std::function<GameObject&()> build;

  Template() = default;
  Template(std::string n, std::function<GameObject&()> b) : name(std::move(n)), build(std::move(b)) {}
  // A typed template viewed as another type (e.g. the same recipe as a plain object template).
  template <typename U>
  explicit Template(const Template<U>& other) : name(other.name), build(other.build) {}

  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
