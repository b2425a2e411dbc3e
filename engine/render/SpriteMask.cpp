/*
 * Keeps the enabled list of masks in step with the component being switched on, off or destroyed,
 * and guards its size.
 */
#include "engine/render/SpriteMask.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/detail/EnabledList.h"

namespace engine {

SpriteMask::~SpriteMask() { EnabledList<SpriteMask>::Remove(this); }

void SpriteMask::OnEnable() { EnabledList<SpriteMask>::Add(this); }
void SpriteMask::OnDisable() { EnabledList<SpriteMask>::Remove(this); }

void SpriteMask::SetSize(const Vector2& size) {
  // Written as a negated >= so that NaN is refused too; a zero side passes.
  if (!(size.x >= 0.0f) || !(size.y >= 0.0f) || !std::isfinite(size.x) || !std::isfinite(size.y)) {
    Log("SpriteMask '" + gameObject().name() + "': size is not usable; kept the old one");
    return;
  }
  m_size = size;
}

}  // namespace engine
