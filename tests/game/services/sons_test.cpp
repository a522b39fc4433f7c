// The game's synthesised sounds: every clip it names has a recipe that renders to a real, distinct
// sound, and the generator reads recipes through the platform and reports broken ones.

#include "game/services/sons_sintetizados.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_library.h"
#include "engine/audio/synth_recipe.h"
#include "engine/audio/synthesizer.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "support/test_support.h"

namespace game {
namespace {

constexpr int kRate = 22050;  // half the game's rate: the same sounds, quicker to test

struct Summary {
  std::string name;
  double seconds = 0, rms = 0, crossingsPerSecond = 0, peak = 0;
};

Summary Summarise(const engine::AudioClip& clip) {
  Summary s{clip.name};
  s.seconds = clip.Length();
  double sum = 0;
  int crossings = 0;
  for (size_t i = 0; i < clip.samples.size(); ++i) {
    float v = clip.samples[i];
    sum += double(v) * v;
    s.peak = std::max(s.peak, double(std::abs(v)));
    if (i > 0 && (clip.samples[i - 1] < 0) != (v < 0)) ++crossings;
  }
  // An empty clip gives 0 here instead of a division by zero, and then fails the loudness check as
  // silent.
  s.rms = clip.samples.empty() ? 0 : std::sqrt(sum / double(clip.samples.size()));
  s.crossingsPerSecond = s.seconds > 0 ? crossings / s.seconds : 0;
  return s;
}

bool IsMusic(std::string_view name) { return name.rfind("trilha", 0) == 0; }

TEST(SonsSintetizados, EveryNamedClipRendersToARealSound) {
  engine::World world;
  auto& library = world.AddSystem<engine::AudioLibrary>();
  ASSERT_TRUE(InstalarSonsSintetizados(world, PAWBOLT_ASSETS_DIR, kRate));
  engine::Log::ClearMemory();

  std::set<std::string> names;
  for (const SomSintetizado& som : SonsSintetizados()) {
    EXPECT_TRUE(names.emplace(som.nome).second) << "listed twice: " << som.nome;
    const engine::AudioClip* clip = library.Resolve(som.nome);
    ASSERT_NE(clip, nullptr) << som.nome << ": " << ::testing::PrintToString(engine::Log::Lines());
    Summary s = Summarise(*clip);
    EXPECT_EQ(clip->sampleRate, kRate);
    EXPECT_GT(s.rms, 0.02) << som.nome << " is all but silent";
    // For a sound the peak must be 0.9 within 0.01. For a track the target is its own peak capped
    // at 0.9, so only excess fails: 0.6 is compared with 0.6 and passes, 0.95 is compared with 0.9
    // and does not.
    EXPECT_NEAR(s.peak, IsMusic(som.nome) ? std::min(s.peak, 0.9) : 0.9, 0.01)
        << som.nome;  // tracks: evened by loudness
    if (IsMusic(som.nome)) {
      EXPECT_GE(s.seconds, 3.0) << som.nome;
      EXPECT_LE(s.seconds, 120.0) << som.nome;
    } else {
      EXPECT_GE(s.seconds, 0.03) << som.nome;
      EXPECT_LE(s.seconds, 2.0) << som.nome << ": an interface sound must be short";
    }
  }
  EXPECT_TRUE(engine::Log::Lines().empty()) << ::testing::PrintToString(engine::Log::Lines());

  // the level loops loop; the game-over music plays once
  for (std::string_view music :
       {"trilhaBairro", "trilhaParque", "trilhaHalloween", "trilhaNatal", "trilhaFimDeJogo"}) {
    ASSERT_TRUE(names.count(std::string(music))) << music;
    nlohmann::json json;
    std::string error;
    ASSERT_EQ(engine::LoadJsonFile(std::string(PAWBOLT_ASSETS_DIR) + "/Sons/" + std::string(music) + ".json",
                                   json, error),
              engine::JsonLoadStatus::OK)
        << error;
    engine::SynthRecipe recipe;
    ASSERT_TRUE(engine::ReadSynthRecipe(json, music, recipe, error)) << error;
    EXPECT_EQ(recipe.loop, music != "trilhaFimDeJogo") << music;
  }

  // and no recipe lies about unlisted
  for (const auto& entry : std::filesystem::directory_iterator(std::string(PAWBOLT_ASSETS_DIR) + "/Sons"))
    EXPECT_TRUE(names.count(entry.path().stem().string())) << entry.path() << " is not in the table";
}

// What a listener compares between two sounds, per 20 ms frame: the spectral envelope (log energy
// on mel-spaced bands) and the pitch (autocorrelation). Only the first seconds are heard out.
constexpr int kEscutaBandas = 20;
// A power of two, as EscutaFft needs, and twice the window: the half filled with zeros keeps the
// autocorrelation from wrapping round for lags below 512. The longest lag searched at 22050 Hz is
// 315.
constexpr size_t kEscutaFft = 1024;
constexpr size_t kEscutaJanela = 512;
constexpr double kEscutaSegundos = 6;
constexpr double kEscutaPisoDb = -70;

struct Escuta {
  std::string name;
  // Both vectors get one entry per frame, so an index into one is good for the other; Comparar
  // relies on that.
  std::vector<std::array<double, kEscutaBandas>> bandas;  // dB per frame
  std::vector<double> pitch;                              // Hz per frame, 0 unvoiced
};

// In-place radix-2 transform; the size has to be a power of two. The inverse is not divided by n,
// so its results are n times too large and callers have to use ratios or divide themselves.
void EscutaFft(std::vector<std::complex<double>>& x, bool inverse) {
  const size_t n = x.size();
  // Puts the values in bit-reversed order by counting j upwards from its top bit: for n = 8, i =
  // 1, 2, 3 gives j = 4, 2, 6. Swapping only when i < j moves each pair once; without that test
  // the second visit would undo the first.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const double angle = 2 * std::numbers::pi / double(len) * (inverse ? 1 : -1);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w(1);
      for (size_t k = 0; k < len / 2; ++k, w *= step) {
        std::complex<double> u = x[i + k], v = x[i + k + len / 2] * w;
        x[i + k] = u + v;
        x[i + k + len / 2] = u - v;
      }
    }
  }
}

Escuta Escutar(const engine::AudioClip& clip) {
  Escuta e{clip.name, {}, {}};
  const int rate = clip.sampleRate;
  const size_t hop = static_cast<size_t>(rate / 50);
  const size_t end = std::min(clip.samples.size(), static_cast<size_t>(kEscutaSegundos * rate));
  auto mel = [](double hz) { return 2595 * std::log10(1 + hz / 700); };
  const double melLow = mel(150), melHigh = mel(8000);
  // Band limits as FFT bins, evenly spaced in mel from 150 to 8000 Hz. At 22050 Hz a bin is about
  // 21.5 Hz wide, so they run from bin 7 to bin 372. The two extra edges let the last band reach
  // edges[b + 2].
  std::array<size_t, kEscutaBandas + 2> edges{};
  for (int b = 0; b <= kEscutaBandas + 1; ++b) {
    double m = melLow + (melHigh - melLow) * b / (kEscutaBandas + 1);
    double hz = 700 * (std::pow(10, m / 2595) - 1);
    edges[b] = static_cast<size_t>(std::lround(hz * kEscutaFft / rate));
  }
  double windowPower = 0;
  for (size_t i = 0; i < kEscutaJanela; ++i) {
    double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / kEscutaJanela);
    windowPower += w * w;
  }
  std::vector<std::complex<double>> x(kEscutaFft);
  // Taking the larger of end and the window gives a clip shorter than one window a single
  // zero-padded frame: with 300 samples, at = 0 passes and 441 does not. An empty clip gets no
  // frame.
  for (size_t at = 0; at + kEscutaJanela <= std::max(end, kEscutaJanela) && at < end; at += hop) {
    for (size_t i = 0; i < kEscutaFft; ++i) {
      double w =
          i < kEscutaJanela ? 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / kEscutaJanela) : 0;
      double v = i < kEscutaJanela && at + i < clip.samples.size() ? clip.samples[at + i] : 0;
      x[i] = w * v;
    }
    EscutaFft(x, false);
    std::array<double, kEscutaBandas> bandas{};
    for (int b = 0; b < kEscutaBandas; ++b) {
      double energy = 0;
      // each band spans two of the mel steps, so single partials do not leave holes between bands
      for (size_t k = edges[b]; k < std::max(edges[b + 2], edges[b] + 1); ++k) energy += std::norm(x[k]);
      // The tiny addend keeps the logarithm finite on silence, which comes out as -120 dB and is
      // then lifted to the floor.
      bandas[b] = 10 * std::log10(energy / windowPower + 1e-12);
    }
    // what lies 40 dB under a frame's loudest band is not heard beside it
    const double loudest = *std::max_element(bandas.begin(), bandas.end());
    // With the loudest band at -20 dB the limit is -60; in a quiet frame at -50 dB the fixed floor
    // of -70 takes over from -90. Without these limits inaudible differences would count as much
    // as heard ones.
    for (double& b : bandas) b = std::max({b, loudest - 40, kEscutaPisoDb});
    e.bandas.push_back(bandas);
    // The inverse transform of a power spectrum is the autocorrelation, so x[lag] afterwards tells
    // how well the frame matches itself shifted by lag samples.
    for (auto& c : x) c = std::norm(c);
    EscutaFft(x, true);  // the frame's autocorrelation
    double pitch = 0;
    const double r0 = x[0].real();
    // r0 is the frame's energy times the transform size, as the inverse is unscaled. After both
    // divisions it is a mean square, and frames under 1e-4, about -40 dB, are left unvoiced.
    if (r0 / double(kEscutaFft) / windowPower > 1e-4) {
      size_t best = 0;
      double bestValue = 0;
      // Lags 18 to 315 at 22050 Hz, so pitches from 1225 down to 70 Hz.
      for (size_t lag = static_cast<size_t>(rate / 1200); lag <= static_cast<size_t>(rate / 70); ++lag) {
        double v = x[lag].real() / r0;
        // Only a local maximum counts, as the slope falling from lag 0 could otherwise win with
        // the shortest lag. A best lag of 50 gives 441 Hz.
        if (v > bestValue && v >= x[lag - 1].real() / r0 && v >= x[lag + 1].real() / r0)
          bestValue = v, best = lag;
      }
      if (bestValue > 0.4) pitch = double(rate) / double(best);
    }
    e.pitch.push_back(pitch);
  }
  return e;
}

// Spectral-envelope distance (mean dB over frames and bands) and pitch distance (mean semitones,
// voiced against unvoiced counting 6), the shorter clip stretched to the longer's frames.
struct Distancia {
  // Total() takes the two as sides of a right angle: 4 dB and 3 semitones give 0.5 and 0.5, so
  // 0.71, alike; 8 dB alone gives 1 and tells the clips apart.
  double espectroDb = 0, pitchSemitons = 0;
  // Alike below kParecidos: 8 dB of envelope or 6 semitones of pitch contour each tell two sounds apart; the
  // envelope (the timbre) weighs most, as a melody on one kazoo is still one kazoo.
  double Total() const { return std::hypot(espectroDb / 8, pitchSemitons / 6); }
};

constexpr double kParecidos = 0.9;

Distancia Comparar(const Escuta& a, const Escuta& b) {
  Distancia d;
  const size_t n = std::max(a.bandas.size(), b.bandas.size());
  if (n == 0) return d;
  for (size_t i = 0; i < n; ++i) {
    // Picks frames in proportion to each clip's length: with 10 frames against 20, i = 15 pairs
    // frame 7 with frame 15. The min keeps the index within the clip.
    size_t ia = std::min(a.bandas.size() - 1, i * a.bandas.size() / n);
    size_t ib = std::min(b.bandas.size() - 1, i * b.bandas.size() / n);
    double sum = 0;
    for (int k = 0; k < kEscutaBandas; ++k) sum += std::abs(a.bandas[ia][k] - b.bandas[ib][k]);
    d.espectroDb += sum / kEscutaBandas;
    double pa = a.pitch[ia], pb = b.pitch[ib];
    // Capped at an octave, so one badly read pitch cannot outweigh the rest: 440 against 110 Hz is
    // 24 semitones and counts 12. Two unvoiced frames add nothing.
    if (pa > 0 && pb > 0)
      d.pitchSemitons += std::min(12.0, std::abs(12 * std::log2(pa / pb)));
    else if ((pa > 0) != (pb > 0))
      d.pitchSemitons += 6;
  }
  d.espectroDb /= double(n);
  d.pitchSemitons /= double(n);
  return d;
}

std::vector<Escuta> EscutarTodos(engine::AudioLibrary& library) {
  std::vector<Escuta> all;
  for (const SomSintetizado& som : SonsSintetizados()) {
    const engine::AudioClip* clip = library.Resolve(som.nome);
    // A clip that fails to resolve is left out, so the caller has to compare the count with the
    // table's.
    if (clip) all.push_back(Escutar(*clip));
  }
  return all;
}

engine::AudioClip RenderRecipe(const char* json) {
  engine::SynthRecipe recipe;
  std::string error;
  EXPECT_TRUE(engine::ReadSynthRecipe(nlohmann::json::parse(json), "fixture", recipe, error)) << error;
  return engine::Synthesize(recipe, kRate);
}

// Two of the kid shouts as they once were: one low-passed saw with a vibrato, gliding.
constexpr const char* kGritoAntigo =
    R"({"voices":[{"wave":"saw","duration":0.3,"freq":520,"freqEnd":680,"attack":0.03,"decay":0.05,
    "sustain":0.8,"release":0.08,"vibrato":{"rate":6,"depth":0.4,"delay":0.05},"lowpass":2200}]})";
constexpr const char* kGrito3Antigo =
    R"({"voices":[{"wave":"saw","duration":0.5,"freq":430,"freqEnd":820,"attack":0.03,"decay":0.05,
    "sustain":0.8,"release":0.08,"vibrato":{"rate":7,"depth":0.6,"delay":0.1},"lowpass":2200}]})";

TEST(SonsSintetizados, NoTwoClipsSoundAlike) {
  engine::World world;
  auto& library = world.AddSystem<engine::AudioLibrary>();
  ASSERT_TRUE(InstalarSonsSintetizados(world, PAWBOLT_ASSETS_DIR, kRate));
  std::vector<Escuta> all = EscutarTodos(library);
  ASSERT_EQ(all.size(), SonsSintetizados().size());
  for (size_t i = 0; i < all.size(); ++i) {
    for (size_t j = i + 1; j < all.size(); ++j) {
      Distancia d = Comparar(all[i], all[j]);
      EXPECT_GT(d.Total(), kParecidos) << all[i].name << " and " << all[j].name << " sound alike: envelope "
                                       << d.espectroDb << " dB, pitch " << d.pitchSemitons << " semitones";
    }
  }
}

TEST(SonsSintetizados, TheMeasureHearsNearIdenticalClips) {
  struct Case {
    const char* what;
    const char* a;
    const char* b;
  } const cases[] = {
      {"the same saw a semitone apart",
       R"({"voices":[{"wave":"saw","duration":0.4,"freq":500,"lowpass":2200}]})",
       R"({"voices":[{"wave":"saw","duration":0.4,"freq":530,"lowpass":2200}]})"},
      {"two shouts of one kazoo, gliding to different pitches", kGritoAntigo, kGrito3Antigo},
  };
  // The counterpart of the test above: the threshold is of use only if clips known to be alike
  // fall under it. 500 and 530 Hz lie 1.01 semitones apart, which adds just 0.17 before the
  // envelope is counted.
  for (const Case& c : cases) {
    Distancia d = Comparar(Escutar(RenderRecipe(c.a)), Escutar(RenderRecipe(c.b)));
    EXPECT_LT(d.Total(), kParecidos) << c.what << ": envelope " << d.espectroDb << " dB, pitch "
                                     << d.pitchSemitons;
  }
}

TEST(SonsSintetizados, KidShoutsCheersAndCriesAreToldApart) {
  engine::World world;
  auto& library = world.AddSystem<engine::AudioLibrary>();
  ASSERT_TRUE(InstalarSonsSintetizados(world, PAWBOLT_ASSETS_DIR, kRate));
  // Compared across the families only; two sounds within one family are covered by the test of all
  // pairs.
  const std::vector<std::vector<const char*>> familias = {{"criancaGrito1", "criancaGrito2", "criancaGrito3"},
                                                          {"criancaComemoracao1", "criancaComemoracao2"},
                                                          {"criancaMedo1", "criancaMedo2"}};
  std::vector<std::vector<Escuta>> escutas;
  for (const auto& familia : familias) {
    escutas.emplace_back();
    for (const char* nome : familia) {
      const engine::AudioClip* clip = library.Resolve(nome);
      ASSERT_NE(clip, nullptr) << nome;
      escutas.back().push_back(Escutar(*clip));
    }
  }
  for (size_t f = 0; f < escutas.size(); ++f)
    for (size_t g = f + 1; g < escutas.size(); ++g)
      for (const Escuta& a : escutas[f])
        for (const Escuta& b : escutas[g]) {
          Distancia d = Comparar(a, b);
          EXPECT_GT(d.Total(), kParecidos) << a.name << " and " << b.name << ": envelope " << d.espectroDb
                                           << " dB, pitch " << d.pitchSemitons << " semitones";
        }
}

TEST(SonsSintetizados, ReadsThroughThePlatformAndReportsBrokenRecipes) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.File("Sons"));
  testsupport::WriteFile(dir.File("Sons/bom.json"), R"({"voices":[{"duration":0.1,"freq":660}]})");
  testsupport::WriteFile(dir.File("Sons/quebrado.json"), R"({"voices":[{"duration":0.1,"wave":"sqare"}]})");

  engine::World world;
  auto& library = world.AddSystem<engine::AudioLibrary>();
  // Without a folder argument the recipes are read through the world's Platform, so the same call
  // succeeds once that system exists and has its root.
  EXPECT_FALSE(InstalarSonsSintetizados(world)) << "no platform and no folder";
  world.AddSystem<engine::Platform>().resources.SetRoot(dir.Path());
  ASSERT_TRUE(InstalarSonsSintetizados(world));
  // The install succeeded with a broken recipe in the folder; its error must come after this
  // point, when the name is resolved.
  engine::Log::ClearMemory();

  const engine::AudioClip* good = library.Resolve("bom");
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->name, "bom");
  EXPECT_EQ(good->sampleRate, 44100);
  EXPECT_EQ(good->Frames(), static_cast<size_t>(0.12 * 44100));

  EXPECT_EQ(library.Resolve("quebrado"), nullptr);
  EXPECT_TRUE(
      engine::Log::Contains("sound recipe 'Sons/quebrado': voices[0].wave: unknown waveform \"sqare\""))
      << ::testing::PrintToString(engine::Log::Lines());
  EXPECT_EQ(library.Resolve("ausente"), nullptr);
  EXPECT_TRUE(engine::Log::Contains("Sons/ausente")) << ::testing::PrintToString(engine::Log::Lines());
  EXPECT_EQ(testsupport::ReadFile(dir.File("Sons/quebrado.json")),
            R"({"voices":[{"duration":0.1,"wave":"sqare"}]})")
      << "a broken recipe is kept as it was";

  // A folder alone is not enough: the clips need a library to be given to.
  engine::World bare;
  EXPECT_FALSE(InstalarSonsSintetizados(bare, dir.Path())) << "no audio library";
}

}  // namespace
}  // namespace game
