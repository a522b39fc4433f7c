#include "engine/host/sdl/mixer_audio_backend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// Random pitch variations would otherwise make a conversion per play; 1/200 steps are below
// what anyone hears.
constexpr float kPitchStep = 1.0f / 200.0f;
// Slower than this the clip would grow without end; such a voice is silent, as a stopped tape.
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 8.0f;

// On a 16-bit device SDL_mixer clamps its channel sum at full scale before the post-mix hook sees
// it, so channels play at half and the hook makes up for it: a pile-up of effects reaches the
// limiter whole. (Float sums pass unclamped, and would reach the speakers past full scale.)
constexpr float kChannelHeadroom = 0.5f;

float QuantisedPitch(float pitch) {
  if (!std::isfinite(pitch)) return 1;
  return std::round(pitch / kPitchStep) * kPitchStep;
}

int MixerVolume(float volume) {
  if (!(volume > 0)) return 0;  // NaN too
  return static_cast<int>(std::lround(std::min(volume, 1.0f) * kChannelHeadroom * MIX_MAX_VOLUME));
}

}  // namespace

MixerAudioBackend::MixerAudioBackend(int voiceCount, int rate, SDL_AudioFormat format, int channels)
    : voiceCount_(voiceCount),
      rate_(rate),
      format_(format),
      deviceChannels_(channels),
      streams_(static_cast<size_t>(voiceCount)),
      scratch_(static_cast<size_t>(kBufferFrames) * static_cast<size_t>(channels)) {
  // A device block's worth: the mixer hands the effect at most that much of the chunk at a time.
  const size_t bytesPerSample = format == AUDIO_F32SYS ? sizeof(float) : sizeof(int16_t);
  silenceBytes_.assign(static_cast<size_t>(kBufferFrames) * static_cast<size_t>(channels) * bytesPerSample,
                       0);
  silence_ = Mix_QuickLoad_RAW(silenceBytes_.data(), static_cast<Uint32>(silenceBytes_.size()));
}

void SDLCALL MixerAudioBackend::PostMix(void* self, Uint8* stream, int len) {
  static_cast<MixerAudioBackend*>(self)->Master(stream, len);
}

void MixerAudioBackend::Master(Uint8* stream, int len) {
  if (!stream || len <= 0) return;
  const float volume = masterVolume_.load(std::memory_order_relaxed);
  const float makeUp = 1.0f / kChannelHeadroom;
  const size_t channels = static_cast<size_t>(deviceChannels_);
  if (format_ == AUDIO_F32SYS) {
    const size_t frames = static_cast<size_t>(len) / (sizeof(float) * channels);
    // SDL hands the block over aligned for its own float mixing.
    float* block = reinterpret_cast<float*>(stream);
    for (size_t i = 0; i < frames * channels; ++i) block[i] *= makeUp;
    ApplyMaster(block, frames, deviceChannels_, rate_, volume, limiter_);
    return;
  }
  // 16-bit: through the float scratch a block at a time, so the same code limits it.
  const size_t samples = static_cast<size_t>(len) / sizeof(int16_t);
  for (size_t done = 0; done < samples;) {
    const size_t n = std::min(scratch_.size() - scratch_.size() % channels, samples - done);
    for (size_t i = 0; i < n; ++i) {
      int16_t s;
      std::memcpy(&s, stream + (done + i) * sizeof s, sizeof s);
      scratch_[i] = static_cast<float>(s) / 32768.0f * makeUp;
    }
    ApplyMaster(scratch_.data(), n / channels, deviceChannels_, rate_, volume, limiter_);
    for (size_t i = 0; i < n; ++i) {
      const int16_t s = static_cast<int16_t>(std::lround(std::clamp(scratch_[i], -1.0f, 1.0f) * 32767.0f));
      std::memcpy(stream + (done + i) * sizeof s, &s, sizeof s);
    }
    done += n;
  }
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(int voiceCount, std::string& error) {
  if (voiceCount <= 0) {
    error = Concat("audio: no voices to play (", voiceCount, ")");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = Concat("audio: SDL cannot start its audio: ", SDL_GetError());
    return nullptr;
  }
  // The engine's sound is mono (the offline mix is too, and the limiter is linked across channels),
  // so the mixer mixes one channel and SDL spreads it to the device's: every converted clip is half
  // the size of a stereo one (the level's minute of music, 10.6 MB instead of 21.2) and sounds the
  // same. Float at 44.1 kHz is asked for; a device that differs in rate is taken as it is and the
  // clips are converted to it. The sample format is held, so SDL converts.
  if (Mix_OpenAudioDevice(kRate, AUDIO_F32SYS, kMixChannels, kBufferFrames, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
    error =
        Concat("audio: no device opens (driver \"",
               SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none", "\"): ", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  if ((format != AUDIO_F32SYS && format != AUDIO_S16SYS) || rate <= 0 || channels <= 0) {
    error = Concat("audio: the device opened in a format the engine does not write (format ", format, ", ",
                   rate, " Hz, ", channels, " channels)");
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  if (Mix_AllocateChannels(voiceCount) != voiceCount) {
    error = Concat("audio: the mixer refused ", voiceCount, " channels: ", Mix_GetError());
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // The master volume outlives a closed device; it stays at full, the post-mix hook applies ours.
  Mix_MasterVolume(MIX_MAX_VOLUME);
  std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend(voiceCount, rate, format, channels));
  Mix_SetPostMix(&MixerAudioBackend::PostMix, backend.get());
  return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
  // Channels first: a chunk must not be freed while the mixer thread reads it.
  Mix_HaltChannel(-1);
  Mix_SetPostMix(nullptr, nullptr);
  for (int voice = 0; voice < voiceCount_; ++voice) Mix_UnregisterAllEffects(voice);
  for (auto& c : cache_) Mix_FreeChunk(c->chunk);
  cache_.clear();
  if (silence_) Mix_FreeChunk(silence_);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioBackend::PlaysAsItIs(const AudioClip& clip, float pitch) const {
  if (format_ != AUDIO_F32SYS || pitch != 1 || clip.sampleRate != rate_ || clip.channels != deviceChannels_)
    return false;
  // The copy would clamp; a clip already inside full scale (every synthesised one) is the same.
  for (float s : clip.samples)
    if (!(s >= -1.0f && s <= 1.0f)) return false;
  return true;
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClip& clip, float pitch) {
  const ClipStream* stream = clip.samples.empty() ? clip.stream.get() : nullptr;
  for (const auto& c : cache_)
    if (c->clip == &clip && c->samples == clip.samples.data() && c->sampleCount == clip.samples.size() &&
        c->stream == stream && c->sampleRate == clip.sampleRate && c->pitch == pitch)
      return c->chunk;

  const size_t inFrames = clip.Frames();
  if (inFrames == 0 || clip.sampleRate <= 0 || clip.channels <= 0) return nullptr;
  // A streamed clip the mixer cannot read as it is (another rate, a pitch) is read whole for the
  // conversion, which is all that is kept.
  std::vector<float> whole;
  if (stream) {
    whole.resize(inFrames * static_cast<size_t>(clip.channels));
    stream->NewReader()->Read(whole.data(), whole.size(), false);
  }
  const std::vector<float>& source = stream ? whole : clip.samples;
  if (!stream && PlaysAsItIs(clip, pitch)) {
    // The mixer reads the clip's own samples: the level's minute of music is held once, not twice.
    // Safe because the clip outlives its voices' Stop (audio_backend.h), and the library keeps a
    // replaced clip's samples until it closes, after the system that owns this backend.
    const size_t byteCount = clip.samples.size() * sizeof(float);
    if (byteCount > 0xFFFFFFFFu) return nullptr;
    auto shared = std::make_unique<Converted>();
    shared->clip = &clip;
    shared->samples = clip.samples.data();
    shared->sampleCount = clip.samples.size();
    shared->sampleRate = clip.sampleRate;
    shared->pitch = pitch;
    // The mixer only reads a chunk it did not allocate.
    shared->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<float*>(clip.samples.data())),
                                      static_cast<Uint32>(byteCount));
    if (!shared->chunk) {
      Log::Line(Concat("audio: the mixer refused the clip \"", clip.name, "\": ", Mix_GetError()));
      return nullptr;
    }
    cache_.push_back(std::move(shared));
    return cache_.back()->chunk;
  }
  // One source frame per output frame at this step; linear interpolation is plenty for the
  // synthesised clips, which carry little above a few kHz.
  const double step = static_cast<double>(clip.sampleRate) * pitch / rate_;
  const size_t outFrames = static_cast<size_t>(std::ceil(static_cast<double>(inFrames) / step));
  if (outFrames == 0) return nullptr;
  const size_t bytesPerSample = format_ == AUDIO_F32SYS ? sizeof(float) : sizeof(int16_t);
  const size_t outChannels = static_cast<size_t>(deviceChannels_);
  const size_t inChannels = static_cast<size_t>(clip.channels);
  const size_t byteCount = outFrames * outChannels * bytesPerSample;
  if (byteCount > 0xFFFFFFFFu) return nullptr;

  auto converted = std::make_unique<Converted>();
  converted->clip = &clip;
  converted->samples = clip.samples.data();
  converted->sampleCount = clip.samples.size();
  converted->stream = stream;
  converted->sampleRate = clip.sampleRate;
  converted->pitch = pitch;
  converted->bytes.resize(byteCount);
  uint8_t* out = converted->bytes.data();

  auto sampleAt = [&](size_t frame, size_t channel) { return source[frame * inChannels + channel]; };
  for (size_t i = 0; i < outFrames; ++i) {
    const double pos = static_cast<double>(i) * step;
    const size_t f0 = std::min(static_cast<size_t>(pos), inFrames - 1);
    const size_t f1 = std::min(f0 + 1, inFrames - 1);
    const float t = static_cast<float>(pos - static_cast<double>(f0));
    for (size_t ch = 0; ch < outChannels; ++ch) {
      float value = 0;
      if (inChannels == outChannels) {
        value = sampleAt(f0, ch) + (sampleAt(f1, ch) - sampleAt(f0, ch)) * t;
      } else {
        // Different layouts meet at mono: the source's average goes to every device channel.
        for (size_t c = 0; c < inChannels; ++c)
          value += sampleAt(f0, c) + (sampleAt(f1, c) - sampleAt(f0, c)) * t;
        value /= static_cast<float>(inChannels);
      }
      value = std::clamp(value, -1.0f, 1.0f);
      if (format_ == AUDIO_F32SYS) {
        std::memcpy(out, &value, sizeof value);
      } else {
        const int16_t s = static_cast<int16_t>(std::lround(value * 32767.0f));
        std::memcpy(out, &s, sizeof s);
      }
      out += bytesPerSample;
    }
  }
  converted->chunk = Mix_QuickLoad_RAW(converted->bytes.data(), static_cast<Uint32>(byteCount));
  if (!converted->chunk) {
    Log::Line(Concat("audio: the mixer refused the clip \"", clip.name, "\": ", Mix_GetError()));
    return nullptr;
  }
  cache_.push_back(std::move(converted));
  return cache_.back()->chunk;
}

void MixerAudioBackend::Play(int voice, const AudioClip& clip, float volume, float pitch, bool loop) {
  if (!ValidVoice(voice)) return;
  Mix_HaltChannel(voice);
  Mix_UnregisterAllEffects(voice);  // a stream's, when this voice played one
  const float p = QuantisedPitch(pitch);
  if (p < kMinPitch) return;  // timed by the system, heard as nothing
  if (StreamsAsItIs(clip, p)) {
    PlayStream(voice, clip, volume, loop);
    return;
  }
  Mix_Chunk* chunk = ChunkFor(clip, std::min(p, kMaxPitch));
  if (!chunk) return;  // a clip known only by its length plays as silence
  Mix_Volume(voice, MixerVolume(volume));
  if (Mix_PlayChannel(voice, chunk, loop ? -1 : 0) < 0)
    Log::Line(Concat("audio: cannot play \"", clip.name, "\" on voice ", voice, ": ", Mix_GetError()));
}

void MixerAudioBackend::Stop(int voice) {
  if (!ValidVoice(voice)) return;
  Mix_HaltChannel(voice);
  Mix_UnregisterAllEffects(voice);
}

bool MixerAudioBackend::StreamsAsItIs(const AudioClip& clip, float pitch) const {
  return clip.samples.empty() && clip.stream && pitch == 1 && clip.sampleRate == rate_ &&
         clip.channels == deviceChannels_ && silence_;
}

bool MixerAudioBackend::PlayStream(int voice, const AudioClip& clip, float volume, bool loop) {
  // The channel is halted and its effects gone, so the audio thread reads none of this now.
  std::unique_ptr<StreamVoice>& slot = streams_[static_cast<size_t>(voice)];
  if (!slot) slot = std::make_unique<StreamVoice>();
  StreamVoice& v = *slot;
  if (v.clip == &clip && v.stream == clip.stream.get() && v.reader) {
    v.reader->Rewind();
  } else {
    v.clip = &clip;
    v.stream = clip.stream.get();
    v.reader = clip.stream->NewReader();
  }
  v.loop = loop;
  v.sixteenBit = format_ != AUDIO_F32SYS;
  if (v.sixteenBit && v.scratch.empty()) v.scratch.resize(scratch_.size());
  Mix_Volume(voice, MixerVolume(volume));
  if (Mix_RegisterEffect(voice, &MixerAudioBackend::StreamEffect, nullptr, &v) == 0 ||
      Mix_PlayChannel(voice, silence_, -1) < 0) {
    Log::Line(Concat("audio: cannot play \"", clip.name, "\" on voice ", voice, ": ", Mix_GetError()));
    Mix_UnregisterAllEffects(voice);
    return false;
  }
  return true;
}

void SDLCALL MixerAudioBackend::StreamEffect(int, void* stream, int len, void* voice) {
  StreamVoice& v = *static_cast<StreamVoice*>(voice);
  if (!stream || len <= 0) return;
  auto* bytes = static_cast<uint8_t*>(stream);
  if (!v.sixteenBit) {
    // SDL_mixer's copy of the chunk, aligned for float mixing.
    v.reader->Read(reinterpret_cast<float*>(bytes), static_cast<size_t>(len) / sizeof(float), v.loop);
    return;
  }
  // As a whole clip is converted for a 16-bit device.
  const size_t samples = static_cast<size_t>(len) / sizeof(int16_t);
  for (size_t done = 0; done < samples;) {
    const size_t n = std::min(v.scratch.size(), samples - done);
    v.reader->Read(v.scratch.data(), n, v.loop);
    for (size_t i = 0; i < n; ++i) {
      const int16_t s = static_cast<int16_t>(std::lround(std::clamp(v.scratch[i], -1.0f, 1.0f) * 32767.0f));
      std::memcpy(bytes + (done + i) * sizeof s, &s, sizeof s);
    }
    done += n;
  }
}

void MixerAudioBackend::Pause(int voice) {
  if (ValidVoice(voice)) Mix_Pause(voice);
}

void MixerAudioBackend::Resume(int voice) {
  if (ValidVoice(voice)) Mix_Resume(voice);
}

void MixerAudioBackend::SetVoiceVolume(int voice, float volume) {
  if (ValidVoice(voice)) Mix_Volume(voice, MixerVolume(volume));
}

void MixerAudioBackend::SetGlobalVolume(float volume) {
  masterVolume_.store(volume > 0 ? std::min(volume, 1.0f) : 0.0f, std::memory_order_relaxed);
}

bool InstallMixerAudio(World& world) {
  AudioSystem* system = world.GetSystem<AudioSystem>();
  if (!system) {
    Log::Line("audio: the world has no audio system; no sound");
    return false;
  }
  std::string error;
  std::unique_ptr<MixerAudioBackend> backend = MixerAudioBackend::Open(system->VoiceCount(), error);
  if (!backend) {
    Log::Line(Concat(error, "; running without sound"));
    return false;
  }
  Log::Line(Concat("audio: ", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", " driver, ",
                   backend->Rate(), " Hz, ", backend->DeviceChannels(), " channels, ",
                   backend->Format() == AUDIO_F32SYS ? "float" : "16-bit", ", ", system->VoiceCount(),
                   " voices"));
  // A device plays streamed clips, so long ones need not be held whole from now on.
  if (auto* library = world.GetSystem<AudioLibrary>()) library->SetStreaming(true);
  // Changing backends stops every voice, so what the scene started on the null backend is
  // started again here.
  std::vector<AudioSource*> sources;
  world.FindComponents(sources);
  std::vector<AudioSource*> playing;
  for (AudioSource* s : sources)
    if (s->Enabled() && s->IsPlaying()) playing.push_back(s);
  system->SetBackend(std::move(backend));
  for (AudioSource* s : playing) s->Play();
  return true;
}

}  // namespace engine
