// The game's mix at the levels its scene sets: no combination of effects over any level's music
// goes past full scale, and every level's music sits well under the loudest effect.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/loudness.h"
#include "engine/audio/offline_mix.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/services/sons_sintetizados.h"
#include "tests/game/support/cena_headless.h"

namespace game {
namespace {

constexpr int kMixRate = 22050;  // the game's sounds at half rate: the same mix, quicker to render
const char* const kTrilhasDasFases[] = {"trilhaBairro", "trilhaParque", "trilhaHalloween", "trilhaNatal"};

struct Mistura {
  engine::AudioBusGains buses;
  engine::AudioBus busDaTrilha = engine::AudioBus::EFFECTS;
  engine::AudioBus busDoPulo = engine::AudioBus::MUSIC;
};

// The levels and buses as the real scene sets them.
Mistura MisturaDaCena() {
  Mistura m;
  testsupport::CenaHeadless cena;
  EXPECT_TRUE(cena.Ok()) << cena.Error();
  if (!cena.Ok()) return m;
  cena.Frames(2);
  m.buses = cena.World().GetSystem<engine::AudioSystem>()->BusGains();
  engine::Node* gm = cena.World().FindUniqueName("GameManager");
  engine::Node* jogador = cena.World().FindUniqueName("Jogador");
  EXPECT_TRUE(gm && jogador);
  if (gm) engine::ParseAudioBus(gm->GetComponent<engine::AudioSource>()->bus, m.busDaTrilha);
  if (jogador) engine::ParseAudioBus(jogador->GetComponent<engine::AudioSource>()->bus, m.busDoPulo);
  return m;
}

class MisturaTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    mistura_ = new Mistura(MisturaDaCena());
    world_ = new engine::World;
    library_ = &world_->AddSystem<engine::AudioLibrary>();
    InstalarSonsSintetizados(*world_, PAWBOLT_ASSETS_DIR, kMixRate);
  }
  static void TearDownTestSuite() {
    delete world_;
    delete mistura_;
  }
  static const engine::AudioClip& Clip(const char* nome) {
    const engine::AudioClip* clip = library_->Resolve(nome);
    EXPECT_TRUE(clip && !clip->samples.empty()) << nome;
    static const engine::AudioClip vazio("vazio", std::vector<float>(1, 0.0f), kMixRate);
    return clip ? *clip : vazio;
  }
  static double Loudness(const engine::AudioClip& clip) {
    return engine::MaxShortTermLoudnessMono(clip.samples.data(), clip.samples.size(), clip.sampleRate);
  }
  // The effect a player hears loudest, among every clip that is not music.
  static const engine::AudioClip& EfeitoMaisAlto() {
    const engine::AudioClip* best = nullptr;
    for (const SomSintetizado& som : SonsSintetizados()) {
      if (som.nome.rfind("trilha", 0) == 0) continue;
      const engine::AudioClip& c = Clip(std::string(som.nome).c_str());
      if (!best || Loudness(c) > Loudness(*best)) best = &c;
    }
    return *best;
  }
  static float Peak(const std::vector<engine::MixVoice>& voices, double seconds, bool limit) {
    std::vector<float> out;
    engine::RenderMix(voices, mistura_->buses, 1, kMixRate, static_cast<size_t>(seconds * kMixRate), out,
                      limit);
    float p = 0;
    for (float s : out) p = std::max(p, std::fabs(s));
    return p;
  }

  static inline Mistura* mistura_ = nullptr;
  static inline engine::World* world_ = nullptr;
  static inline engine::AudioLibrary* library_ = nullptr;
};

TEST_F(MisturaTest, TheSceneGivesMusicAndEffectsTheirOwnLevelsWithHeadroom) {
  EXPECT_EQ(mistura_->busDaTrilha, engine::AudioBus::MUSIC);
  EXPECT_EQ(mistura_->busDoPulo, engine::AudioBus::EFFECTS);
  EXPECT_LT(mistura_->buses.Of(engine::AudioBus::MUSIC), mistura_->buses.Of(engine::AudioBus::EFFECTS));
  EXPECT_LT(mistura_->buses.Of(engine::AudioBus::EFFECTS), 1.0f) << "no headroom";
}

TEST_F(MisturaTest, NoEffectOverAnyLevelsMusicGoesPastFullScale) {
  using engine::AudioBus;
  const engine::AudioClip& alto = EfeitoMaisAlto();
  const engine::AudioClip& moeda = Clip("somMoeda");
  const engine::AudioClip& pulo = Clip("somPulo");
  const engine::AudioClip& uva = Clip("somColetavelUva");
  for (const char* nome : kTrilhasDasFases) {
    SCOPED_TRACE(nome);
    const engine::AudioClip& trilha = Clip(nome);
    // A few places in the song, with the effects landing on and off its beats.
    for (double dentro : {0.0, trilha.Length() * 0.37, trilha.Length() * 0.71}) {
      SCOPED_TRACE(dentro);
      const engine::MixVoice musica{&trilha, -dentro, 1, mistura_->busDaTrilha, true};
      std::vector<engine::MixVoice> sozinho = {musica};
      for (double t : {0.1, 0.55, 1.03}) sozinho.push_back({&alto, t, 1, AudioBus::EFFECTS, false});
      const std::vector<engine::MixVoice> quatro = {musica,
                                                    {&moeda, 0.2, 1, AudioBus::EFFECTS, false},
                                                    {&moeda, 0.25, 1, AudioBus::EFFECTS, false},
                                                    {&pulo, 0.2, 1, AudioBus::EFFECTS, false},
                                                    {&uva, 0.22, 1, AudioBus::EFFECTS, false}};
      // The levels alone keep one effect over the music clear of full scale, so the limiter
      // only rides pile-ups; even those stay inside the headroom the device's channels keep
      // before the limiter (twice full scale) and come out of it at or under full scale.
      EXPECT_LE(Peak(sozinho, 2, false), 1.0f);
      EXPECT_LE(Peak(sozinho, 2, true), 1.0f);
      EXPECT_LT(Peak(quatro, 1.2, false), 2.0f);
      EXPECT_LE(Peak(quatro, 1.2, true), 1.0f);
    }
  }
}

TEST_F(MisturaTest, EveryLevelsMusicSitsWellUnderTheLoudestEffect) {
  const engine::AudioClip& alto = EfeitoMaisAlto();
  const double efeito = Loudness(alto) + 20 * std::log10(mistura_->buses.Of(engine::AudioBus::EFFECTS));
  for (const char* nome : kTrilhasDasFases) {
    SCOPED_TRACE(nome);
    const double musica = Loudness(Clip(nome)) + 20 * std::log10(mistura_->buses.Of(mistura_->busDaTrilha));
    EXPECT_LE(musica, efeito - 6) << nome << " " << musica << " LUFS against " << alto.name << " " << efeito;
  }
}

}  // namespace
}  // namespace game
