#pragma once
// How the showcase runs, shared by the host, the golden-image test, the touch
// test and the drawing benchmark: its scene builder and the assembly
// settings it runs with (its frame rate, a seed set before the scene is
// built so the run repeats exactly, drawing into a device when one is given).
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/runtime/AssemblySettings.h"

namespace showcase {

// `base` at the showcase's frame rate, seeded, drawing into `device` (or nothing).
engine::AssemblySettings RunSettings(engine::RenderDevice* device,
                                     engine::AssemblySettings base = engine::AssemblySettings::Headless(),
                                     std::uint64_t seed = 1);

// Builds the showcase, with `inactiveObjects` extra inactive objects that
// each hold a MeshRenderer (drawing must not notice them).
std::function<void()> SceneBuilder(std::size_t inactiveObjects = 0);

}  // namespace showcase
