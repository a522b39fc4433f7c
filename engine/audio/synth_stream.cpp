/*
 * Plans where each voice of a recipe sounds in the clip, then renders that plan on demand for any
 * number of readers. Build runs once: it turns voices into heads and, for a loop, tails, works out
 * how many can be held together, and reads the clip through an unscaled Player to find the gain.
 * After that the stream is shared as const, and each Player keeps its own position and cursors.
 * Rewind loads the tails, and Read adds heads as their start comes up and drops voices as they
 * end.
 */
#include "engine/audio/synth_stream.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/synthesizer.h"

namespace engine {

class SynthStream::Player final : public ClipStream::Reader {
 public:
  Player(std::shared_ptr<const SynthStream> stream, bool scaled)
      : stream_(std::move(stream)), scaled_(scaled) {
    // Build sets capacity_ before it creates its own Player, so the joins in Read fit this
    // reservation without reallocating.
    sounding_.reserve(stream_->capacity_);
    Rewind();
  }

  void Rewind() override {
    const SynthStream& s = *stream_;
    sounding_.clear();
    // Copies the tail's cursor, already advanced to the wrap point, so readers never disturb the
    // stream's own.
    for (const Tail& tail : s.tails_) sounding_.push_back({tail.stretch, tail.cursor});
    next_ = 0;
    position_ = 0;
  }

  void Read(float* out, size_t count, bool loop) override {
    const SynthStream& s = *stream_;
    while (count > 0) {
      if (position_ >= s.frames_) {
        if (!loop) {
          std::fill(out, out + count, 0.0f);
          return;
        }
        Rewind();
      }
      const size_t n = std::min({count, s.frames_ - position_, kPiece});
      const size_t end = position_ + n;
      std::fill(out, out + n, 0.0f);
      // Voices starting in this piece join in voice order: every sample sums its voices in the
      // order the whole clip adds them, so the float sums come out the same.
      for (; next_ < s.heads_.size() && s.heads_[next_].from < end; ++next_) {
        const Stretch& head = s.heads_[next_];
        const auto at =
            std::upper_bound(sounding_.begin(), sounding_.end(), head.voice,
                             [](size_t voice, const Sounding& x) { return voice < x.stretch.voice; });
        sounding_.insert(at,
                         Sounding{head, SynthVoiceCursor(s.recipe_.voices[head.voice],
                                                         SynthVoiceSeed(s.recipe_, head.voice), s.rate_)});
      }
      for (Sounding& v : sounding_) {
        // Clips the voice to this piece. Its cursor moves only by the samples added, so
        // consecutive pieces continue it without a gap.
        const size_t lo = std::max(position_, v.stretch.from), hi = std::min(end, v.stretch.to);
        if (lo < hi) v.cursor.Add(out + (lo - position_), hi - lo);
      }
      std::erase_if(sounding_, [end](const Sounding& v) { return v.stretch.to <= end; });
      if (scaled_ && s.scaled_)
        for (size_t i = 0; i < n; ++i) out[i] = std::clamp(out[i] * s.scale_, -s.peak_, s.peak_);
      position_ = end;
      out += n;
      count -= n;
    }
  }

 private:
  struct Sounding {
    Stretch stretch;
    SynthVoiceCursor cursor;
  };

  // Also keeps alive the recipe voices that the cursors point into.
  std::shared_ptr<const SynthStream> stream_;
  bool scaled_;
  std::vector<Sounding> sounding_;  // by voice
  size_t next_ = 0;                 // the next of the stream's heads to join
  size_t position_ = 0;
};

SynthStream::SynthStream(SynthRecipe recipe, int sampleRate)
    : recipe_(std::move(recipe)), rate_(sampleRate) {}

std::shared_ptr<const SynthStream> SynthStream::Make(SynthRecipe recipe, int sampleRate) {
  if (sampleRate < kSynthMinRate || sampleRate > kSynthMaxRate) return nullptr;
  // Build calls shared_from_this, so a shared_ptr must own the stream first.
  auto stream = std::make_shared<SynthStream>(std::move(recipe), sampleRate);
  if (!stream->Build()) return nullptr;
  return stream;
}

bool SynthStream::Build() {
  frames_ = SynthFrameCount(recipe_, rate_);
  if (frames_ == 0) return false;
  for (size_t i = 0; i < recipe_.voices.size(); ++i) {
    const SynthVoice& v = recipe_.voices[i];
    const size_t first = SynthVoiceCursor::FirstSample(v, rate_);
    const size_t count = SynthVoiceCursor::SampleCount(v, rate_);
    if (count == 0) continue;
    if (!recipe_.loop) {
      if (first < frames_) heads_.push_back({i, first, std::min(frames_, first + count)});
      continue;
    }
    if (count > frames_) return false;
    // With 1000 frames, a voice at 900 lasting 300 samples gives head [900, 1000) and tail [0,
    // 200), its cursor skipped 100 samples ahead.
    const size_t from = first % frames_;
    heads_.push_back({i, from, std::min(frames_, from + count)});
    if (from + count > frames_) {
      SynthVoiceCursor cursor(v, SynthVoiceSeed(recipe_, i), rate_);
      cursor.Skip(frames_ - from);
      tails_.push_back({{i, 0, from + count - frames_}, cursor});
    }
  }
  // Read stops at the first head beyond its piece, so heads must be in order of start.
  std::stable_sort(heads_.begin(), heads_.end(),
                   [](const Stretch& a, const Stretch& b) { return a.from < b.from; });

  // A stretch is held through every piece it touches: those that start less than a piece before it
  // ends. The most held at once is the most of these widened stretches over any one sample.
  std::vector<std::pair<size_t, int>> edges;
  edges.reserve(2 * (heads_.size() + tails_.size()));
  auto widen = [&edges](const Stretch& s) {
    edges.emplace_back(s.from, 1);
    // A stretch ending at 100 counts until 1124, as one starting at 1000 can share the piece [0,
    // 1024) with it.
    edges.emplace_back(s.to + kPiece, -1);
  };
  for (const Stretch& s : heads_) widen(s);
  for (const Tail& t : tails_) widen(t.stretch);
  // At equal positions -1 sorts before +1, so a stretch leaving there is not counted with one
  // arriving.
  std::sort(edges.begin(), edges.end());
  int held = 0;
  for (const auto& [at, step] : edges) {
    held += step;
    capacity_ = std::max(capacity_, static_cast<size_t>(std::max(held, 0)));
  }

  // The scale to the recipe's peak, from one reading of the whole clip.
  Player raw(shared_from_this(), false);
  float piece[kPiece];
  float loudest = 0;
  for (size_t done = 0; done < frames_;) {
    const size_t n = std::min(kPiece, frames_ - done);
    raw.Read(piece, n, false);
    for (size_t i = 0; i < n; ++i) loudest = std::max(loudest, std::abs(piece[i]));
    done += n;
  }
  // A silent clip stays unscaled, which avoids dividing by zero. Otherwise a peak of 0.9 over a
  // loudest sample of 1.8 gives a scale of 0.5.
  if (loudest > 0) {
    scaled_ = true;
    peak_ = static_cast<float>(std::clamp(recipe_.peak, 0.0, 1.0));
    scale_ = peak_ / loudest;
  }
  return true;
}

std::unique_ptr<ClipStream::Reader> SynthStream::NewReader() const {
  return std::make_unique<Player>(shared_from_this(), true);
}

}  // namespace engine
