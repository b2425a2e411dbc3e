/*
 * Turns error numbers and outside text into pieces of a log line; the functions share no state.
 */
#include "engine/platform/detail/StoreProblem.h"

#include <cstdio>
#include <system_error>

namespace engine::store {

std::string ErrnoText(int error) { return std::system_category().message(error); }

std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  return text;
}

std::string Quote(std::string_view text, std::size_t maxBytes) {
  std::string out = "\"";
  // The limit counts input bytes before escaping, so the result can be longer: a newline with
  // maxBytes 1 gives \x0a, four characters between the quotes.
  for (std::size_t i = 0; i < text.size() && i < maxBytes; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > maxBytes) out += "...";
  out += '"';
  return out;
}

}  // namespace engine::store
