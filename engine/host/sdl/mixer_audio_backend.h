#pragma once
// Sound through SDL2_mixer, mixed in mono: each engine voice is the mixer channel of the same number, so
// overlapping one-shots simply play on their own channels. A clip is converted once to the
// mixer's format (the device's rate, one channel, float or 16-bit samples; a clip already in it is
// played from its own samples, not copied), and once more for each
// pitch it is played at, since the mixer cannot change speed: a pitched voice is resampled ahead
// of time. Conversions are kept until the backend closes; a frame that replays known clips at
// known pitches allocates nothing.
//
// A streamed clip (clip_stream.h) at pitch 1 and the device's rate is not converted: its voice plays
// a short looping chunk of silence, and an effect on the voice's channel writes the stream's next
// samples over it as the mixer reads it, so only what the stream makes is held (a reader per voice,
// kept for the next play of the same clip). Any other streamed clip is read whole once and
// converted as above.
//
// Volumes: a voice's volume (its source's volume times its bus's gain, as the audio system
// sends it) is its channel's volume. The mixer's own master volume stays at full: the global
// volume and the engine's limiter are applied (after undoing the channels' headroom, see the .cpp) to the
// mixed block in a post-mix hook, by the same ApplyMaster the offline mix uses (soft_limiter.h), so what
// tests render is what is heard.

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/soft_limiter.h"

namespace engine {

class World;

class MixerAudioBackend final : public AudioBackend {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kBufferFrames = 1024;
  // What the mixer mixes, whatever the device has (SDL converts).
  static constexpr int kMixChannels = 1;

  // Starts SDL's audio, opens the default device and allocates `voiceCount` channels. Null with a
  // reason when no device opens (no driver, a driver that fails, a busy device).
  static std::unique_ptr<MixerAudioBackend> Open(int voiceCount, std::string& error);
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  void Play(int voice, const AudioClip& clip, float volume, float pitch, bool loop) override;
  void Stop(int voice) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void SetVoiceVolume(int voice, float volume) override;
  void SetGlobalVolume(float volume) override;
  bool IsDevice() const override { return true; }

  // The device as opened.
  int Rate() const { return rate_; }
  int DeviceChannels() const { return deviceChannels_; }
  SDL_AudioFormat Format() const { return format_; }
  // Conversions held (one per clip and pitch).
  size_t CachedChunks() const { return cache_.size(); }

 private:
  struct Converted {
    const AudioClip* clip = nullptr;
    // with the clip's address, tell a clip apart from one replacing it there
    const float* samples = nullptr;
    size_t sampleCount = 0;
    const ClipStream* stream = nullptr;
    int sampleRate = 0;
    float pitch = 1;
    std::vector<uint8_t> bytes;  // the chunk points into these, or, when empty, into the clip's samples
    Mix_Chunk* chunk = nullptr;
  };

  // A voice playing a stream; read on the audio thread while its effect is registered.
  struct StreamVoice {
    const AudioClip* clip = nullptr;
    const ClipStream* stream = nullptr;
    std::unique_ptr<ClipStream::Reader> reader;
    bool loop = false;
    bool sixteenBit = false;
    std::vector<float> scratch;  // a 16-bit device's block as floats
  };

  MixerAudioBackend(int voiceCount, int rate, SDL_AudioFormat format, int channels);
  // True when the clip is streamed and its stream's samples are what the mixer plays at this pitch.
  bool StreamsAsItIs(const AudioClip& clip, float pitch) const;
  bool PlayStream(int voice, const AudioClip& clip, float volume, bool loop);
  static void SDLCALL StreamEffect(int channel, void* stream, int len, void* voice);
  Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch);
  // True when the clip's samples already are what the mixer plays (float, its rate, mono, in full
  // scale) at this pitch, so the chunk can read them where they are.
  bool PlaysAsItIs(const AudioClip& clip, float pitch) const;
  bool ValidVoice(int voice) const { return voice >= 0 && voice < voiceCount_; }
  // Runs on the audio thread with each mixed block.
  static void SDLCALL PostMix(void* self, Uint8* stream, int len);
  void Master(Uint8* stream, int len);

  int voiceCount_;
  int rate_;
  SDL_AudioFormat format_;
  int deviceChannels_;
  std::vector<std::unique_ptr<Converted>> cache_;
  std::vector<std::unique_ptr<StreamVoice>> streams_;  // by voice, made on a voice's first stream
  std::vector<uint8_t> silenceBytes_;
  Mix_Chunk* silence_ = nullptr;  // what a streaming voice's channel loops
  std::atomic<float> masterVolume_{1.0f};
  // audio thread only
  SoftLimiterState limiter_;
  std::vector<float> scratch_;  // a 16-bit block as floats; sized once, at open
};

// What a host calls once its world exists: opens the mixer for the world's AudioSystem and
// installs it, or leaves the null backend with one log line when no device opens. Sources that
// were already playing (the first scene's music) start again on the device. True when sound
// comes out.
bool InstallMixerAudio(World& world);

}  // namespace engine
