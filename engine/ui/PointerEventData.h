#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class EventSystem;

// What a pointer handler learns about one pointer event. Positions are screen
// pixels from the bottom-left corner, y up.
struct PointerEventData {
  // Pointer data built without a real pointer (EventSystem::BuildPointerData).
  static constexpr int kNoPointer = -1;

  int pointerId = kNoPointer;
  Vector2 position{0.0f};
  // Where the pointer went down.
  Vector2 pressPosition{0.0f};
  // Movement since the previous event of this pointer.
  Vector2 delta{0.0f};
  // The object that received the pointer down (empty before it and for a miss).
  Ref<GameObject> pointerPress;
  // The object that receives this press's drags.
  Ref<GameObject> pointerDrag;
  // The object whose graphic is under the pointer at this event (topmost).
  Ref<GameObject> hitObject;
  // The event system the data belongs to (empty for hand-made data).
  Ref<EventSystem> eventSystem;
};

}  // namespace engine
