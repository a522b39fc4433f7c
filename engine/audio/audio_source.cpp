/*
 * Turns a source's settings into voices of the AudioSystem. Play and PlayOneShot both go through
 * StartVoice, which resolves the clip name in the AudioLibrary and starts a voice owned by this
 * source. Only the voice from Play is remembered, in main_, and the state queries look at that one
 * alone, while Stop, Pause and UnPause act on all the source's voices.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_library.h"
#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource, [](FieldTable<AudioSource>& f) {
  f.Field("clip", &AudioSource::clip);
  f.Field("volume", &AudioSource::volume);
  f.Field("pitch", &AudioSource::pitch);
  f.Field("loop", &AudioSource::loop);
  f.Field("playOnAwake", &AudioSource::playOnAwake);
  f.Field("mute", &AudioSource::mute);
  f.Field("bus", &AudioSource::bus);
})

void AudioSource::OnEnable() {
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

bool AudioSource::FindSystems() {
  if (system_ && library_) return true;
  AudioSystem* system = GetWorld().GetSystem<AudioSystem>();
  AudioLibrary* library = GetWorld().GetSystem<AudioLibrary>();
  // Both pointers are stored together or not at all, so a non-null system_ implies a library_. A
  // failed search is repeated at the next attempt to play, but logged only once.
  if (system && library) {
    system_ = system;
    library_ = library;
    return true;
  }
  if (!missingSystemLogged_) {
    missingSystemLogged_ = true;
    Log::Line(Concat("audio source ", GetNode().Path(), ": the world has no ",
                     system ? "AudioLibrary" : "AudioSystem", "; it plays nothing"));
  }
  return false;
}

AudioSystem::VoiceId AudioSource::StartVoice(std::string_view clipName, bool oneShot, float volumeScale) {
  if (!IsActiveAndEnabled() || IsDestroyPending() || GetNode().IsDestroyPending()) {
    Log::Line(Concat("audio source ", GetNode().Path(), " is disabled or inactive; not playing ", clipName));
    return {};
  }
  if (!FindSystems()) return {};
  // May be a clip still pending, whose voice then waits; for null the library has done any
  // logging.
  const AudioClip* found = library_->Resolve(clipName);
  if (!found) return {};
  return system_->Start(*this, *found, oneShot, volumeScale);
}

void AudioSource::Play() {
  // system_ is set on the first attempt to play, so without it nothing was ever started.
  if (system_) system_->Stop(main_);
  // Overwritten even when nothing starts, so after a failed Play the queries report an empty voice
  // rather than the stopped one.
  main_ = StartVoice(clip, false, 1);
}

void AudioSource::PlayOneShot(std::string_view clipName, float volumeScale) {
  // The voice id is dropped, so one-shots overlap freely and a later Play doesn't cut them; Stop
  // still ends them through StopAll.
  StartVoice(clipName, true, volumeScale);
}

void AudioSource::Stop() {
  main_ = {};
  if (system_) system_->StopAll(*this);
}

void AudioSource::Pause() {
  if (system_) system_->PauseAll(*this);
}

void AudioSource::UnPause() {
  if (system_) system_->ResumeAll(*this);
}

bool AudioSource::IsPlaying() const {
  // A paused voice is still live, hence the second test: while paused, this is false and IsPaused
  // is true.
  return system_ && system_->IsLive(main_) && !system_->IsVoicePaused(main_);
}

bool AudioSource::IsPaused() const { return system_ && system_->IsVoicePaused(main_); }

float AudioSource::Time() const { return system_ ? static_cast<float>(system_->VoiceTime(main_)) : 0.0f; }

}  // namespace engine
