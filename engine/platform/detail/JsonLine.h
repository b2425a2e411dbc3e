#pragma once
// Builds one JSON object on one line, fields in the order they are added.
// Strings are escaped so the line always parses: quotes, backslashes and
// control characters are escaped, and bytes that are not valid UTF-8 become
// U+FFFD instead of corrupting the file.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class JsonLine {
 public:
  // Distinct names on purpose: an Add(key, "text") overload would pick bool.
  JsonLine& AddString(std::string_view key, std::string_view value);
  JsonLine& AddBool(std::string_view key, bool value);
  JsonLine& AddInt(std::string_view key, std::int64_t value);
  // A nested object of string fields, in key order.
  JsonLine& AddStringMap(std::string_view key, const std::map<std::string, std::string>& values);

  // The object, without a line break.
  std::string Text() const { return "{" + m_body + "}"; }

  // `text` as a quoted JSON string.
  static std::string Quote(std::string_view text);

 private:
  void AddKey(std::string_view key);

  std::string m_body;
};

}  // namespace engine
