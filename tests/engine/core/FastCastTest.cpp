#include <gtest/gtest.h>

#include <tuple>
#include <utility>

#include "engine/core/FastCast.h"

namespace {

struct Base {
  virtual ~Base() = default;
  int base = 1;
};
struct Listener {
  virtual ~Listener() = default;
  virtual int Heard() const { return 7; }
};
struct Plain : Base {};
// Listener lies after Base: a cast to it moves the pointer.
struct Both : Base, Listener {
  int Heard() const override { return 9; }
};
struct Deeper : Both {};

// Every pair, asked twice (the second answer comes from the table), agrees
// with dynamic_cast, pointer adjustments included.
TEST(FastCast, AgreesWithDynamicCastForEveryTypeAndFromTheTableToo) {
  Plain plain;
  Both both;
  Deeper deeper;
  Base* objects[] = {&plain, &both, &deeper, nullptr};
  for (int round = 0; round < 2; ++round) {
    for (Base* object : objects) {
      EXPECT_EQ(engine::FastCast<Listener>(object), dynamic_cast<Listener*>(object)) << round;
      EXPECT_EQ(engine::FastCast<Both>(object), dynamic_cast<Both*>(object)) << round;
      EXPECT_EQ(engine::FastCast<Deeper>(object), dynamic_cast<Deeper*>(object)) << round;
      EXPECT_EQ(engine::FastCast<Plain>(object), dynamic_cast<Plain*>(object)) << round;
      const Base* constant = object;
      EXPECT_EQ(engine::FastCast<const Listener>(constant), dynamic_cast<const Listener*>(constant)) << round;
    }
  }
  ASSERT_NE(engine::FastCast<Listener>(static_cast<Base*>(&both)), nullptr);
  EXPECT_NE(static_cast<void*>(engine::FastCast<Listener>(static_cast<Base*>(&both))), static_cast<void*>(&both));
  EXPECT_EQ(engine::FastCast<Listener>(static_cast<Base*>(&deeper))->Heard(), 9);
}

// Many types against one target: the table grows and keeps every answer.
template <int N>
struct Numbered : Base {};
template <typename Object>
void CastOne(Object& object) {
  Base* base = &object;
  EXPECT_EQ(engine::FastCast<Object>(base), &object);
  EXPECT_EQ(engine::FastCast<Listener>(base), nullptr);
}
template <int... N>
void CastAll(std::integer_sequence<int, N...>) {
  std::tuple<Numbered<N>...> objects;
  for (int round = 0; round < 2; ++round) std::apply([](auto&... o) { (CastOne(o), ...); }, objects);
}
TEST(FastCast, KeepsEveryAnswerAsTheTableGrows) { CastAll(std::make_integer_sequence<int, 100>{}); }

}  // namespace
