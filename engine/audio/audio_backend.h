#pragma once
// What the audio system needs from whatever makes sound. The system owns all timing and voice
// bookkeeping; a backend only mirrors it. Voices are small integers 0..VoiceCount-1 that the system
// hands out and reuses, so a device backend can map them one to one onto mixer channels.
//
// Order of calls for one voice: Play, then any of SetVoiceVolume / Pause / Resume, then Stop (also
// when the clip ran out by itself, so a backend may free what it holds for the voice there). A
// voice number is played again only after its Stop.

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // `clip` lives at least until this voice's Stop. `volume` is 0..1, the source's volume times
  // its bus's gain, before the master stage (global volume, then the limiter: soft_limiter.h);
  // `pitch` >= 0 scales speed (and so length), 1 being as recorded.
  virtual void Play(int voice, const AudioClip& clip, float volume, float pitch, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;
  virtual void SetVoiceVolume(int voice, float volume) = 0;
  // 0..1, applied to the summed voices ahead of the limiter.
  virtual void SetGlobalVolume(float volume) = 0;
  // True when sound really comes out of something.
  virtual bool IsDevice() const = 0;
};

}  // namespace engine
