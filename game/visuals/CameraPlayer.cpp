/*
 * Keeps one replaceable lookup for the whole program and calls it afresh on each query, so no
 * transform is cached here.
 */
#include "game/visuals/CameraPlayer.h"

#include <utility>

namespace game {
namespace {

CameraPlayer::Lookup& Installed() {
  static CameraPlayer::Lookup lookup;
  return lookup;
}

}  // namespace

void CameraPlayer::SetLookup(Lookup lookup) { Installed() = std::move(lookup); }

engine::Transform* CameraPlayer::Current() {
  const Lookup& lookup = Installed();
  return lookup ? lookup() : nullptr;
}

}  // namespace game
