#pragma once
// Demo scenes: small scenes that each show one engine feature at work, run
// by name (build/swaystack --demo NAME, in a window, headless or for a
// screenshot). A demo is a scene builder and a description of what its run
// did, which a headless run prints at its end.
//
// Adding one: a file tools/demos/<Name>.cpp with `Demo <Name>Demo()`, its
// line in the list in Demos.cpp, and the file in CMakeLists.txt.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace demos {

struct Demo {
  std::string name;     // what --demo takes: lower-case words joined by '-'
  std::string summary;  // one line for --help
  // Builds the demo into the current, empty scene (a scene builder).
  std::function<void()> build;
  // What the run has done so far, in one line; called while its scene exists.
  std::function<std::string()> describe;
};

// Every demo, in the order --help lists them.
const std::vector<Demo>& AllDemos();
// The demo with this name, or nullptr.
const Demo* FindDemo(std::string_view name);
// "name: summary" lines, each indented by two spaces, for --help.
std::string DemoList();
// The names, separated by ", ".
std::string DemoNames();

}  // namespace demos
