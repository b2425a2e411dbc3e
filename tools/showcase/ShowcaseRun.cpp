#include "tools/showcase/ShowcaseRun.h"

#include "engine/time/Random.h"
#include "tools/showcase/ShowcaseScene.h"

namespace showcase {

ShowcaseRun::ShowcaseRun(engine::RenderDevice* device, std::size_t inactiveObjects, std::uint64_t seed) {
  engine.AddSystem(input);
  engine.AddSystem(ui);
  if (device) render = std::make_unique<engine::RenderSystem>(*device);
  engine::Random::InitState(seed);
  engine.SetSceneBuilder(0, [inactiveObjects] {
    if (inactiveObjects == 0)
      BuildShowcaseScene();
    else
      BuildShowcaseSceneWithInactiveObjects(inactiveObjects);
  });
  engine.LoadScene(0);
}

}  // namespace showcase
