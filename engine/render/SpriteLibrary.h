#pragma once
// Sprites by name, as images, sprite renderers and masks refer to them. The
// built-in ones are painted by SpriteFactory on first use:
//   "circle", "ring", "star", "coin", "hand" and "panel" (a rounded panel
//   with nine-slice borders).
// The game may add its own pictures under new names or replace a built-in.
// An empty name means no picture (a plain rectangle); an unknown name logs
// once and draws as a plain rectangle too.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine {

class SpriteLibrary {
 public:
  // nullptr for an empty or unknown name.
  const Texture* Find(std::string_view name);
  void Add(std::string name, Texture texture);
  bool Has(std::string_view name) const;

  static bool IsBuiltIn(std::string_view name);
  // Forgets the built-in sprites painted so far (not the game's own, nor a
  // built-in it replaced); they are painted again on their next use. Returns
  // how many went.
  std::size_t DropPainted();

 private:
  std::map<std::string, std::unique_ptr<Texture>, std::less<>> m_textures;
  std::set<std::string, std::less<>> m_reportedUnknown;
  std::set<std::string, std::less<>> m_painted;  // built-ins painted here, not added
};

}  // namespace engine
