#pragma once
// A component that plays clips by name through the world's AudioSystem and AudioLibrary: one main
// voice (Play, Stop, Pause, loops) and any number of one-shots that overlap it and each other.
// Disabling it, deactivating its node or destroying it stops everything it plays; enabling it
// again with playOnAwake set plays its clip again, as it did when it first woke.

#include <string>
#include <string_view>

#include "engine/audio/audio_system.h"
#include "engine/core/component.h"

namespace engine {

class AudioLibrary;

class AudioSource : public Component {
  ENGINE_COMPONENT(AudioSource)

 public:
  std::string clip;          // a name in the AudioLibrary
  float volume = 1;          // 0..1; read every frame, so fades work
  float pitch = 1;           // taken when a voice starts
  bool loop = false;         // taken when the main voice starts
  bool playOnAwake = false;  // plays the clip each time the source is enabled
  bool mute = false;         // keeps playing, silently
  std::string bus;           // "music" or "effects" (the default); taken when a voice starts

  // hooks
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Starts the clip from the beginning, restarting it if it was playing or paused.
  void Play();
  // Plays `clipName` once, at volume × volumeScale, over whatever already plays.
  void PlayOneShot(std::string_view clipName, float volumeScale = 1);
  // Stops the main voice and every one-shot of this source.
  void Stop();
  // Holds the main voice and the one-shots where they are, or lets them go on.
  void Pause();
  void UnPause();

  // queries
  bool IsPlaying() const;  // the main voice, not paused
  bool IsPaused() const;   // the main voice, held by Pause
  // Seconds into the main voice's clip (wrapped when looping); 0 when it is not playing. Hides
  // Component::Time(): inside a source the world's clock is GetWorld().Time().
  float Time() const;

 private:
  // False, with one log line per source, when the world lacks the audio system or the library.
  bool FindSystems();
  AudioSystem::VoiceId StartVoice(std::string_view clipName, bool oneShot, float volumeScale);

  AudioSystem::VoiceId main_;
  AudioSystem* system_ = nullptr;  // found on the first play; systems live as long as the world
  AudioLibrary* library_ = nullptr;
  bool missingSystemLogged_ = false;
};

}  // namespace engine
