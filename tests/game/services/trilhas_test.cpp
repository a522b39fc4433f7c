// The level tracks: each is a minute or more of music that loops without a seam, and the four, with
// the game-over jingle, sit at the same loudness (K-weighted, gated, as a listener's meter would read
// them), so changing level or losing a run never makes the music jump louder or softer.
//
// PAWBOLT_TRILHAS_WAV=<folder> also writes each track, rendered at the game's rate, as a WAV there
// for listening, and prints how long each took to render.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_library.h"
#include "engine/core/world.h"
#include "game/services/sons_sintetizados.h"
#include "support/test_support.h"

namespace game {
namespace {

constexpr int kTaxaDasTrilhas = 22050;  // half the game's rate: the same music, quicker to measure
constexpr const char* kTrilhasDeFase[] = {"trilhaBairro", "trilhaParque", "trilhaHalloween", "trilhaNatal"};
constexpr const char* kTrilhasDoJogo[] = {"trilhaBairro", "trilhaParque", "trilhaHalloween", "trilhaNatal",
                                          "trilhaFimDeJogo"};

// One biquad section, direct form I.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Step(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

// The two K-weighting stages (a high shelf for the head, a high-pass below the bass), designed for
// any rate from their analogue corner frequencies, gain and Q.
std::vector<Biquad> KWeighting(int rate) {
  const double pi = std::numbers::pi;
  std::vector<Biquad> stages;
  {
    const double gainDb = 3.999843853973347, q = 0.7071752369554196, f0 = 1681.974450955533;
    const double a = std::pow(10.0, gainDb / 40), w = 2 * pi * f0 / rate, c = std::cos(w);
    const double alpha = std::sin(w) / (2 * q), s = 2 * std::sqrt(a) * alpha;
    const double a0 = (a + 1) - (a - 1) * c + s;
    stages.push_back({a * ((a + 1) + (a - 1) * c + s) / a0, -2 * a * ((a - 1) + (a + 1) * c) / a0,
                      a * ((a + 1) + (a - 1) * c - s) / a0, 2 * ((a - 1) - (a + 1) * c) / a0,
                      ((a + 1) - (a - 1) * c - s) / a0});
  }
  {
    const double q = 0.5003270373238773, f0 = 38.13547087602444;
    const double w = 2 * pi * f0 / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    stages.push_back({(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0});
  }
  return stages;
}

struct Sonoridade {
  double integrada = 0;    // LUFS, gated over 400 ms blocks
  double curtoMaxima = 0;  // the loudest 3 s window, LUFS
};

// Mono loudness. The clip loops, so the filters are run over it twice and only the second pass is
// measured: the first settles them on the loop's own end, as when the music comes round again.
Sonoridade Medir(const engine::AudioClip& clip) {
  std::vector<Biquad> filtros = KWeighting(clip.sampleRate);
  const size_t n = clip.samples.size();
  std::vector<double> quadrados(n);
  for (int passada = 0; passada < 2; ++passada) {
    for (size_t i = 0; i < n; ++i) {
      double x = clip.samples[i];
      for (Biquad& f : filtros) x = f.Step(x);
      quadrados[i] = x * x;
    }
  }
  std::vector<double> soma(n + 1, 0);
  for (size_t i = 0; i < n; ++i) soma[i + 1] = soma[i] + quadrados[i];
  auto media = [&](size_t de, size_t tamanho) { return (soma[de + tamanho] - soma[de]) / double(tamanho); };
  auto lufs = [](double z) { return -0.691 + 10 * std::log10(std::max(z, 1e-20)); };

  const size_t bloco = size_t(0.4 * clip.sampleRate), passo = size_t(0.1 * clip.sampleRate);
  std::vector<double> blocos;
  for (size_t de = 0; de + bloco <= n; de += passo) blocos.push_back(media(de, bloco));
  auto gateada = [&](double limiar) {
    double total = 0;
    int quantos = 0;
    for (double z : blocos)
      if (lufs(z) > limiar) total += z, ++quantos;
    return quantos ? total / quantos : 0.0;
  };
  Sonoridade s;
  s.integrada = lufs(gateada(lufs(gateada(-70)) - 10));
  const size_t janela = size_t(3 * clip.sampleRate);
  s.curtoMaxima = -100;
  for (size_t de = 0; de + janela <= n; de += passo)
    s.curtoMaxima = std::max(s.curtoMaxima, lufs(media(de, janela)));
  return s;
}

void EscreverWav(const std::string& caminho, const engine::AudioClip& clip) {
  std::ofstream out(caminho, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = uint32_t(clip.samples.size() * 2);
  out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1);
  u32(uint32_t(clip.sampleRate)), u32(uint32_t(clip.sampleRate * 2)), u16(2), u16(16);
  out.write("data", 4), u32(bytes);
  for (float s : clip.samples) u16(uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
}

TEST(TrilhasDeFase, AMinuteOfMusicEachLoopingCleanlyAtOneLoudness) {
  engine::World world;
  auto& library = world.AddSystem<engine::AudioLibrary>();
  ASSERT_TRUE(InstalarSonsSintetizados(world, PAWBOLT_ASSETS_DIR, kTaxaDasTrilhas));

  std::vector<double> integradas;
  for (const char* nome : kTrilhasDoJogo) {
    const engine::AudioClip* clip = library.Resolve(nome);
    ASSERT_NE(clip, nullptr) << nome;
    const std::vector<float>& s = clip->samples;
    ASSERT_GT(s.size(), 2u);
    const bool daFase = std::find(std::begin(kTrilhasDeFase), std::end(kTrilhasDeFase),
                                  std::string_view(nome)) != std::end(kTrilhasDeFase);
    if (daFase) {
      EXPECT_GE(clip->Length(), 60.0) << nome << " repeats too soon";
    }

    double soma = 0, pico = 0, passos = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      soma += s[i];
      pico = std::max(pico, double(std::abs(s[i])));
      if (i > 0) passos += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    }
    EXPECT_LE(20 * std::log10(pico), -0.9) << nome;
    EXPECT_LT(std::abs(soma / double(s.size())), 0.002) << nome << " carries DC";
    // the step from the last sample back to the first is no bigger than the music's own steps
    const double passoTipico = std::sqrt(passos / double(s.size() - 1));
    if (daFase) {
      EXPECT_LE(std::abs(s.front() - s.back()), 4 * passoTipico + 1e-3) << nome << " clicks at the loop";
    }

    Sonoridade medida = Medir(*clip);
    integradas.push_back(medida.integrada);
    std::printf("%-16s %5.1f s  integrated %6.2f LUFS  short-term max %6.2f LUFS  peak %6.2f dBFS\n", nome,
                clip->Length(), medida.integrada, medida.curtoMaxima, 20 * std::log10(pico));
  }
  const auto [menor, maior] = std::minmax_element(integradas.begin(), integradas.end());
  EXPECT_LE(*maior - *menor, 1.0) << "the tracks differ by " << *maior - *menor << " LU";

  if (const char* pasta = std::getenv("PAWBOLT_TRILHAS_WAV")) {
    engine::World mundoDoJogo;
    auto& biblioteca = mundoDoJogo.AddSystem<engine::AudioLibrary>();
    ASSERT_TRUE(InstalarSonsSintetizados(mundoDoJogo, PAWBOLT_ASSETS_DIR, 44100));
    for (const char* nome : kTrilhasDoJogo) {
      auto antes = std::chrono::steady_clock::now();
      const engine::AudioClip* clip = biblioteca.Resolve(nome);
      auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - antes).count();
      ASSERT_NE(clip, nullptr) << nome;
      std::printf("%-16s rendered at 44100 Hz in %.0f ms\n", nome, ms);
      EscreverWav(std::string(pasta) + "/" + nome + ".wav", *clip);
    }
  }
}

}  // namespace
}  // namespace game
