#include "game/chain/PieceStock.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/base/M_Prefabs.h"
#include "game/chain/LinkContainer.h"

namespace game {

namespace {

// What each shelf of links is kept at: the bases, then the rest shared by the paints.
int ShelfTarget(std::size_t shelf, int links, int bases, std::size_t shelves) {
  if (shelf == 0) return bases;
  const int paints = static_cast<int>(shelves) - 1;
  const int rest = std::max(0, links - bases);
  return rest / paints + (static_cast<int>(shelf) - 1 < rest % paints ? 1 : 0);
}

}  // namespace

// The whole stock while the scene is built: a cut can come in the first frame of play.
void PieceStock::SetUp() {
  if (!CanMake()) return;
  while (MakeOne()) {
  }
}

void PieceStock::FixedUpdate() {
  if (m_waiting) ++m_stepsSinceTake;
}

// The frame of a cut and the frame of the next physics step (which puts the
// piece into the world) are the heavy ones: the stock waits them out.
void PieceStock::LateUpdate() {
  if (m_waiting) {
    if (m_stepsSinceTake > 0) m_waiting = false;
    return;
  }
  if (CanMake()) MakeOne();
}

void PieceStock::NoteTake() {
  m_waiting = true;
  m_stepsSinceTake = 0;
}

bool PieceStock::CanMake() const {
  const M_Prefabs* prefabs = M_Prefabs::I();
  return prefabs && prefabs->pieceContainerPrefab && !prefabs->pieceLinkPrefabs.empty() &&
         std::all_of(prefabs->pieceLinkPrefabs.begin(), prefabs->pieceLinkPrefabs.end(),
                     [](const auto& t) { return static_cast<bool>(t); });
}

int PieceStock::readyLinks() const {
  int ready = 0;
  for (const auto& shelf : m_links) ready += static_cast<int>(shelf.size());
  return ready;
}

engine::Transform& PieceStock::Shelf() {
  if (!m_shelf) {
    engine::GameObject& shelf = engine::GameObject::Create("Ahead");
    shelf.SetActive(false);
    shelf.transform().SetParent(&transform(), false);
    m_shelf = shelf;
  }
  return m_shelf->transform();
}

bool PieceStock::MakeOne() {
  if (static_cast<int>(m_containers.size()) < containers) {
    LinkContainer* piece = MakeContainer();
    if (piece) m_containers.emplace_back(*piece);
    return piece != nullptr;
  }
  const std::size_t shelves = 1 + M_Prefabs::I()->pieceLinkPrefabs.size();
  m_links.resize(shelves);
  std::size_t emptiest = shelves;
  int mostMissing = 0;
  for (std::size_t s = 0; s < shelves; ++s) {
    const int missing = ShelfTarget(s, links, bases, shelves) - static_cast<int>(m_links[s].size());
    if (missing > mostMissing) {
      mostMissing = missing;
      emptiest = s;
    }
  }
  if (emptiest == shelves) return false;
  Link* link = MakeLink(emptiest);
  if (!link) return false;
  m_links[emptiest].emplace_back(*link);
  return true;
}

LinkContainer* PieceStock::MakeContainer() {
  LinkContainer* piece = engine::Instantiate(M_Prefabs::I()->pieceContainerPrefab, &Shelf());
  if (!piece) return nullptr;
  piece->links.reserve(static_cast<std::size_t>(std::max(links, 1)));
  return piece;
}

// A link as the template builds it, with its own paint to fade (and, for a
// base, without its joint), asleep under the shelf.
Link* PieceStock::MakeLink(std::size_t shelf) {
  const auto& templates = M_Prefabs::I()->pieceLinkPrefabs;
  const std::size_t paint = shelf == 0 ? 0 : (shelf - 1) % templates.size();
  Link* link = engine::Instantiate(templates[paint], &Shelf());
  if (!link) return nullptr;
  if (engine::MeshRenderer* renderer = link->meshRenderer.Get()) renderer->materialHandle();
  if (shelf == 0) {
    if (engine::ConfigurableJoint* joint = link->configurable.Get()) engine::DestroyImmediate(*joint);
    link->configurable = nullptr;
  }
  return link;
}

// Link 0 is a base; the others alternate paints as the template's links do.
std::size_t PieceStock::ShelfFor(int index) const {
  const std::size_t paints = M_Prefabs::I()->pieceLinkPrefabs.size();
  return index == 0 ? 0 : 1 + static_cast<std::size_t>(index) % paints;
}

Link* PieceStock::TakeLink(int index) {
  if (!CanMake() || index < 1) return nullptr;
  m_links.resize(1 + M_Prefabs::I()->pieceLinkPrefabs.size());
  Link* link = TakeFromShelf(ShelfFor(index));
  if (link) NoteTake();
  return link;
}

Link* PieceStock::TakeFromShelf(std::size_t shelf) {
  std::vector<engine::Ref<Link>>& ready = m_links[shelf];
  while (!ready.empty()) {
    Link* link = ready.back().Get();
    ready.pop_back();
    if (link) return link;
  }
  return MakeLink(shelf);
}

LinkContainer* PieceStock::Take(int count) {
  if (!CanMake() || count < 1) return nullptr;
  m_links.resize(1 + M_Prefabs::I()->pieceLinkPrefabs.size());
  LinkContainer* piece = nullptr;
  while (!piece && !m_containers.empty()) {
    piece = m_containers.back().Get();
    m_containers.pop_back();
  }
  if (!piece) piece = MakeContainer();
  if (!piece) return nullptr;
  // The links in chain order after the container's own parts, straight up
  // from its origin, as the template lays them out.
  for (int i = 0; i < count; ++i) {
    Link* link = TakeFromShelf(ShelfFor(i));
    if (!link) break;
    engine::Transform& t = link->transform();
    t.SetParent(&piece->transform(), false);
    t.SetLocalPosition(Vector3(0.0f, 0.5f * static_cast<float>(i), 0.0f));
    t.SetLocalRotation(Quaternion(1, 0, 0, 0));
  }
  NoteTake();
  return piece;
}

}  // namespace game
