#include "game/economy/UpgradeShelf.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/base/M_Level.h"
#include "game/economy/M_Upgrade.h"

namespace game {

namespace {

bool Wanted() { return M_Upgrade::WaitsForFirstTouch(LevelInPlay()); }

}  // namespace

void UpgradeShelf::Awake() {
  if (engine::RectTransform* rect = cards.Get()) m_rest = rect->anchoredPosition();
}

void UpgradeShelf::OnEnable() {
  m_shown = Wanted() ? 1.0f : 0.0f;
  Place();
}

// Unscaled time: the shop's motion is the interface's, whatever the game's pace.
void UpgradeShelf::LateUpdate() {
  const float goal = Wanted() ? 1.0f : 0.0f;
  if (m_shown == goal) return;
  const bool rising = goal > m_shown;
  const float seconds = rising ? riseTime : sinkTime;
  const float step = seconds > 0.0f ? engine::Time::unscaledDeltaTime() / seconds : 1.0f;
  m_shown = rising ? std::min(goal, m_shown + step) : std::max(goal, m_shown - step);
  Place();
}

void UpgradeShelf::Place() {
  engine::RectTransform* rect = cards.Get();
  if (!rect) return;
  engine::GameObject& object = rect->gameObject();
  const bool away = m_shown <= 0.0f;
  if (object.activeSelf() == away) object.SetActive(!away);
  if (away) return;
  // One curve for both ways: rising it eases out, sinking it eases in.
  const float left = 1.0f - m_shown;
  rect->SetAnchoredPosition({m_rest.x, m_rest.y - drop * left * left});
}

}  // namespace game
