/*
 * Does its work once, on waking: targets added later are not picked up, and M_Camera must already
 * hold its framingRig.
 */
#include "game/visuals/CameraTargetAdjuster.h"

#include "engine/core/Log.h"
#include "game/visuals/FramingRig.h"
#include "game/visuals/M_Camera.h"

namespace game {

void CameraTargetAdjuster::Awake() {
  const std::vector<CameraTarget*> found = GetComponentsInChildren<CameraTarget>(true);
  cameraTargets.assign(found.begin(), found.end());
  M_Camera* cameras = M_Camera::I();
  if (!cameras) return;  // the accessor has said so
  if (!cameras->framingRig) {
    engine::Log("CameraTargetAdjuster '" + gameObject().name() + "': M_Camera's framingRig is not set");
    return;
  }
  // Passing CameraTarget pointers selects the overload that replaces the list without snapping the
  // camera.
  cameras->framingRig->SetTargets(found);
}

}  // namespace game
