#pragma once
// A small scene for the menus' tests: M_Logic, M_Menu with numbered screens
// under one parent (entry 5 empty, as in the game), development objects, the
// settings panel, M_Audio with its source, sets and sound button, and the
// haptic switch, run on the headless harness with its recording services.
// A test sets the plan, then calls Load().
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Prefs.h"
#include "game/base/M_Logic.h"
#include "game/menus/M_Audio.h"
#include "game/menus/M_Haptic.h"
#include "game/menus/M_Menu.h"
#include "game/menus/M_Settings.h"
#include "tests/support/HeadlessGame.h"

namespace menus_test {

using namespace engine;
using namespace game;

struct MenuPlan {
  int screenCount = 9;
  std::vector<int> emptyScreens{5};
  std::vector<int> shownAtStart{};  // every other screen starts hidden
  float animationTime = 0.1f;
  bool developmentMode = false;
  int developmentObjects = 2;
  bool audio = true;
  // Stored before the scene is built; -1000 leaves the key missing.
  int storedAudio = -1000;
};

class MenuScene : public ::testing::Test {
 protected:
  MenuScene() {
    // The slots are static: every test starts from the state a launch has.
    for (int* slot : {&M_Menu::SelectedSN00, &M_Menu::SelectedSN01, &M_Menu::SelectedSN02, &M_Menu::SelectedSN03,
                      &M_Menu::SelectedSN04})
      *slot = -1;
  }

  // A fresh harness (a launch) with the plan's scene.
  void Load(AssemblySettings settings = AssemblySettings::Headless()) {
    game.reset();
    game = std::make_unique<test_support::HeadlessGame>(settings);
    if (plan.storedAudio != -1000) Prefs::SetInt("AUDIO", plan.storedAudio);
    game->assembly().LoadScene([this] { Build(); });
  }

  // The same scene loaded again in the same run (the reset button's reload).
  void Reload() { game->assembly().LoadScene([this] { Build(); }); }

  M_Menu& menu() const { return *M_Menu::I(); }
  GameObject& screen(int i) const { return *screens[static_cast<std::size_t>(i)]; }
  // Indices of the screens shown now, in index order.
  std::vector<int> Shown() const {
    std::vector<int> shown;
    for (std::size_t i = 0; i < screens.size(); ++i)
      if (screens[i] && screens[i]->activeSelf()) shown.push_back(static_cast<int>(i));
    return shown;
  }
  // Screen indices in the parent's child order.
  std::vector<int> ChildOrder() const {
    std::vector<int> order;
    Transform& parent = screensParent->transform();
    for (std::size_t c = 0; c < parent.childCount(); ++c) {
      GameObject* child = &parent.GetChild(c)->gameObject();
      for (std::size_t i = 0; i < screens.size(); ++i)
        if (screens[i].Get() == child) order.push_back(static_cast<int>(i));
    }
    return order;
  }
  void SetShown(const std::vector<int>& shown) {
    for (std::size_t i = 0; i < screens.size(); ++i) {
      if (!screens[i]) continue;
      const bool on = std::find(shown.begin(), shown.end(), static_cast<int>(i)) != shown.end();
      screens[i]->SetActive(on);
    }
  }
  const std::vector<SilentAudioOutput::PlayedClip>& sounds() const { return game->sounds(); }
  std::vector<std::string> SoundNames() const {
    std::vector<std::string> names;
    for (const auto& s : sounds()) names.push_back(s.name);
    return names;
  }

  MenuPlan plan;
  std::unique_ptr<test_support::HeadlessGame> game;
  std::vector<Ref<GameObject>> screens;
  std::vector<Ref<GameObject>> developmentObjects;
  GameObject* screensParent = nullptr;
  GameObject* panel = nullptr;
  GameObject* soundButton = nullptr;

 private:
  static GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetParent(&parent.transform());
    return go;
  }

  void Build() {
    M_Logic& logic = GameObject::Create("M_Logic").AddComponent<M_Logic>();
    logic.isDevelopmentMode = plan.developmentMode;

    M_Menu& m = GameObject::Create("M_Menu").AddComponent<M_Menu>();
    m.animationTime = plan.animationTime;
    screensParent = &GameObject::Create("Screens");
    screens.clear();
    for (int i = 0; i < plan.screenCount; ++i) {
      const bool empty = std::find(plan.emptyScreens.begin(), plan.emptyScreens.end(), i) != plan.emptyScreens.end();
      if (empty) {
        screens.emplace_back();
        continue;
      }
      GameObject& s = Child(*screensParent, "Screen_" + std::to_string(i));
      const bool shown = std::find(plan.shownAtStart.begin(), plan.shownAtStart.end(), i) != plan.shownAtStart.end();
      s.SetActive(shown);
      screens.emplace_back(&s);
    }
    m.Scenes_00 = screens;
    developmentObjects.clear();
    for (int i = 0; i < plan.developmentObjects; ++i)
      developmentObjects.emplace_back(&GameObject::Create("Dev_" + std::to_string(i)));
    m.developmentGameObjects = developmentObjects;
    m.developmentGameObjects.emplace_back();  // an empty entry is passed over

    M_Settings& settings = GameObject::Create("M_Settings").AddComponent<M_Settings>();
    panel = &GameObject::Create("SettingsPanel");
    settings.SettingsButtonCont = panel;

    if (plan.audio) {
      GameObject& audioObject = GameObject::Create("M_Audio");
      M_Audio& audio = audioObject.AddComponent<M_Audio>();
      audio.AudioSource = &audioObject.AddComponent<AudioSource>();
      audio.A = M_Audio::ClickVariants();
      audio.B = M_Audio::PopVariants();
      soundButton = &GameObject::Create("SoundButton");
      Child(*soundButton, "On");
      Child(*soundButton, "Off");
      audio.AudioButtonTransform = &soundButton->transform();
    }
    GameObject::Create("M_Haptic").AddComponent<M_Haptic>();
  }
};

}  // namespace menus_test
