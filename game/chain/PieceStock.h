#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/base/Accessor.h"
#include "game/chain/Link.h"

namespace game {

class LinkContainer;

// Pieces of chain made ahead, so that a cut does not build a whole
// link-container template in the middle of play: containers without links
// and single links, built from M_Prefabs' piece templates while the scene is
// built and topped up afterwards, one object in a frame, in frames away from
// a cut. A cut takes a container and exactly as many links as it lost, each
// of them used once, never returned. They wait inactive, so none of their
// components has woken yet: a piece wakes when it is used, as a fresh
// template instance would. Optional: without it (or without the piece
// templates) a piece is the link-container template, instantiated at the cut.
class PieceStock : public Manager<PieceStock, MissingInstance::Quiet> {
 public:
  static constexpr const char* kSceneObjectName = "PieceStock";

  int containers = 2;    // containers kept ready
  int links = 26;        // links kept ready, bases included; a larger cut makes the rest at once
  int bases = 2;         // of those, links without a joint: a piece's link 0
  // The link objects of the link-container template a piece stands for: it
  // is kicked and scattered as a piece of that template is.
  int linkObjects = 30;

  // A piece of `count` links (at least 1) in chain order under its container,
  // all still asleep under the stock: the caller moves it out to use it.
  // Empty when M_Prefabs has no piece templates.
  LinkContainer* Take(int count);
  // One more link for place `index` (at least 1) of a piece that grows, asleep
  // under the stock; empty without the piece templates.
  Link* TakeLink(int index);

  // Ready now (for tests and the benchmarks).
  int readyContainers() const { return static_cast<int>(m_containers.size()); }
  int readyLinks() const;

  void FixedUpdate() override;
  void LateUpdate() override;

 protected:
  void SetUp() override;

 private:
  bool CanMake() const;
  bool MakeOne();  // the emptiest shelf first; false when full
  LinkContainer* MakeContainer();
  Link* MakeLink(std::size_t shelf);
  Link* TakeFromShelf(std::size_t shelf);
  std::size_t ShelfFor(int index) const;
  engine::Transform& Shelf();

  engine::Ref<engine::GameObject> m_shelf;  // inactive: what waits under it does not wake
  std::vector<engine::Ref<LinkContainer>> m_containers;
  // [0]: bases; [1 + k]: links from M_Prefabs.pieceLinkPrefabs[k].
  std::vector<std::vector<engine::Ref<Link>>> m_links;
  bool m_waiting = false;  // a take: wait for the frame after its physics step
  int m_stepsSinceTake = 0;
  void NoteTake();
};

}  // namespace game
