#pragma once
// The static accessor every manager and container class offers, and the
// base that stores a manager's instance when it is created:
//
//   class M_Game : public Manager<M_Game> {
//    public:
//     static constexpr const char* kSceneObjectName = "M_Game";
//     void SetUp() override { ... }  // runs once `II` holds this manager
//   };
//   M_Game::I()->...
//
// `II` is a weak handle, so an instance destroyed with its scene reads as
// empty and the next access finds the new one: in the scene's GameContext,
// or, in a scene built without one, by its scene object's name.
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/base/GameContext.h"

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

  // The one instance: the cached one while it lives, otherwise the one the
  // scene's context holds, otherwise the component of the first active
  // object with the class's scene object name.
  static T* I() {
    if (T* cached = II.Get()) return cached;
    T* found = nullptr;
    if (GameContext* context = GameContext::Current()) found = context->Find<T>();
    if (!found) {
      engine::GameObject* holder = engine::Find(T::kSceneObjectName);
      found = holder ? holder->GetComponent<T>() : nullptr;
    }
    II = found;
    if (!found && kMissing == MissingInstance::Log)
      engine::Log(std::string(T::kSceneObjectName) + ": no active scene object with this manager");
    return found;
  }

 protected:
  static void StoreInstance(T* self) {
    II = self;
    if (GameContext* context = GameContext::Current()) context->Add(*self);
  }
};

// A manager that stores its own instance in `II` on creation. Awake is final,
// so no manager can forget the store: its creation step goes in SetUp, which
// runs after the base's own Awake (a container registers itself there) and
// the store. Access before the manager's creation still finds it by name.
template <typename T, MissingInstance kMissing = MissingInstance::Log, typename Base = engine::Component>
class Manager : public Base, public Accessor<T, kMissing> {
 public:
  void Awake() final {
    Base::Awake();
    Accessor<T, kMissing>::StoreInstance(static_cast<T*>(this));
    SetUp();
  }

 protected:
  virtual void SetUp() {}
};

// A manager found on first use only (M_Menu, M_Settings, M_Audio): it never
// stores itself, so `II` stays empty until the first access looks it up.
template <typename T, MissingInstance kMissing = MissingInstance::Log>
class FoundOnUseManager : public engine::Component, public Accessor<T, kMissing> {};

}  // namespace game
