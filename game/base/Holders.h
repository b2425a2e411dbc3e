#pragma once
// The holders that carry nothing but their accessor.
#include "engine/core/Component.h"
#include "game/base/Accessor.h"

namespace game {

class M_Materials : public Manager<M_Materials> {
 public:
  static constexpr const char* kSceneObjectName = "M_Materials";
};

class M_Feedback : public Manager<M_Feedback> {
 public:
  static constexpr const char* kSceneObjectName = "M_Feedback";
};

class M_Time : public Manager<M_Time> {
 public:
  static constexpr const char* kSceneObjectName = "M_Time";
};

}  // namespace game
