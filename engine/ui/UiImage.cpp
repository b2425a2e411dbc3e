/*
 * Checks and stores the fill settings, so that the origin stays below the method's count and the
 * amount within 0..1.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

int UiImage::OriginCount(FillMethod method) {
  switch (method) {
    case FillMethod::Horizontal:
    case FillMethod::Vertical:
      return 2;
    case FillMethod::Radial360:
      return 4;
    case FillMethod::None:
      break;
  }
  return 1;
}

void UiImage::SetFillMethod(FillMethod method) {
  m_fillMethod = method;
  // Origin 3 of Radial360 becomes 0 under Horizontal, while origin 1 stays.
  if (m_fillOrigin >= OriginCount(method)) m_fillOrigin = 0;
}

void UiImage::SetFillAmount(float amount) {
  // Clamping alone would let a NaN through.
  if (!std::isfinite(amount)) {
    Log("UiImage: ignored a non-finite fill amount on " + gameObject().name());
    return;
  }
  m_fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void UiImage::SetFillOrigin(int origin) {
  // Checked against the current method, so set the method first.
  if (origin < 0 || origin >= OriginCount(m_fillMethod)) {
    Log("UiImage: fill origin " + std::to_string(origin) + " does not suit the fill method of " + gameObject().name() +
        "; using 0");
    origin = 0;
  }
  m_fillOrigin = origin;
}

}  // namespace engine
