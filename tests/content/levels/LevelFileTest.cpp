/*
 * Checks the level loader, which turns JSON text or a file into a level description or into error
 * lines of the form "source: place: problem". Most parse tests take the valid level built by
 * LevelText, replace one piece and compare the resulting lines word for word, so limits and
 * wording changed in the loader must be changed here too. The folder tests put real files, links
 * and pipes into a fresh folder to check how levels are listed and opened. The remaining tests
 * load the shipped levels and the format page from paths set by the build, and use RoadLayout to
 * measure the roads.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/levels/LevelFile.h"
#include "content/levels/LevelThemes.h"
#include "content/levels/RoadLayout.h"
#include "tests/support/ChildProcess.h"

namespace content {
namespace {

// The kinds a file may place, as the loader lists them.
std::string KnownKinds() {
  // Taken from the registry and not written out, so a new built-in kind does not break the
  // messages expected below.
  std::string list;
  for (const std::string& name : BuiltInObjectKinds().Names(false)) list += (list.empty() ? "" : ", ") + name;
  return list;
}

namespace fs = std::filesystem;

const fs::path kLevels = SWAYSTACK_LEVELS_DIR;

// A valid level, piece by piece, so each case below changes one piece. The
// road is 20 + 5 pi + 20 = 35.708 + 20 m long; its stairs begin at 35.708 m.
struct LevelText {
  // Each member is a raw "key": value fragment without braces or a trailing comma. Clearing a
  // member removes that field from the level, and a member may also hold broken JSON on purpose.
  std::string name = R"("name": "Test")";
  std::string options;
  std::string road = R"("road": [{"kind": "straight", "length": 20}, {"kind": "right", "angle": 90, "radius": 10},)"
                     R"( {"kind": "stairs", "steps": 4}])";
  // 35 m lies just before the stairs at 35.708 m. A case that replaces the road has to keep the
  // stairs beyond 35 m if the finish is to stay valid.
  std::string finish = R"("finish": {"distance": 35})";
  std::string objects = R"("objects": [{"kind": "example", "distance": 10, "offset": 1}])";

  std::string Text() const {
    std::string text;
    for (const std::string* piece : {&name, &options, &road, &finish, &objects}) {
      if (piece->empty()) continue;
      // The first piece that is present opens the brace and each later one brings its own comma,
      // so any single piece can be left out and the text stays valid JSON. At least one piece must
      // remain for the brace to be opened.
      text += (text.empty() ? "{\n  " : ",\n  ") + *piece;
    }
    return text + "\n}\n";
  }
};

// Wraps the parts in the key and the brackets; an empty argument gives an empty array, which the
// "empty road" case uses.
std::string Road(const std::string& parts) { return R"("road": [)" + parts + "]"; }
std::string Objects(const std::string& entries) { return R"("objects": [)" + entries + "]"; }

TEST(LevelFileTest, TheBaseLevelOfTheTableLoads) {
  const LevelFileResult result = ParseLevelText(LevelText{}.Text(), "bad.json");
  // The errors are looked at only if there are some, because front() on an empty vector is
  // undefined.
  ASSERT_TRUE(result.Ok()) << (result.errors.empty() ? "" : result.errors.front());
  const LevelDescription& level = *result.level;
  EXPECT_EQ(level.name, "Test");
  // ASSERT stops the test here if the count is wrong, since the lines below index into the road.
  ASSERT_EQ(level.road.size(), 3u);
  EXPECT_EQ(level.road[1].kind, RoadPartKind::Right);
  EXPECT_FLOAT_EQ(level.road[1].angle, 90);
  EXPECT_FLOAT_EQ(level.road[1].radius, 10);
  // Defaults: steps of 0.5 m by 5 m, a 5 m road, no enemy, the game's speed.
  EXPECT_EQ(level.road[2].steps, 4);
  EXPECT_FLOAT_EQ(level.road[2].stepHeight, 0.5f);
  EXPECT_FLOAT_EQ(level.road[2].stepDepth, 5.0f);
  EXPECT_FLOAT_EQ(level.options.roadWidth, 5);
  EXPECT_FALSE(level.options.enemy);
  EXPECT_FALSE(level.options.speed.has_value());
  EXPECT_FLOAT_EQ(level.finish.distance, 35);
  ASSERT_EQ(level.objects.size(), 1u);
  EXPECT_EQ(level.objects[0].kind, "example");
  EXPECT_FLOAT_EQ(level.objects[0].distance, 10);
  EXPECT_FLOAT_EQ(level.objects[0].offset, 1);
  // The size is not in the file, so this is the default that the kind's own field rule fills in.
  EXPECT_EQ(level.objects[0].fields.Vector("size"), engine::Vector3(1, 1, 1));
}

// The text in what serves only as the label of a failure; line is compared in full unless
// prefixOnly is set.
struct BadCase {
  const char* what;
  LevelText level;
  std::string line;         // the one error line expected
  bool prefixOnly = false;  // the line's end quotes the JSON parser or measured numbers
};

// Takes a plain function pointer, so only lambdas that capture nothing fit. Each call starts from
// a new valid level, which keeps the cases independent of each other.
LevelText With(void (*change)(LevelText&)) {
  LevelText level;
  change(level);
  return level;
}

std::vector<BadCase> BadCases() {
  // Each case must give exactly one line, so its change has to leave everything else valid. That
  // is why many replacement roads open with 36 or 40 m of straight: the finish at 35 m and the
  // object at 10 m then still lie on the road and before the stairs. The positions follow from the
  // base road: 35.708 m before the stairs plus 4 steps of 5 m give the 55.708 m named as its end,
  // and half of the default 5 m width gives the 2.5 m limit for offsets.
  return {
      {"missing field", With([](LevelText& l) { l.name.clear(); }), "bad.json: name: missing"},
      {"missing road part field", With([](LevelText& l) { l.road = Road(R"({"kind": "straight"})"); }),
       "bad.json: road[0].length: missing"},
      {"no finish line", With([](LevelText& l) { l.finish.clear(); }), "bad.json: finish: missing"},
      {"wrong type, top", With([](LevelText& l) { l.name = R"("name": 5)"; }),
       "bad.json: name: expected a string, found a number"},
      {"wrong type, road", With([](LevelText& l) { l.road = R"("road": {})"; }),
       "bad.json: road: expected an array, found an object"},
      {"wrong type, field", With([](LevelText& l) {
         // The length has the wrong type, so the road cannot be measured; still no second line
         // about the finish or the object is expected.
         l.road = Road(R"({"kind": "straight", "length": "20"}, {"kind": "stairs", "steps": 4})");
       }),
       "bad.json: road[0].length: expected a number, found a string"},
      {"wrong type, flag", With([](LevelText& l) { l.options = R"("options": {"enemy": "yes"})"; }),
       "bad.json: options.enemy: expected true or false, found a string"},
      {"wrong type, part", With([](LevelText& l) { l.road = Road(R"(5, {"kind": "stairs", "steps": 4})"); }),
       "bad.json: road[0]: expected an object, found a number"},
      {"wrong type, vector",
       With([](LevelText& l) { l.objects = Objects(R"({"kind": "example", "distance": 1, "size": [1, 2]})"); }),
       "bad.json: objects[0].size: expected an array of 3 numbers, found an array of 2"},
      {"not a whole number", With([](LevelText& l) {
         l.road = Road(R"({"kind": "straight", "length": 40}, {"kind": "stairs", "steps": 2.5})");
       }),
       "bad.json: road[1].steps: expected a whole number, found 2.5"},
      {"unknown road part kind", With([](LevelText& l) {
         l.road = Road(R"({"kind": "straight", "length": 40}, {"kind": "zigzag", "length": 3})");
       }),
       R"(bad.json: road[1].kind: unknown road part kind "zigzag" (one of: straight, left, right, hill, stairs))"},
      {"unknown object kind", With([](LevelText& l) { l.objects = Objects(R"({"kind": "gongg", "distance": 10})"); }),
       R"(bad.json: objects[0].kind: unknown object kind "gongg" (one of: )" + KnownKinds() + ")"},
      {"object kind of the road",
       With([](LevelText& l) { l.objects = Objects(R"({"kind": "stair", "distance": 10})"); }),
       R"(bad.json: objects[0].kind: "stair" is laid by the road, not placed in objects)"},
      {"unknown field", With([](LevelText& l) {
         l.road = Road(R"({"kind": "straight", "length": 40, "width": 3}, {"kind": "stairs", "steps": 4})");
       }),
       "bad.json: road[0].width: unknown field (known: kind, length)"},
      {"note that is not text", With([](LevelText& l) { l.options = R"("options": {"note": 3})"; }),
       "bad.json: options.note: expected a string, found a number"},
      {"empty road", With([](LevelText& l) { l.road = Road(""); }),
       "bad.json: road: empty; a road needs at least one part"},
      {"negative length", With([](LevelText& l) {
         // A refused length must not lead to further complaints about positions measured along
         // this road.
         l.road = Road(R"({"kind": "straight", "length": -5}, {"kind": "stairs", "steps": 4})");
       }),
       "bad.json: road[0].length: -5 is out of range (0.5 to 1000 m)"},
      {"zero radius", With([](LevelText& l) {
         // Zero is stopped by the field's own range, before the radius is compared with the road's
         // width.
         l.road = Road(R"({"kind": "straight", "length": 20}, {"kind": "right", "angle": 90, "radius": 0},)"
                       R"( {"kind": "stairs", "steps": 4})");
       }),
       "bad.json: road[1].radius: 0 is out of range (1 to 1000 m)"},
      {"too many steps", With([](LevelText& l) {
         l.road = Road(R"({"kind": "straight", "length": 40}, {"kind": "stairs", "steps": 80})");
       }),
       "bad.json: road[1].steps: 80 is out of range (1 to 50)"},
      {"huge number", With([](LevelText& l) {
         // 1e300 fits in a double but not in a float, so the range has to be checked before the
         // value is narrowed. The next case, 1e400, does not even fit in a double; there the JSON
         // parser itself gives up, and the line names the file and not a field.
         l.road = Road(R"({"kind": "straight", "length": 1e300}, {"kind": "stairs", "steps": 4})");
       }),
       "bad.json: road[0].length: 1e+300 is out of range (0.5 to 1000 m)"},
      {"number beyond a double", With([](LevelText& l) { l.finish = R"("finish": {"distance": 1e400})"; }),
       "bad.json: (file): number overflow parsing '1e400'"},
      {"speed out of range", With([](LevelText& l) { l.options = R"("options": {"speed": 50})"; }),
       "bad.json: options.speed: 50 is out of range (0.5 to 20 m/s)"},
      {"unknown theme", With([](LevelText& l) { l.options = R"("options": {"theme": "lava"})"; }),
       "bad.json: options.theme: unknown value \"lava\" (one of: meadow, desert, snow, dusk)"},
      {"theme that is not text", With([](LevelText& l) { l.options = R"("options": {"theme": 2})"; }),
       "bad.json: options.theme: expected a string, found a number"},
      {"vector component out of range",
       With([](LevelText& l) { l.objects = Objects(R"({"kind": "example", "distance": 1, "size": [1, -2, 1]})"); }),
       "bad.json: objects[0].size[1]: -2 is out of range (0.1 to 20 m)"},
      {"offset beyond the half-width",
       With([](LevelText& l) { l.objects = Objects(R"({"kind": "example", "distance": 10, "offset": 3})"); }),
       "bad.json: objects[0].offset: 3 lies beyond the road's half-width (2.5 m)"},
      {"distance beyond the road",
       With([](LevelText& l) { l.objects = Objects(R"({"kind": "example", "distance": 100})"); }),
       "bad.json: objects[0].distance: 100 lies beyond the end of the road (55.708 m)"},
      {"finish past the stairs", With([](LevelText& l) { l.finish = R"("finish": {"distance": 40})"; }),
       "bad.json: finish.distance: 40 lies past the start of the stairs (road[2] at 35.708 m); "
       "the finish must be at or before it"},
      {"finish beyond the road", With([](LevelText& l) { l.finish = R"("finish": {"distance": 60})"; }),
       "bad.json: finish.distance: 60 lies beyond the end of the road (55.708 m)"},
      {"stairs first", With([](LevelText& l) {
         // With the stairs at 0 m the finish at 35 m would lie past them, yet only the misplaced
         // part is reported.
         l.road = Road(R"({"kind": "stairs", "steps": 4}, {"kind": "straight", "length": 40})");
       }),
       "bad.json: road[0].kind: stairs cannot be the first road part (steps on the first part never act)"},
      {"curve tighter than the road", With([](LevelText& l) {
         // A radius of 2 passes the field's range of 1 to 1000 m and fails only against the width:
         // half of 5 m is 2.5 m. The 36 m straight keeps the finish ahead of the curve.
         l.road = Road(R"({"kind": "straight", "length": 36}, {"kind": "left", "angle": 30, "radius": 2},)"
                       R"( {"kind": "stairs", "steps": 4})");
       }),
       "bad.json: road[1].radius: 2 is tighter than half the road width (2.5 m)"},
      {"hill too steep", With([](LevelText& l) {
         // Half of the 36 m length is 18 m, so a rise of 20 m is too much although each number is
         // acceptable alone.
         l.road = Road(R"({"kind": "hill", "length": 36, "rise": 20}, {"kind": "stairs", "steps": 4})");
       }),
       "bad.json: road[0].rise: 20 is too steep for a length of 36 (at most half the length)"},
      {"road that turns back", With([](LevelText& l) {
         // The limit holds for the heading added up along the road, not for one part: 90 degrees
         // is allowed, and the further 45 bring it to 135. The line therefore names road[2], the
         // part that crosses the limit.
         l.road = Road(R"({"kind": "straight", "length": 20}, {"kind": "right", "angle": 90, "radius": 10},)"
                       R"( {"kind": "right", "angle": 45, "radius": 10}, {"kind": "stairs", "steps": 4})");
       }),
       "bad.json: road[2].angle: the road turns back: its heading reaches 135 degrees right of the start "
       "direction (at most 90 either way)"},
      {"road that turns back to the left", With([](LevelText& l) {
         // Here a single part passes the limit, and the message has to name the left side.
         l.road = Road(R"({"kind": "straight", "length": 36}, {"kind": "left", "angle": 100, "radius": 10},)"
                       R"( {"kind": "stairs", "steps": 4})");
       }),
       "bad.json: road[1].angle: the road turns back: its heading reaches 100 degrees left of the start "
       "direction (at most 90 either way)"},
      {"not JSON", With([](LevelText& l) { l.name = R"("name": )"; }),
       "bad.json: (file): not JSON: parse error at line 2, column", true},
  };
}

TEST(LevelFileTest, EachKindOfMistakeGivesItsOneLine) {
  for (const BadCase& c : BadCases()) {
    const LevelFileResult result = ParseLevelText(c.level.Text(), "bad.json");
    EXPECT_FALSE(result.Ok()) << c.what;
    // This must hold before errors[0] is read. ASSERT leaves the whole test, so the cases after a
    // failing one are not run.
    ASSERT_EQ(result.errors.size(), 1u) << c.what << "\n" << testing::PrintToString(result.errors);
    if (c.prefixOnly) {
      // The rest of this message is the JSON library's own wording, which is not pinned down here.
      EXPECT_EQ(result.errors[0].substr(0, c.line.size()), c.line) << c.what;
    } else {
      EXPECT_EQ(result.errors[0], c.line) << c.what;
    }
  }
}

TEST(LevelFileTest, TextThatIsNoLevelGivesOneLine) {
  // Text of nothing but white space counts as empty. The last two are valid JSON but no object, so
  // they get a line of their own instead of "not JSON".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "bad.json: (file): empty"},
      {" \n\t ", "bad.json: (file): empty"},
      {"[1, 2]", "bad.json: (file): expected an object at the top, found an array"},
      {"\"level\"", "bad.json: (file): expected an object at the top, found a string"},
  };
  for (const auto& [text, line] : cases) {
    const LevelFileResult result = ParseLevelText(text, "bad.json");
    EXPECT_EQ(result.errors, std::vector<std::string>{line}) << text;
  }
}

TEST(LevelFileTest, SeveralMistakesGiveOneLineEachInFileOrder) {
  LevelText level;
  // Holds two mistakes in one piece. The unknown field is reported before the known ones, although
  // it comes second in the text.
  level.name = R"("name": "", "colour": "red")";
  // Both parts are out of range. The finish at 35 m would lie past stairs that begin at 0 m, but
  // no line about it is expected while the road itself is refused.
  level.road = Road(R"({"kind": "straight", "length": 0}, {"kind": "stairs", "steps": 4, "stepDepth": 100})");
  level.objects = Objects(R"({"kind": "example"})");
  const LevelFileResult result = ParseLevelText(level.Text(), "bad.json");
  EXPECT_EQ(result.errors, (std::vector<std::string>{
                               "bad.json: colour: unknown field (known: name, options, road, finish, objects)",
                               "bad.json: name: is 0 bytes long (1 to 64)",
                               "bad.json: road[0].length: 0 is out of range (0.5 to 1000 m)",
                               "bad.json: road[1].stepDepth: 100 is out of range (0.5 to 20 m)",
                               "bad.json: objects[0].distance: missing",
                           }));
}

TEST(LevelFileTest, ErrorLinesStopAtTheLimitAndCountTheRest) {
  std::string entries;
  // Each of the 80 entries lacks its distance and so gives one error. The separator is added from
  // the second entry on.
  for (int i = 0; i < 80; ++i) entries += std::string(i ? ", " : "") + R"({"kind": "example"})";
  LevelText level;
  level.objects = Objects(entries);
  const LevelFileResult result = ParseLevelText(level.Text(), "bad.json");
  // The extra line is the one that counts the rest. The 30 expected below is 80 less a limit of
  // 50, so it has to be worked out again if kMaxErrorLines changes.
  ASSERT_EQ(result.errors.size(), kMaxErrorLines + 1);
  EXPECT_EQ(result.errors[0], "bad.json: objects[0].distance: missing");
  EXPECT_EQ(result.errors.back(), "bad.json: (file): 30 more problems not shown");
}

TEST(LevelFileTest, DesignerTextInALineIsCutShortAndStaysOneLine) {
  LevelText level;
  // In a raw string the \n reaches the parser as a JSON escape, so the kind's name holds a real
  // line break. It is shown as "?" to keep the message on one line, and the name is cut after 40
  // characters, with "..." added.
  level.objects = Objects(R"({"kind": "a\nvery long kind name that goes on and on and on", "distance": 1})");
  const LevelFileResult result = ParseLevelText(level.Text(), "bad.json");
  EXPECT_EQ(result.errors,
            std::vector<std::string>{
                R"(bad.json: objects[0].kind: unknown object kind "a?very long kind name that goes on and o...")"
                " (one of: " + KnownKinds() + ")"});
}

TEST(LevelFileTest, OptionsAreReadWithTheirUnits) {
  LevelText level;
  // With a width of 8 m the half-width is 4 m.
  level.options = R"("options": {"enemy": true, "speed": 12.5, "roadWidth": 8, "note": "wide"})";
  // An offset of -4 is therefore exactly on the limit and must be accepted, on the negative side
  // as well. 55.7 m lies just short of the road's end at 55.708 m.
  level.objects = Objects(R"({"kind": "example", "distance": 55.7, "offset": -4, "note": "at the end"})");
  const LevelFileResult result = ParseLevelText(level.Text(), "good.json");
  ASSERT_TRUE(result.Ok()) << testing::PrintToString(result.errors);
  EXPECT_TRUE(result.level->options.enemy);
  EXPECT_FLOAT_EQ(result.level->options.speed.value_or(0), 12.5f);
  EXPECT_FLOAT_EQ(result.level->options.roadWidth, 8);
  EXPECT_FLOAT_EQ(result.level->objects[0].offset, -4);
  // Left out, the theme is the one of the level's place in the campaign.
  EXPECT_FALSE(result.level->options.theme.has_value());
}

TEST(LevelFileTest, ALevelNamesItsThemeOrTakesTheOneOfItsPlace) {
  LevelText level;
  level.options = R"("options": {"theme": "snow"})";
  const LevelFileResult named = ParseLevelText(level.Text(), "snow.json");
  ASSERT_TRUE(named.Ok()) << testing::PrintToString(named.errors);
  EXPECT_EQ(named.level->options.theme.value_or(""), "snow");
  // A theme named in the file wins at any place: by place alone, 0 would be meadow and 11 would be
  // dusk.
  EXPECT_EQ(ThemeOf(*named.level, 0), "snow");
  EXPECT_EQ(ThemeOf(*named.level, 11), "snow");

  const LevelFileResult unnamed = ParseLevelText(LevelText{}.Text(), "plain.json");
  ASSERT_TRUE(unnamed.Ok());
  // Three levels to a world, then the next; after the last the first again.
  const std::vector<std::string> expected = {"meadow", "meadow", "meadow", "desert", "desert", "desert", "snow",
                                             "snow",   "snow",   "dusk",   "dusk",   "dusk",   "meadow"};
  // The expected theme is number place / 3, counted round the four worlds. Place 7 gives 2, snow;
  // place 12 gives 4, which wraps to 0, meadow.
  for (std::size_t place = 0; place < expected.size(); ++place) {
    EXPECT_EQ(ThemeOf(*unnamed.level, place), expected[place]) << "place " << place;
  }
}

// A kind added the way later work adds blockers and gongs: its fields are
// checked, defaulted and handed on, and its own check between fields runs.
TEST(LevelFileTest, ARegisteredKindIsCheckedAndFilled) {
  // The test works on its own registry, so the kind added here stays unknown to parses that use
  // the built-in one, as the end of the test shows.
  ObjectKindRegistry kinds = BuiltInObjectKinds();
  ObjectKind post;
  post.name = "post";
  // The last argument, where there is one, is the default: width falls back to 4 and removal to
  // "Rest", while height has none.
  post.fields = {IntegerField("height", 1, 50), IntegerField("width", 1, 50, 4),
                 ChoiceField("removal", {"None", "Single", "Rest"}, std::string("Rest"))};
  // Compares two fields, which no range of a single field can express. The problem names the field
  // to blame, and the loader puts the file and the object's place in front of it.
  post.check = [](const ObjectFields& fields) {
    std::vector<FieldProblem> problems;
    if (fields.Integer("width") > fields.Integer("height")) problems.push_back({"width", "wider than it is high"});
    return problems;
  };
  kinds.Register(post);

  LevelText level;
  // The first post leaves out width and removal to show the defaults; the second sets both to show
  // that given values win.
  level.objects = Objects(R"({"kind": "post", "distance": 12, "height": 10},)"
                          R"( {"kind": "post", "distance": 14, "height": 10, "width": 2, "removal": "Single"})");
  const LevelFileResult good = ParseLevelText(level.Text(), "post.json", kinds);
  ASSERT_TRUE(good.Ok()) << testing::PrintToString(good.errors);
  ASSERT_EQ(good.level->objects.size(), 2u);
  EXPECT_EQ(good.level->objects[0].fields.Integer("width"), 4);
  EXPECT_EQ(good.level->objects[0].fields.Text("removal"), "Rest");
  EXPECT_EQ(good.level->objects[1].fields.Integer("width"), 2);
  EXPECT_EQ(good.level->objects[1].fields.Text("removal"), "Single");

  // The first post does not mention its width, yet is refused for it: the check sees the default
  // of 4, which is more than the height of 2. The second gives its line through the choice field
  // alone.
  level.objects = Objects(R"({"kind": "post", "distance": 12, "height": 2},)"
                          R"( {"kind": "post", "distance": 12, "height": 9, "removal": "All"})");
  const LevelFileResult bad = ParseLevelText(level.Text(), "post.json", kinds);
  EXPECT_EQ(bad.errors, (std::vector<std::string>{
                            "post.json: objects[0].width: wider than it is high",
                            R"(post.json: objects[1].removal: unknown value "All" (one of: None, Single, Rest))",
                        }));
  // Without the registration the kind is unknown, and the message lists the kinds there are.
  EXPECT_EQ(ParseLevelText(level.Text(), "post.json").errors.front(),
            R"(post.json: objects[0].kind: unknown object kind "post" (one of: )" + KnownKinds() + ")");
}

TEST(LevelFileTest, EveryShippedLevelLoadsWithStairsAndAFinish) {
  const LevelFileList list = ListLevelFiles(kLevels);
  // Checked first, because a folder that cannot be read would leave the loop below without files.
  ASSERT_TRUE(list.errors.empty()) << testing::PrintToString(list.errors);
  ASSERT_GE(list.files.size(), 3u);
  for (const fs::path& file : list.files) {
    const LevelFileResult result = LoadLevelFile(file);
    ASSERT_TRUE(result.Ok()) << file << "\n" << testing::PrintToString(result.errors);
    const LevelDescription& level = *result.level;
    const RoadLayout road(level.road, level.options.roadWidth);
    const std::optional<std::size_t> stairs = road.FirstStairs();
    // Must hold before the optional is dereferenced on the next line.
    ASSERT_TRUE(stairs.has_value()) << file;
    const RoadPartLayout& part = road.Parts()[*stairs];
    // The finish may coincide with the start of the stairs but not lie beyond it, the same rule
    // the loader applies.
    EXPECT_LE(level.finish.distance, part.start) << file;
    // 20 to 60 s of road at 10 m/s, 5 to 10 s of it on 10 to 20 steps.
    EXPECT_GE(road.Length(), 190) << file;
    EXPECT_LE(road.Length(), 600) << file;
    // The limits for length and step count belong together: at the default depth of 5 m, 10 steps
    // are 50 m and 20 steps are 100 m.
    EXPECT_GE(part.length, 50) << file;
    EXPECT_LE(part.length, 100) << file;
    EXPECT_GE(part.part.steps, 10) << file;
    EXPECT_LE(part.part.steps, 20) << file;
  }
}

TEST(LevelFileTest, ShippedLevelsAreListedInFileNameOrderAndDiffer) {
  const LevelFileList list = ListLevelFiles(kLevels);
  ASSERT_GE(list.files.size(), 3u);
  std::vector<std::string> names;
  for (const fs::path& file : list.files) names.push_back(file.filename().string());
  // The number in front of each name fixes its place, so adding or renaming one of the first
  // levels means changing these lines.
  EXPECT_EQ(names[0], "01-first-steps.json");
  EXPECT_EQ(names[1], "02-easy-bends.json");
  EXPECT_EQ(names[2], "03-rolling-hills.json");
  // What each is for: the first runs straight, the second bends, the third climbs.
  auto kinds = [&](std::size_t i) {
    std::vector<RoadPartKind> used;
    const LevelFileResult result = LoadLevelFile(list.files[i]);
    // Whether the shipped levels load at all is checked in the test before this one.
    if (!result.Ok()) return used;
    for (const RoadPartDescription& part : result.level->road) used.push_back(part.kind);
    return used;
  };
  auto has = [](const std::vector<RoadPartKind>& used, RoadPartKind kind) {
    return std::find(used.begin(), used.end(), kind) != used.end();
  };
  const auto first = kinds(0), second = kinds(1), third = kinds(2);
  // The first level may hold only straights and stairs. The two checks after it ask merely that a
  // kind is present, so those levels may mix in others.
  EXPECT_FALSE(has(first, RoadPartKind::Left) || has(first, RoadPartKind::Right) || has(first, RoadPartKind::Hill));
  EXPECT_TRUE(has(second, RoadPartKind::Left) && has(second, RoadPartKind::Right));
  EXPECT_TRUE(has(third, RoadPartKind::Hill));
}

// Gives each test an empty folder of its own under the test framework's temporary directory and
// removes it afterwards.
class LevelFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    // The test's name is part of the path, so two tests of this fixture do not share a folder,
    // even when they run at the same time.
    m_folder = fs::path(testing::TempDir()) / (std::string("swaystack-levels-") + test->name());
    // Clears what an earlier run that broke off before TearDown may have left behind; stale files
    // would change the listings.
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
  }
  void TearDown() override { fs::remove_all(m_folder); }

  fs::path Write(const std::string& name, const std::string& text) const {
    const fs::path path = m_folder / name;
    // Binary mode writes the bytes exactly as given. The stream is a temporary, so it is closed at
    // the end of the statement and the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  fs::path m_folder;
};

TEST_F(LevelFolderTest, ListsOnlyLevelFilesByFileName) {
  // Written in the wrong order, so the listing is seen to sort by name and not by creation.
  Write("10-late.json", "{}");
  Write("02-b.json", "{}");
  Write("01-z.json", "{}");
  Write("readme.txt", "not a level");
  // A folder is passed over even when its name ends in .json, and without an error.
  fs::create_directories(m_folder / "03-folder.json");
  const LevelFileList list = ListLevelFiles(m_folder);
  EXPECT_TRUE(list.errors.empty());
  EXPECT_EQ(list.files,
            (std::vector<fs::path>{m_folder / "01-z.json", m_folder / "02-b.json", m_folder / "10-late.json"}));
}

TEST_F(LevelFolderTest, AFolderThatIsMissingOrHoldsNoLevelsSaysSo) {
  const fs::path missing = m_folder / "nowhere";
  EXPECT_EQ(ListLevelFiles(missing).errors,
            std::vector<std::string>{missing.string() + ": (folder): cannot be read: no such folder"});
  // SetUp has just made this folder, so it exists and is empty. That is a different message from a
  // missing folder, because the remedy differs.
  const LevelFileList empty = ListLevelFiles(m_folder);
  EXPECT_TRUE(empty.files.empty());
  EXPECT_EQ(empty.errors, std::vector<std::string>{m_folder.string() + ": (folder): holds no level files (*.json)"});
}

TEST_F(LevelFolderTest, AFileThatCannotBeReadGivesOneLine) {
  const fs::path missing = m_folder / "missing.json";
  const fs::path folder = m_folder / "folder.json";
  fs::create_directories(folder);
  const fs::path empty = Write("empty.json", "");
  // One byte over the limit. The content is only spaces, so the result also shows that the size is
  // judged before the text is found to be empty.
  const fs::path large = Write("large.json", std::string(kMaxLevelFileBytes + 1, ' '));
  // The length of 10 is given because the bytes end in two nuls, which a plain literal would drop.
  const fs::path binary = Write("binary.json", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
  const fs::path loop = m_folder / "loop.json";
  // The two links point at each other. A symbolic link may be made before its target exists, so
  // the first can name round.json already.
  fs::create_symlink(m_folder / "round.json", loop);
  fs::create_symlink(loop, m_folder / "round.json");
  const std::vector<std::pair<fs::path, std::string>> cases = {
      {missing, "cannot be opened: no such file"},
      {folder, "cannot be opened: it is a folder"},
      {empty, "empty"},
      {large, "too large (more than 1048576 bytes)"},
      {loop, "cannot be opened: its links go round in a loop"},
  };
  for (const auto& [path, problem] : cases) {
    const LevelFileResult result = LoadLevelFile(path);
    EXPECT_FALSE(result.Ok()) << path;
    EXPECT_EQ(result.errors, std::vector<std::string>{path.string() + ": (file): " + problem});
  }
  const LevelFileResult result = LoadLevelFile(binary);
  ASSERT_EQ(result.errors.size(), 1u);
  // rfind with position 0 can match only at the start, so this compares a prefix; the rest is the
  // JSON parser's own text.
  EXPECT_EQ(result.errors[0].rfind(binary.string() + ": (file): not JSON: ", 0), 0u) << result.errors[0];
}

// A pipe nobody writes blocked the loader (and the checker) for ever; a link
// to a device was read as if it were a file. Each is refused at a look, in a
// child process whose watchdog turns a hang into a failure.
TEST_F(LevelFolderTest, APipeOrADeviceInPlaceOfALevelFileIsRefusedAtOnce) {
  const fs::path pipe = m_folder / "pipe.json";
  // Nobody opens the writing end, so an ordinary open for reading would wait without end.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const fs::path zeros = m_folder / "zeros.json";
  // /dev/zero has no end, so reading it to the end would not finish. The link also shows that the
  // target's type is judged, not that of the link.
  fs::create_symlink("/dev/zero", zeros);
  const std::vector<std::pair<fs::path, std::string>> cases = {
      {pipe, "cannot be opened: it is a named pipe, not a regular file"},
      {zeros, "cannot be opened: it is a character device, not a regular file"},
  };
  const fs::path said = m_folder / "said.txt";
  for (const auto& [path, problem] : cases) {
    // The child has its own memory, so it hands its error lines back through a file. Its exit code
    // is 0 when the level was refused, as it should be. The path is copied into a capture of its
    // own because, before C++20, a lambda cannot capture a structured binding directly.
    const int code = test_support::RunInChild([&, file = path] {
      const LevelFileResult result = LoadLevelFile(file);
      std::ofstream out(said);
      for (const std::string& line : result.errors) out << line << "\n";
      return result.Ok() ? 1 : 0;
    });
    EXPECT_EQ(code, 0) << path;
    std::ifstream in(said);
    // The file is read as a whole, so an additional error line would also make the comparison
    // fail.
    const std::string lines((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(lines, path.string() + ": (file): " + problem + "\n");
  }
  EXPECT_TRUE(fs::is_fifo(pipe)) << "left as it is";
}

TEST_F(LevelFolderTest, AFileReadsLikeItsText) {
  const fs::path path = Write("good.json", LevelText{}.Text());
  const LevelFileResult fromFile = LoadLevelFile(path);
  // The path is passed as the source name, which is what the error lines of a loaded file begin
  // with.
  const LevelFileResult fromText = ParseLevelText(LevelText{}.Text(), path.string());
  ASSERT_TRUE(fromFile.Ok());
  EXPECT_EQ(fromFile.level->name, fromText.level->name);
  EXPECT_EQ(fromFile.level->road.size(), fromText.level->road.size());
}

// The format's page names every kind and field a file can use.
TEST(LevelFileTest, TheFormatPageNamesEveryKindAndField) {
  std::ifstream in(SWAYSTACK_LEVELS_DOC);
  ASSERT_TRUE(in) << SWAYSTACK_LEVELS_DOC;
  const std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A word counts only when it stands in backquotes, so "left" or "name" in ordinary prose does
  // not pass as documentation.
  auto named = [&](const std::string& word) { return doc.find("`" + word + "`") != std::string::npos; };
  for (RoadPartKind kind :
       {RoadPartKind::Straight, RoadPartKind::Left, RoadPartKind::Right, RoadPartKind::Hill, RoadPartKind::Stairs}) {
    EXPECT_TRUE(named(std::string(RoadPartKindName(kind)))) << RoadPartKindName(kind);
    // The fields come from the loader's own rules, so a field added there fails this test until
    // the page names it.
    for (const FieldRule& field : RoadPartFields(kind)) EXPECT_TRUE(named(field.name)) << field.name;
  }
  for (const ObjectKind& kind : BuiltInObjectKinds().Kinds()) {
    EXPECT_TRUE(named(kind.name)) << kind.name;
    // Kinds laid by the road must be named on the page, but they cannot be placed in a file, so
    // their fields are not asked for.
    if (kind.placedByRoad) continue;
    for (const FieldRule& field : kind.fields) EXPECT_TRUE(named(field.name)) << kind.name << "." << field.name;
  }
  // These names are listed by hand; a new one at the top level, in the options or shared by all
  // objects has to be added here.
  for (const char* field : {"name", "options", "enemy", "speed", "roadWidth", "theme", "road", "finish", "distance",
                            "objects", "offset", "note"}) {
    EXPECT_TRUE(named(field)) << field;
  }
}

TEST(LevelFileTest, TheExampleOnTheFormatPageLoads) {
  std::ifstream in(SWAYSTACK_LEVELS_DOC);
  const std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Takes the first JSON block on the page, so the example has to come before any other.
  const std::size_t start = doc.find("```json\n");
  ASSERT_NE(start, std::string::npos);
  // The opening mark, three backquotes, "json" and the line break, is 8 characters long. Searching
  // from start + 8 keeps the opening backquotes from being taken for the closing ones.
  const std::size_t end = doc.find("```", start + 8);
  ASSERT_NE(end, std::string::npos);
  const LevelFileResult result = ParseLevelText(doc.substr(start + 8, end - start - 8), "levels.md");
  ASSERT_TRUE(result.Ok()) << testing::PrintToString(result.errors);
  // Part 3, the fourth of the example, has to be its stairs. The tolerance of 0.005 m is half of
  // the last digit in 103.56, so the page's number must be correctly rounded.
  const RoadLayout road(result.level->road, result.level->options.roadWidth);
  // As the page works it out: the stairs begin at 103.56 m, just after the finish.
  EXPECT_NEAR(road.Parts()[3].start, 103.56f, 5e-3f);
  EXPECT_LT(result.level->finish.distance, road.Parts()[3].start);
}

}  // namespace
}  // namespace content
