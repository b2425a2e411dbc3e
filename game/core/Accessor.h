#pragma once
// The static accessor every manager and container class offers:
//
//   class M_Game : public engine::Component, public Accessor<M_Game> {
//    public:
//     static constexpr const char* kSceneObjectName = "M_Game";
//     void Awake() override { StoreInstance(this); ... }
//   };
//   M_Game::I()->...
//
// `II` is a weak handle, so an instance destroyed with its scene reads as
// empty and the next access looks the new one up by its scene object's name.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace game {

// How an accessor behaves when the scene holds no object of its name.
enum class MissingInstance {
  Log,    // our game scene always holds every manager: say so once per miss
  Quiet,  // the template holder is optional: return empty, report nothing
};

template <typename T, MissingInstance kMissing = MissingInstance::Log>
class Accessor {
 public:
  // Backing field; public, and a manager may set it itself when it is created.
  static inline engine::Ref<T> II;

  // The one instance: the cached one while it lives, otherwise the component
  // of the first active object with the class's scene object name.
  static T* I() {
    if (T* cached = II.Get()) return cached;
    engine::GameObject* holder = engine::Find(T::kSceneObjectName);
    T* found = holder ? holder->GetComponent<T>() : nullptr;
    II = found;
    if (!found && kMissing == MissingInstance::Log)
      engine::Log(std::string(T::kSceneObjectName) + ": no active scene object with this manager");
    return found;
  }

 protected:
  static void StoreInstance(T* self) { II = self; }
};

}  // namespace game
