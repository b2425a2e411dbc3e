/*
 * Keeps the enabled lights in a shared list and gives the renderer a snapshot of one light's
 * settings. The enable and disable hooks maintain the list, and Active reads its front entry.
 */
#include "engine/render/Light.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/detail/EnabledList.h"

namespace engine {

// Also done here, so the list keeps no pointer to a destroyed light.
Light::~Light() { EnabledList<Light>::Remove(this); }

void Light::OnEnable() { EnabledList<Light>::Add(this); }
void Light::OnDisable() { EnabledList<Light>::Remove(this); }

Light* Light::Active() {
  const auto& lights = EnabledList<Light>::Items();
  return lights.empty() ? nullptr : lights.front();
}

void Light::SetIntensity(float intensity) {
  if (!(intensity >= 0.0f) || !std::isfinite(intensity)) {
    Log("Light '" + gameObject().name() + "': intensity " + std::to_string(intensity) +
        " is not usable; kept the old value");
    return;
  }
  m_settings.intensity = intensity;
}

void Light::SetAmbient(const Color& sky, const Color& ground) {
  m_settings.skyAmbient = sky;
  m_settings.groundAmbient = ground;
}

DirectionalLight Light::Settings() const {
  // Works on a copy, so a turned transform shows up on the next call.
  DirectionalLight light = m_settings;
  light.direction = transform().forward();
  return light;
}

}  // namespace engine
