/*
 * Compares the files the options name by what they are on disk, not by how they are spelled, then
 * checks that those marked Writes can be written. NamedFiles supplies the list, IdentityOf reduces
 * each path to a FileIdentity once, and SameFile compares these in pairs. The first problem found
 * is returned, clashes before write problems.
 */
#include "app/OptionFiles.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "engine/core/AtomicFile.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Which file a path names: the file itself when there is one, else where it
// would be made.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string path;  // absolute and normalised, for a file that is not there
};

FileIdentity IdentityOf(const std::string& path) {
  FileIdentity identity;
  struct stat info {};
  // stat follows symbolic links, so a link and its target get the same device and inode.
  if (::stat(path.c_str(), &info) == 0) {
    identity.exists = true;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    return identity;
  }
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  if (error) absolute = path;
  const fs::path resolved = fs::weakly_canonical(absolute, error);
  // With no file there yet, 'out/../a.json' and 'a.json' must end as one string.
  identity.path = (error ? absolute : resolved).lexically_normal().string();
  return identity;
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  if (a.exists != b.exists) return false;
  return a.exists ? a.device == b.device && a.inode == b.inode : a.path == b.path;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

std::string CheckNamedFiles(const Options& options) {
  const std::vector<NamedFile> files = NamedFiles(options);
  std::vector<FileIdentity> identities;
  for (const NamedFile& file : files) identities.push_back(IdentityOf(file.path));
  // The list is in the option table's order, so the option blamed is the one later there, wherever
  // it stood on the command line.
  for (std::size_t later = 1; later < files.size(); ++later) {
    for (std::size_t earlier = 0; earlier < later; ++earlier) {
      if (!SameFile(identities[earlier], identities[later])) continue;
      return "option " + std::string(files[later].option) + ": " + Quoted(files[later].path) +
             " is the same file as " + std::string(files[earlier].option) + " " + Quoted(files[earlier].path);
    }
  }
  for (const NamedFile& file : files) {
    if (file.use != FileUse::Writes) continue;
    const std::string problem = engine::ReplaceProblem(file.path);
    if (!problem.empty()) {
      return "option " + std::string(file.option) + ": " + Quoted(file.path) + " cannot be written: " + problem;
    }
  }
  return "";
}

}  // namespace app
