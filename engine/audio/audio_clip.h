#pragma once
// A sound as the engine knows it: float PCM samples at a sample rate, interleaved by channel. A
// clip may also be known only by its length (no samples), which is all a headless run needs to
// time it; a device backend plays such a clip as silence. Or it is streamed: no samples held, its
// `stream` makes them as a device plays them (clip_stream.h); its rate, channels and length are
// the stream's.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/clip_stream.h"

namespace engine {

class AudioClip {
 public:
  AudioClip() = default;
  AudioClip(std::string_view clipName, std::vector<float> pcm, int rate = 44100, int channelCount = 1);
  // A clip with no samples that lasts `seconds`.
  static AudioClip Silent(std::string_view clipName, double seconds);
  // A clip played from `source` (not null), at its rate and channels.
  static AudioClip Streamed(std::string_view clipName, std::shared_ptr<const ClipStream> source);

  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;                // interleaved, -1..1
  double declaredLength = 0;                 // seconds, used only while `samples` and `stream` are empty
  std::shared_ptr<const ClipStream> stream;  // set only while `samples` is empty
  // Still being made off the main thread (AudioLibrary::Prepare): no samples and no length yet.
  // Voices started on it wait, silent and at time 0, until the library hands the clip over.
  bool pending = false;

  // Sample frames (one sample per channel each).
  size_t Frames() const;
  // Seconds; 0 for a clip with a nonsensical rate or channel count.
  double Length() const;
};

}  // namespace engine
