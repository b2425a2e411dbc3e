#pragma once
// The preference store's file hygiene, done with plain system calls before
// and around SQLite: the first look at the path, owner-only permissions, and
// moving a bad store aside with its side files without ever replacing a file.
#include <string>

#include "engine/platform/detail/StoreProblem.h"

namespace engine::store {

// Creates the file with owner-only permissions when it is missing, narrows an
// existing one to them, and tells from its first bytes whether SQLite may open
// it at all.
Problem PrepareFile(const std::string& path);

struct MovedAside {
  std::string target;  // empty when the move failed
  std::string error;
};

// Moves a bad store and its side files to <path>.corrupt-<n>, n the first number
// free for every one of those names.
MovedAside MoveAside(const std::string& path);

}  // namespace engine::store
