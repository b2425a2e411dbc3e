/*
 * Writes the showcase's device, frame rate and seed over the caller's base settings, and returns a
 * scene builder that creates nothing until it is called.
 */
#include "tools/showcase/ShowcaseRun.h"

#include "tools/showcase/ShowcaseScene.h"

namespace showcase {

engine::AssemblySettings RunSettings(engine::RenderDevice* device, engine::AssemblySettings base, std::uint64_t seed) {
  base.device = device;
  base.targetFrameRate = kTargetFrameRate;
  base.seed = seed;
  return base;
}

std::function<void()> SceneBuilder(std::size_t inactiveObjects) {
  return [inactiveObjects] {
    if (inactiveObjects == 0)
      BuildShowcaseScene();
    else
      BuildShowcaseSceneWithInactiveObjects(inactiveObjects);
  };
}

}  // namespace showcase
