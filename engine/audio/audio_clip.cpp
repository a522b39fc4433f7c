/*
 * Builds clips and works out their length from whichever source they have: samples first, then the
 * stream, then the declared length.
 */
#include "engine/audio/audio_clip.h"

#include <utility>

namespace engine {

AudioClip::AudioClip(std::string_view clipName, std::vector<float> pcm, int rate, int channelCount)
    : name(clipName), sampleRate(rate), channels(channelCount), samples(std::move(pcm)) {}

AudioClip AudioClip::Silent(std::string_view clipName, double seconds) {
  AudioClip clip;
  clip.name = clipName;
  clip.declaredLength = seconds > 0 ? seconds : 0;
  return clip;
}

AudioClip AudioClip::Streamed(std::string_view clipName, std::shared_ptr<const ClipStream> source) {
  AudioClip clip;
  clip.name = clipName;
  // Rate and channels are read before `source` is moved from below; afterwards it would be null.
  clip.sampleRate = source->SampleRate();
  clip.channels = source->Channels();
  clip.stream = std::move(source);
  return clip;
}

size_t AudioClip::Frames() const {
  if (samples.empty() && stream) return stream->Frames();
  // Whole frames only: 5 samples in 2 channels count as 2 frames.
  return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
}

double AudioClip::Length() const {
  if (samples.empty() && !stream) return declaredLength > 0 ? declaredLength : 0;
  if (sampleRate <= 0 || channels <= 0) return 0;
  return static_cast<double>(Frames()) / sampleRate;
}

}  // namespace engine
