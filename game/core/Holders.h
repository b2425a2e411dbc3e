/*
 * Three components that only store themselves in their accessor on Awake, so that I() answers from
 * its cache; before that, or once the stored one is destroyed, I() searches for the scene object
 * by name.
 */
#pragma once
// The holders that carry nothing but their accessor.
#include "engine/core/Component.h"
#include "game/core/Accessor.h"

namespace game {

class M_Materials : public engine::Component, public Accessor<M_Materials> {
 public:
  static constexpr const char* kSceneObjectName = "M_Materials";
  void Awake() override { StoreInstance(this); }
};

class M_Feedback : public engine::Component, public Accessor<M_Feedback> {
 public:
  static constexpr const char* kSceneObjectName = "M_Feedback";
  void Awake() override { StoreInstance(this); }
};

class M_Time : public engine::Component, public Accessor<M_Time> {
 public:
  static constexpr const char* kSceneObjectName = "M_Time";
  void Awake() override { StoreInstance(this); }
};

}  // namespace game
