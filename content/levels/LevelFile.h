#pragma once
// Level files (assets/levels/*.json, format in docs/levels.md) in and out of
// LevelDescription. Loading checks everything a designer can get wrong and
// reports each problem as one line
//     file: field: problem
// with the field a path into the file ("road[2].angle", "objects[0].size[1]")
// or "(file)" for the file as a whole. The loader never throws and never
// crashes, whatever the bytes; it logs nothing itself, so the caller decides
// where the lines go.
//
// Checks that need the whole road (its shape, the finish and the objects'
// places on it) run only once the road and the options read cleanly, so a
// broken part gives its own line rather than a cascade.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/levels/LevelDescription.h"
#include "content/levels/ObjectKinds.h"

namespace content {

struct LevelFileResult {
  std::optional<LevelDescription> level;  // set exactly when there are no errors
  std::vector<std::string> errors;        // one line each
  bool Ok() const { return level.has_value(); }
};

// Limits of a level file; the ranges of single fields are in the field tables.
inline constexpr std::size_t kMaxLevelFileBytes = 1 << 20;
inline constexpr std::size_t kMaxRoadParts = 100;
inline constexpr std::size_t kMaxLevelObjects = 1000;
inline constexpr float kMaxRoadLength = 5000;  // metres, nominal
// Error lines kept per file; one more line says how many were left out.
inline constexpr std::size_t kMaxErrorLines = 50;

LevelFileResult LoadLevelFile(const std::filesystem::path& path,
                              const ObjectKindRegistry& kinds = BuiltInObjectKinds());
// The same on text already read; `fileName` begins every error line.
LevelFileResult ParseLevelText(std::string_view text, std::string_view fileName,
                               const ObjectKindRegistry& kinds = BuiltInObjectKinds());

// The fields a road part of each kind reads, and the kind of a file's word.
const std::vector<FieldRule>& RoadPartFields(RoadPartKind kind);
std::optional<RoadPartKind> RoadPartKindFromName(std::string_view name);

struct LevelFileList {
  std::vector<std::filesystem::path> files;  // sorted by file name: the order of play
  std::vector<std::string> errors;           // "folder: (folder): problem"
};

// The regular *.json files directly inside a folder. Name them 01-..., 02-...
// so that file-name order is the order of play.
LevelFileList ListLevelFiles(const std::filesystem::path& directory);

}  // namespace content
