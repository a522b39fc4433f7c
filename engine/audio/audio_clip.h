#pragma once
// A sound as the engine knows it: float PCM samples at a sample rate, interleaved by channel. A
// clip may also be known only by its length (no samples), which is all a headless run needs to
// time it; a device backend plays such a clip as silence.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
 public:
  AudioClip() = default;
  AudioClip(std::string_view clipName, std::vector<float> pcm, int rate = 44100, int channelCount = 1);
  // A clip with no samples that lasts `seconds`.
  static AudioClip Silent(std::string_view clipName, double seconds);

  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;  // interleaved, -1..1
  double declaredLength = 0;   // seconds, used only while `samples` is empty
  // Still being made off the main thread (AudioLibrary::Prepare): no samples and no length yet.
  // Voices started on it wait, silent and at time 0, until the library hands the clip over.
  bool pending = false;

  // Sample frames (one sample per channel each).
  size_t Frames() const;
  // Seconds; 0 for a clip with a nonsensical rate or channel count.
  double Length() const;
};

}  // namespace engine
