# The preference store's tests; SQLite is linked to check its files independently.
swaystack_add_test(swaystack_platform_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PreferenceStoreTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PrefKeyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PreferenceStoreOddFileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PreferenceStoreRaceTest.cpp
  LIBS swaystack_platform PkgConfig::SWAYSTACK_SQLITE3)
