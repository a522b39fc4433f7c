#pragma once
// Playback: a fixed pool of voices, the global volume and a global pause, in front of a backend.
//
// How it works. A voice is one clip playing for one AudioSource: its main voice (Play) or a one-shot
// (PlayOneShot) that overlaps anything else. The system keeps each voice's position itself and
// advances it in OnAfterUpdate by the UNSCALED frame time, times the voice's pitch: audio ignores
// the game's time scale, so a paused game (scale 0.0001) still hears its sounds end and its music
// go on. A non-looping voice ends once its position reaches the clip's length and frees its slot;
// a looping one wraps. A voice started during a frame begins advancing on the next one, since that
// frame's time had passed before it started.
//
// The pool is allocated once, at construction. When it is full, a new voice takes the slot of the
// oldest one-shot (with a log line); when no one-shot is there to take, the new voice is refused
// (with a log line). Main voices are never stolen: they are music and loops that must not vanish.
//
// Every voice belongs to an enabled source, which stops its voices when it is disabled, its node
// is deactivated or it is destroyed; each frame also drops any voice whose owner is gone or off
// by a path that skipped those hooks, so nothing plays for a source that cannot. Source volume
// and mute are read every frame and forwarded when they change (fades); pitch and loop are taken
// when a voice starts.
//
// Each voice plays on its source's bus (audio_bus.h); what the backend hears as a voice's volume
// is the source's volume times that bus's gain, so a bus change reaches every voice on it the
// next frame.
//
// A voice started on a pending clip (one the library is still making, AudioLibrary::Prepare) waits:
// it counts as playing, stays at time 0 and is sent to the backend on the first frame after the
// clip is ready, so music asked for early simply starts a moment late.
//
// The backend mirrors all of this (audio_backend.h); NullAudioBackend is the default.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_bus.h"
#include "engine/core/object.h"
#include "engine/core/system.h"

namespace engine {

class AudioSource;

class AudioSystem : public System {
 public:
  static constexpr int kDefaultVoiceCount = 64;

  explicit AudioSystem(int voiceCount = kDefaultVoiceCount);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Stops every voice on the old backend, then hands the global volume to the new one. Hosts set
  // theirs before building the scene. nullptr goes back to a NullAudioBackend.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& Backend() { return *backend_; }

  // Like a listener's volume: 0..1, clamped (NaN reads as 0); forwarded to the backend on change.
  void SetGlobalVolume(float volume);
  float GlobalVolume() const { return globalVolume_; }

  // 0..1, clamped (NaN reads as 0); voices on the bus follow from the next frame.
  void SetBusGain(AudioBus bus, float gain);
  float BusGain(AudioBus bus) const { return buses_.Of(bus); }
  const AudioBusGains& BusGains() const { return buses_; }

  // Holds every voice where it is, on top of any source's own pause; voices started meanwhile
  // start held.
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }
  // A second hold of the same kind, for a screen of the outside services (an advertisement) that
  // silences the game while it shows; the two never undo each other.
  void SetHeld(bool held);
  bool Held() const { return held_; }

  // queries
  int VoiceCount() const { return static_cast<int>(voices_.size()); }
  int ActiveVoices() const;

  void OnAfterUpdate(World& world) override;

 private:
  friend class AudioSource;

  // A voice as its source remembers it: the slot and the generation of the slot's use, so a slot
  // reused by someone else no longer answers to the old id.
  struct VoiceId {
    int index = -1;
    uint32_t generation = 0;
  };

  struct Voice {
    const AudioClip* clip = nullptr;  // null when the slot is free
    Ref<AudioSource> owner;           // a handle, so an owner that went away unseen reads null
    double time = 0;
    uint64_t order = 0;         // start order, for stealing the oldest
    uint64_t startedFrame = 0;  // frame whose time must not count; 0 when started between frames
    uint32_t generation = 0;
    float pitch = 1;
    float volumeScale = 1;  // a one-shot's own scale
    float sentVolume = 0;   // as the backend last heard it
    bool loop = false;
    bool oneShot = false;
    bool paused = false;   // by its source
    bool waiting = false;  // on a pending clip: the backend has not heard of it yet
    AudioBus bus = AudioBus::EFFECTS;
  };

  // for AudioSource
  VoiceId Start(AudioSource& owner, const AudioClip& clip, bool oneShot, float volumeScale);
  void Stop(VoiceId id);
  void StopAll(const AudioSource& owner);
  void PauseAll(const AudioSource& owner);
  void ResumeAll(const AudioSource& owner);
  bool IsLive(VoiceId id) const;
  bool IsVoicePaused(VoiceId id) const;
  double VoiceTime(VoiceId id) const;

  int FreeSlot();
  void Release(int index);
  // Plays the voice on the backend, held if the voice or the whole system is.
  void SendToBackend(int index);
  float VolumeOf(const Voice& voice, const AudioSource& owner) const;
  bool Holding() const { return paused_ || held_; }
  // Pauses or resumes the backend's voices when the global hold changed from `was`.
  void SwitchHold(bool was);

  std::unique_ptr<AudioBackend> backend_;
  std::vector<Voice> voices_;
  uint64_t nextOrder_ = 1;
  float globalVolume_ = 1;
  AudioBusGains buses_;
  bool paused_ = false;
  bool held_ = false;
};

}  // namespace engine
