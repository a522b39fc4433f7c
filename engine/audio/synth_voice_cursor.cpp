#include "engine/audio/synth_voice_cursor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kCursorTwoPi = 2 * std::numbers::pi;

// The step a unit jump leaves in a band-limited wave, as a correction over the samples either side of
// it (polyBLEP): the naive square and saw jump between two samples and their partials above Nyquist
// fold back off-key. `t` is the phase since the jump, `dt` the phase step per sample.
double CursorPolyBlep(double t, double dt) {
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

double CursorFraction(double x) { return x - std::floor(x); }

// One cycle of each periodic wave, phase in [0, 1); all start at 0 going up but the square. `dt` is
// the phase step per sample, for the band-limited jumps.
double CursorWave(SynthWave wave, double phase, double dt) {
  switch (wave) {
    case SynthWave::SINE: return std::sin(kCursorTwoPi * phase);
    case SynthWave::SQUARE:
      return (phase < 0.5 ? 1.0 : -1.0) + CursorPolyBlep(phase, dt) -
             CursorPolyBlep(CursorFraction(phase + 0.5), dt);
    case SynthWave::TRIANGLE: return phase < 0.25 ? 4 * phase : phase < 0.75 ? 2 - 4 * phase : 4 * phase - 4;
    case SynthWave::SAW: {
      const double t = CursorFraction(phase + 0.5);  // the saw falls at half a cycle
      return 2 * t - 1 - CursorPolyBlep(t, dt);
    }
    case SynthWave::NOISE: break;
  }
  return 0;
}

double CursorEnvelope(const SynthVoice& v, double t) {
  auto held = [&v](double at) {
    if (at < v.attack) return at / v.attack;
    if (at < v.attack + v.decay) return 1 - (1 - v.sustain) * (at - v.attack) / v.decay;
    return v.sustain;
  };
  if (t < v.duration) return held(t);
  if (v.release <= 0) return 0;
  return std::max(0.0, held(v.duration) * (1 - (t - v.duration) / v.release));
}

}  // namespace

SynthVoiceCursor::SynthVoiceCursor(const SynthVoice& voice, uint64_t seed, int rate)
    : voice_(&voice), rate_(rate), noise_(seed) {
  const SynthVoice& v = voice;
  noiseValue_ = noise_.Range(-1.0f, 1.0f);
  sweeps_ = v.freqEnd != v.freq;
  filters_ = v.lowpass > 0;
  nyquist_ = rate * 0.5;
  // A fixed cutoff's coefficient once per voice, not one exp per sample.
  cutoffSweeps_ = filters_ && v.lowpassEnd != v.lowpass;
  fixedCoefficient_ = filters_ ? 1 - std::exp(-kCursorTwoPi * std::min(v.lowpass, nyquist_) / rate) : 0;
  // Two-pole band-pass resonators (unity gain at their centres), one a formant.
  formantCount_ = std::min(v.formants.size(), kMaxFormants);
  for (size_t k = 0; k < formantCount_; ++k) {
    const SynthFormant& f = v.formants[k];
    Resonator& r = formants_[k];
    const double w = kCursorTwoPi * std::min(f.freq, rate * 0.49) / rate;
    const double alpha = std::sin(w) * std::min(f.bandwidth, f.freq) / (2 * f.freq);
    const double a0 = 1 + alpha;
    r.b0 = alpha / a0;
    r.a1 = -2 * std::cos(w) / a0;
    r.a2 = (1 - alpha) / a0;
  }
}

size_t SynthVoiceCursor::FirstSample(const SynthVoice& voice, int rate) {
  return static_cast<size_t>(std::llround(voice.start * rate));
}

size_t SynthVoiceCursor::SampleCount(const SynthVoice& voice, int rate) {
  return static_cast<size_t>(std::llround((voice.duration + voice.release) * rate));
}

inline float SynthVoiceCursor::Next() {
  const SynthVoice& v = *voice_;
  const int rate = rate_;
  const double t = static_cast<double>(index_++) / rate;
  const double progress = v.duration > 0 ? std::min(t / v.duration, 1.0) : 1.0;
  double freq = v.freq;
  if (sweeps_) {
    freq = v.exponentialSweep ? v.freq * std::pow(v.freqEnd / v.freq, progress)
                              : v.freq + (v.freqEnd - v.freq) * progress;
  }
  if (v.vibratoRate > 0 && t >= v.vibratoDelay)
    freq *= std::exp2(v.vibratoDepth / 12 * std::sin(kCursorTwoPi * v.vibratoRate * (t - v.vibratoDelay)));

  double x = 0;
  if (v.wave == SynthWave::NOISE) {
    // sample and hold: a new value `freq` times a second, or every sample when unset or too fast
    phase_ += freq > 0 ? freq / rate : 1.0;
    if (phase_ >= 1 || freq <= 0 || freq >= rate) {
      phase_ -= std::floor(phase_);
      noiseValue_ = noise_.Range(-1.0f, 1.0f);
    }
    x = noiseValue_;
  } else {
    phase_ += freq / rate;
    phase_ -= std::floor(phase_);
    if (v.partials.empty()) {
      x = CursorWave(v.wave, phase_, std::min(freq / rate, 0.5));
    } else {
      for (const SynthPartial& p : v.partials) {
        if (freq * p.ratio >= nyquist_) continue;  // would only alias
        double partialPhase = phase_ * p.ratio;
        x +=
            p.volume * CursorWave(v.wave, CursorFraction(partialPhase), std::min(freq * p.ratio / rate, 0.5));
      }
    }
  }
  if (v.breath > 0) x = x * (1 - v.breath) + v.breath * noise_.Range(-1.0f, 1.0f);
  if (formantCount_ > 0) {
    double shaped = 0;
    for (size_t k = 0; k < formantCount_; ++k) {
      Resonator& r = formants_[k];
      const double y = r.b0 * (x - r.x2) - r.a1 * r.y1 - r.a2 * r.y2;
      r.x2 = r.x1, r.x1 = x, r.y2 = r.y1, r.y1 = y;
      shaped += v.formants[k].gain * y;
    }
    x = shaped;
  }
  if (filters_) {
    double a = fixedCoefficient_;
    if (cutoffSweeps_) {
      const double cutoff = v.lowpass * std::pow(v.lowpassEnd / v.lowpass, progress);
      a = 1 - std::exp(-kCursorTwoPi * std::min(cutoff, nyquist_) / rate);
    }
    filtered_ += a * (x - filtered_);
    filtered2_ += a * (filtered_ - filtered2_);
    x = filtered2_;
  }
  double level = v.volume * CursorEnvelope(v, t);
  if (v.tremoloRate > 0)
    level *= 1 - v.tremoloDepth * (0.5 - 0.5 * std::cos(kCursorTwoPi * v.tremoloRate * t));
  return static_cast<float>(x * level);
}

void SynthVoiceCursor::Add(float* out, size_t count) {
  for (size_t i = 0; i < count; ++i) out[i] += Next();
}

void SynthVoiceCursor::Skip(size_t count) {
  for (size_t i = 0; i < count; ++i) (void)Next();
}

}  // namespace engine
