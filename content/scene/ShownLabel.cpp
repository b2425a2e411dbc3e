/*
 * Refreshes the label on enabling, unless label or callback is absent.
 */
#include "content/scene/ShownLabel.h"

namespace content {

void ShownLabel::OnEnable() {
  engine::Text* target = label.Get();
  if (target && text) target->SetText(text());
}

}  // namespace content
