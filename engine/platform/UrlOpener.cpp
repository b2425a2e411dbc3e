/*
 * Decides whether an address may go to the platform, and shortens addresses for the log. Refusal
 * returns at the first check that fails: size, forbidden bytes, scheme, then the rules of that
 * scheme. The query of a mailto link goes through AsksToAttach, which compares field names after
 * Decoded and Lower. No state is kept between calls.
 */
#include "engine/platform/UrlOpener.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char because std::tolower is undefined for the negative values a
  // plain char may hold.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool IsSpaceOrControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte <= 0x20 || byte == 0x7F;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%61ttach" is "attach" to a mail program, so names are compared decoded.
std::string Decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '%' without two hex digits after it is kept as it stands; "%61" gives 6 * 16 + 1 = 97,
    // which is 'a'.
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Mail programs (Thunderbird among them) attach any local file a mailto link
// names in "attach" or "attachment": a link could mail the player's files away.
bool AsksToAttach(std::string_view mailto) {
  const std::size_t question = mailto.find('?');
  if (question == std::string_view::npos) return false;
  std::string_view query = mailto.substr(question + 1);
  while (!query.empty()) {
    // Without a further separator find_first_of gives npos, and the minimum makes the field the
    // whole rest.
    const std::size_t end = std::min(query.find_first_of("&;"), query.size());
    const std::string_view field = query.substr(0, end);
    const std::string name = Lower(Decoded(field.substr(0, field.find('='))));
    if (name == "attach" || name == "attachment") return true;
    // Skips the separator as well; after the last field end + 1 would pass the end of the view,
    // which remove_prefix does not allow.
    query.remove_prefix(std::min(end + 1, query.size()));
  }
  return false;
}

}  // namespace

std::string UrlOpener::Refusal(std::string_view url) {
  if (url.empty()) return "the address is empty";
  if (url.size() > kMaxLength) return "it is longer than " + std::to_string(kMaxLength) + " characters";
  if (std::any_of(url.begin(), url.end(), IsSpaceOrControl)) return "it contains a space or control character";
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return "it has no scheme";
  const std::string scheme = Lower(url.substr(0, colon));
  const std::string_view rest = url.substr(colon + 1);
  if (scheme == "mailto") {
    if (rest.empty() || rest.front() == '?') return "it has no mail address";
    if (AsksToAttach(rest)) return "it asks the mail program to attach a file";
    return {};
  }
  if (scheme != "http" && scheme != "https") return "the scheme '" + scheme + "' is not allowed (http, https, mailto)";
  if (!rest.starts_with("//")) return "it has no host";
  // In "//a.b/c" the search from 2 finds 5, so 3 characters are taken. When nothing is found, npos
  // - 2 is still huge and substr stops at the end.
  const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  if (authority.empty()) return "it has no host";
  return {};
}

std::string UrlOpener::ForLog(std::string_view url) {
  std::string out(url.substr(0, 200));
  std::replace_if(out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; },
                  '?');
  if (url.size() > 200) out += "...";
  return out;
}

}  // namespace engine
