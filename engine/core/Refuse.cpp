/*
 * Builds and logs the one line that reports a rejected value, with overloads that turn numbers,
 * vectors and text into the form it prints.
 */
#include "engine/core/Refuse.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

template <typename F>
std::string Number(F v) {
  // Handled before to_chars so a NaN reads the same whatever its sign.
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buffer[32];
  // Gives the shortest digits that read back as the same F, so a float 0.1 prints as 0.1 rather
  // than its longer double expansion.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

}  // namespace

void Refuse(std::string_view where, std::string_view owner, std::string_view value, std::string_view needs,
            std::string_view note) {
  // With where "SetMass", owner "Box", value "-1", needs "above 0" and no note: SetMass on "Box":
  // refused -1 (needs above 0)
  std::string line(where);
  if (!owner.empty()) line.append(" on \"").append(owner).append("\"");
  line.append(": refused ").append(value).append(" (needs ").append(needs).append(")");
  if (!note.empty()) line.append("; ").append(note);
  Log(line);
}

std::string RefusedValue(double value) { return Number(value); }
std::string RefusedValue(float value) { return Number(value); }
std::string RefusedValue(int value) { return std::to_string(value); }

std::string RefusedValue(const Vector2& v) { return "(" + Number(v.x) + ", " + Number(v.y) + ")"; }

std::string RefusedValue(const Vector4& v) {
  return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ", " + Number(v.w) + ")";
}

std::string RefusedValue(const Vector3& v) {
  return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")";
}

// Prints w first, matching the constructor's argument order.
std::string RefusedValue(const Quaternion& q) {
  return "(" + Number(q.w) + ", " + Number(q.x) + ", " + Number(q.y) + ", " + Number(q.z) + ")";
}

std::string RefusedText(std::string_view text) {
  constexpr std::size_t kLongest = 200;
  std::string out = "\"";
  for (char c : text.substr(0, kLongest)) {
    const auto byte = static_cast<unsigned char>(c);
    // Control bytes such as newlines become '?' so the report stays on one line; the unsigned cast
    // keeps UTF-8 bytes from comparing as negative.
    out.push_back(byte < 0x20 || byte == 0x7F ? '?' : c);
  }
  if (text.size() > kLongest) out += "...";
  out.push_back('"');
  return out;
}

}  // namespace engine
