#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "game/base/Accessor.h"
#include "game/base/LevelObject.h"

namespace game {

class Bullet;
class Link;
class LinkContainer;

// The templates set in the scene. Optional: without its scene object the
// accessor quietly returns empty.
class M_Prefabs : public Manager<M_Prefabs, MissingInstance::Quiet> {
 public:
  static constexpr const char* kSceneObjectName = "M_Prefabs";

  engine::Template<LinkContainer> linkContainerPrefab;  // the chain that cut-off links become
  engine::Template<Bullet> bulletPrefab;                // what the bullet throwers throw
  // What pieces are made ahead from (PieceStock), when both are set: the
  // link-container template's container with no links, and its links, the
  // piece's link i from entry i % size (the template's links alternate paints).
  engine::Template<LinkContainer> pieceContainerPrefab;
  std::vector<engine::Template<Link>> pieceLinkPrefabs;

  // A new instance of linkContainerPrefab (no parent, the template's own
  // pose); empty, with one log line, when the template is not set. Written
  // as templates so this base knows the chain and the bullet by name only:
  // they are built where the caller sees the whole class.
  template <typename T = LinkContainer>
  T* GetLinkContainer() const {
    return Built(linkContainerPrefab, "linkContainerPrefab is not set; no piece of chain can be made");
  }
  // A new instance of bulletPrefab, the same way; empty, with one log line, when it is not set.
  template <typename T = Bullet>
  T* GetBullet() const {
    return Built(bulletPrefab, "bulletPrefab is not set; no bullet can be thrown");
  }

  // A new instance of the kind's template, through the registry.
  LevelObject* GetPrefab(LevelObject::Type type) const;

 private:
  static void LogUnset(const char* problem);
  template <typename T>
  static T* Built(const engine::Template<T>& tpl, const char* problem) {
    if (!tpl) {
      LogUnset(problem);
      return nullptr;
    }
    return engine::Instantiate(tpl);
  }
};

}  // namespace game
