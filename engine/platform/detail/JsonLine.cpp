/*
 * Turns keys and values into the text of one JSON object. Each Add method first calls AddKey for
 * the comma and the quoted key, then appends its value to m_body. Quote steps through the text by
 * SequenceLength: multi-byte sequences are copied whole, while single bytes go through
 * AppendEscapedAscii. Repeated keys are not detected and would appear twice.
 */
#include "engine/platform/detail/JsonLine.h"

#include <cstdio>

namespace engine {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence starting at `i`, or 0. Overlong
// forms, surrogates and code points above U+10FFFF are not well formed.
std::size_t SequenceLength(std::string_view s, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = at(i);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  // 0xC0 and 0xC1 could only start overlong forms, so the range begins at 0xC2.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // After 0xE0 a second byte below 0xA0 would be overlong; after 0xED one above 0x9F would be a
    // surrogate.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Rejects a sequence cut off by the end of the text, and keeps the reads below in range.
  if (i + length > s.size()) return 0;
  if (at(i + 1) < low || at(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (!IsContinuation(at(i + k))) return 0;
  }
  return length;
}

void AppendEscapedAscii(std::string& out, char c) {
  switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
  }
  if (static_cast<unsigned char>(c) < 0x20) {
    char code[8];
    std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
    out += code;
    return;
  }
  out += c;
}

}  // namespace

std::string JsonLine::Quote(std::string_view text) {
  std::string out = "\"";
  out.reserve(text.size() + 2);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = SequenceLength(text, i);
    if (length == 0) {
      out += "\\ufffd";
      // Skips one byte only, so a valid sequence right after a bad byte survives; a cut-off E2 82
      // gives two replacements.
      ++i;
    } else if (length == 1) {
      AppendEscapedAscii(out, text[i]);
      ++i;
    } else {
      out.append(text, i, length);
      i += length;
    }
  }
  out += '"';
  return out;
}

void JsonLine::AddKey(std::string_view key) {
  if (!m_body.empty()) m_body += ',';
  m_body += Quote(key);
  m_body += ':';
}

JsonLine& JsonLine::AddString(std::string_view key, std::string_view value) {
  AddKey(key);
  m_body += Quote(value);
  return *this;
}

JsonLine& JsonLine::AddBool(std::string_view key, bool value) {
  AddKey(key);
  m_body += value ? "true" : "false";
  return *this;
}

JsonLine& JsonLine::AddInt(std::string_view key, std::int64_t value) {
  AddKey(key);
  m_body += std::to_string(value);
  return *this;
}

JsonLine& JsonLine::AddStringMap(std::string_view key, const std::map<std::string, std::string>& values) {
  AddKey(key);
  // The nested object has its own empty body, so its commas start afresh and an empty map gives
  // {}.
  JsonLine nested;
  for (const auto& [name, value] : values) nested.AddString(name, value);
  m_body += nested.Text();
  return *this;
}

}  // namespace engine
