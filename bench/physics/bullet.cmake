# Benchmarks of the Bullet-backed world: the chain through the whole engine,
# the same chain on Bullet's own joints (written on Bullet directly), and the
# cost of trigger bookkeeping. The chain fixture is shared with the tests.
pkg_check_modules(BULLET_BENCH REQUIRED IMPORTED_TARGET bullet-float64)
target_sources(swaystack-bench PRIVATE StockChainBench.cpp)
target_link_libraries(swaystack-bench PRIVATE swaystack_physics PkgConfig::BULLET_BENCH)
# The engine's chain runs on the engine assembly.
if(TARGET swaystack_runtime)
  target_sources(swaystack-bench PRIVATE
    EngineChainBench.cpp
    TriggerScanBench.cpp
    ${PROJECT_SOURCE_DIR}/tests/engine/physics/ChainScene.cpp
  )
  target_link_libraries(swaystack-bench PRIVATE swaystack_runtime swaystack_spline)
endif()
