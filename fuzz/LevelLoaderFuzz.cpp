// libFuzzer target for the level loader: any bytes in, error lines or a level
// out, never a crash, a hang or a sanitizer report. A level that loads is
// laid out and reviewed as well, since those run on what the loader let pass.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/levels/LevelFile.h"
#include "content/levels/LevelLayout.h"
#include "content/levels/LevelReview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const content::LevelFileResult result = content::ParseLevelText(text, "fuzz.json");
  if (result.level.has_value() == !result.errors.empty()) std::abort();
  if (!result.level) return 0;
  const content::LevelLayout layout = content::LayOutLevel(*result.level);
  for (const content::ObjectPlacement& object : layout.objects) {
    if (!std::isfinite(object.position.x) || !std::isfinite(object.position.y) || !std::isfinite(object.position.z)) {
      std::abort();
    }
  }
  (void)content::ReviewLevel(*result.level, "fuzz.json");
  return 0;
}
