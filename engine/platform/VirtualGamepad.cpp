/*
 * Plugs a virtual controller into SDL and collects the rumble requests SDL sends it. The
 * constructor starts the subsystem, attaches the device and keeps its instance id; the destructor
 * detaches first and then stops the subsystem, skipping what never succeeded. SDL reaches the Impl
 * through a raw pointer, so the Impl must outlive the attached device.
 */
#include "engine/platform/VirtualGamepad.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {

struct VirtualGamepad::Impl {
  bool subsystemStarted = false;
  // Negative means not attached; IsAttached and the destructor both rely on it.
  SDL_JoystickID instance = -1;
  std::vector<RumbleRequest> rumbles;

  static int OnRumble(void* userdata, Uint16 low, Uint16 high) {
    static_cast<Impl*>(userdata)->rumbles.push_back({low, high});
    // Zero tells SDL that the rumble succeeded.
    return 0;
  }
};

VirtualGamepad::VirtualGamepad() : m_impl(std::make_unique<Impl>()) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log("VirtualGamepad: game controllers are unavailable (" + std::string(SDL_GetError()) + ")");
    return;
  }
  m_impl->subsystemStarted = true;
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Swaystack virtual gamepad";
  desc.userdata = m_impl.get();
  desc.Rumble = &Impl::OnRumble;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) {
    Log("VirtualGamepad: cannot attach (" + std::string(SDL_GetError()) + ")");
    return;
  }
  m_impl->instance = SDL_JoystickGetDeviceInstanceID(index);
}

VirtualGamepad::~VirtualGamepad() {
  // Device indices shift as pads come and go; the instance id does not.
  for (int i = 0; m_impl->instance >= 0 && i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == m_impl->instance) {
      SDL_JoystickDetachVirtual(i);
      break;
    }
  }
  // SDL counts subsystem starts, so this gives back only the constructor's own.
  if (m_impl->subsystemStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool VirtualGamepad::IsAttached() const { return m_impl->instance >= 0; }

const std::vector<VirtualGamepad::RumbleRequest>& VirtualGamepad::Rumbles() const { return m_impl->rumbles; }

}  // namespace engine
