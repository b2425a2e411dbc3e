/*
 * Hands out sprites by name, painting a built-in one when it is first asked for and keeping it.
 * Added sprites live in the same map, so one added under a built-in name takes its place. Painted
 * names are also noted apart, which lets DropPainted remove those and leave added sprites alone.
 */
#include "engine/render/SpriteLibrary.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/render/SpriteFactory.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 6> kBuiltIn = {"circle", "ring", "star", "coin", "hand", "panel"};

Texture Paint(std::string_view name) {
  if (name == "circle") return SpriteFactory::Circle(256);
  if (name == "ring") return SpriteFactory::Ring(256, 0.22f);
  if (name == "star") return SpriteFactory::Star(128);
  if (name == "coin") return SpriteFactory::Coin(128);
  if (name == "hand") return SpriteFactory::Hand(192);
  // A new name in kBuiltIn needs its own line above, or it comes out as the panel.
  return SpriteFactory::RoundedPanel(96, 96, 32);  // "panel"
}

}  // namespace

bool SpriteLibrary::IsBuiltIn(std::string_view name) {
  for (std::string_view b : kBuiltIn)
    if (b == name) return true;
  return false;
}

const Texture* SpriteLibrary::Find(std::string_view name) {
  if (name.empty()) return nullptr;
  if (auto it = m_textures.find(name); it != m_textures.end()) return it->second.get();
  if (IsBuiltIn(name)) {
    auto [it, added] = m_textures.emplace(std::string(name), std::make_unique<Texture>(Paint(name)));
    m_painted.emplace(name);
    return it->second.get();
  }
  if (m_reportedUnknown.emplace(name).second) {
    Log("SpriteLibrary: no sprite named '" + std::string(name) + "'; drawing a plain rectangle");
  }
  return nullptr;
}

void SpriteLibrary::Add(std::string name, Texture texture) {
  if (name.empty()) {
    Log("SpriteLibrary: a sprite needs a name; ignored");
    return;
  }
  // Without this, DropPainted would remove the added sprite too. It must run before the name is
  // moved from.
  m_painted.erase(name);
  m_textures.insert_or_assign(std::move(name), std::make_unique<Texture>(std::move(texture)));
}

std::size_t SpriteLibrary::DropPainted() {
  const std::size_t count = m_painted.size();
  // Ends the life of textures Find returned earlier; the next Find paints them again.
  for (const std::string& name : m_painted) m_textures.erase(name);
  m_painted.clear();
  return count;
}

bool SpriteLibrary::Has(std::string_view name) const {
  return m_textures.count(name) != 0 || IsBuiltIn(name);
}

}  // namespace engine
