# The Bullet-backed world and components (double precision, Debian's
# bullet-float64). Bullet's headers stay private to this library.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet-float64)
target_sources(swaystack_physics PRIVATE
  BoxCollider.cpp
  CapsuleCollider.cpp
  ChainArticulation.cpp
  Collider.cpp
  ConfigurableJoint.cpp
  ContactTracker.cpp
  JointConstraint.cpp
  PairFilter.cpp
  PhysicsWorld.cpp
  Rigidbody.cpp
  ShapeBuilder.cpp
  SphereCollider.cpp
  StructurePlan.cpp
  World.cpp
)
target_link_libraries(swaystack_physics PRIVATE PkgConfig::BULLET)
