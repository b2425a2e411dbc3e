/*
 * Checks that Bind turns an object and one of its methods into a std::function that calls the
 * method while the object lives and does nothing afterwards. The object may be given as a pointer,
 * a reference or a Ref. A listener component writes each call into a list held by the fixture, so
 * the list shows which callbacks got through, even after the component is destroyed.
 */
#include "engine/core/Bind.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/core/Recorder.h"

using namespace engine;

namespace {

struct Touch {
  int finger = 0;
};

// Writes what it receives into a journal the test owns, so that the test can
// still read it once the component is gone.
struct Listener : Component {
  explicit Listener(std::vector<std::string>& journal) : heard(journal) {}
  // A reference, not a copy: the list must outlive the component.
  std::vector<std::string>& heard;

  void OnClicked() { heard.push_back("clicked"); }
  void OnTouch(const Touch& t) { heard.push_back("touch " + std::to_string(t.finger)); }
  void OnScore(int points, const std::string& why) { heard.push_back(why + " " + std::to_string(points)); }
  // Takes a move-only argument by value, so the callback has to pass it on by moving; a copy would
  // not compile.
  void OnGift(std::unique_ptr<int> gift) { heard.push_back("gift " + std::to_string(*gift)); }
  // Returns a value to show that a method with a result still fits a callback returning void.
  bool TryOpen() {
    heard.push_back("open");
    return true;
  }
  // Being const, it can be bound through a const reference.
  void Peek() const { heard.push_back("peek"); }
};

struct Derived : Listener {
  using Listener::Listener;
};

// The callback type follows the method's parameters, whatever its result.
static_assert(std::is_same_v<decltype(Bind(std::declval<Listener*>(), &Listener::OnClicked)), std::function<void()>>);
// The parameter stays a const reference in the callback's type, so calling it does not copy the
// argument.
static_assert(std::is_same_v<decltype(Bind(std::declval<Listener&>(), &Listener::OnTouch)),
                             std::function<void(const Touch&)>>);
static_assert(std::is_same_v<decltype(Bind(std::declval<Ref<Listener>>(), &Listener::TryOpen)), std::function<void()>>);

// EngineFixture is a base class, so it is set up before the member below creates an object in its
// engine.
struct BindTest : ::testing::Test, test::EngineFixture {
  std::vector<std::string> heard;
  Listener& listener = test::MakeObject("listener").AddComponent<Listener>(heard);
};

TEST_F(BindTest, CallsTheMethodWithItsArgumentsWhileTheComponentLives) {
  Bind(&listener, &Listener::OnClicked)();
  Bind(listener, &Listener::OnTouch)(Touch{2});
  Bind(Ref<Listener>(listener), &Listener::OnScore)(5, "gong");
  Bind(listener, &Listener::OnGift)(std::make_unique<int>(7));
  Bind(listener, &Listener::TryOpen)();
  const Listener& constant = listener;
  Bind(constant, &Listener::Peek)();
  EXPECT_EQ(heard, (std::vector<std::string>{"clicked", "touch 2", "gong 5", "gift 7", "open", "peek"}));
}

TEST_F(BindTest, DoesNothingOnceTheComponentIsDestroyed) {
  // One callback per way of naming the object, all of the kind the engine's hooks hold.
  std::vector<std::function<void()>> callbacks{Bind(&listener, &Listener::OnClicked),
                                               Bind(listener, &Listener::OnClicked),
                                               Bind(Ref<Listener>(listener), &Listener::OnClicked)};
  std::function<void(const Touch&)> onTouch = Bind(listener, &Listener::OnTouch);
  for (const auto& c : callbacks) c();
  EXPECT_EQ(heard.size(), 3u);
  // Destroys the object while all four callbacks are still held, as happens when a hook outlives
  // its listener.
  DestroyImmediate(listener.gameObject());
  // Drops the three calls made while the object lived, so whatever appears from here on came from
  // a dead one.
  heard.clear();
  for (const auto& c : callbacks) c();
  onTouch(Touch{1});
  EXPECT_TRUE(heard.empty());
}

TEST_F(BindTest, ADeferredDestroyStopsItAtTheEndOfTheFrame) {
  const std::function<void()> click = Bind(this->listener, &Listener::OnClicked);
  Destroy(listener.gameObject());
  click();  // the object lives until the end of the frame, like every handle of it
  engine.Frame();
  click();
  // Two clicks, one entry: the first came before the end of the frame, the second after.
  EXPECT_EQ(heard, std::vector<std::string>{"clicked"});
}

TEST_F(BindTest, AMethodOfABaseClassIsCalledOnTheDerivedObject) {
  Derived& d = test::MakeObject("derived").AddComponent<Derived>(heard);
  // The method pointer names the base class while the object is of the derived one; Bind must
  // accept the mix.
  Bind(d, &Listener::OnClicked)();
  EXPECT_EQ(heard, std::vector<std::string>{"clicked"});
}

TEST_F(BindTest, NoObjectLogsOneLineAndGivesACallbackThatDoesNothing) {
  LogCapture log;
  Listener* none = nullptr;
  const std::function<void()> fromNull = Bind(none, &Listener::OnClicked);
  const std::function<void()> fromEmpty = Bind(Ref<Listener>(), &Listener::OnClicked);
  // The function must hold a target even without an object, since calling an empty std::function
  // throws std::bad_function_call.
  ASSERT_TRUE(fromNull);
  fromNull();
  fromEmpty();
  EXPECT_TRUE(heard.empty());
  // One line for each Bind. The two calls add none, so the mistake is reported where the binding
  // is made.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Bind: no object to call; the callback will do nothing",
                                                    "Bind: no object to call; the callback will do nothing"}));
}

}  // namespace
