#pragma once
// Every clip the game can play, by name. Clips come from files or from a generator: the game plugs
// its synthesiser in with SetGenerator or SetPreparer, and the library asks it once for each name it
// does not know, keeping what it makes. A name nobody can provide is logged once and then plays nothing.
//
// Clips live in a node-based map, so a clip's address never changes while the library lives: the
// audio system's voices point at them. Clips are assets and survive scene loads. A device backend
// may play a clip's samples where they are, so the library closes after the audio system (engine.cpp
// adds it later), and a clip replaced by Add keeps its old samples until then.
//
// A long clip (a minute of music) can be made on a worker thread instead (Prepare): the library
// keeps a pending clip under its name at once, so sources may play it at any time (their voices
// wait, silent, and start when it is ready), and hands the finished samples over on the main thread
// at the start of a frame. The worker runs only the preparer's job, which touches nothing shared.
//
// Where a device plays them, long clips may be streams (SetStreaming): no samples held, only what
// makes them.

#include <functional>
#include <future>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/system.h"

namespace engine {

class AudioLibrary : public System {
 public:
  // Fills `out` (its name already set) and returns true, or returns false for a name it cannot make.
  using Generator = std::function<bool(std::string_view name, AudioClip& out)>;
  // A generator in two steps: the preparer runs on the main thread, reads what it needs and returns
  // a job that makes the clip from what it captured alone, so it may run on any thread; or an
  // empty job for a name it cannot make (it logs why).
  using Job = std::function<bool(AudioClip& out)>;
  using Preparer = std::function<Job(std::string_view name)>;

  AudioLibrary() = default;
  // Waits for clips still being made: their jobs hold nothing of the library's, but are its threads.
  ~AudioLibrary() override;
  AudioLibrary(const AudioLibrary&) = delete;
  AudioLibrary& operator=(const AudioLibrary&) = delete;

  // Adds a clip, or replaces the one with the same name in place: voices playing it read the new
  // length from the next frame on. A clip with no name is refused with a log line.
  void Add(AudioClip clip);
  // Only clips already here and ready; never asks the generator.
  const AudioClip* Find(std::string_view name) const;
  // Asked for names that were never added; a new generator gets another go at names that failed.
  // A preparer, when set, is asked first.
  void SetGenerator(Generator generator);
  void SetPreparer(Preparer preparer);
  const Preparer& CurrentPreparer() const { return preparer_; }

  // What a source plays: the stored clip (perhaps still pending), else the generator's (kept), else
  // null with one "audio clip not found: NAME" line per name. Empty names are null, silently: an unset clip.
  const AudioClip* Resolve(std::string_view name);

  // Makes `name` ahead of its first play. With a preparer and `inBackground`, its job runs on a
  // worker thread and the clip is pending until a frame hands it over; otherwise (or for a name
  // already known) it is the same as Resolve. Nothing here waits for a worker.
  void Prepare(std::string_view name, bool inBackground);
  bool IsPending(std::string_view name) const;
  size_t PendingCount() const { return pending_.size(); }
  // Waits for every worker and hands their clips over (tests; a caller that needs them now).
  void FinishPending();

  // Hands over the clips whose workers are done, before anything of the frame plays.
  void OnInput(World& world) override;

  size_t Count() const { return clips_.size(); }

  // Whether whoever plays the clips can play a streamed one (clip_stream.h): a device can, so a
  // generator may make its long clips as streams rather than whole. Off by default, and headless.
  void SetStreaming(bool on) { streaming_ = on; }
  bool Streaming() const { return streaming_; }

 private:
  struct Made {
    bool ok = false;
    AudioClip clip;
  };
  // Makes the clip here, with `job` when the preparer was already `asked` for it.
  const AudioClip* Generate(std::string_view name, bool asked, Job job);
  void HandOver(const std::string& name, Made made);
  // Hands over the finished workers' clips; all of them, waiting, when `wait`.
  void Collect(bool wait);

  std::map<std::string, AudioClip, std::less<>> clips_;
  std::set<std::string, std::less<>> missing_;
  std::vector<std::vector<float>> retired_;  // samples of replaced clips (Add)
  std::map<std::string, std::future<Made>, std::less<>> pending_;
  Generator generator_;
  Preparer preparer_;
  bool streaming_ = false;
};

}  // namespace engine
