/*
 * Creates real OpenGL targets, offscreen and in windows, clears them and compares the pixels read
 * back, then checks the PNG writer and Image addressing. Drawing tests create a target, call
 * BeginFrame with a colour and read the pixels before any EndFrame. Failure tests capture the log,
 * because a refusal must give one line, or none when the caller asks for the reason, and leave the
 * device or the disk unharmed. SDL_VIDEODRIVER is shared by the whole process: window tests need
 * it set, and tests that change it must put it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "tests/engine/render/OffscreenFixture.h"
#include "tests/support/GraphicsApis.h"

namespace engine::test {
namespace {

// Sets (or, with nullptr, removes) SDL_VIDEODRIVER for one scope.
class DriverOverride {
 public:
  explicit DriverOverride(const char* driver) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    m_had = old != nullptr;
    // The text is copied before the variable changes, since setenv and unsetenv may invalidate the
    // pointer that getenv returned.
    if (m_had) m_old = old;
    if (driver != nullptr) {
      setenv("SDL_VIDEODRIVER", driver, 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
    }
  }
  // `m_had` keeps "was not set" apart from "was set to nothing", so the variable is removed again
  // only if it did not exist before.
  ~DriverOverride() {
    if (m_had) {
      setenv("SDL_VIDEODRIVER", m_old.c_str(), 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
    }
  }
  // A copy would restore the variable a second time, at the end of some other scope.
  DriverOverride(const DriverOverride&) = delete;
  DriverOverride& operator=(const DriverOverride&) = delete;

 private:
  bool m_had = false;
  std::string m_old;
};

// Pairs a clear colour in floats with the bytes it must read back as, for example 0.2 * 255 = 51.
struct ClearCase {
  Color clear;
  Color32 expected;
};

class ClearColourTest : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearColourTest, ClearedFrameReadsBackTheClearColourEverywhere) {
  RenderDevice device;
  ASSERT_TRUE(device.CreateOffscreen(96, 64));
  device.BeginFrame(GetParam().clear);
  const Image image = device.ReadPixels();
  device.EndFrame();
  ASSERT_EQ(image.Width(), 96);
  ASSERT_EQ(image.Height(), 64);
  // The four corners and the centre of a 96x64 image; the last valid pixel is (95, 63). A clear
  // that missed an edge would show here.
  for (auto [x, y] : {std::pair{0, 0}, {95, 0}, {0, 63}, {95, 63}, {48, 32}}) {
    EXPECT_LE(ChannelDistance(image.At(x, y), GetParam().expected), 1) << x << "," << y << " " << Describe(image.At(x, y));
    // ChannelDistance looks at red, green and blue only, so alpha needs a check of its own, and
    // this one is exact.
    EXPECT_EQ(image.At(x, y).a, GetParam().expected.a);
  }
}

// The case with alpha 0 makes sure the target stores alpha and does not turn a transparent clear
// opaque.
INSTANTIATE_TEST_SUITE_P(Colours, ClearColourTest,
                         ::testing::Values(ClearCase{{1, 0, 0, 1}, {255, 0, 0, 255}},
                                           ClearCase{{0.2f, 0.4f, 0.6f, 1}, {51, 102, 153, 255}},
                                           ClearCase{{0, 0, 0, 0}, {0, 0, 0, 0}},
                                           ClearCase{{1, 1, 1, 1}, {255, 255, 255, 255}}));

TEST(RenderDevice, MultisampledTargetStillReadsBackTheClearColour) {
  RenderDevice device;
  // The third argument asks for 4 samples. OpenGL cannot read pixels directly from a multisampled
  // framebuffer, so the samples have to be resolved before the colour can come back.
  ASSERT_TRUE(device.CreateOffscreen(64, 64, 4));
  device.BeginFrame({0, 1, 0, 1});
  const Image image = device.ReadPixels();
  EXPECT_EQ(image.At(10, 10), (Color32{0, 255, 0, 255}));
}

class RenderDeviceApi : public ::testing::TestWithParam<GraphicsApi> {
 protected:
  // A skip raised in SetUp keeps the test body from running, so the tests below never ask for an
  // API the build lacks.
  void SetUp() override { SWAYSTACK_SKIP_UNLESS_BUILT_IN(GetParam()); }
};

TEST_P(RenderDeviceApi, ReportsTheContextItGot) {
  RenderDevice device;
  ASSERT_TRUE(device.CreateOffscreen(test_support::OffscreenSettings(GetParam(), 8, 8)));
  EXPECT_TRUE(device.IsReady());
  EXPECT_TRUE(device.IsOffscreen());
  EXPECT_EQ(device.Window(), nullptr);
  EXPECT_EQ(device.Api(), GetParam());
  const bool es = device.Description().find("OpenGL ES") != std::string::npos;
  // Holds in both directions: an ES request must yield an ES context, and a desktop request must
  // not quietly end up with one.
  EXPECT_EQ(es, GetParam() == GraphicsApi::OpenGLES30) << device.Description();
  // Core and compatibility profiles exist only in desktop OpenGL, so the profile is checked only
  // there.
  if (!es) {
    EXPECT_NE(device.Description().find("Core"), std::string::npos) << device.Description();
  }
}

TEST_P(RenderDeviceApi, MultisampledTargetReadsBackTheClearColour) {
  RenderDevice device;
  ASSERT_TRUE(device.CreateOffscreen(test_support::OffscreenSettings(GetParam(), 64, 48, 4)));
  device.BeginFrame({0.2f, 0.4f, 0.6f, 1});
  const Image image = device.ReadPixels();
  device.EndFrame();
  ASSERT_EQ(image.Width(), 64);
  EXPECT_LE(ChannelDistance(image.At(10, 10), {51, 102, 153, 255}), 1) << Describe(image.At(10, 10));
  EXPECT_EQ(image.At(63, 47).a, 255);
}

// A window's frame reads back on both APIs, multisampled or not (ES reads a
// multisampled window through a resolved copy).
TEST_P(RenderDeviceApi, WindowOnTheOffscreenDriverReadsBackWithAndWithoutSamples) {
  // The window must open on a driver the test run has chosen, so the test stops here if none is
  // set.
  ASSERT_NE(std::getenv("SDL_VIDEODRIVER"), nullptr);
  for (int samples : {1, 4}) {
    SCOPED_TRACE(samples);
    // Declared before the device, so it catches whatever creating the window logs; the check at
    // the end of the round wants silence with 4 samples as well as with 1.
    LogCapture log;
    RenderDevice device;
    RenderDeviceSettings settings;
    settings.api = GetParam();
    settings.width = 90;
    settings.height = 160;
    settings.samples = samples;
    ASSERT_TRUE(device.CreateWindow(settings));
    EXPECT_EQ(device.Api(), GetParam());
    device.BeginFrame({1, 0.5f, 0, 1});
    const Image image = device.ReadPixels();
    device.EndFrame();
    ASSERT_EQ(image.Width(), 90);
    // 0.5 * 255 is 127.5, which may be stored as 127 or 128; the tolerance of 1 accepts both.
    EXPECT_LE(ChannelDistance(image.At(45, 80), {255, 128, 0, 255}), 1) << Describe(image.At(45, 80));
    EXPECT_LE(ChannelDistance(image.At(0, 159), {255, 128, 0, 255}), 1) << Describe(image.At(0, 159));
    EXPECT_TRUE(log.Lines().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Apis, RenderDeviceApi, test_support::kGraphicsApis, test_support::GraphicsApiTestName);

// A build without desktop GL refuses it with one line and stays harmless; a
// desktop build has both.
TEST(RenderDevice, AnApiLeftOutOfTheBuildIsRefusedWithOneLine) {
  EXPECT_TRUE(GraphicsApiBuiltIn(DefaultGraphicsApi()));
  EXPECT_TRUE(GraphicsApiBuiltIn(GraphicsApi::OpenGLES30));
  // The build decides which half runs. With desktop GL the default must be 3.3 core and the test
  // ends here; without it the default must be ES, and asking for 3.3 core must fail.
  if (GraphicsApiBuiltIn(GraphicsApi::OpenGL33Core)) {
    EXPECT_EQ(DefaultGraphicsApi(), GraphicsApi::OpenGL33Core);
    return;
  }
  EXPECT_EQ(DefaultGraphicsApi(), GraphicsApi::OpenGLES30);
  LogCapture log;
  RenderDevice device;
  EXPECT_FALSE(device.CreateOffscreen(test_support::OffscreenSettings(GraphicsApi::OpenGL33Core, 8, 8)));
  EXPECT_FALSE(device.IsReady());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("OpenGL 3.3 core is not built into this game"), std::string::npos) << log.Lines()[0];
}

TEST(RenderDevice, WindowOnTheOffscreenDriverDrawsAndReadsBack) {
  // The tests choose SDL_VIDEODRIVER=offscreen on purpose, so a window is allowed.
  ASSERT_NE(std::getenv("SDL_VIDEODRIVER"), nullptr);
  RenderDevice device;
  RenderDeviceSettings settings;
  settings.width = 90;
  settings.height = 160;
  settings.samples = 1;
  ASSERT_TRUE(device.CreateWindow(settings));
  // This is about the kind of target, not the SDL driver: a window on the offscreen driver is
  // still a window.
  EXPECT_FALSE(device.IsOffscreen());
  EXPECT_NE(device.Window(), nullptr);
  EXPECT_EQ(device.Width(), 90);
  EXPECT_EQ(device.Height(), 160);
  device.BeginFrame({0, 0, 1, 1});
  const Image image = device.ReadPixels();
  device.EndFrame();
  // An exact comparison works here because 0 and 1 map to 0 and 255 without rounding.
  EXPECT_EQ(image.At(45, 80), (Color32{0, 0, 255, 255}));
}

TEST(RenderDevice, WindowWithoutADisplayFailsSoTheHostCanRunHeadless) {
  if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr) {
    GTEST_SKIP() << "this machine has a display";
  }
  const DriverOverride noChoice(nullptr);  // let SDL fall back by itself
  LogCapture log;
  RenderDevice device;
  // Even with no display variables set, SDL may find a driver that can show a window, and then
  // there is no failure to test.
  if (device.CreateWindow()) GTEST_SKIP() << "SDL found a real display driver here (" << device.Description() << ")";
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("drawing is off"), std::string::npos) << log.Lines()[0];
  // `noChoice` is still in force, so the offscreen target has to manage without SDL_VIDEODRIVER
  // being set.
  RenderDevice offscreen;  // the offscreen target still works there
  EXPECT_TRUE(offscreen.CreateOffscreen(8, 8));
}

// The calls are interleaved on purpose. If each device did not make its own context current first,
// both clears would land in b's target and a would read back green instead of red.
TEST(RenderDevice, TwoDevicesEachDrawIntoTheirOwnTarget) {
  RenderDevice a;
  RenderDevice b;
  ASSERT_TRUE(a.CreateOffscreen(16, 16));
  ASSERT_TRUE(b.CreateOffscreen(16, 16));  // b's context is current now
  a.BeginFrame({1, 0, 0, 1});
  b.BeginFrame({0, 1, 0, 1});
  EXPECT_EQ(a.ReadPixels().At(8, 8), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(b.ReadPixels().At(8, 8), (Color32{0, 255, 0, 255}));
}

struct BadSize {
  int width;
  int height;
};

class BadSizeTest : public ::testing::TestWithParam<BadSize> {};

// After the refusal the device is used as if nothing had happened: frame calls must do nothing,
// the image must be empty and the width must stay 0.
TEST_P(BadSizeTest, RefusedWithOneLineAndStaysHarmless) {
  LogCapture log;
  RenderDevice device;
  EXPECT_FALSE(device.CreateOffscreen(GetParam().width, GetParam().height));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("not usable"), std::string::npos) << log.Lines()[0];
  EXPECT_FALSE(device.IsReady());
  device.BeginFrame({1, 0, 0, 1});  // all no-ops on a device without a context
  EXPECT_TRUE(device.ReadPixels().Empty());
  device.EndFrame();
  EXPECT_EQ(device.Width(), 0);
}

// Covers a zero in either dimension, a negative width, and a width that is positive but far too
// large.
INSTANTIATE_TEST_SUITE_P(Sizes, BadSizeTest,
                         ::testing::Values(BadSize{0, 10}, BadSize{10, 0}, BadSize{-5, 10}, BadSize{100000, 10}));

TEST(RenderDevice, DriverWithoutOpenGlFailsCleanlyWithOneLine) {
  {
    const DriverOverride dummy("dummy");
    LogCapture log;
    RenderDevice device;
    EXPECT_FALSE(device.CreateOffscreen(64, 64));
    EXPECT_FALSE(device.IsReady());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("drawing is off"), std::string::npos) << log.Lines()[0];
  }
  RenderDevice again;  // the failure left nothing behind that blocks a real device
  EXPECT_TRUE(again.CreateOffscreen(8, 8));
}

TEST(WritePng, WritesAReadablePngFile) {
  Image image(3, 2, {10, 20, 30, 255});
  image.Set(2, 1, {255, 0, 0, 255});
  const std::string path = ::testing::TempDir() + "swaystack-render-writepng.png";
  ASSERT_TRUE(WritePng(path, image));
  std::ifstream in(path, std::ios::binary);
  char header[8] = {};
  in.read(header, 8);
  // A PNG file starts with a byte that is not text, followed by the letters PNG, so the comparison
  // skips the first byte.
  EXPECT_EQ(std::string(header + 1, 3), "PNG");
  std::remove(path.c_str());
}

TEST(WritePng, RefusesEmptyImageAndBadPathWithOneLineEach) {
  LogCapture log;
  EXPECT_FALSE(WritePng("/tmp/never.png", Image()));
  EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", Image(2, 2)));
  EXPECT_EQ(log.Lines().size(), 2u);
}

// A fresh folder for one test, removed afterwards.
class PictureFolder {
 public:
  PictureFolder() {
    // mkdtemp replaces the six X characters in place with a unique suffix, so it needs a writable
    // buffer, and `pattern` holds the real name afterwards.
    std::string pattern = ::testing::TempDir() + "swaystack-writepng-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
  }
  ~PictureFolder() {
    // With an error code remove_all reports failure without throwing, and an exception must not
    // leave a destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  // Two copies would own the same folder, and the first one destroyed would delete it under the
  // other.
  PictureFolder(const PictureFolder&) = delete;
  PictureFolder& operator=(const PictureFolder&) = delete;

  std::string File(const std::string& name) const { return m_path + "/" + name; }
  // Lists every entry, so a leftover temporary file shows up too. Sorting is needed because
  // directory iteration has no fixed order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_path)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Reads the raw bytes; a file that cannot be opened gives an empty string, not an error.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::string m_path;
};

TEST(WritePng, ReplacesThePictureWholeAndLeavesNothingElseBehind) {
  PictureFolder folder;
  const std::string path = folder.File("shot.png");
  // The stream is a temporary, closed at the end of this statement, so the old content is on disk
  // before WritePng replaces it.
  std::ofstream(path) << "the previous picture";
  Image image(5, 4, {1, 2, 3, 255});
  LogCapture log;
  ASSERT_TRUE(WritePng(path, image));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"shot.png"}) << "no temporary file is left";
  EXPECT_EQ(PictureFolder::Read(path).substr(1, 3), "PNG");
  // A link is never written through: it is refused, and it and the picture
  // it points at stay as they were.
  const std::string link = folder.File("latest.png");
  std::filesystem::create_symlink(path, link);
  const std::string before = PictureFolder::Read(path);
  // The image now differs from the saved one, so writing through the link would change the bytes
  // of shot.png and be noticed below.
  image.Set(0, 0, {255, 0, 0, 255});
  log.Clear();
  EXPECT_FALSE(WritePng(link, image));
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"WritePng: cannot write '" + link +
                                                  "' (it is not a regular file but a symbolic link); whatever was "
                                                  "there is left as it was"});
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(std::filesystem::read_symlink(link), path);
  EXPECT_EQ(PictureFolder::Read(path), before);
  // Both names and nothing more: the refused write must not leave a temporary file either.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"latest.png", "shot.png"}));
}

TEST(WritePng, WhatCannotBeReplacedIsRefusedWithOneLineAndLeftAsItWas) {
  PictureFolder folder;
  // A regular file that one case uses as if it were a folder in the path.
  std::ofstream(folder.File("plain")) << "not a folder";
  std::filesystem::create_directory(folder.File("a-folder.png"));
  // Each row has a path that cannot be written and the start of the reason expected in the log
  // line.
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {"/dev/full", "it is not a regular file but a character device"},  // writing there would only ever fail
      {folder.File("a-folder.png"), "it is a folder"},
      {folder.File("plain/shot.png"), "its folder '" + folder.File("plain") + "' is not a folder"},
      {folder.File("missing/shot.png"), "its folder '" + folder.File("missing") + "' does not exist"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_FALSE(WritePng(c.path, Image(4, 4, {9, 9, 9, 255}))) << c.path;
    ASSERT_EQ(log.Lines().size(), 1u) << c.path;
    // rfind with position 0 can only match at the very start, so a result of 0 means the line
    // begins with this text. The closing bracket is left out, so the reason may go on after the
    // expected part.
    EXPECT_EQ(log.Lines()[0].rfind("WritePng: cannot write '" + c.path + "' (" + c.reason, 0), 0u) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find("whatever was there is left as it was"), std::string::npos) << log.Lines()[0];
  }
  EXPECT_EQ(PictureFolder::Read(folder.File("plain")), "not a folder");
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("a-folder.png")));
  // The folder kept its place and nothing was written inside it. The list below adds that the
  // missing folder was not created and no temporary file stayed behind.
  EXPECT_TRUE(std::filesystem::is_empty(folder.File("a-folder.png")));
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a-folder.png", "plain"}));
}

// With a string to fill, the reason goes there and the log stays silent; the tests without one
// expect a log line instead.
TEST(RenderDevice, ACallerCanTakeTheFailureReasonInsteadOfTheLogLine) {
  const DriverOverride dummy("dummy");
  LogCapture log;
  RenderDevice device;
  std::string why;
  EXPECT_FALSE(device.CreateOffscreen(64, 64, 1, &why));
  EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
  EXPECT_EQ(why.rfind("no OpenGL 3.3 core context (", 0), 0u) << why;
  // The dummy driver is still active, yet the reason is now the size, so the size is checked
  // before a context is attempted. The new text also replaces the old one instead of being added
  // to it.
  EXPECT_FALSE(device.CreateOffscreen(0, 64, 1, &why));
  EXPECT_EQ(why, "size 0x64 is not usable");
  EXPECT_TRUE(log.Lines().empty());
}

TEST(Image, OutsideReadsTransparentAndScreenAddressingCountsFromTheBottom) {
  Image image(4, 3);
  image.Set(1, 0, {1, 2, 3, 4});  // top row
  // Row 0 is the top, and screen rows count from the bottom: in an image 3 high, screen row 2 is
  // row 3 - 1 - 2 = 0.
  EXPECT_EQ(image.AtScreen(1, 2), (Color32{1, 2, 3, 4}));
  EXPECT_EQ(image.At(-1, 0), Color32{});
  EXPECT_EQ(image.At(4, 0), Color32{});
  image.Set(9, 9, {9, 9, 9, 9});  // ignored
  // Values outside 0..1 are clamped, so 1.5 gives 255 and -1 gives 0, while 0.5 * 255 = 127.5
  // rounds up to 128.
  EXPECT_EQ(ToColor32(Color(1.5f, -1.0f, 0.5f, 1.0f)), (Color32{255, 0, 128, 255}));
}

}  // namespace
}  // namespace engine::test
