// The engine assembly: its systems run in the frame's documented order, its
// services are the ones the settings choose and are installed only while it
// lives, its teardown lets the scene's last callbacks reach both, and time
// passes as the settings say.
#include "engine/runtime/EngineAssembly.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/MixerAudioOutput.h"
#include "engine/audio/SilentAudioOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "engine/platform/GamepadRumbleHaptics.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/JsonLinesAnalytics.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/RecordingAnalytics.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Random.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "tests/support/Journal.h"
#include "tests/support/TemporaryFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test_support::Journal;

using test_support::ReadFile;

// Writes, in each callback it gets, which phase it is and what it sees.
class PhaseProbe : public Component, public IPointerDownHandler {
 public:
  // Set this before the first frame: the callbacks use it unchecked.
  Journal* journal = nullptr;
  float tweened = 0.0f;
  // The tween is made here rather than by the test, so that it begins inside the frame under test.
  // Its lambdas hold this probe by pointer.
  void Start() override {
    Tweens::To([this] { return tweened; }, [this](float v) { tweened = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  }
  // The comparison prints as 0 or 1, so the journal shows whether the tween has moved yet and does
  // not depend on the exact value it reached.
  void Update() override { journal->Add("Update tweened=" + std::to_string(tweened > 0.0f)); }
  void LateUpdate() override { journal->Add("LateUpdate tweened=" + std::to_string(tweened > 0.0f)); }
  void OnPointerDown(const PointerEventData&) override { journal->Add("pointer down"); }
};

TEST(EngineAssembly, TheFrameRunsPhysicsInputUiEventsTweensInTheirDocumentedPlaces) {
  // Declared before the assembly, and so destroyed after it, since the probe and the finger
  // listener both keep referring to it.
  Journal journal;
  AssemblySettings settings;
  // A frame then lasts 1 / 50 = 0.02 s, the step the velocity check below multiplies gravity by.
  settings.targetFrameRate = 50;  // one physics step a frame
  EngineAssembly run(settings);
  GameObject& ball = GameObject::Create("Ball");
  ball.transform().SetPosition({0, 10, 0});
  ball.AddComponent<BoxCollider>();
  Rigidbody& body = ball.AddComponent<Rigidbody>();
  Canvas& canvas = Canvas::Create("Canvas");
  RectTransform& target = RectTransform::Create("Target", *canvas.rectTransform());
  // Large enough for the pointer at (540, 960) to land on it.
  target.SetSizeDelta({2000, 4000});
  target.gameObject().AddComponent<UiImage>();
  PhaseProbe& probe = target.gameObject().AddComponent<PhaseProbe>();
  probe.journal = &journal;
  GameObject::Create("EventSystem").AddComponent<EventSystem>();
  Input::AddFingerListener({[&journal](const Finger&) { journal.Add("finger down"); }});

  // The finger and the pointer go in by separate doors, one to the Input listeners and one to the
  // UI, so the journal can show the order of the two phases.
  run.input().state().FingerDown(0, {540, 960});
  run.ui().InjectPointerDown(0, {540, 960});
  run.Frame();
  // Fingers, then pointer events, before any Update; the tween made in
  // Start advances in phase 5, between Update and LateUpdate.
  EXPECT_EQ(journal.lines,
            (std::vector<std::string>{"finger down", "pointer down", "Update tweened=0", "LateUpdate tweened=1"}));
  EXPECT_EQ(run.physics()->stats().steps, 1);
  // Starting at rest, one step gives -9.81 * 0.02 = -0.1962 m/s; a second step would double it.
  EXPECT_NEAR(body.velocity().y, -9.81f * 0.02f, 1e-5f) << "the body fell for one step";
  EXPECT_EQ(run.render(), nullptr) << "no device, no drawing";
}

TEST(EngineAssembly, WithoutPhysicsBodiesStayPutAndWithADeviceEveryFrameIsDrawn) {
  // The settings carry only a pointer to the device, so it is declared first and outlives the
  // assembly.
  RenderDevice device;
  ASSERT_TRUE(device.CreateOffscreen(64, 96)) << "no offscreen OpenGL context";
  AssemblySettings settings;
  settings.physics = false;
  settings.device = &device;
  EngineAssembly run(settings);
  EXPECT_EQ(run.physics(), nullptr);
  EXPECT_EQ(PhysicsWorld::Current(), nullptr);
  GameObject& box = GameObject::Create("Box");
  box.transform().SetPosition({0, 0, 5});
  // Adding a body with no physics world must be harmless; after three frames the box has to be
  // exactly where it was put.
  box.AddComponent<Rigidbody>();
  MeshRenderer& r = box.AddComponent<MeshRenderer>();
  r.SetMesh(std::make_shared<Mesh>(MeshFactory::Box()));
  r.SetSharedMaterial(std::make_shared<Material>("paint"));
  GameObject::Create("Camera").AddComponent<Camera>();
  run.RunFrames(3);
  EXPECT_EQ(box.transform().position(), Vector3(0, 0, 5));
  ASSERT_NE(run.render(), nullptr);
  EXPECT_EQ(RenderSystem::Current(), run.render());
  // Still 1 after three frames, so the count is for a frame and not a running total.
  EXPECT_EQ(run.render()->Stats().meshRenderers, 1);
  EXPECT_EQ(Screen::width(), 64) << "a drawn run's screen is its device";
  EXPECT_EQ(Screen::height(), 96);
}

TEST(EngineAssembly, HeadlessServicesRecordAndAreInstalledOnlyWhileItLives) {
  // Kept outside the block, so the path is still known when the assembly is gone and its folder
  // can be looked for.
  std::string folder;
  {
    AssemblySettings settings;
    settings.date = CalendarDate{2024, 3, 7};
    settings.screenWidth = 720;
    settings.screenHeight = 1280;
    EngineAssembly run(settings);
    folder = run.userDataFolder();
    EXPECT_TRUE(fs::is_directory(folder)) << "a temporary user data folder";
    EXPECT_EQ(&Device::Current(), &run.device());
    EXPECT_EQ(Device::Current().UserDataFolder(), folder);
    EXPECT_EQ(Device::Current().LocalDate(), (CalendarDate{2024, 3, 7}));
    EXPECT_EQ(Prefs::Current(), &run.prefs());
    EXPECT_FALSE(run.prefs().IsPersistent()) << "the headless store lives in memory";
    EXPECT_EQ(&Haptics::Current(), run.recordedHaptics());
    EXPECT_EQ(&Analytics::Current(), run.recordedAnalytics());
    EXPECT_EQ(&Audio::Current(), run.recordedAudio());
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);

    // The calls go through the global access points, as a game's would, and are read back from the
    // run's own recorders. That ties the two together beyond the address checks above.
    Haptics::Current().Impact(HapticImpact::Heavy);
    Analytics::Current().GameStart("3");
    EXPECT_TRUE(Device::Current().OpenUrl("https://example.org/help"));
    EXPECT_TRUE(Prefs::SetInt("LevelNumber", 4));
    EXPECT_EQ(run.recordedHaptics()->Count(HapticImpact::Heavy), 1);
    ASSERT_EQ(run.recordedAnalytics()->Events().size(), 1u);
    EXPECT_EQ(run.recordedAnalytics()->Events()[0].levelText, "3");
    EXPECT_EQ(run.recordedLinks()->Opened(), (std::vector<std::string>{"https://example.org/help"}));
    EXPECT_EQ(run.prefs().GetInt("LevelNumber"), 4);
    // Checked after the preference, the event and the link have been stored, so it covers the
    // writes as well as the start.
    EXPECT_TRUE(fs::is_empty(folder)) << "nothing of a headless run reaches the disk";
  }
  EXPECT_FALSE(fs::exists(folder)) << "the temporary folder goes with the assembly";
  EXPECT_EQ(Prefs::Current(), nullptr);
  // Haptics and Analytics hand out a reference even with no assembly alive, so the test asks
  // whether it is still the recorder instead of comparing with null.
  EXPECT_EQ(dynamic_cast<RecordingHaptics*>(&Haptics::Current()), nullptr);
  EXPECT_EQ(dynamic_cast<RecordingAnalytics*>(&Analytics::Current()), nullptr);
  EXPECT_EQ(Screen::width(), Screen::kDefaultWidth);
  EXPECT_FALSE(Engine::HasCurrent());
  EXPECT_EQ(InputSystem::Current(), nullptr);
  EXPECT_EQ(UiEventSystem::Current(), nullptr);
  EXPECT_EQ(TweenManager::Current(), nullptr);
}

TEST(EngineAssembly, DesktopServicesAreRealAndKeepTheirFilesInTheUserDataFolder) {
  test_support::TemporaryFolder folder;
  const std::string prefsFile = folder.File("kept.sqlite3");
  {
    // The block ends before the files are read: destroying the assembly is what finishes and
    // closes them.
    AssemblySettings settings = AssemblySettings::Desktop();
    settings.dataFolderPath = folder.path();  // not the machine's own folder
    settings.prefsPath = prefsFile;
    settings.date = CalendarDate{2024, 3, 7};
    EngineAssembly run(settings);
    // The recorders exist only when the recording services were chosen, so callers must expect
    // null from these accessors in a desktop run.
    EXPECT_EQ(run.recordedHaptics(), nullptr);
    EXPECT_EQ(run.recordedAnalytics(), nullptr);
    EXPECT_EQ(run.recordedAudio(), nullptr);
    EXPECT_EQ(run.recordedLinks(), nullptr);
    EXPECT_NE(dynamic_cast<GamepadRumbleHaptics*>(&Haptics::Current()), nullptr);
    EXPECT_NE(dynamic_cast<MixerAudioOutput*>(&Audio::Current()), nullptr);
    EXPECT_NE(dynamic_cast<JsonLinesAnalytics*>(&Analytics::Current()), nullptr);
    EXPECT_TRUE(run.prefs().IsPersistent());
    EXPECT_TRUE(Prefs::SetInt("Coins", 12));
    Analytics::Current().GameStart("1");
    Log("EngineAssembly test: a line for the log file");
  }
  EXPECT_EQ(Prefs::Current(), nullptr);
  // A second store opened on the same path reads the value back, which an in-memory store could
  // not pass.
  EXPECT_EQ(PreferenceStore(prefsFile).GetInt("Coins"), 12) << "the store was a file";
  // The whole file is compared, so it also shows that starting and ending the assembly write no
  // events of their own. The fixed date appears with noon as its time.
  EXPECT_EQ(ReadFile(folder.File("analytics.jsonl")),
            "{\"event\":\"GameStart\",\"time\":\"2024-03-07T12:00:00.000Z\",\"level\":\"1\"}\n")
      << "stamped by the device clock's date";
  const std::string log = ReadFile(folder.File("swaystack.log"));
  EXPECT_NE(log.find("EngineAssembly test: a line for the log file"), std::string::npos) << log;
  // This line comes after the run, and the file must read the same before and after it.
  Log("EngineAssembly test: after the run");
  EXPECT_EQ(ReadFile(folder.File("swaystack.log")), log) << "the log file closes with the assembly";
}

// Reaches the physics world and every service from its OnDestroy.
class LastWords : public Component {
 public:
  Journal* journal = nullptr;
  // Runs while the assembly is being destroyed. It notes what is still installed, and also uses
  // the services, so that a call failing at this point would show in the captured log.
  void OnDestroy() override {
    journal->Add(std::string("physics ") + (PhysicsWorld::Current() ? "there" : "gone"));
    journal->Add(std::string("prefs ") + (Prefs::Current() ? "installed" : "gone"));
    Prefs::SetInt("Saved", 1);
    Haptics::Current().Notify(HapticNotification::Success);
    journal->Add(std::string("haptics ") +
                 (dynamic_cast<RecordingHaptics*>(&Haptics::Current()) ? "recording" : "gone"));
  }
};

TEST(EngineAssembly, TheScenesTeardownStillReachesPhysicsAndEveryService) {
  // The journal and the capture stand outside the block because OnDestroy writes during the
  // assembly's destruction, at the closing brace.
  Journal journal;
  LogCapture log;
  {
    EngineAssembly run;
    // The journal is handed over while the scene is being built, before any callback can need it.
    run.LoadScene([&journal] { GameObject::Create("Keeper").AddComponent<LastWords>().journal = &journal; });
    run.Frame();
  }
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"physics there", "prefs installed", "haptics recording"}));
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST(EngineAssembly, FixedFramesAreExactAndRealOnesAreTheClocksCutAtATenth) {
  {
    EngineAssembly run;  // fixed, 120 frames per second
    run.RunFrames(120);
    // 120 frames of 1 / 120 s make one second; the tolerance is for the rounding of the sum.
    EXPECT_NEAR(run.engine().time().time, 1.0, 1e-12);
    EXPECT_FLOAT_EQ(run.engine().time().deltaTime, 1.0f / 120.0f);
  }
  double now = 100.0;
  AssemblySettings settings;
  settings.frameTime = FrameTime::Real;
  // The clock reads the local variable by reference, so time moves only where the test adds to it.
  settings.realClock = [&now] { return now; };
  EngineAssembly run(settings);
  now += 0.25;  // building the scene took a while
  // Drops the 0.25 s spent so far. Without it the next frame would measure 0.265 s and be cut to
  // 0.1 instead of giving 0.015.
  run.RestartFrameClock();
  now += 0.015;
  run.Frame();
  EXPECT_FLOAT_EQ(run.engine().time().unscaledDeltaTime, 0.015f);
  now += 3.0;  // a stall
  run.Frame();
  EXPECT_FLOAT_EQ(run.engine().time().unscaledDeltaTime, 0.1f) << "never a leap";
  // The clock has not moved since the last frame, so the step is 0: the 2.9 s cut from the stall
  // are lost, not paid out later.
  run.Frame();
  EXPECT_FLOAT_EQ(run.engine().time().unscaledDeltaTime, 0.0f);
  // 0.015 + 0.1 + 0 = 0.115, the sum of the steps as cut.
  EXPECT_NEAR(run.engine().time().time, 0.115, 1e-6);
}

TEST(EngineAssembly, TheSeedIsSetBeforeTheSceneIsBuilt) {
  // The numbers are drawn inside the scene builder, so a seed set only after the scene was built
  // would come too late to fix them.
  auto firstDraws = [](std::optional<std::uint64_t> seed) {
    AssemblySettings settings;
    settings.seed = seed;
    EngineAssembly run(settings);
    std::vector<float> draws;
    run.LoadScene([&draws] {
      for (int i = 0; i < 4; ++i) draws.push_back(Random::value());
    });
    return draws;
  };
  const std::vector<float> seven = firstDraws(7);
  EXPECT_EQ(firstDraws(7), seven);
  EXPECT_NE(firstDraws(8), seven);
  // The runs above have moved the generator on, so it is put back to seed 7 by hand. A run without
  // a seed must then draw the same four numbers.
  Random::InitState(7);
  EXPECT_EQ(firstDraws(std::nullopt), seven) << "no seed leaves the generator as it was";
  EXPECT_EQ(AssemblySettings::Headless().seed, std::optional<std::uint64_t>(1)) << "headless runs repeat";
  EXPECT_EQ(AssemblySettings::Desktop().seed, std::nullopt) << "the host picks the desktop's seed";
}

}  // namespace
}  // namespace engine
