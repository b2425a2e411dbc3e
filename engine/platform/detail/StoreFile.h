#pragma once
// The preference store's file hygiene, done with plain system calls before
// and around SQLite: the first look at the path, owner-only permissions once
// the file is known to be a store, and moving a bad store aside with its side
// files without ever replacing a file.
#include <sys/types.h>

#include <string>

#include "engine/platform/detail/StoreProblem.h"

namespace engine::store {

// Which file a path named when it was judged, so a file put there since (by
// another copy of the game) is never mistaken for the one judged.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// Looks at the path before SQLite does, changing nothing that exists: a
// missing file is created empty with owner-only permissions; anything else is
// judged by its kind and its first 100 bytes (SQLite's header, where a format
// version above `schemaVersion` marks a newer game's file). A problem found
// here means SQLite must not open the file at all. `identity` receives the
// file judged.
Problem PrepareFile(const std::string& path, int schemaVersion, FileIdentity& identity);

// Narrows the database at `path` (links resolved) and its side files to
// owner-only (0600). Only for a file already judged to be a store; safe while
// SQLite has it open.
void NarrowToOwner(const std::string& path);

struct MovedAside {
  std::string target;     // empty when the move failed
  std::string error;
  bool replaced = false;  // the path names another file than the one judged
};

// Moves the bad store at `path` and its side files to <path>.corrupt-<n>, n the
// first number free for every one of those names, provided the path still
// names the file judged.
MovedAside MoveAside(const std::string& path, const FileIdentity& judged);

}  // namespace engine::store
