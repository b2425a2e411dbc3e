/*
 * Keeps the enabled list of labels in step with the component, and supplies and checks their
 * style.
 */
#include "engine/render/TextMesh.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/detail/EnabledList.h"

namespace engine {

TextMesh::~TextMesh() { EnabledList<TextMesh>::Remove(this); }

void TextMesh::OnEnable() { EnabledList<TextMesh>::Add(this); }
void TextMesh::OnDisable() { EnabledList<TextMesh>::Remove(this); }

TextStyle TextMesh::DefaultStyle() {
  TextStyle style;
  style.size = 1.0f;
  style.align = HorizontalAlign::Centre;
  style.verticalAlign = VerticalAlign::Middle;
  return style;
}

void TextMesh::SetStyle(const TextStyle& style) {
  // Zero is refused here, unlike a sprite's side. The style is taken whole or not at all, so a
  // colour passed along with a bad size is dropped too.
  if (!(style.size > 0.0f) || !std::isfinite(style.size)) {
    Log("TextMesh '" + gameObject().name() + "': size " + std::to_string(style.size) +
        " is not usable; kept the old style");
    return;
  }
  m_style = style;
}

}  // namespace engine
