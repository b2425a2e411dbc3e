#pragma once
// Vector comparisons for tests. A failure names every axis that is off, the
// two vectors and the tolerance, and points at the line that called.
#include <source_location>
#include <string_view>

#include "engine/core/Math.h"

namespace test_support {

// Fails the test when an axis differs by more than `tolerance` (or is NaN);
// `what` is added to the message.
void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected, float tolerance = 1e-4f,
                std::string_view what = {}, std::source_location where = std::source_location::current());
void ExpectNear(const engine::Vector2& actual, const engine::Vector2& expected, float tolerance = 1e-4f,
                std::string_view what = {}, std::source_location where = std::source_location::current());

}  // namespace test_support
