# The preference store's tests; SQLite is linked to check its files independently.
swaystack_add_test(swaystack_prefs_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PreferenceStoreTest.cpp
  LIBS swaystack_prefs PkgConfig::SWAYSTACK_SQLITE3)
