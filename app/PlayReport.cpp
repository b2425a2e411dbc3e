/*
 * Turns game events into JSON lines held in memory, and keeps beside them the little state the
 * closing summary needs. Event lines gather in one string; once a spill target is set and the
 * string is large enough, they move to a temporary file and the string is emptied. The final write
 * joins what was spilled, what remains and the summary. The level in play is built up in one
 * record, copied to the list of ended levels when its end event arrives, so links at the finish
 * must be set before that event and stars after it.
 */
#include "app/PlayReport.h"

#include <cmath>
#include <cstdio>
#include <type_traits>

namespace app {
namespace {

// The length of the UTF-8 sequence starting at text[i], or 0 when it is not one.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
  // Bytes are read as unsigned, since a plain char may be negative and would fail the range tests
  // below.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = byte(i);
  std::size_t length = 0;
  unsigned int minimum = 0, code = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2, code = b & 0x1Fu, minimum = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3, code = b & 0x0Fu, minimum = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4, code = b & 0x07u, minimum = 0x10000;
  } else {
    return 0;
  }
  // Checked before the loop, which would otherwise read past the end of a sequence cut short.
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (byte(i + k) & 0x3Fu);
  }
  // Refuses overlong forms, surrogates and codes past Unicode's last. E2 82 AC gives 0x20AC, above
  // its minimum 0x800, and passes; E0 80 AF gives 0x2F and is refused.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

std::string Value(const std::variant<long long, double, bool, std::string>& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) {
          return v ? "true" : "false";
        } else if constexpr (std::is_same_v<T, long long>) {
          return std::to_string(v);
        } else if constexpr (std::is_same_v<T, double>) {
          return JsonNumber(v);
        } else {
          return JsonString(v);
        }
      },
      value);
}

// Gives the part that gained and lost links share, or null for other events. The pointer aims into
// the event, so it must not outlive it.
const game::LinkChange* LinkChangeOf(const game::GameEvent& event) {
  if (const auto* gained = std::get_if<game::LinksGained>(&event)) return gained;
  return std::get_if<game::LinksLost>(&event);
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  out.reserve(text.size() + 2);
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t n = Utf8Length(text, i);
      if (n == 0) {
        out += "\\ufffd";
        ++i;
      } else {
        out.append(text.substr(i, n));
        i += n;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  return out + "\"";
}

std::string JsonNumber(double value) {
  // JSON has no way to write NaN or infinity.
  if (!std::isfinite(value)) return "null";
  if (value == 0.0) value = 0.0;  // no "-0.0000"
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  std::string s = text;
  // A small negative only becomes zero in the rounding: -0.00001 prints as "-0.0000", which the
  // test on the value above cannot catch.
  return s == "-0.0000" ? "0.0000" : s;
}

void PlayReport::Add(std::uint64_t frame, double time, std::string_view type, const game::GameEventFields& fields) {
  std::string line = "{\"frame\":" + std::to_string(frame) + ",\"time\":" + JsonNumber(time) +
                     ",\"type\":" + JsonString(type);
  for (const auto& f : fields) {
    const bool reserved = f.key == "frame" || f.key == "time" || f.key == "type";
    line += "," + JsonString(reserved ? "_" + f.key : f.key) + ":" + Value(f.value);
  }
  m_lines += line + "}\n";
  ++m_events;
  // Tested after the line is complete, so a spill holds whole lines only.
  if (!m_spillTarget.empty() && m_lines.size() >= kSpillBytes) Spill();
}

void PlayReport::Add(std::uint64_t frame, double time, const game::GameEvent& event) {
  // What is only told to the player (a step's tone, a shot) is no part of the record.
  if (!game::GameEvents::Reported(event)) return;
  Add(frame, time, game::GameEvents::TypeOf(event), game::GameEvents::FieldsOf(event));
  if (const auto* level = std::get_if<game::LevelCreated>(&event)) {
    m_levelNumber = level->number;
    m_levelName = level->name;
    m_result = "unfinished";
    m_links.reset();
    // A fresh record, so finish links, stairs and stars of the level before cannot leak into this
    // one.
    m_playing = LevelPlayed{m_levelNumber, m_levelName, m_result, {}, {}, 0, 0};
  } else if (const auto* end = std::get_if<game::LevelEnded>(&event)) {
    m_result = end->completed ? "completed" : "failed";
    m_links = end->links;
    m_playing.result = m_result;
    m_playing.links = m_links;
    // Only here does a level enter the list; one abandoned midway never appears in it.
    m_played.push_back(m_playing);
  } else if (const game::LinkChange* change = LinkChangeOf(event); change && change->owner == game::Owner::Player_1) {
    m_links = change->size;
    // Counts the events, not the links: a stair that takes three links in one event adds 1.
    if (std::holds_alternative<game::LinksLost>(event) && change->cause == game::Cause::Stair) ++m_playing.stairs;
  }
}

void PlayReport::SetFinishLinks(long long links) { m_playing.finishLinks = links; }

void PlayReport::SetLastLevelStars(int stars) {
  if (!m_played.empty()) m_played.back().stars = stars;
}

void PlayReport::AddMemorySample(std::size_t levels, long long residentKb) { m_memory.emplace_back(levels, residentKb); }

namespace {

std::string Whole(const std::optional<long long>& n) { return n ? std::to_string(*n) : std::string("null"); }

}  // namespace

std::string PlayReport::SummaryLine(const Totals& totals) const {
  std::string level = "null";
  // A level with a name but no number still gets an object, with "number":null.
  if (m_levelNumber || !m_levelName.empty()) {
    level = "{\"number\":" + (m_levelNumber ? std::to_string(*m_levelNumber) : std::string("null")) +
            ",\"name\":" + JsonString(m_levelName) + "}";
  }
  return "{\"type\":\"summary\",\"level\":" + level + ",\"result\":" + JsonString(m_result) +
         ",\"links\":" + (m_links ? std::to_string(*m_links) : std::string("null")) +
         ",\"seconds\":" + JsonNumber(totals.seconds) + ",\"frames\":" + std::to_string(totals.frames) +
         ",\"inputs\":" + std::to_string(totals.inputs) + LevelsPlayed() + "}\n";
}

std::string PlayReport::LevelsPlayed() const {
  // Returns before the memory samples too, so they are written only once a level has ended.
  if (m_played.empty()) return "";
  std::string out = ",\"levels\":[";
  for (std::size_t i = 0; i < m_played.size(); ++i) {
    const LevelPlayed& p = m_played[i];
    // The std::string in the middle is needed: two plain literals cannot be added with +.
    out += (i ? ",{" : "{") + std::string("\"number\":") + Whole(p.number) + ",\"name\":" + JsonString(p.name) +
           ",\"result\":" + JsonString(p.result) + ",\"finish_links\":" + Whole(p.finishLinks) +
           ",\"links\":" + Whole(p.links) + ",\"stairs\":" + std::to_string(p.stairs) +
           ",\"stars\":" + std::to_string(p.stars) + "}";
  }
  out += "]";
  if (m_memory.empty()) return out;
  out += ",\"memory\":[";
  for (std::size_t i = 0; i < m_memory.size(); ++i) {
    out += (i ? ",{" : "{") + std::string("\"levels\":") + std::to_string(m_memory[i].first) +
           ",\"vmrss_kb\":" + std::to_string(m_memory[i].second) + "}";
  }
  return out + "]";
}

std::string PlayReport::Text(const Totals& totals) const { return m_lines + SummaryLine(totals); }

void PlayReport::SpillBeside(std::string reportPath) { m_spillTarget = std::move(reportPath); }

void PlayReport::Spill() {
  // Opens on the first spill only. After a failure both steps are skipped, yet the lines are still
  // dropped, so memory stays bounded and WriteTo reports the first error.
  if (m_spillError.empty() && !m_spilled) m_spill.Open(m_spillTarget, m_spillError);
  if (m_spillError.empty()) m_spill.Write(m_lines, m_spillError);  // a failure removes the temporary
  // Set even on failure, so that WriteTo cannot take the in-memory path and write a report lacking
  // the dropped lines.
  m_spilled = true;
  m_lines.clear();  // keeps its capacity: the next lines reuse it
}

bool PlayReport::WriteTo(const std::string& path, const Totals& totals, std::string& error) {
  // Nothing has left memory, so the text is the whole report.
  if (!m_spilled) return engine::WriteFileAtomically(path, Text(totals), error);
  if (path != m_spillTarget) {
    m_spill.Abandon();
    error = "the events already went beside " + m_spillTarget;
    return false;
  }
  if (!m_spillError.empty()) {
    error = m_spillError;
    return false;
  }
  // Text now holds only the lines since the last spill, plus the summary. Commit runs only if that
  // last write succeeded.
  return m_spill.Write(Text(totals), error) && m_spill.Commit(error);
}

std::string PlayReport::Describe(double seconds) const {
  if (!m_levelNumber && m_levelName.empty()) return "";
  char played[32];
  std::snprintf(played, sizeof played, "%.3f", seconds);
  std::string line = "swaystack: level " + (m_levelNumber ? std::to_string(*m_levelNumber) : std::string("?")) +
                     " \"" + m_levelName + "\" " + m_result;
  // With one link left and 34.5 seconds, the line ends "completed, 1 link left, 34.500 s played";
  // with no link count known, that part is left out.
  if (m_links) line += ", " + std::to_string(*m_links) + (*m_links == 1 ? " link" : " links") + " left";
  return line + ", " + played + " s played";
}

}  // namespace app
