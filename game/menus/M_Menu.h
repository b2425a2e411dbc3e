#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/time/Routine.h"
#include "game/base/Accessor.h"
#include "game/menus/MenuScreen.h"

namespace game {

// The numbered menu screens: up to five in view at once, layered back to
// front in the five slots, every other screen hidden. A button can push one
// more screen over the set in view, a back button take the top one away.
// Also the rate and support-mail buttons and the development-only objects.
class M_Menu : public FoundOnUseManager<M_Menu> {
 public:
  static constexpr const char* kSceneObjectName = "M_Menu";
  static constexpr int kSlotCount = ScreenSet::kSlotCount;

  float animationTime = 0.1f;  // s handed to every show and hide; 0 hides nothing
  float ScreenDuration = 0.0f;  // s since the last ChooseScene
  std::vector<engine::Ref<engine::GameObject>> developmentGameObjects;  // shown only in development mode

  // The screen index in each slot, back (00) to front (04); -1 is empty.
  // Static: they outlive a reload of the scene until the next ChooseScene.
  static inline int SelectedSN00 = -1;
  static inline int SelectedSN01 = -1;
  static inline int SelectedSN02 = -1;
  static inline int SelectedSN03 = -1;
  static inline int SelectedSN04 = -1;

  std::vector<engine::Ref<engine::GameObject>> Scenes_00;  // the screens, by index; an entry may be empty

  std::string storeHost = "play.google.com";       // the app store the rate button opens
  std::string applicationId = "com.swaystack.game";  // the game's package name in that store
  std::string supportAddress = "support@swaystack.game";

  // Shows exactly the screens named (-1: none in that slot), slot 0 at the
  // back. An index outside Scenes_00 is refused with a log line and its slot
  // shows nothing.
  void ChooseScene(int ssn0, int ssn1, int ssn2, int ssn3, int ssn4);
  void ChooseScene(const ScreenSet& set);  // the same, for one of the sets by name
  void ChooseSceneMultiple(int ssn);  // pushes ssn over an unbroken run of 1 to 4 slots
  void GoToBackScene();               // pops the top of an unbroken run of 2 to 5 slots
  void RateButtonClick();
  void SendMailClick();
  void ButtonClick(engine::GameObject* g);

  // The slots as they stand.
  static std::array<int, kSlotCount> Slots();
  // Percent-encodes text for a link's query: RFC 3986's unreserved characters
  // (letters, digits, - . _ ~) stay, every other byte of its UTF-8 becomes %XX.
  static std::string MyEscapeURL(std::string_view text);
  // The support mail's link for this device's identifier.
  std::string MailLink(std::string_view deviceId) const;
  std::string RateLink() const;

  void Start() override;
  void Update() override;

 private:
  static void StoreSlots(const std::array<int, kSlotCount>& slots);
  // The filled slots when they run unbroken from slot 0, else -1 (a gap).
  static int FilledRun();
  void SetActive(int index, bool show, float _animationTime);
  bool IsScreen(int index) const;
  engine::Routine ButtonClickIE(engine::Ref<engine::GameObject> g);
};

}  // namespace game
