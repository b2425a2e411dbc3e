#pragma once
// Reading a file the player or a designer named (a level, a script of
// inputs): whatever sits at the path is opened once, without waiting (a
// named pipe nobody writes would block an ordinary open for ever), looked at
// through that descriptor, and read only when it is a regular file no larger
// than the caller's limit, so /dev/zero, a pipe or a huge file costs one
// look, never a wait or the memory it could eat. A link is followed.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct RegularFileText {
  enum class Problem { None, CannotOpen, NotRegular, TooLarge, CannotRead };
  Problem problem = Problem::None;
  int error = 0;           // errno, for CannotOpen and CannotRead (ELOOP: the links go round in a loop)
  mode_t type = 0;         // NotRegular: the S_IFMT bits of what is there
  std::uint64_t size = 0;  // TooLarge: the size it has (at least the limit + 1)
  std::string text;        // the whole file, when there is no problem
  bool ok() const { return problem == Problem::None; }
};

// The whole of the regular file at `path`, at most `maxBytes` of it: a larger
// one is refused by its size before anything is read, and one that grows
// past the limit while it is read is refused after maxBytes + 1.
RegularFileText ReadRegularFile(const std::string& path, std::size_t maxBytes);

// What a file of this type is, in words for a refusal: "a folder", "a named
// pipe", "a character device", "a block device", "a socket", "a symbolic
// link", "a regular file", or "not a regular file" for anything else.
std::string_view FileTypeName(mode_t mode);

}  // namespace engine
