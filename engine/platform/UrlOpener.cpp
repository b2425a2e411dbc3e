#include "engine/platform/UrlOpener.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool IsSpaceOrControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte <= 0x20 || byte == 0x7F;
}

}  // namespace

std::string UrlOpener::Refusal(std::string_view url) {
  if (url.empty()) return "the address is empty";
  if (std::any_of(url.begin(), url.end(), IsSpaceOrControl)) return "it contains a space or control character";
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return "it has no scheme";
  const std::string scheme = Lower(url.substr(0, colon));
  const std::string_view rest = url.substr(colon + 1);
  if (scheme == "mailto") {
    if (rest.empty() || rest.front() == '?') return "it has no mail address";
    return {};
  }
  if (scheme != "http" && scheme != "https") return "the scheme '" + scheme + "' is not allowed (http, https, mailto)";
  if (!rest.starts_with("//")) return "it has no host";
  const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  if (authority.empty()) return "it has no host";
  return {};
}

}  // namespace engine
