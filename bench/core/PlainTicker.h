#pragma once
#include <memory>

// The baseline's objects: plain virtual calls with nothing of the engine.
// The derived class lives in its own file so the compiler cannot see through
// the calls and devirtualise them, just as the engine's calls cannot be.
struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void FixedUpdate() = 0;
  virtual void Update() = 0;
  virtual void LateUpdate() = 0;
};
std::unique_ptr<PlainBase> MakePlainTicker();
