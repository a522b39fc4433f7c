#include "engine/audio/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace engine {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// The step a unit jump leaves in a band-limited wave, as a correction over the samples either side of
// it (polyBLEP): the naive square and saw jump between two samples and their partials above Nyquist
// fold back off-key. `t` is the phase since the jump, `dt` the phase step per sample.
double PolyBlep(double t, double dt) {
  if (dt <= 0) return 0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

double Fraction(double x) { return x - std::floor(x); }

// One cycle of each periodic wave, phase in [0, 1); all start at 0 going up but the square. `dt` is
// the phase step per sample, for the band-limited jumps.
double Wave(SynthWave wave, double phase, double dt) {
  switch (wave) {
    case SynthWave::SINE: return std::sin(kTwoPi * phase);
    case SynthWave::SQUARE:
      return (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(Fraction(phase + 0.5), dt);
    case SynthWave::TRIANGLE: return phase < 0.25 ? 4 * phase : phase < 0.75 ? 2 - 4 * phase : 4 * phase - 4;
    case SynthWave::SAW: {
      const double t = Fraction(phase + 0.5);  // the saw falls at half a cycle
      return 2 * t - 1 - PolyBlep(t, dt);
    }
    case SynthWave::NOISE: break;
  }
  return 0;
}

double Envelope(const SynthVoice& v, double t) {
  auto held = [&v](double at) {
    if (at < v.attack) return at / v.attack;
    if (at < v.attack + v.decay) return 1 - (1 - v.sustain) * (at - v.attack) / v.decay;
    return v.sustain;
  };
  if (t < v.duration) return held(t);
  if (v.release <= 0) return 0;
  return std::max(0.0, held(v.duration) * (1 - (t - v.duration) / v.release));
}

// A two-pole band-pass resonator (unity gain at its centre), one formant of a voice.
struct Resonator {
  double b0 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  Resonator(const SynthFormant& f, int rate) {
    const double w = kTwoPi * std::min(f.freq, rate * 0.49) / rate;
    const double alpha = std::sin(w) * std::min(f.bandwidth, f.freq) / (2 * f.freq);
    const double a0 = 1 + alpha;
    b0 = alpha / a0;
    a1 = -2 * std::cos(w) / a0;
    a2 = (1 - alpha) / a0;
  }
  double Step(double x) {
    const double y = b0 * (x - x2) - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

void Render(const SynthVoice& v, uint64_t seed, int rate, bool loop, std::vector<float>& out) {
  const size_t total = out.size();
  if (total == 0) return;
  const size_t first = static_cast<size_t>(std::llround(v.start * rate));
  const size_t count = static_cast<size_t>(std::llround((v.duration + v.release) * rate));
  if (!loop && first >= total) return;

  RandomStream noise(seed);
  double noiseValue = noise.Range(-1.0f, 1.0f);
  double phase = 0, filtered = 0, filtered2 = 0;
  const bool sweeps = v.freqEnd != v.freq;
  const bool filters = v.lowpass > 0;
  const double nyquist = rate * 0.5;
  // A fixed cutoff's coefficient once per voice, not one exp per sample.
  const bool cutoffSweeps = filters && v.lowpassEnd != v.lowpass;
  const double fixedCoefficient = filters ? 1 - std::exp(-kTwoPi * std::min(v.lowpass, nyquist) / rate) : 0;
  std::vector<Resonator> formants;
  for (const SynthFormant& f : v.formants) formants.emplace_back(f, rate);
  for (size_t i = 0; i < count; ++i) {
    size_t at = first + i;
    if (at >= total) {
      if (!loop) break;
      at %= total;
    }
    const double t = static_cast<double>(i) / rate;
    const double progress = v.duration > 0 ? std::min(t / v.duration, 1.0) : 1.0;
    double freq = v.freq;
    if (sweeps) {
      freq = v.exponentialSweep ? v.freq * std::pow(v.freqEnd / v.freq, progress)
                                : v.freq + (v.freqEnd - v.freq) * progress;
    }
    if (v.vibratoRate > 0 && t >= v.vibratoDelay)
      freq *= std::exp2(v.vibratoDepth / 12 * std::sin(kTwoPi * v.vibratoRate * (t - v.vibratoDelay)));

    double x = 0;
    if (v.wave == SynthWave::NOISE) {
      // sample and hold: a new value `freq` times a second, or every sample when unset or too fast
      phase += freq > 0 ? freq / rate : 1.0;
      if (phase >= 1 || freq <= 0 || freq >= rate) {
        phase -= std::floor(phase);
        noiseValue = noise.Range(-1.0f, 1.0f);
      }
      x = noiseValue;
    } else {
      phase += freq / rate;
      phase -= std::floor(phase);
      if (v.partials.empty()) {
        x = Wave(v.wave, phase, std::min(freq / rate, 0.5));
      } else {
        for (const SynthPartial& p : v.partials) {
          if (freq * p.ratio >= nyquist) continue;  // would only alias
          double partialPhase = phase * p.ratio;
          x += p.volume * Wave(v.wave, Fraction(partialPhase), std::min(freq * p.ratio / rate, 0.5));
        }
      }
    }
    if (v.breath > 0) x = x * (1 - v.breath) + v.breath * noise.Range(-1.0f, 1.0f);
    if (!formants.empty()) {
      double shaped = 0;
      for (size_t k = 0; k < formants.size(); ++k) shaped += v.formants[k].gain * formants[k].Step(x);
      x = shaped;
    }
    if (filters) {
      double a = fixedCoefficient;
      if (cutoffSweeps) {
        const double cutoff = v.lowpass * std::pow(v.lowpassEnd / v.lowpass, progress);
        a = 1 - std::exp(-kTwoPi * std::min(cutoff, nyquist) / rate);
      }
      filtered += a * (x - filtered);
      filtered2 += a * (filtered - filtered2);
      x = filtered2;
    }
    double level = v.volume * Envelope(v, t);
    if (v.tremoloRate > 0) level *= 1 - v.tremoloDepth * (0.5 - 0.5 * std::cos(kTwoPi * v.tremoloRate * t));
    out[at] += static_cast<float>(x * level);
  }
}

}  // namespace

AudioClip Synthesize(const SynthRecipe& recipe, int sampleRate) {
  if (sampleRate < kSynthMinRate || sampleRate > kSynthMaxRate) {
    Log::Line(
        Concat("sound recipe '", recipe.name, "': sample rate ", sampleRate, " is unusable, using 44100"));
    sampleRate = 44100;
  }
  double length = recipe.length;
  if (length <= 0) {
    for (const SynthVoice& v : recipe.voices) length = std::max(length, v.start + v.duration + v.release);
  }
  length = std::clamp(length, 0.0, kSynthMaxLength);
  std::vector<float> samples(static_cast<size_t>(std::llround(length * sampleRate)), 0.0f);

  for (size_t i = 0; i < recipe.voices.size(); ++i) {
    // each voice its own noise, so adding a voice never changes the others
    Render(recipe.voices[i], recipe.seed * 0x100000001B3ull + i, sampleRate, recipe.loop, samples);
  }

  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  if (loudest > 0) {
    const float peak = static_cast<float>(std::clamp(recipe.peak, 0.0, 1.0));
    const float scale = peak / loudest;
    for (float& s : samples) s = std::clamp(s * scale, -peak, peak);
  }
  return AudioClip(recipe.name, std::move(samples), sampleRate, 1);
}

}  // namespace engine
