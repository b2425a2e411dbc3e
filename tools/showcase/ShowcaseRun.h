#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiEventSystem.h"

namespace showcase {

// The showcase loaded into an engine with the systems the host gives it:
// tweens, input before UI events (a frame's finger events come before its
// pointer events), and drawing into `device` when one is given. The seed is
// set before the scene is built, so the run repeats exactly.
struct ShowcaseRun {
  explicit ShowcaseRun(engine::RenderDevice* device, std::size_t inactiveObjects = 0, std::uint64_t seed = 1);

  // Declared in the order they must be made; they are torn down in reverse.
  engine::Engine engine;
  engine::TweenSystem tweens;
  engine::InputSystem input;
  engine::UiEventSystem ui;
  std::unique_ptr<engine::RenderSystem> render;  // empty without a device
};

}  // namespace showcase
