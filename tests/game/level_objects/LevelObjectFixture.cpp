/*
 * Builds the scene the level-object tests share and records the game events raised in it. The
 * constructor sets up the registry and containers, then installs a sink that appends to `events`;
 * the destructor undoes the static state. Helpers place blockers and cut chains by stepping frames
 * and physics, and tests read the outcome through EventsOf and the field lookups of Event.
 */
#include "tests/game/level_objects/LevelObjectFixture.h"

#include "engine/core/Template.h"
#include "game/level_objects/ObstacleContacts.h"

namespace level_objects_test {

namespace {

template <typename C>
void MakeContainer(LevelObject::Type type, Transform& parent) {
  Template<C> tpl{C::kSceneObjectName, [type]() -> GameObject& {
                    GameObject& go = GameObject::Create(C::kSceneObjectName);
                    go.AddComponent<C>().type = type;
                    return go;
                  }};
  Instantiate(tpl, &parent);
}

}  // namespace

// A missing key records a non-fatal failure and yields -1, so the test runs on; a field holding
// another type makes std::get throw.
long long Event::Whole(const std::string& key) const {
  for (const GameEventField& f : fields) {
    if (f.key == key) return std::get<long long>(f.value);
  }
  ADD_FAILURE() << type << " has no field " << key;
  return -1;
}

std::string Event::Text(const std::string& key) const {
  for (const GameEventField& f : fields) {
    if (f.key == key) return std::get<std::string>(f.value);
  }
  ADD_FAILURE() << type << " has no field " << key;
  return "";
}

void EnterCounter::OnTriggerEnter(Collider& other) {
  // The player's link is tested first and the branches exclude each other, so one contact raises
  // at most one counter.
  if (PlayerLinkOf(other)) {
    ++playerLinks;
  } else if (LinkOf(other)) {
    ++pieceLinks;
  }
}

LevelObjectTest::LevelObjectTest() {
  stars = &GameObject::Create(M_Star::kSceneObjectName).AddComponent<M_Star>();
  registry = &GameObject::Create(M_Container::kSceneObjectName).AddComponent<M_Container>();
  using Type = LevelObject::Type;
  // Blocker gets a registry entry but no container, unlike the other two types.
  for (Type t : {Type::Blocker, Type::BlockerHolder, Type::CollectableLink}) registry->dictionary.push_back({t, {}, nullptr});
  MakeContainer<BlockerHolderContainer>(Type::BlockerHolder, level->transform());
  MakeContainer<CollectableLinkContainer>(Type::CollectableLink, level->transform());
  GameEvents::SetSink([this](const GameEvent& event) {
    events.push_back({std::string(GameEvents::TypeOf(event)), GameEvents::FieldsOf(event)});
  });
}

LevelObjectTest::~LevelObjectTest() {
  // The sink captures `this`, so it must go before `events` is destroyed.
  GameEvents::SetSink({});
  // These statics outlive the fixture and would otherwise dangle into the next test in the
  // process.
  M_Container::II = nullptr;
  M_Star::II = nullptr;
  BlockerHolderContainer::II = nullptr;
  CollectableLinkContainer::II = nullptr;
}

Blocker& LevelObjectTest::BlockerAt(const Vector3& centre, const Vector3& size, Blocker::RemovalType removal) {
  GameObject& go = GameObject::Create("Blocker");
  go.transform().SetPosition(centre);
  BoxCollider& box = go.AddComponent<BoxCollider>();
  box.SetSize(size);
  box.SetIsTrigger(true);
  Blocker& blocker = go.AddComponent<Blocker>();
  blocker.removalType = removal;
  return blocker;
}

LinkContainer& LevelObjectTest::Chain(int size) {
  LinkContainer& c = MakePlayer(size, 30);
  // Six frames at 120 per second let the chain settle for 0.05 s.
  Frames(6);
  return c;
}

LinkContainer& LevelObjectTest::CutOffPiece() {
  LinkContainer& c = Chain(10);
  // Struck at index 5, the chain of 10 keeps links 0 to 4, hence the size of 5 expected below.
  BlockerAt(LinkAt(c, 5), {0.6f, 0.1f, 0.6f}, Blocker::RemovalType::Single);
  NextPhysicsStep();
  EXPECT_EQ(c.size, 5) << "the cut that makes the piece";
  player->transform().SetPosition({20.0f, 0.0f, 0.0f});
  NextPhysicsStep();
  const std::vector<LinkContainer*> pieces = Pieces();
  EXPECT_EQ(pieces.size(), 1u);
  return *pieces.front();
}

Vector3 LevelObjectTest::LinkAt(const LinkContainer& c, int i) {
  return c.links[static_cast<std::size_t>(i)]->transform().position();
}

std::vector<Event> LevelObjectTest::EventsOf(const std::string& type) const {
  std::vector<Event> out;
  for (const Event& e : events) {
    // Copies in order of arrival, so results survive a later events.clear().
    if (e.type == type) out.push_back(e);
  }
  return out;
}

}  // namespace level_objects_test
