// What a player hears and sees of the chain's gains and losses: the sound
// cues the chain's events play, and the cut piece turning see-through.
#include <gtest/gtest.h>

#include <algorithm>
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
  // The cues heard, a take's number left off ("cut_2" is a cut).
  Names Heard() {
    Names names;
    for (const auto& s : game.assembly().recordedAudio()->Played()) {
      std::string name = s.name;
      const std::size_t cut = name.find_last_not_of("0123456789");
      if (cut != std::string::npos && cut + 1 < name.size() && name[cut] == '_') name.resize(cut);
      names.push_back(name);
    }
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

// A cut piece flashes nearly white at once and then greys; with reduced
// motion it only greys, never brighter than it was.
TEST_F(ChainSoundsTest, ACutPieceFlashesBeforeItGreysUnlessMotionIsReduced) {
  for (const int reduced : {0, 1}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "motion");
    Prefs::SetInt("REDUCED_MOTION", reduced);
    LinkContainer& c = PlayersChain();
    const Color before = c.links[7]->meshRenderer->material().MainColor();
    c.LoseRestPartsFrom(*c.links[6]);
    ASSERT_EQ(Pieces().size(), 1u);
    const Material& m = Pieces().front()->links[0]->meshRenderer->material();
    float brightest = 0.0f;
    for (int f = 0; f < 30; ++f) {
      Frames(1);
      const Color now = m.MainColor();
      brightest = std::max(brightest, now.r + now.g + now.b);
    }
    if (reduced) {
      EXPECT_LE(brightest, before.r + before.g + before.b + 1e-4f);
    } else {
      const Color flash = colors->cutFlashColor;
      EXPECT_GT(brightest, 0.95f * (flash.r + flash.g + flash.b));
    }
    Seconds(colors->deathColorTime);
    EXPECT_EQ(m.MainColor(), colors->deathColor) << "grey in the same time either way";
    for (LinkContainer* p : Pieces()) DestroyImmediate(p->gameObject());
    DestroyPlayer();
  }
}

}  // namespace
}  // namespace chain_test
