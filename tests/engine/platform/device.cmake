swaystack_add_test(swaystack_device_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AnalyticsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ClockTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceIdFileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HapticsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JsonLineTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UrlOpenerTest.cpp
  LIBS swaystack_platform)
