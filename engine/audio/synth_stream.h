#pragma once
// A synthesised clip streamed: the recipe is kept and rendered a piece at a time as the clip is
// read, to exactly the samples Synthesize would hold (the same voices through the same cursors,
// summed in the same order, the tails of a looping recipe wrapped to the start, and the same scale
// to the recipe's peak). Making the stream renders the clip once, to find that scale; then only
// the voices sounding at the read position are rendered, a few at a time.

#include <memory>
#include <vector>

#include "engine/audio/clip_stream.h"
#include "engine/audio/synth_recipe.h"
#include "engine/audio/synth_voice_cursor.h"

namespace engine {

class SynthStream final : public ClipStream, public std::enable_shared_from_this<SynthStream> {
 public:
  // Reads are rendered in pieces of at most this many samples.
  static constexpr size_t kPiece = 1024;

  // Null when the clip has no samples, the rate is unusable, or the recipe loops with a voice
  // longer than the clip (it would overlap itself): Synthesize makes those whole.
  static std::shared_ptr<const SynthStream> Make(SynthRecipe recipe, int sampleRate);

  size_t Frames() const override { return frames_; }
  int SampleRate() const override { return rate_; }
  int Channels() const override { return 1; }
  std::unique_ptr<Reader> NewReader() const override;

  // What a reader holds, at most, of voices sounding at once.
  size_t MaxVoicesAtOnce() const { return capacity_; }

  SynthStream(SynthRecipe recipe, int sampleRate);  // use Make

 private:
  class Player;
  // A stretch of one voice's samples in the clip, [from, to).
  struct Stretch {
    size_t voice = 0;
    size_t from = 0, to = 0;
  };
  // The part of a looping recipe's voice that runs past the end, heard from the clip's start, and
  // the voice's cursor where that part begins.
  struct Tail {
    Stretch stretch;
    SynthVoiceCursor cursor;
  };

  bool Build();

  SynthRecipe recipe_;
  int rate_;
  size_t frames_ = 0;
  std::vector<Stretch> heads_;  // by `from`
  std::vector<Tail> tails_;     // by voice
  size_t capacity_ = 0;
  bool scaled_ = false;
  float scale_ = 1, peak_ = 1;
};

}  // namespace engine
