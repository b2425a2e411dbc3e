#pragma once
#include <string>
#include <string_view>

namespace app {

// Writes the whole of `text` to the open file, again after an interrupted
// or short write; false with errno set (EIO when the file takes nothing).
bool WriteAll(int fd, std::string_view text);

// Writes `text` to `path` so that a reader sees the old file or the whole new
// one, never a part: into a temporary file beside it, every write checked,
// flushed to the disk, then renamed over it. On failure the temporary file is
// removed, `path` is left as it was, and `error` says what went wrong
// ("No such file or directory").
bool WriteFileAtomically(const std::string& path, std::string_view text, std::string& error);

}  // namespace app
