/*
 * Runs a fixed array of voice slots and mirrors their state to a backend. Start claims a slot and
 * either plays the clip at once or leaves the voice waiting on a pending clip. OnAfterUpdate then
 * drops voices with inactive owners, forwards volume changes, starts waiting voices and moves
 * positions on. A non-null clip marks a slot as taken, and Release is the one way back to free.
 * Two global holds and each source's own pause are kept as separate flags, and the backend hears a
 * change only when the combined result changes.
 */
#include "engine/audio/audio_system.h"

#include <cmath>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/offline_mix.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Frame times summed in floats land a hair short of a round clip length.
constexpr double kEndSlack = 1e-6;

// Like Clamp01, but a NaN volume is silence rather than NaN all the way to the mixer.
float Volume01(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

}  // namespace

// A count of zero or less still gives one slot, so the pool is never empty.
AudioSystem::AudioSystem(int voiceCount)
    : backend_(std::make_unique<NullAudioBackend>()), voices_(voiceCount > 0 ? voiceCount : 1) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // Voices are released while the old backend is still in place, because Release sends it the Stop
  // calls. Swapping first would send those stops to a backend that never played the voices.
  for (int i = 0; i < VoiceCount(); ++i)
    if (voices_[i].clip) Release(i);
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
  backend_->SetGlobalVolume(globalVolume_);
}

void AudioSystem::SetGlobalVolume(float volume) {
  volume = Volume01(volume);
  // An unchanged volume is not sent again. The comparison comes after clamping, so going from 1 to
  // 5 counts as no change.
  if (volume == globalVolume_) return;
  globalVolume_ = volume;
  backend_->SetGlobalVolume(volume);
}

void AudioSystem::SetBusGain(AudioBus bus, float gain) {
  buses_.gain[static_cast<int>(bus)] = Volume01(gain);
}

void AudioSystem::SetPaused(bool paused) {
  // The combined hold is read before the flag changes, so SwitchHold can tell whether anything
  // really switched. With both flags set, clearing one leaves Holding() true and the voices stay
  // held.
  const bool was = Holding();
  paused_ = paused;
  SwitchHold(was);
}

void AudioSystem::SetHeld(bool held) {
  const bool was = Holding();
  held_ = held;
  SwitchHold(was);
}

void AudioSystem::SwitchHold(bool was) {
  const bool now = Holding();
  if (now == was) return;
  for (int i = 0; i < VoiceCount(); ++i) {
    const Voice& v = voices_[i];
    // Waiting voices are skipped too, since the backend has not been given them yet; SendToBackend
    // applies the hold when they start.
    if (!v.clip || v.paused || v.waiting) continue;  // a source's own pause outlasts the global one
    if (now)
      backend_->Pause(i);
    else
      backend_->Resume(i);
  }
}

int AudioSystem::ActiveVoices() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.clip ? 1 : 0;
  return n;
}

// ---- voices ------------------------------------------------------------------------------------

float AudioSystem::VolumeOf(const Voice& voice, const AudioSource& owner) const {
  if (owner.mute) return 0;
  // The source's volume times the voice's scale is clamped before the bus gain applies. Volume 0.5
  // at scale 4 gives 2, clamped to 1, and a bus at 0.5 then still halves it to 0.5.
  return VoiceGain(Volume01(Volume01(owner.volume) * voice.volumeScale), voice.bus, buses_);
}

int AudioSystem::FreeSlot() {
  for (int i = 0; i < VoiceCount(); ++i)
    if (!voices_[i].clip) return i;
  return -1;
}

void AudioSystem::Release(int index) {
  Voice& v = voices_[index];
  // A waiting voice was never played on the backend, so there is nothing to stop there. The flag
  // has to be tested before it is cleared on the next line.
  if (!v.waiting) backend_->Stop(index);
  v.waiting = false;
  v.clip = nullptr;
  v.owner.Reset();
  v.paused = false;
}

AudioSystem::VoiceId AudioSystem::Start(AudioSource& owner, const AudioClip& clip, bool oneShot,
                                        float volumeScale) {
  int slot = FreeSlot();
  if (slot < 0) {
    // The lowest start order among the one-shots wins: with orders 7, 4 and 9 the slot holding 4
    // is taken. If no one-shot is found, slot stays -1 and the caller gets an id that is never
    // live.
    for (int i = 0; i < VoiceCount(); ++i)
      if (voices_[i].oneShot && (slot < 0 || voices_[i].order < voices_[slot].order)) slot = i;
    if (slot < 0) {
      Log::Line(Concat("audio voice pool full (", VoiceCount(), " voices, none a one-shot); not playing ",
                       clip.name));
      return {};
    }
    // Logged before Release, which clears the clip pointer whose name is read here.
    Log::Line(Concat("audio voice pool full; voice ", slot, " (", voices_[slot].clip->name, ") stolen for ",
                     clip.name));
    Release(slot);
  }

  const World& world = owner.GetWorld();
  Voice& v = voices_[slot];
  v.clip = &clip;
  v.owner = &owner;
  v.time = 0;
  v.order = nextOrder_++;
  v.startedFrame = world.InFrame() ? world.Time().FrameCount() : 0;
  // Ids given out for the slot's earlier use stop matching from here on, so an old id cannot stop
  // or query the new voice.
  ++v.generation;
  v.pitch = owner.pitch > 0 ? owner.pitch : 0;
  v.volumeScale = volumeScale > 0 ? volumeScale : 0;
  // A one-shot does not loop even when its source has loop set.
  v.loop = !oneShot && owner.loop;
  v.oneShot = oneShot;
  v.paused = false;
  if (!ParseAudioBus(owner.bus, v.bus))
    Log::Line(
        Concat("audio source ", owner.GetNode().Path(), ": no bus \"", owner.bus, "\"; playing on effects"));
  // Needs the voice's scale and bus, so it comes after both are set. Storing it as the sent volume
  // keeps the next frame from forwarding the same value again.
  v.sentVolume = VolumeOf(v, owner);
  v.waiting = clip.pending;
  if (!v.waiting) SendToBackend(slot);
  return {slot, v.generation};
}

void AudioSystem::SendToBackend(int index) {
  Voice& v = voices_[index];
  backend_->Play(index, *v.clip, v.sentVolume, v.pitch, v.loop);
  // A voice started under a hold is played and then paused at once, so a later Resume finds it on
  // the backend at its beginning.
  if (Holding() || v.paused) backend_->Pause(index);
}

bool AudioSystem::IsLive(VoiceId id) const {
  return id.index >= 0 && id.index < VoiceCount() && voices_[id.index].clip &&
         voices_[id.index].generation == id.generation;
}

bool AudioSystem::IsVoicePaused(VoiceId id) const { return IsLive(id) && voices_[id.index].paused; }

double AudioSystem::VoiceTime(VoiceId id) const { return IsLive(id) ? voices_[id.index].time : 0; }

void AudioSystem::Stop(VoiceId id) {
  if (IsLive(id)) Release(id.index);
}

void AudioSystem::StopAll(const AudioSource& owner) {
  for (int i = 0; i < VoiceCount(); ++i)
    if (voices_[i].clip && voices_[i].owner.Id() == owner.GetId()) Release(i);
}

void AudioSystem::PauseAll(const AudioSource& owner) {
  for (int i = 0; i < VoiceCount(); ++i) {
    Voice& v = voices_[i];
    if (!v.clip || v.paused || v.owner.Id() != owner.GetId()) continue;
    // The flag is set even under a global hold. When that hold ends, SwitchHold sees it and leaves
    // this voice paused.
    v.paused = true;
    if (!Holding() && !v.waiting) backend_->Pause(i);  // under a global pause the backend already holds it
  }
}

void AudioSystem::ResumeAll(const AudioSource& owner) {
  for (int i = 0; i < VoiceCount(); ++i) {
    Voice& v = voices_[i];
    if (!v.clip || !v.paused || v.owner.Id() != owner.GetId()) continue;
    v.paused = false;
    // Under a global hold only the flag is cleared; SwitchHold resumes the voice on the backend
    // once the hold ends.
    if (!Holding() && !v.waiting) backend_->Resume(i);
  }
}

// ---- the frame ---------------------------------------------------------------------------------

void AudioSystem::OnAfterUpdate(World& world) {
  const double dt = world.Time().UnscaledDeltaTime();
  const uint64_t frame = world.Time().FrameCount();
  for (int i = 0; i < VoiceCount(); ++i) {
    Voice& v = voices_[i];
    if (!v.clip) continue;
    const AudioSource* owner = v.owner.Get();
    if (!owner || !owner->IsActiveAndEnabled()) {
      Release(i);
      continue;
    }
    const float volume = VolumeOf(v, *owner);
    if (v.waiting) {
      // Kept current while waiting, so a fade made in the meantime is already in the volume the
      // backend gets with Play.
      v.sentVolume = volume;
      if (v.clip->pending) continue;
      if (v.clip->Length() <= 0) {  // the library could not make it: nothing to play
        Release(i);
        continue;
      }
      // Ready now: it starts from the beginning, and this frame's time does not count.
      v.waiting = false;
      v.time = 0;
      v.startedFrame = frame;
      SendToBackend(i);
      continue;
    }
    if (volume != v.sentVolume) {
      v.sentVolume = volume;
      backend_->SetVoiceVolume(i, volume);
    }
    // Volume was handled above, so a fade still reaches a voice that is held. Only its position
    // stands still.
    if (Holding() || v.paused || v.startedFrame == frame) continue;

    // Pitch scales how fast the clip is used up: at pitch 2 and 0.5 s frames, a 2 s clip moves 1 s
    // a frame and ends on the second.
    v.time += dt * v.pitch;
    const double length = v.clip->Length();
    if (v.time < length - kEndSlack) continue;
    if (!v.loop)
      Release(i);
    else
      v.time = length > 0 ? std::fmod(v.time, length) : 0;
  }
}

}  // namespace engine
