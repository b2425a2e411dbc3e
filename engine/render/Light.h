#pragma once
// A directional light: it shines along its transform's forward. The render
// system lights the frame with the first enabled one (in the order they were
// enabled); with none, the 3D pass's default sun stands in. Ambient light
// from the sky (surfaces facing up) and the ground (facing down) rides along.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer3D.h"

namespace engine {

class Light : public Component {
 public:
  ~Light() override;

  // The first enabled light, or nullptr.
  static Light* Active();

  Color color() const { return m_settings.color; }
  void SetColor(const Color& color) { m_settings.color = color; }
  float intensity() const { return m_settings.intensity; }
  // Not negative and finite, or the call logs one line and changes nothing.
  void SetIntensity(float intensity);
  void SetAmbient(const Color& sky, const Color& ground);

  // This light for the 3D pass, its direction taken from the transform.
  DirectionalLight Settings() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  DirectionalLight m_settings;
};

}  // namespace engine
