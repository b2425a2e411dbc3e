#include "engine/platform/UrlOpener.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using namespace std::string_literals;

TEST(UrlOpenerTest, WebAndMailLinksAreAllowed) {
  for (const char* url : {
           "https://play.google.com/store/apps/details?id=com.swaystack.game",
           "http://example.com",
           "https://example.com:8443/a/b#c",
           "HTTPS://EXAMPLE.COM",
           "Http://example.com/",
           "mailto:support@swaystack.example?subject=&body=",
           "MAILTO:someone@example.com",
           "mailto:a@b.c?body=User%20ID%20%3A%20x",
       }) {
    EXPECT_EQ(UrlOpener::Refusal(url), "") << url;
  }
}

TEST(UrlOpenerTest, EverythingElseIsRefusedWithAReason) {
  struct Case {
    std::string url;
    std::string reason;
  };
  const Case cases[] = {
      {"", "the address is empty"},
      {"file:///etc/passwd", "the scheme 'file' is not allowed (http, https, mailto)"},
      {"javascript:alert(1)", "the scheme 'javascript' is not allowed (http, https, mailto)"},
      {"FTP://example.com", "the scheme 'ftp' is not allowed (http, https, mailto)"},
      {"intent://scan/#Intent;end", "the scheme 'intent' is not allowed (http, https, mailto)"},
      {"example.com", "it has no scheme"},
      {"https:example.com", "it has no host"},
      {"https://", "it has no host"},
      {"https:///path", "it has no host"},
      {"http://?q=1", "it has no host"},
      {"mailto:", "it has no mail address"},
      {"mailto:?subject=hi", "it has no mail address"},
      {"https://exa mple.com", "it contains a space or control character"},
      {" https://example.com", "it contains a space or control character"},
      {"https://example.com\n--help", "it contains a space or control character"},
      {"https://example.com\0.evil"s, "it contains a space or control character"},
      {"https://example.com\x7f", "it contains a space or control character"},
      {"https://example.com;\trm", "it contains a space or control character"},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlOpener::Refusal(c.url), c.reason) << c.url;
}

TEST(UrlOpenerTest, RecordingOpenerKeepsAddressesAndAnswersAsTold) {
  RecordingUrlOpener opener;
  EXPECT_TRUE(opener.Open("https://a.example"));
  opener.SetAccepts(false);
  EXPECT_FALSE(opener.Open("mailto:b@example.com"));
  EXPECT_EQ(opener.Opened(), (std::vector<std::string>{"https://a.example", "mailto:b@example.com"}));
}

}  // namespace
}  // namespace engine
