/*
 * Keeps one table of demos that the name lookup and both help texts read, so a demo declared here
 * but not added to it stays unreachable by name.
 */
#include "tools/demos/Demo.h"

namespace demos {

// One line per demo, each defined in its own file.
Demo FallingBodyDemo();
Demo ReferenceDemo();
Demo JoystickDemo();
Demo TweenCurveDemo();
Demo ChainDemo();

const std::vector<Demo>& AllDemos() {
  // Built on the first call and never changed, so pointers from FindDemo stay valid.
  static const std::vector<Demo> demos = {
      FallingBodyDemo(),
      ReferenceDemo(),
      JoystickDemo(),
      TweenCurveDemo(),
      ChainDemo(),
  };
  return demos;
}

const Demo* FindDemo(std::string_view name) {
  for (const Demo& demo : AllDemos()) {
    if (demo.name == name) return &demo;
  }
  return nullptr;
}

std::string DemoList() {
  std::string list;
  for (const Demo& demo : AllDemos()) list += "  " + demo.name + ": " + demo.summary + "\n";
  return list;
}

std::string DemoNames() {
  std::string names;
  // The separator precedes every name but the first.
  for (const Demo& demo : AllDemos()) names += (names.empty() ? "" : ", ") + demo.name;
  return names;
}

}  // namespace demos
