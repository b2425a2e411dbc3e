/*
 * Each phase call adds one to a shared counter, and callers hold the object as PlainBase.
 */
#include "bench/core/PlainTicker.h"

namespace {
struct PlainTicker final : PlainBase {
  int ticks = 0;
  void FixedUpdate() override { ++ticks; }
  void Update() override { ++ticks; }
  void LateUpdate() override { ++ticks; }
};
}  // namespace

std::unique_ptr<PlainBase> MakePlainTicker() { return std::make_unique<PlainTicker>(); }
