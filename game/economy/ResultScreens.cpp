/*
 * Drives the result screens from their lifecycle calls: Start takes the stars and the texts from
 * M_Star, while the panel's slide begins at each enabling and is cut off at disabling.
 */
#include "game/economy/ResultScreens.h"

#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/Tweens.h"
#include "game/economy/M_Star.h"

namespace game {

void CompleteCanvas::Start() {
  if (M_Star* stars = M_Star::I()) stars->FillStars();
}

void CompleteCanvasTweener::OnEnable() {
  engine::RectTransform* panel = rectTransform.Get();
  if (!panel) return;
  panel->SetAnchoredPosition(Vector2(startPos.x, startPos.y));
  appearTween = engine::Tweens::To(panel, &engine::RectTransform::anchoredPosition,
                                   &engine::RectTransform::SetAnchoredPosition, Vector2(0.0f), kSlideSeconds);
}

void CompleteCanvasTweener::OnDisable() {
  // Killed first, since a slide still running could write over the rest position.
  appearTween.Kill(false);
  if (engine::RectTransform* panel = rectTransform.Get()) panel->SetAnchoredPosition(Vector2(0.0f));
}

void FailCanvas::Start() {
  engine::Text* label = humiliationText.Get();
  M_Star* stars = M_Star::I();
  // An empty list of lines gives an empty string, which blanks the label.
  if (label && stars) label->SetText(stars->GetRandomHumiliationText());
}

void ResetButton::ResetScene() {
  engine::Prefs::DeleteAll();
  engine::LoadScene(0);
}

}  // namespace game
