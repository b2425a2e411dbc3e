// The bot of --autoplay in the shipped game on the headless harness, at the
// game's own 120 frames per second: its model of the chain against the real
// chain, every shipped level played to the end with three seeds (and the
// campaign's difficulty read from what those runs kept), a bar at head height that
// it bends under where the upright controller alone loses links, and the
// buttons it presses to go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "content/levels/LevelFile.h"
#include "content/scene/GameScene.h"
#include "game/menus/M_Menu.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/chain/LinkContainer.h"
#include "game/chain/LinkLookup.h"
#include "game/chain/Player.h"
#include "game/base/GameEvents.h"
#include "game/base/Level.h"
#include "game/base/LevelObject.h"
#include "game/base/M_Level.h"
#include "game/base/M_Logic.h"
#include "game/visuals/CameraPlayer.h"
#include "tests/support/HeadlessGame.h"
#include "tools/bot/Autopilot.h"
#include "tools/bot/ChainModel.h"

namespace bot::test {
namespace {

namespace fs = std::filesystem;
using engine::Vector2;
using engine::Vector3;

constexpr int kFps = 120;
const fs::path kLevelsFolder = SWAYSTACK_LEVELS_DIR;

// A straight road of `length` metres with the finish at its end and a short staircase after it.
content::LevelDescription StraightLevel(float length) {
  content::LevelDescription level;
  level.name = "Straight";
  content::RoadPartDescription straight;
  straight.kind = content::RoadPartKind::Straight;
  straight.length = length;
  content::RoadPartDescription stairs;
  stairs.kind = content::RoadPartKind::Stairs;
  stairs.steps = 4;
  stairs.stepHeight = 0.5f;
  stairs.stepDepth = 5.0f;
  level.road = {straight, stairs};
  level.finish.distance = length;
  return level;
}

// A bar across the road that cuts a chain's touched link and everything
// above it, once per player, as a blocker does.
class Bar : public game::LevelObject {
 public:
  Bar() { type = Type::Blocker; }
  void Awake() override { AwakeWithFlags(false, false); }
  void OnTriggerEnter(engine::Collider& other) override {
    game::Link* link = game::PlayerLinkOf(other);
    if (!link || cut) return;
    cut = true;
    link->linkContainer->LoseRestPartsFrom(*link, game::Cause::Blocker);
  }
  bool cut = false;
};

// What one level's play came to, from the game's events.
struct Played {
  std::string result;
  int finishLinks = -1;  // player 1's links as it crossed the finish line
  int endLinks = -1;
  int stairs = 0;            // steps that took links
  int lostBeforeFinish = 0;  // links lost to anything before the finish
  int stars = 0;             // star pick-ups taken
};

class BotPlay : public ::testing::Test {
 protected:
  ~BotPlay() override {
    game::GameEvents::SetSink({});
    harness.reset();
    game::CameraPlayer::SetLookup({});
  }

  // Builds the game scene playing `level` over and over, with the bot when asked.
  void Start(const content::LevelDescription& level, bool withBot, bool lookAhead = true, std::uint64_t seed = 7) {
    content::GameSceneSettings settings;
    settings.levels = {level};
    settings.overrideLevel = level;
    engine::AssemblySettings assembly = engine::AssemblySettings::Headless();
    assembly.targetFrameRate = kFps;
    assembly.seed = seed;
    harness.reset();
    harness = std::make_unique<test_support::HeadlessGame>(
        [settings, withBot, lookAhead, this] {
          content::BuildGameScene(settings);
          if (!withBot) return;
          bot = &engine::GameObject::Create("Autopilot").AddComponent<Autopilot>();
          bot->lookAhead = lookAhead;
        },
        assembly);
    game::GameEvents::SetSink([this](const game::GameEvent& event) {
      Note(game::GameEvents::TypeOf(event), game::GameEvents::FieldsOf(event));
    });
  }

  // Steps until the level in play has ended, at most `seconds` of game time.
  Played PlayToEnd(double seconds = 120.0) {
    played = {};
    const int frames = static_cast<int>(seconds * kFps);
    for (int f = 0; f < frames && played.result.empty(); ++f) harness->Step();
    return played;
  }

  // Steps until the level is in play, at most `seconds`.
  // The first level waits behind the main menu: the bot presses play
  // itself; without it, the test does.
  bool StepUntilInPlay(double seconds = 5.0) {
    for (int f = 0; f < static_cast<int>(seconds * kFps); ++f) {
      if (InPlay()) return true;
      if (!bot && game::M_Menu::Slots()[0] == 0 && harness->Click("PlayButton")) continue;
      harness->Step();
    }
    return InPlay();
  }

  static game::Level* CurrentLevel() { return game::M_Level::I()->CurrentLevel.Get(); }
  static bool InPlay() {
    game::Level* level = CurrentLevel();
    return level && level->IsProgression(game::Level::Progression::LevelStart_Stage_1) &&
           game::M_Menu::Slots()[0] == 1;
  }
  static game::Player* CurrentPlayer() { return game::M_Level::I()->CurrentPlayer.Get(); }
  static game::LinkContainer& Chain() { return *CurrentPlayer()->linkContainer; }

  std::unique_ptr<test_support::HeadlessGame> harness;
  Autopilot* bot = nullptr;
  Played played;
  bool crossed = false;

 private:
  static long long Whole(const game::GameEventFields& fields, std::string_view key, long long otherwise) {
    for (const auto& f : fields) {
      if (f.key == key) {
        if (const long long* n = std::get_if<long long>(&f.value)) return *n;
      }
    }
    return otherwise;
  }

  static std::string Text(const game::GameEventFields& fields, std::string_view key) {
    for (const auto& f : fields) {
      if (f.key == key) {
        if (const std::string* s = std::get_if<std::string>(&f.value)) return *s;
      }
    }
    return "";
  }

  void Note(std::string_view type, const game::GameEventFields& fields) {
    const bool playerOne = Whole(fields, "owner", 1) == 1;
    if (type == "level") {
      crossed = false;
    } else if (type == "finish" && playerOne) {
      crossed = true;
      played.finishLinks = Chain().size;
    } else if (type == "links_lost" && playerOne) {
      if (Text(fields, "cause") == "stair") ++played.stairs;
      if (!crossed) played.lostBeforeFinish += static_cast<int>(Whole(fields, "count", 0));
    } else if (type == "star_taken" && playerOne) {
      ++played.stars;
    } else if (type == "level_end") {
      played.endLinks = static_cast<int>(Whole(fields, "links", -1));
      played.result = Text(fields, "result");
    }
  }
};

// --- The chain model against the real chain ---

struct Held {
  Vector2 joystick;  // base radii, x right, y up
};

class BotModel : public BotPlay, public ::testing::WithParamInterface<Held> {};

// Links' capsule centres relative to the base link's origin, in the runner's frame.
std::vector<Vector3> MeasuredCentres(const game::Player& player, const game::LinkContainer& chain) {
  const engine::Transform& frame = player.transform();
  const Vector3 base = chain.links[0]->transform().position();
  std::vector<Vector3> out;
  for (int i = 0; i < chain.size; ++i) {
    const engine::Transform& t = chain.links[static_cast<std::size_t>(i)]->transform();
    const Vector3 d = t.TransformPoint(Vector3(0.0f, ChainModel::kCentreHeight, 0.0f)) - base;
    out.emplace_back(glm::dot(d, frame.right()), glm::dot(d, frame.up()), glm::dot(d, frame.forward()));
  }
  return out;
}

// Held for a second, every link stands where the model puts it; and the tip
// gets 63 % of the way there about when the model's lag says.
TEST_P(BotModel, TheModelPutsEveryLinkWhereTheHeldInputTakesIt) {
  ASSERT_NO_FATAL_FAILURE(Start(StraightLevel(200.0f), false));
  ASSERT_TRUE(StepUntilInPlay());
  ASSERT_TRUE(harness->PressJoystick({0.0f, 0.0f}));
  harness->AdvanceSeconds(0.5);
  game::LinkContainer& chain = Chain();
  const std::vector<Vector3> rest = MeasuredCentres(*CurrentPlayer(), chain);

  ASSERT_TRUE(harness->DragJoystick(GetParam().joystick));
  const double start = harness->time();
  std::vector<std::pair<double, Vector3>> tip;  // time since the step, tip's offset from rest
  while (harness->time() - start < 1.0) {
    harness->Step();
    tip.emplace_back(harness->time() - start, MeasuredCentres(*CurrentPlayer(), chain).back() - rest.back());
  }
  const Vector2 input = chain.springRotation;
  ChainModel model;
  model.ReadWeights(chain.size);
  std::vector<Vector3> expected, upright;
  model.Centres(chain.size, input, expected);
  model.Centres(chain.size, Vector2(0.0f), upright);
  const std::vector<Vector3> measured = MeasuredCentres(*CurrentPlayer(), chain);
  float worst = 0.0f;
  for (int i = 0; i < chain.size; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // Upright, the real chain stands where the model's does; the bend is the change.
    const float error = glm::length((measured[k] - rest[k]) - (expected[k] - upright[k]));
    worst = std::max(worst, error);
  }
  // The measured and the modelled time to 63 % of the tip's move.
  const Vector3 settled = tip.back().second;
  const Vector3 modelled = expected.back() - upright.back();
  auto reach63 = [&](const std::function<Vector3(double)>& at) {
    for (const auto& sample : tip) {
      if (glm::dot(at(sample.first), settled) >= 0.63f * glm::dot(settled, settled)) return sample.first;
    }
    return 1.0;
  };
  const double measured63 = reach63([&](double t) {
    for (const auto& s : tip) {
      if (s.first >= t) return s.second;
    }
    return settled;
  });
  const double model63 = reach63([&](double t) {
    std::vector<Vector3> shape;
    model.Centres(chain.size, model.After(Vector2(0.0f), input, static_cast<float>(t)), shape);
    return shape.back() - upright.back();
  });
  std::printf("input (%.3f, %.3f): tip moved (%.2f, %.2f, %.2f) m, model (%.2f, %.2f, %.2f); worst link %.3f m; "
              "63 %% after %.3f s, model %.3f s\n",
              input.x, input.y, settled.x, settled.y, settled.z, modelled.x, modelled.y, modelled.z, worst, measured63,
              model63);
  EXPECT_LT(worst, 0.15f) << "a link stands more than 15 cm from where the model puts it";
  EXPECT_GT(glm::length(settled), 1.0f) << "the held input bent the chain";
  EXPECT_NEAR(measured63, model63, 0.05) << "the model's lag";
}

INSTANTIATE_TEST_SUITE_P(Inputs, BotModel,
                         ::testing::Values(Held{{1.0f, 0.0f}}, Held{{-0.5f, 0.0f}}, Held{{0.0f, 1.0f}},
                                           Held{{0.0f, -1.0f}}, Held{{0.7f, 0.7f}}),
                         [](const ::testing::TestParamInfo<Held>& c) {
                           auto name = [](float v) {
                             return (v < 0 ? std::string("Minus") : std::string("")) +
                                    std::to_string(static_cast<int>(std::round(std::abs(v) * 10.0f)));
                           };
                           return "X" + name(c.param.joystick.x) + "Y" + name(c.param.joystick.y);
                         });

// --- The shipped levels ---

std::vector<fs::path> ShippedLevels() {
  std::vector<fs::path> files = content::ListLevelFiles(kLevelsFolder).files;
  std::sort(files.begin(), files.end());
  return files;
}

// The seeds each level is played with: they change the bullets' tumble and
// the cut pieces' scatter, so runs past throwers differ.
constexpr std::uint64_t kSeeds[] = {1, 2, 3};
constexpr int kFewestLinksAtTheFinish = 3;

// One level played to its end by the bot with one seed.
class LevelRun : public BotPlay {
 public:
  void TestBody() override {}
  Played Play(const content::LevelDescription& level, std::uint64_t seed) {
    Start(level, true, true, seed);
    if (!StepUntilInPlay()) return {};
    return PlayToEnd();
  }
};

// What the bot's runs of one level came to over the seeds.
struct LevelFigures {
  std::string name;
  std::vector<Played> runs;
  double MeanFinishLinks() const {
    double sum = 0;
    for (const Played& p : runs) sum += p.finishLinks;
    return runs.empty() ? 0.0 : sum / static_cast<double>(runs.size());
  }
};

LevelFigures PlayLevel(const fs::path& file) {
  LevelFigures figures;
  const content::LevelFileResult loaded = content::LoadLevelFile(file);
  EXPECT_TRUE(loaded.Ok()) << file;
  if (!loaded.Ok()) return figures;
  figures.name = loaded.level->name;
  for (std::uint64_t seed : kSeeds) {
    LevelRun run;
    figures.runs.push_back(run.Play(*loaded.level, seed));
    const Played& p = figures.runs.back();
    std::printf("%s \"%s\" seed %llu: %s, %d links at the finish, %d stair steps climbed, %d stars\n",
                file.filename().string().c_str(), figures.name.c_str(), static_cast<unsigned long long>(seed),
                p.result.c_str(), p.finishLinks, p.stairs, p.stars);
  }
  return figures;
}

// A level's case as GoogleTest names it: Level_ and the file's stem, all but letters and digits as _.
std::string LevelCaseName(const fs::path& file) {
  std::string name;
  for (char ch : file.stem().string()) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return "Level_" + name;
}

// Each level's case keeps its figures in a file of its own, one line per
// seed ("seed links-at-the-finish result"), and the campaign's trend reads
// them all instead of playing every level again. CTest runs the level cases
// first (the trend test requires them as a fixture).
const fs::path kRunsFolder = SWAYSTACK_BOT_RUNS_DIR;

fs::path RunsFile(const fs::path& level) { return kRunsFolder / (level.stem().string() + ".txt"); }

void KeepFigures(const fs::path& level, const LevelFigures& figures) {
  std::error_code error;
  fs::create_directories(kRunsFolder, error);  // the level cases run side by side: one may make it first
  std::ofstream out(RunsFile(level), std::ios::trunc);
  for (std::size_t i = 0; i < figures.runs.size(); ++i) {
    const Played& p = figures.runs[i];
    out << kSeeds[i] << ' ' << p.finishLinks << ' ' << (p.result.empty() ? "-" : p.result) << '\n';
  }
  out.close();
  EXPECT_TRUE(out) << "could not write " << RunsFile(level);
}

// What a level's case kept; none, with a failure that says why, when its file
// is missing, older than the level file or this test, or not one line per seed.
std::optional<LevelFigures> KeptFigures(const fs::path& level) {
  const fs::path file = RunsFile(level);
  const std::string why = "; its case Files/ShippedLevel.TheBotCompletesItWithLinksToSpare/" + LevelCaseName(level) +
                          " (every level's case runs before this test under CTest) writes it";
  std::error_code error;
  const fs::file_time_type kept = fs::last_write_time(file, error);
  if (error) {
    ADD_FAILURE() << file.string() << ": no figures of " << level.filename().string() << why;
    return std::nullopt;
  }
  const fs::path binary = fs::read_symlink("/proc/self/exe", error);
  for (const fs::path& newer : {level, binary}) {
    const fs::file_time_type changed = fs::last_write_time(newer, error);
    if (!error && changed > kept) {
      ADD_FAILURE() << file.string() << ": older than " << newer.string() << why << " afresh";
      return std::nullopt;
    }
  }
  LevelFigures figures;
  figures.name = level.filename().string();
  std::ifstream in(file);
  std::uint64_t seed = 0;
  Played p;
  while (in >> seed >> p.finishLinks >> p.result) {
    if (figures.runs.size() >= std::size(kSeeds) || seed != kSeeds[figures.runs.size()]) break;
    figures.runs.push_back(p);
  }
  if (figures.runs.size() != std::size(kSeeds) || !in.eof()) {
    ADD_FAILURE() << file.string() << ": not one line \"seed links result\" for each of the " << std::size(kSeeds)
                  << " seeds in turn" << why;
    return std::nullopt;
  }
  return figures;
}

class ShippedLevel : public ::testing::TestWithParam<fs::path> {};

// With every seed the bot reaches the finish with links to spare and climbs the stairs.
TEST_P(ShippedLevel, TheBotCompletesItWithLinksToSpare) {
  const LevelFigures figures = PlayLevel(GetParam());
  KeepFigures(GetParam(), figures);
  ASSERT_EQ(figures.runs.size(), std::size(kSeeds));
  for (std::size_t i = 0; i < figures.runs.size(); ++i) {
    const Played& p = figures.runs[i];
    SCOPED_TRACE("seed " + std::to_string(kSeeds[i]));
    EXPECT_EQ(p.result, "completed");
    EXPECT_GE(p.finishLinks, kFewestLinksAtTheFinish);
    EXPECT_GE(p.stairs, 1) << "the chain climbed the stairs";
  }
  std::printf("%s: %.1f links at the finish on average\n", GetParam().filename().string().c_str(),
              figures.MeanFinishLinks());
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedLevel, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<fs::path>& c) { return LevelCaseName(c.param); });

TEST(ShippedLevels, ThereAreTwelveAtLeast) { EXPECT_GE(ShippedLevels().size(), 12u); }

// The campaign gets harder: averaged over the seeds, the bot brings fewer
// links to the finish in the last third of the levels than in the first
// (the figures the level cases above kept).
TEST(ShippedLevels, TheLinksLeftAtTheFinishFallFromTheFirstThirdToTheLast) {
  const std::vector<fs::path> files = ShippedLevels();
  ASSERT_GE(files.size(), 3u);
  std::vector<double> means;
  for (const fs::path& file : files) {
    const std::optional<LevelFigures> figures = KeptFigures(file);
    ASSERT_TRUE(figures) << "the trend needs every level's figures";
    means.push_back(figures->MeanFinishLinks());
  }
  const std::size_t third = means.size() / 3;
  double first = 0, last = 0;
  for (std::size_t i = 0; i < third; ++i) {
    first += means[i];
    last += means[means.size() - 1 - i];
  }
  first /= static_cast<double>(third);
  last /= static_cast<double>(third);
  std::printf("links at the finish: %.2f on average over the first %zu levels, %.2f over the last %zu\n", first,
              third, last, third);
  EXPECT_GT(first, last + 1.0) << "the last third is not harder than the first";
}

// --- A bar at head height ---

// A bar across the whole road 40 m ahead, from 3.0 to 3.6 m above it: an
// upright chain of 8 links (4.5 m) runs into it with its fifth link, one
// bent far enough passes under it.
class BarAhead : public BotPlay, public ::testing::WithParamInterface<bool> {
 protected:
  Bar* PlaceBar() {
    game::Level* level = CurrentLevel();
    engine::GameObject& go = engine::GameObject::Create("Bar");
    go.transform().SetParent(&level->transform());
    go.transform().SetPosition({0.0f, 3.3f, 40.0f});
    engine::BoxCollider& box = go.AddComponent<engine::BoxCollider>();
    box.SetSize({12.0f, 0.6f, 0.5f});
    box.SetIsTrigger(true);
    return &go.AddComponent<Bar>();
  }
};

TEST_P(BarAhead, TheBotBendsUnderItWhereTheUprightControllerLosesLinks) {
  const bool lookAhead = GetParam();
  ASSERT_NO_FATAL_FAILURE(Start(StraightLevel(80.0f), true, lookAhead));
  ASSERT_TRUE(StepUntilInPlay());
  ASSERT_EQ(Chain().size, 8);
  const Bar* bar = PlaceBar();
  bool sawItComing = false;
  for (int f = 0; f < 6 * kFps && CurrentPlayer()->transform().position().z < 45.0f; ++f) {
    harness->Step();
    sawItComing = sawItComing || (bot->lookedAhead() && bot->expectedLoss() == 0);
  }
  const int left = Chain().size;
  std::printf("%s: %d links left after the bar\n", lookAhead ? "look ahead" : "upright only", left);
  if (lookAhead) {
    EXPECT_FALSE(bar->cut) << "the bar cut the chain";
    EXPECT_EQ(left, 8);
    EXPECT_TRUE(sawItComing) << "the look ahead saw the bar and found a way past it";
    // Past the bar, the chain stands upright again.
    harness->AdvanceSeconds(1.0);
    const game::LinkContainer& chain = Chain();
    const Vector3 lean = chain.links[static_cast<std::size_t>(chain.size - 1)]->transform().position() -
                         chain.links[0]->transform().position();
    EXPECT_GT(lean.y, 0.9f * ChainModel::kLinkSpacing * static_cast<float>(chain.size - 1)) << "lean " << lean.x;
  } else {
    EXPECT_TRUE(bar->cut);
    EXPECT_LE(left, 5) << "the upright chain ran into the bar with its upper links";
  }
}

INSTANTIATE_TEST_SUITE_P(Steering, BarAhead, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& c) {
                           return c.param ? std::string("LookAhead") : std::string("UprightOnly");
                         });

// --- Going on ---

// The bot plays one level, waits on the complete screen, presses next, and
// the next level starts; a failed level is retried the same way.
TEST_F(BotPlay, TheBotGoesOnThroughTheCompleteAndTheFailScreens) {
  ASSERT_NO_FATAL_FAILURE(Start(StraightLevel(40.0f), true));
  ASSERT_TRUE(StepUntilInPlay());
  EXPECT_EQ(bot->buttonsPressed(), 1) << "play, on the main menu";
  EXPECT_EQ(PlayToEnd().result, "completed");
  const int number = game::M_Level::LevelNumber();
  const double ended = harness->time();
  ASSERT_TRUE(StepUntilInPlay(6.0)) << "the bot did not go on from the complete screen";
  EXPECT_EQ(bot->buttonsPressed(), 2);
  EXPECT_EQ(game::M_Level::LevelNumber(), number) << "the completion counted the level once";
  const double waited = harness->time() - ended;
  // The screen shows 1 s after the end, the bot waits 0.8 s, taps for 0.1 s,
  // and the splash takes its time: about 2.5 s in all, well within 4.
  EXPECT_GT(waited, 1.0 + Autopilot::kButtonWait);
  EXPECT_LT(waited, 4.0);

  // A level failed: the chain loses every link to a bar at its foot.
  game::Level* level = CurrentLevel();
  engine::GameObject& go = engine::GameObject::Create("LowBar");
  go.transform().SetParent(&level->transform());
  go.transform().SetPosition(CurrentPlayer()->transform().position() + Vector3(0.0f, 0.75f, 6.0f));
  engine::BoxCollider& box = go.AddComponent<engine::BoxCollider>();
  box.SetSize({30.0f, 0.5f, 0.5f});
  box.SetIsTrigger(true);
  go.AddComponent<Bar>();
  EXPECT_EQ(PlayToEnd().result, "failed");
  ASSERT_TRUE(StepUntilInPlay(6.0)) << "the bot did not retry from the fail screen";
  EXPECT_EQ(bot->buttonsPressed(), 3);
  EXPECT_EQ(game::M_Level::LevelNumber(), number) << "a retry plays the same level";
}

}  // namespace
}  // namespace bot::test
