# The preference store: SQLite behind engine::PreferenceStore and the Prefs facade.
# GLOBAL so the module's tests and benchmarks can check the file with SQLite too.
pkg_check_modules(SWAYSTACK_SQLITE3 REQUIRED IMPORTED_TARGET GLOBAL sqlite3)

add_library(swaystack_prefs
  ${CMAKE_CURRENT_LIST_DIR}/PreferenceStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Prefs.cpp
)
target_link_libraries(swaystack_prefs
  PUBLIC swaystack_core
  PRIVATE PkgConfig::SWAYSTACK_SQLITE3 swaystack_warnings)
