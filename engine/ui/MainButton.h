#pragma once
// Marks the screen's main button (play, next, retry, collect): the one that
// Enter and Space press on the desktop. It does nothing by itself; the host
// finds the front-most active, interactable Button that carries one and
// clicks it through the pointer events, as a finger would.
#include "engine/core/Component.h"

namespace engine {

class MainButton : public Component {};

}  // namespace engine
