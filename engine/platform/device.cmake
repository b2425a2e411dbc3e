# Device services: haptics, analytics, clock and date, device identity, links.
pkg_check_modules(SWAYSTACK_DEVICE_SDL REQUIRED IMPORTED_TARGET sdl2)

add_library(swaystack_device
  ${CMAKE_CURRENT_LIST_DIR}/Analytics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Device.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeviceIdFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GamepadRumbleHaptics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Haptics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonLine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonLinesAnalytics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordingAnalytics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordingHaptics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlUrlOpener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UrlOpener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VirtualGamepad.cpp
)
target_link_libraries(swaystack_device
  PUBLIC swaystack_core
  PRIVATE swaystack_warnings PkgConfig::SWAYSTACK_DEVICE_SDL)
