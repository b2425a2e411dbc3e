// What a player hears and sees of the chain's gains and losses: the sound
// cues the chain's events play, and the cut piece turning see-through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioOutput.h"
#include "engine/core/Scene.h"
#include "engine/platform/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "game/menus/M_Audio.h"
#include "tests/game/chain/ChainFixture.h"

namespace chain_test {
namespace {

using Names = std::vector<std::string>;

class ChainSoundsTest : public ChainTest {
 protected:
  // The player's own chain of 10 links out of 30, settled.
  LinkContainer& PlayersChain() {
    LinkContainer& c = MakePlayer(10);
    player->owner = Player::Owner::Player_1;
    Frames(6);
    return c;
  }
  void AddAudio() {
    GameObject& holder = GameObject::Create("M_Audio");
    M_Audio& audio = holder.AddComponent<M_Audio>();
    audio.AudioSource = &holder.AddComponent<AudioSource>();
  }
  Names Heard() {
    Names names;
    for (const auto& s : game.assembly().recordedAudio()->Played()) names.push_back(s.name);
    return names;
  }
};

TEST_F(ChainSoundsTest, APickUpPopsAndACutSnipsOnlyWhileSoundIsOn) {
  struct Case {
    int storedAudio;
    Names heard;
  };
  for (const Case& k : {Case{1, {"pop", "cut", "pop"}}, Case{0, {}}, Case{2, {}}}) {
    SCOPED_TRACE(k.storedAudio);
    Prefs::SetInt("AUDIO", k.storedAudio);
    LinkContainer& c = PlayersChain();
    AddAudio();
    game.assembly().recordedAudio()->Clear();
    c.AddPart(1);
    c.LosePartsAround(*c.links[6], Cause::Blocker);
    Frames(60);
    // The stairs at the road's end take links quietly.
    c.LosePartsBelow(*c.links[1], false, Cause::Stair);
    Frames(2);
    // A falling piece that grows is no pick-up of the player's.
    ASSERT_FALSE(Pieces().empty());
    Pieces().front()->AddPart(1);
    c.AddPart(1);
    EXPECT_EQ(Heard(), k.heard);
    if (GameObject* audio = Find("M_Audio")) DestroyImmediate(*audio);
    for (LinkContainer* p : Pieces()) DestroyImmediate(p->gameObject());
    DestroyPlayer();
  }
}

// Each link of a cut piece draws blended, after the opaque ones, without
// depth writes, and ends at the death colour's alpha below 1; the chain it
// came from stays opaque.
TEST_F(ChainSoundsTest, ACutPieceBecomesSeeThroughAsItFades) {
  colors->deathColor = {0.45f, 0.5f, 0.62f, 0.35f};  // the game's own, grey-blue
  LinkContainer& c = PlayersChain();
  c.LoseRestPartsFrom(*c.links[6]);
  ASSERT_EQ(Pieces().size(), 1u);
  LinkContainer& piece = *Pieces().front();
  Seconds(colors->deathColorTime + 0.05);
  for (const auto& l : piece.links) {
    const Material& m = l->meshRenderer->material();
    EXPECT_EQ(m.GetInt("_SrcBlend"), static_cast<int>(BlendFactor::SrcAlpha));
    EXPECT_EQ(m.GetInt("_DstBlend"), static_cast<int>(BlendFactor::OneMinusSrcAlpha));
    EXPECT_EQ(m.GetInt("_ZWrite"), 0);
    EXPECT_EQ(m.RenderQueue(), kRenderQueueTransparent);
    EXPECT_EQ(m.GetTag("RenderType"), "Transparent");
    EXPECT_EQ(m.MainColor().a, colors->deathColor.a);
  }
  for (int i = 0; i < c.size; ++i) {
    const Material& m = c.links[static_cast<std::size_t>(i)]->meshRenderer->material();
    EXPECT_EQ(m.GetInt("_ZWrite"), 1) << i;
    EXPECT_EQ(m.RenderQueue(), kRenderQueueGeometry) << i;
    EXPECT_EQ(m.MainColor().a, 1.0f) << i;
  }
}

}  // namespace
}  // namespace chain_test
