/*
 * Plays nothing: each call is turned into a text line that Record logs and adds to a bounded list.
 * No voice state is kept, so calls are recorded just as they come. With tracing off, the calls
 * return before any text is built.
 */
#include "engine/audio/null_audio_backend.h"

#include <utility>

#include "engine/core/log.h"

namespace engine {

void NullAudioBackend::Play(int voice, const AudioClip& clip, float volume, float /*pitch*/, bool loop) {
  if (!trace_) return;
  Record(Concat("audio play ", clip.name, " voice=", voice, " volume=", volume, " loop=", loop ? 1 : 0));
}

void NullAudioBackend::Stop(int voice) {
  if (trace_) Record(Concat("audio stop voice=", voice));
}

void NullAudioBackend::Pause(int voice) {
  if (trace_) Record(Concat("audio pause voice=", voice));
}

void NullAudioBackend::Resume(int voice) {
  if (trace_) Record(Concat("audio resume voice=", voice));
}

void NullAudioBackend::SetVoiceVolume(int voice, float volume) {
  if (trace_) Record(Concat("audio voice volume voice=", voice, " volume=", volume));
}

void NullAudioBackend::SetGlobalVolume(float volume) {
  if (trace_) Record(Concat("audio volume ", volume));
}

std::vector<std::string> NullAudioBackend::TakeEvents() {
  std::vector<std::string> out;
  // The swap hands over the lines without copying them and leaves the list empty for the next
  // call.
  out.swap(events_);
  return out;
}

void NullAudioBackend::Record(std::string line) {
  Log::Line(line);
  // Dropping a whole half at once keeps a long headless run from shifting the list every call.
  if (events_.size() >= kEventLimit)
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(kEventLimit / 2));
  // Moved last, after the log has read it. A call that finds 10000 lines drops 5000 and leaves
  // 5001.
  events_.push_back(std::move(line));
}

}  // namespace engine
