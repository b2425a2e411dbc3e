#pragma once
// Opens web addresses and mail links through the platform. Device::OpenUrl
// checks an address (Refusal) before any opener sees it, so backends only
// ever receive http, https and mailto links.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UrlOpener {
 public:
  UrlOpener() = default;
  virtual ~UrlOpener() = default;
  UrlOpener(const UrlOpener&) = delete;
  UrlOpener& operator=(const UrlOpener&) = delete;

  // True when the platform accepted the address.
  virtual bool Open(const std::string& url) = 0;

  // Longer addresses are refused: browsers and mail programs cut them, and
  // past 128 KiB the launch itself fails (E2BIG).
  static constexpr std::size_t kMaxLength = 2048;

  // Empty when `url` may be opened, else the reason it may not. Allowed:
  // "http://" or "https://" with a host, and "mailto:" with an address
  // (schemes in any case), at most kMaxLength characters. Spaces and control
  // characters are refused anywhere, so nothing can smuggle a second argument
  // or line into the platform call. A mailto link whose query has an
  // "attach" or "attachment" field (any case, percent-encoded or not) is
  // refused: mail programs would attach the local file it names.
  static std::string Refusal(std::string_view url);
  // The address fit for one log line: at most 200 characters, control
  // characters shown as '?'.
  static std::string ForLog(std::string_view url);
};

// The test backend: remembers every address and answers as told.
class RecordingUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& url) override {
    m_opened.push_back(url);
    return m_accepts;
  }
  const std::vector<std::string>& Opened() const { return m_opened; }
  void SetAccepts(bool accepts) { m_accepts = accepts; }

 private:
  std::vector<std::string> m_opened;
  bool m_accepts = true;
};

}  // namespace engine
