# Benchmarks of the Bullet-backed world: the chain through the whole engine,
# the same chain on Bullet's own joints (written on Bullet directly), and the
# cost of trigger bookkeeping. The chain fixture is shared with the tests.
pkg_check_modules(BULLET_BENCH REQUIRED IMPORTED_TARGET bullet-float64)
target_sources(swaystack-bench PRIVATE
  EngineChainBench.cpp
  StockChainBench.cpp
  TriggerScanBench.cpp
  ${PROJECT_SOURCE_DIR}/tests/engine/physics/ChainScene.cpp
)
target_link_libraries(swaystack-bench PRIVATE swaystack_physics swaystack_spline PkgConfig::BULLET_BENCH)
