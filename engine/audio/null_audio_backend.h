#pragma once
// The backend of headless runs and tests: every call becomes one plain log line, in order, and is
// also kept in a list the tests read ("audio play NAME voice=N volume=V loop=0|1", "audio stop
// voice=N", "audio pause voice=N", "audio resume voice=N", "audio voice volume voice=N volume=V",
// "audio volume V").
//
// The trace allocates (a line per call); a benchmark that counts the game's own allocations builds
// it with `trace` off, and it then does nothing at all.

#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
 public:
  // The list keeps at most this many lines; the oldest go first.
  static constexpr size_t kEventLimit = 10000;

  explicit NullAudioBackend(bool trace = true) : trace_(trace) {}

  void Play(int voice, const AudioClip& clip, float volume, float pitch, bool loop) override;
  void Stop(int voice) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void SetVoiceVolume(int voice, float volume) override;
  void SetGlobalVolume(float volume) override;
  bool IsDevice() const override { return false; }

  const std::vector<std::string>& Events() const { return events_; }
  // The lines since the previous call, oldest first.
  std::vector<std::string> TakeEvents();
  void ClearEvents() { events_.clear(); }

 private:
  void Record(std::string line);

  std::vector<std::string> events_;
  bool trace_ = true;
};

}  // namespace engine
