/*
 * Finds objects that stick out past the road's edges, share room or block the chain, and returns
 * the findings as lines of text. ReviewLevel turns footprints into rooms in road coordinates and
 * hands them to Review, which gathers lines until Take moves them out. Rooms are boxes measured
 * along and across the road, so bends and slopes play no part. Findings about edges come first,
 * then overlaps, then passages.
 */
#include "content/levels/LevelReview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

namespace content {
namespace {

// Room shared by less than this is a touch, not an overlap.
constexpr float kTolerance = 0.01f;  // metres

// The index is the object's place in level.objects, not in the list of rooms: objects without a
// footprint get no room, so the two can differ.
struct Room {
  std::size_t index = 0;
  float left = 0, right = 0;   // across the road, metres right of its middle
  float back = 0, front = 0;   // along the road, metres from its start
  float bottom = 0, top = 0;   // metres above the road
  bool obstacle = false;
};

// Trims trailing zeros, then a bare point: 1.50 gives "1.5 m" and 2.00 gives "2 m". The point
// stops the trimming, so 10.00 keeps the zero of its 10.
std::string Metres(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s + " m";
}

std::string ObjectPath(std::size_t index) { return "objects[" + std::to_string(index) + "]"; }

// Ranges that sink into each other by less than the tolerance still count as apart: 0 to 1 and
// 0.995 to 2 share 5 mm and pass.
bool Apart(float aLow, float aHigh, float bLow, float bHigh) {
  return aHigh <= bLow + kTolerance || bHigh <= aLow + kTolerance;
}

bool Overlap(const Room& a, const Room& b) {
  return !Apart(a.left, a.right, b.left, b.right) && !Apart(a.back, a.front, b.back, b.front) &&
         !Apart(a.bottom, a.top, b.bottom, b.top);
}

// The widest stretch across the road that none of the obstacles covers.
float WidestWay(std::vector<std::pair<float, float>> covered, float halfWidth) {
  // Sorting by left edge lets one sweep find the gaps, with from as the furthest right covered so
  // far. For halfWidth 4 and stretches -1 to 1 and 0.5 to 2, the gaps are 3, -0.5 and 2, so 3 is
  // returned.
  std::sort(covered.begin(), covered.end());
  float widest = 0;
  float from = -halfWidth;
  for (const auto& [left, right] : covered) {
    widest = std::max(widest, std::min(left, halfWidth) - from);
    from = std::max(from, right);
  }
  return std::max(widest, halfWidth - from);
}

class Review {
 public:
  Review(std::string_view file, const LevelDescription& level) : m_file(file), m_halfWidth(level.options.roadWidth / 2) {}

  void Add(const std::string& field, const std::string& problem) { m_lines.push_back(m_file + ": " + field + ": " + problem); }

  void OffTheRoad(const Room& room) {
    const float pastRight = room.right - m_halfWidth;
    const float pastLeft = -m_halfWidth - room.left;
    if (pastRight > kTolerance) {
      Add(ObjectPath(room.index), "reaches " + Metres(pastRight) + " past the road's right edge");
    } else if (pastLeft > kTolerance) {
      Add(ObjectPath(room.index), "reaches " + Metres(pastLeft) + " past the road's left edge");
    }
  }

  void Overlaps(const std::vector<Room>& rooms) {
    for (std::size_t j = 0; j < rooms.size(); ++j) {
      // Looks only at earlier rooms, so a pair is reported once, under the later object; the break
      // limits each object to one line.
      for (std::size_t i = 0; i < j; ++i) {
        if (Overlap(rooms[i], rooms[j])) {
          Add(ObjectPath(rooms[j].index), "overlaps " + ObjectPath(rooms[i].index));
          break;
        }
      }
    }
  }

  // Obstacles whose stretches along the road and heights meet form one
  // barrier; the chain must find a way through each barrier as wide as it is.
  void Passages(const std::vector<Room>& rooms) {
    std::vector<const Room*> obstacles;
    for (const Room& room : rooms) {
      if (room.obstacle) obstacles.push_back(&room);
    }
    // Each obstacle is judged together with those that meet it directly, so two that narrow the
    // road between them give a line each.
    for (std::size_t j = 0; j < obstacles.size(); ++j) {
      std::vector<std::pair<float, float>> covered;
      for (const Room* other : obstacles) {
        const bool meets = !Apart(obstacles[j]->back, obstacles[j]->front, other->back, other->front) &&
                           !Apart(obstacles[j]->bottom, obstacles[j]->top, other->bottom, other->top);
        if (meets) covered.emplace_back(other->left, other->right);
      }
      const float way = WidestWay(covered, m_halfWidth);
      if (way + kTolerance < kChainPassWidth) {
        Add(ObjectPath(obstacles[j]->index), "leaves a way past of " + Metres(std::max(way, 0.0f)) +
                                                 ", narrower than the " + Metres(kChainPassWidth) +
                                                 " the chain needs");
      }
    }
  }

  std::vector<std::string> Take() { return std::move(m_lines); }

 private:
  std::string m_file;
  float m_halfWidth;
  std::vector<std::string> m_lines;
};

}  // namespace

std::vector<std::string> ReviewLevel(const LevelDescription& level, std::string_view fileName,
                                     const ObjectKindRegistry& kinds) {
  Review review(fileName, level);
  std::vector<Room> rooms;
  for (std::size_t i = 0; i < level.objects.size(); ++i) {
    const ObjectDescription& object = level.objects[i];
    const ObjectKind* kind = kinds.Find(object.kind);
    // An unknown kind, or one without a footprint, is passed over without a line.
    if (!kind || !kind->footprint) continue;
    const Footprint f = kind->footprint(object.fields);
    Room room;
    room.index = i;
    room.left = object.offset + f.left;
    room.right = object.offset + f.right;
    room.back = object.distance + f.back;
    room.front = object.distance + f.front;
    room.bottom = f.bottom;
    room.top = f.top;
    room.obstacle = f.obstacle;
    review.OffTheRoad(room);
    rooms.push_back(room);
  }
  review.Overlaps(rooms);
  review.Passages(rooms);
  return review.Take();
}

}  // namespace content
