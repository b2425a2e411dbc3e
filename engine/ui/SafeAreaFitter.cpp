/*
 * Raises a flag on the neighbouring RectTransform while enabled; the rectangle then calls
 * SafeAnchors itself whenever its anchors are read.
 */
#include "engine/ui/SafeAreaFitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine {

void SafeAreaFitter::SafeAnchors(Vector2& min, Vector2& max) {
  const Rect safe = Screen::safeArea();
  const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  // On a 1080 x 1920 screen with only a bottom inset of 192, min is (0, 0.1) and max is (1, 1).
  min = safe.min() / screen;
  max = safe.max() / screen;
}

RectTransform* SafeAreaFitter::Target() const {
  RectTransform* rt = GetComponent<RectTransform>();
  if (rt == nullptr) Log("SafeAreaFitter: '" + gameObject().name() + "' has no RectTransform to fit");
  return rt;
}

void SafeAreaFitter::OnEnable() {
  if (RectTransform* rt = Target()) rt->SetFitsSafeArea(true);
}

void SafeAreaFitter::OnDisable() {
  if (RectTransform* rt = GetComponent<RectTransform>()) rt->SetFitsSafeArea(false);
}

}  // namespace engine
