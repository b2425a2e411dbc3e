// End to end: a whole first level played from a steering script, recorded,
// and the recording replayed in a second run, each run in its own process
// with its own preference store. The replay must give the first run's report
// byte for byte, through the finish and the stairs that take the links.
//
// The bot of --autoplay leans the joystick by injecting its finger straight
// into the input state and the user interface, past the recorder, so its
// play leaves no inputs in a recording; the script here holds the joystick
// and steers as a person's finger would, and goes through the recorder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using test_support::ReadFile;
using test_support::ShellQuote;

constexpr int kFrames = 2700;  // the first level ends near frame 2430 at 120 fps

class ReplayTest : public ::testing::Test {
 protected:
  test_support::ChildResult Swaystack(const std::string& args) const {
    return test_support::RunCommand("XDG_DATA_HOME=" + ShellQuote(folder.File("data")) +
                                    " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                    ShellQuote(SWAYSTACK_BINARY) + " " + args);
  }
  std::string File(const std::string& name) const { return ShellQuote(folder.File(name)); }

  // A tap on the main menu's play button once the menu shows (frame 20),
  // then a finger down on the joystick's base (the reference screen's
  // bottom middle), leaning left and right, forward and back, every fourth
  // frame, never lifted.
  std::string WriteSteering() const {
    std::ostringstream text;
    text << "seed 7\nframe 21 press 1 540 780\nframe 22 release 1 540 780\nframe 23 press 0 540 360\n";
    for (int frame = 24; frame < 2300; frame += 4) {
      char line[64];
      std::snprintf(line, sizeof line, "frame %d move 0 %.1f %.1f\n", frame, 540.0 + 70.0 * std::sin(frame / 90.0),
                    360.0 + 25.0 * std::sin(frame / 55.0));
      text << line;
    }
    const std::string path = folder.File("steering.txt");
    std::ofstream(path) << text.str();
    return path;
  }

  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  test_support::TemporaryFolder folder;
};

TEST_F(ReplayTest, TheRecordingOfAWholeLevelReplaysToTheSameReport) {
  const std::string frames = " --frames " + std::to_string(kFrames);
  const std::string steering = WriteSteering();
  const auto first = Swaystack("--headless --input " + ShellQuote(steering) + " --record " + File("rec.txt") +
                               " --report " + File("a.jsonl") + " --prefs " + File("p1.db") + " --seed 7" + frames);
  ASSERT_EQ(first.code, 0) << first.output;

  // The recording holds the finger: its press and every move.
  int press = 0, moves = 0;
  for (const std::string& line : Lines(ReadFile(folder.File("rec.txt")))) {
    press += line.find(" press 0 ") != std::string::npos ? 1 : 0;
    moves += line.find(" move 0 ") != std::string::npos ? 1 : 0;
  }
  int taps = 0;
  for (const std::string& line : Lines(ReadFile(folder.File("rec.txt")))) {
    taps += line.find(" press 1 ") != std::string::npos || line.find(" release 1 ") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(press, 1);
  EXPECT_EQ(taps, 2) << "play, pressed and let go";
  EXPECT_EQ(moves, (2300 - 24 + 3) / 4);

  const auto replay = Swaystack("--headless --input " + File("rec.txt") + " --report " + File("b.jsonl") +
                                " --prefs " + File("p2.db") + " --seed 7" + frames);
  ASSERT_EQ(replay.code, 0) << replay.output;

  const std::string played = ReadFile(folder.File("a.jsonl"));
  const std::string replayed = ReadFile(folder.File("b.jsonl"));
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(played, replayed) << "the replay's report differs from the run it was recorded in";

  // The run went the whole way: the finish, the stairs taking links, the end.
  int finish = 0, stairLosses = 0, completed = 0;
  for (const std::string& line : Lines(played)) {
    finish += line.find("\"type\":\"finish\"") != std::string::npos ? 1 : 0;
    stairLosses += line.find("\"type\":\"links_lost\"") != std::string::npos &&
                           line.find("\"cause\":\"stair\"") != std::string::npos
                       ? 1
                       : 0;
    completed += line.find("\"type\":\"level_end\",\"result\":\"completed\"") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(finish, 1) << played;
  EXPECT_GE(stairLosses, 2) << played;
  EXPECT_EQ(completed, 1) << played;
  EXPECT_NE(played.find("\"frames\":" + std::to_string(kFrames) + ",\"inputs\":" + std::to_string(press + moves + taps)),
            std::string::npos)
      << played;
}

}  // namespace
