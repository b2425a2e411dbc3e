/*
 * Keeps five static slots of screen indices and makes the screens' active flags and sibling order
 * match them. Pushing and popping touch no screen themselves: each copies the slots, changes one
 * entry and hands all five to ChooseScene, which stores them, hides what they don't name and then
 * shows what they do. The rest builds the store and mail links for the device to open, and counts
 * the time since the last choice.
 */
#include "game/menus/M_Menu.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Refuse.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "game/base/M_Logic.h"
#include "game/menus/M_Audio.h"

namespace game {

namespace {
constexpr float kButtonClickWait = 2.0f;  // s
}  // namespace

std::array<int, M_Menu::kSlotCount> M_Menu::Slots() {
  return {SelectedSN00, SelectedSN01, SelectedSN02, SelectedSN03, SelectedSN04};
}

void M_Menu::StoreSlots(const std::array<int, kSlotCount>& slots) {
  SelectedSN00 = slots[0];
  SelectedSN01 = slots[1];
  SelectedSN02 = slots[2];
  SelectedSN03 = slots[3];
  SelectedSN04 = slots[4];
}

// Finds the first -1, then requires that nothing filled follows it: {0, 4, 6, -1, -1} gives 3,
// five filled slots give 5, five empty ones give 0, and {0, -1, 6, -1, -1} gives -1.
int M_Menu::FilledRun() {
  const std::array<int, kSlotCount> slots = Slots();
  const auto firstEmpty = std::find(slots.begin(), slots.end(), -1);
  if (std::any_of(firstEmpty, slots.end(), [](int s) { return s != -1; })) return -1;
  return static_cast<int>(firstEmpty - slots.begin());
}

bool M_Menu::IsScreen(int index) const { return index >= 0 && index < static_cast<int>(Scenes_00.size()); }

// No animation plays; a hide with time 0 leaves the screen as it is.
void M_Menu::SetActive(int index, bool show, float _animationTime) {
  if (!IsScreen(index)) return;
  engine::GameObject* screen = Scenes_00[static_cast<std::size_t>(index)].Get();
  if (!screen) return;
  if (show) {
    screen->SetActive(true);
  } else if (_animationTime != 0.0f) {
    screen->SetActive(false);
  }
}

void M_Menu::ChooseScene(int ssn0, int ssn1, int ssn2, int ssn3, int ssn4) {
  const std::array<int, kSlotCount> slots{ssn0, ssn1, ssn2, ssn3, ssn4};
  // Stored as given, before the indices are checked, so a refused index still counts as filled in
  // FilledRun.
  StoreSlots(slots);
  bool changed = false;
  for (int i = 0; i < static_cast<int>(Scenes_00.size()); ++i) {
    if (std::find(slots.begin(), slots.end(), i) != slots.end()) continue;
    engine::GameObject* screen = Scenes_00[static_cast<std::size_t>(i)].Get();
    const bool wasShown = screen && screen->activeSelf();
    SetActive(i, false, animationTime);
    // Compares the state before and after, since a hide with time 0 changes nothing and must not
    // count as a change.
    changed = changed || (wasShown && !screen->activeSelf());
  }
  for (int k = 0; k < kSlotCount; ++k) {
    const int index = slots[static_cast<std::size_t>(k)];
    if (index == -1) continue;
    if (!IsScreen(index)) {
      engine::Refuse("M_Menu.ChooseScene", gameObject().name(), engine::RefusedValue(index),
                     "a screen index below " + std::to_string(Scenes_00.size()) + ", or -1",
                     "slot " + std::to_string(k) + " shows nothing");
      continue;
    }
    engine::GameObject* screen = Scenes_00[static_cast<std::size_t>(index)].Get();
    if (!screen) continue;
    // Set even for a screen already in view, because it may sit in a different slot than in the
    // previous set.
    screen->transform().SetSiblingIndex(static_cast<std::size_t>(k));
    if (!screen->activeSelf()) {
      SetActive(index, true, animationTime);
      changed = true;
    }
  }
  ScreenDuration = 0.0f;
  // At most one sound per call; choosing the set already in view stays silent, though
  // ScreenDuration has restarted.
  if (changed) M_Audio::Cue("whoosh");
}

void M_Menu::ChooseScene(const ScreenSet& set) {
  const std::array<int, kSlotCount>& s = set.slots;
  ChooseScene(s[0], s[1], s[2], s[3], s[4]);
}

void M_Menu::ChooseSceneMultiple(int ssn) {
  const int m = FilledRun();
  // Slot m is the first empty one. 0 means nothing to push over, 5 that no slot is left, and -1
  // that there is a gap.
  if (m < 1 || m > 4) return;
  std::array<int, kSlotCount> slots = Slots();
  slots[static_cast<std::size_t>(m)] = ssn;
  ChooseScene(slots[0], slots[1], slots[2], slots[3], slots[4]);
}

void M_Menu::GoToBackScene() {
  const int m = FilledRun();
  // A single screen stays, so going back can't empty the slots. With {0, 4, 6, -1, -1} m is 3 and
  // slot 2 is cleared.
  if (m < 2) return;
  std::array<int, kSlotCount> slots = Slots();
  slots[static_cast<std::size_t>(m - 1)] = -1;
  ChooseScene(slots[0], slots[1], slots[2], slots[3], slots[4]);
}

std::string M_Menu::RateLink() const { return "https://" + storeHost + "/store/apps/details?id=" + applicationId; }

std::string M_Menu::MailLink(std::string_view deviceId) const {
  const std::string body = "User ID : " + std::string(deviceId) + "\n\n\n Type your message here: ";
  return "mailto:" + supportAddress + "?subject=" + "&body=" + MyEscapeURL(body);
}

// Only the platform's opener, which takes http, https and mailto links and
// nothing else: no shell ever sees these.
void M_Menu::RateButtonClick() { engine::Device::Current().OpenUrl(RateLink()); }

void M_Menu::SendMailClick() {
  engine::Device& device = engine::Device::Current();
  device.OpenUrl(MailLink(device.DeviceId()));
}

std::string M_Menu::MyEscapeURL(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (const char c : text) {
    // Where char is signed, a byte such as 0xC3 would be negative and print as FFFFFFC3; unsigned
    // it gives %C3. A space becomes %20.
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                            byte == '~';
    if (unreserved) {
      out += c;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", byte);
      out += hex;
    }
  }
  return out;
}

void M_Menu::ButtonClick(engine::GameObject* g) { StartRoutine(ButtonClickIE(engine::Ref<engine::GameObject>(g))); }

// Waits and ends: kept for the buttons bound to it.
engine::Routine M_Menu::ButtonClickIE(engine::Ref<engine::GameObject> g) {
  static_cast<void>(g);
  co_await engine::WaitForSeconds(kButtonClickWait);
}

void M_Menu::Start() {
  const M_Logic* logic = M_Logic::I();
  // Without an M_Logic this is false, and the objects are hidden.
  const bool development = logic && logic->isDevelopmentMode;
  for (const engine::Ref<engine::GameObject>& g : developmentGameObjects) {
    if (engine::GameObject* object = g.Get()) object->SetActive(development);
  }
}

// The back key is read and does not navigate: the back buttons do that.
void M_Menu::Update() {
  ScreenDuration += engine::Time::deltaTime();
  static_cast<void>(engine::Input::BackPressed());
}

}  // namespace game
