// The level checker's review: each class of design problem caught with its
// one line on a small file, and every shipped level clean.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/levels/LevelFile.h"
#include "content/levels/LevelReview.h"

namespace content {
namespace {

// The built-in kinds plus a post: an obstacle 1 m wide, 1 m deep, from the
// road up to 3 m, for the way-past check.
ObjectKindRegistry KindsWithPost() {
  ObjectKindRegistry kinds;
  // The built-in kinds are copied into a registry of the test's own, so adding the post does not
  // touch the built-in one.
  for (const ObjectKind& kind : BuiltInObjectKinds().Kinds()) kinds.Register(kind);
  ObjectKind post;
  post.name = "post";
  post.fields = {NumberField("width", 0.1, 10, "m", 1.0)};
  post.footprint = [](const ObjectFields& fields) {
    const float w = static_cast<float>(fields.Number("width"));
    // The extents are relative to the object's place: left and right, then back and front, then
    // bottom and top. A post 3 m wide at offset -1.5 therefore covers -3 to 0 across the road.
    return Footprint{-w / 2, w / 2, -0.5f, 0.5f, 0.0f, 3.0f, true};
  };
  kinds.Register(post);
  return kinds;
}

// Wraps object entries, separated by commas, in a level that is otherwise sound, so that a
// reported line comes from the objects. The road is 6 m wide, with edges at -3 and 3, and 116 m
// long: a straight of 100 m and four steps of 4 m. An empty string gives an empty object list.
std::string Level(const std::string& objects) {
  return R"({ "name": "Review", "options": { "roadWidth": 6 },
    "road": [ { "kind": "straight", "length": 100 }, { "kind": "stairs", "steps": 4, "stepHeight": 0.5, "stepDepth": 4 } ],
    "finish": { "distance": 100 }, "objects": [ )" +
         objects + " ] }";
}

// Text that yields no level returns the loader's errors and is never reviewed. A case can
// therefore expect a line from either stage without saying which one found the problem.
std::vector<std::string> Problems(const std::string& text, const ObjectKindRegistry& kinds) {
  const LevelFileResult result = ParseLevelText(text, "bad.json", kinds);
  if (!result.level) return result.errors;
  return ReviewLevel(*result.level, "bad.json", kinds);
}

TEST(LevelReviewTest, EachDesignProblemIsOneLine) {
  const ObjectKindRegistry kinds = KindsWithPost();
  struct Case {
    const char* what;
    std::string objects;
    std::vector<std::string> lines;
  };
  // The expected metres follow from the 6 m road. A post at -3, 1.5 m wide, reaches -3.75, which
  // is 0.75 m past the left edge. Posts covering -3 to 0 and 0.6 to 3 leave a gap of 0.6 m,
  // reported once for each post; moving the second to cover 1 to 3 leaves 1 m, which passes the
  // 0.8 m limit.
  const std::vector<Case> cases = {
      {"a clean level", R"({ "kind": "example", "distance": 20, "offset": 1 }, { "kind": "post", "distance": 40, "offset": -2 })", {}},
      {"off the right edge", R"({ "kind": "example", "distance": 20, "offset": 2.5, "size": [2, 1, 1] })",
       {"bad.json: objects[0]: reaches 0.5 m past the road's right edge"}},
      {"off the left edge", R"({ "kind": "post", "distance": 20, "offset": -3, "width": 1.5 })",
       {"bad.json: objects[0]: reaches 0.75 m past the road's left edge"}},
      {"two in one room",
       R"({ "kind": "example", "distance": 20, "offset": 0 }, { "kind": "post", "distance": 30 }, { "kind": "example", "distance": 20.5, "offset": 0.5 })",
       {"bad.json: objects[2]: overlaps objects[0]"}},
      {"touching is not overlapping", R"({ "kind": "example", "distance": 20, "offset": 0 }, { "kind": "example", "distance": 21, "offset": 0 })", {}},
      {"a gap too narrow",
       R"({ "kind": "post", "distance": 50, "offset": -1.5, "width": 3 }, { "kind": "post", "distance": 50, "offset": 1.8, "width": 2.4 })",
       {"bad.json: objects[0]: leaves a way past of 0.6 m, narrower than the 0.8 m the chain needs",
        "bad.json: objects[1]: leaves a way past of 0.6 m, narrower than the 0.8 m the chain needs"}},
      {"a gap wide enough",
       R"({ "kind": "post", "distance": 50, "offset": -1.5, "width": 3 }, { "kind": "post", "distance": 50, "offset": 2, "width": 2 })", {}},
      {"a blocker's blade past the edge", R"({ "kind": "blocker", "distance": 30, "offset": -3, "width": 10, "blade": [0.4, 4, 0.4] })",
       {"bad.json: objects[0]: reaches 0.5 m past the road's right edge"}},
      {"blockers from both sides leave a slit",
       R"({ "kind": "blocker", "distance": 30, "offset": -3, "width": 1, "blade": [0.4, 2.45, 0.4] }, { "kind": "blocker", "distance": 30, "offset": 3, "reach": "left", "width": 1, "blade": [0.4, 2.45, 0.4] })",
       {"bad.json: objects[0]: leaves a way past of 0.6 m, narrower than the 0.8 m the chain needs",
        "bad.json: objects[1]: leaves a way past of 0.6 m, narrower than the 0.8 m the chain needs"}},
      {"a hanging bar that reaches the road",
       R"({ "kind": "blocker", "distance": 30, "offset": -3, "holder": "rest-horizontal", "height": 8, "height2": 8 })",
       {"bad.json: objects[0].height2: reaches the road: it must be below height (8)"}},
      {"a wall across the whole road", R"({ "kind": "post", "distance": 60, "offset": 0, "width": 6 })",
       {"bad.json: objects[0]: leaves a way past of 0 m, narrower than the 0.8 m the chain needs"}},
  };
  // Whole lists are compared, so an extra line, a missing one or a different order fails the case.
  for (const Case& c : cases) EXPECT_EQ(Problems(Level(c.objects), kinds), c.lines) << c.what;
}

TEST(LevelReviewTest, AFinishTheRoadDoesNotReachIsCaughtByTheLoader) {
  std::string text = Level("");
  // The count 15 is the length of the text being replaced, quotes included. With no objects in the
  // level, the first match is the finish.
  text.replace(text.find("\"distance\": 100"), 15, "\"distance\": 140");
  const std::vector<std::string> lines = Problems(text, BuiltInObjectKinds());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "bad.json: finish.distance: 140 lies beyond the end of the road (116 m)");
}

TEST(LevelReviewTest, EveryShippedLevelIsClean) {
  const LevelFileList list = ListLevelFiles(SWAYSTACK_LEVELS_DIR);
  // Without this check a wrong or empty folder would let the loop below pass without reviewing
  // anything.
  ASSERT_FALSE(list.files.empty());
  for (const auto& file : list.files) {
    const LevelFileResult result = LoadLevelFile(file);
    // A level that does not load ends the test, since the review below dereferences it; a design
    // problem only marks a failure and the loop goes on to the next file.
    ASSERT_TRUE(result.level) << file << ": " << (result.errors.empty() ? "" : result.errors[0]);
    EXPECT_EQ(ReviewLevel(*result.level, file.string()), std::vector<std::string>{}) << file;
  }
}

}  // namespace
}  // namespace content
