// Compiled on its own by CTest, once per CASE: case 0 must compile, every
// other case must be refused with the message of its kind of mistake.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

using namespace engine;

struct Owner : Component {
  Routine Safe(std::string label, Ref<Transform> target, float seconds) {
    co_await WaitForSeconds(seconds);
    if (target != nullptr) label += target->gameObject().name();
  }
#if CASE == 1
  Routine ByConstReference(const std::string& label) {
    co_await NextFrame();
    (void)label.size();
  }
#elif CASE == 2
  Routine ByReference(Transform& target) {
    co_await NextFrame();
    (void)target.position();
  }
#elif CASE == 3
  Routine ByRawPointer(Transform* target) {
    co_await NextFrame();
    (void)target->position();
  }
#elif CASE == 4
  Routine ByView(std::string_view label) {
    co_await NextFrame();
    (void)label.size();
  }
#endif
};

#if CASE == 5
struct NotAComponent {
  int value = 0;
  Routine Count() {
    co_await NextFrame();
    ++value;
  }
};
#elif CASE == 6
inline void StartLambda(Owner& owner) {
  int shown = 0;
  owner.StartRoutine([&shown]() -> Routine {
    co_await NextFrame();
    ++shown;
  }());
}
#endif
