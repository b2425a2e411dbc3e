/*
 * Compares vectors axis by axis and reports one failure naming the axes that are off. Both public
 * overloads pass their arguments to a single template, which differs only in the number of axes.
 */
#include "tests/support/ExpectNear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace test_support {
namespace {

template <int N>
void Check(const glm::vec<N, float>& actual, const glm::vec<N, float>& expected, float tolerance,
           std::string_view what, const std::source_location& where) {
  static constexpr const char* kAxes = "xyz";
  std::string off;
  for (int i = 0; i < N; ++i) {
    // Written as a negated "within" test because any comparison with NaN is false, so a NaN axis
    // counts as off.
    if (!(std::abs(actual[i] - expected[i]) <= tolerance)) off += kAxes[i];
  }
  if (off.empty()) return;
  std::ostringstream message;
  // Nine significant digits tell any two different floats apart.
  message.precision(9);
  auto print = [&message](const glm::vec<N, float>& v) {
    message << "(";
    for (int i = 0; i < N; ++i) message << (i ? ", " : "") << v[i];
    message << ")";
  };
  print(actual);
  message << " is not within " << tolerance << " of ";
  print(expected);
  message << " on " << off;
  if (!what.empty()) message << ": " << what;
  // Reports the caller's position instead of this helper's.
  ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << message.str();
}

}  // namespace

void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected, float tolerance, std::string_view what,
                std::source_location where) {
  Check<3>(actual, expected, tolerance, what, where);
}

void ExpectNear(const engine::Vector2& actual, const engine::Vector2& expected, float tolerance, std::string_view what,
                std::source_location where) {
  Check<2>(actual, expected, tolerance, what, where);
}

}  // namespace test_support
