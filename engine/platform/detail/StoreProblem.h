#pragma once
// What went wrong while opening a preference store file, and the helpers that
// turn outside text into safe parts of one log line.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace engine::store {

enum class Failure {
  kNone,
  kBadStore,     // not a store, or a damaged one: the default store moves it aside
  kNewer,        // written by a newer game or SQLite: kept untouched, never overwritten
  kUnavailable,  // the file may be fine, the machine is not: leave it alone
  kBusy,         // another copy of the game holds the lock: try again shortly
};

struct Problem {
  Failure kind = Failure::kNone;
  std::string reason;
  explicit operator bool() const { return kind != Failure::kNone; }
};

inline Problem BadStore(std::string reason) { return {Failure::kBadStore, std::move(reason)}; }
inline Problem Newer(std::string reason) { return {Failure::kNewer, std::move(reason)}; }
inline Problem Unavailable(std::string reason) { return {Failure::kUnavailable, std::move(reason)}; }
inline Problem Busy(std::string reason) { return {Failure::kBusy, std::move(reason)}; }

// strerror's text for `error`.
std::string ErrnoText(int error);
// SQLite's verdicts may run over several lines; a log entry is one.
std::string OneLine(std::string text);
// Quotes outside text for a log line: control bytes escaped so the line stays
// one line, and cut after `maxBytes`.
std::string Quote(std::string_view text, std::size_t maxBytes = std::string_view::npos);

}  // namespace engine::store
