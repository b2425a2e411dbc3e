# Tests of the Bullet-backed world, its components and the chain built from
# them, each on the headless game harness.
swaystack_add_test(swaystack_physics_world_tests
  FRAME_SOURCES
    PhysicsFixture.h
    ChainStructureTest.cpp
    ColliderTest.cpp
    ConfigurableJointTest.cpp
    ContactTest.cpp
    JointDriveTest.cpp
    RaycastTest.cpp
    RigidbodyTest.cpp
    SleepTest.cpp
  LIBS swaystack_physics
)
swaystack_add_test(swaystack_chain_scene_tests
  FRAME_SOURCES
    ChainScene.cpp
    ChainScene.h
    ChainSceneTest.cpp
  LIBS swaystack_physics swaystack_spline
)
