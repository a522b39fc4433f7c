#include "engine/audio/audio_library.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

// A worker makes its clip mostly from idle time: on a machine with few cores (and a software GL
// that rasterises on them) it would otherwise take its share from the first frames, and the menu's
// first frame came later on two cores. Nice 10 still gets about a tenth of a busy core, so the
// level's music (about 90 ms of work) is ready within a second or so even then; nice 19 could
// leave it waiting for many seconds. Linux keeps a nice value per thread.
void YieldToTheFrames() {
#if defined(__linux__)
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

}  // namespace

AudioLibrary::~AudioLibrary() {
  for (auto& [name, made] : pending_) made.wait();
}

void AudioLibrary::Add(AudioClip clip) {
  if (clip.name.empty()) {
    Log::Line("audio clip refused: it has no name");
    return;
  }
  // A clip added over one still being made wins; the worker's result is dropped when it comes.
  clip.pending = false;
  missing_.erase(clip.name);
  auto it = clips_.find(clip.name);
  if (it != clips_.end()) {
    // A device may still be reading the old samples (its voices end at the next frame): they are
    // kept until the library closes. Replacing clips is for tools and tests, so this stays small.
    if (!it->second.samples.empty()) retired_.push_back(std::move(it->second.samples));
    it->second = std::move(clip);  // in place, so pointers held by voices stay valid
    return;
  }
  std::string key = clip.name;
  clips_.emplace(std::move(key), std::move(clip));
}

const AudioClip* AudioLibrary::Find(std::string_view name) const {
  auto it = clips_.find(name);
  return it != clips_.end() && !it->second.pending ? &it->second : nullptr;
}

void AudioLibrary::SetGenerator(Generator generator) {
  generator_ = std::move(generator);
  missing_.clear();
}

void AudioLibrary::SetPreparer(Preparer preparer) {
  preparer_ = std::move(preparer);
  missing_.clear();
}

const AudioClip* AudioLibrary::Generate(std::string_view name, bool asked, Job job) {
  AudioClip made;
  made.name = name;
  bool ok = false;
  if (!asked && preparer_) job = preparer_(name);
  if (job) ok = job(made);
  if (!ok && generator_) ok = generator_(name, made);
  if (ok) {
    made.name = name;  // cached under the name asked for, whatever the generator wrote
    made.pending = false;
    // emplace keeps a clip the generator added by itself under the same name
    return &clips_.emplace(std::string(name), std::move(made)).first->second;
  }
  missing_.emplace(name);
  Log::Line(Concat("audio clip not found: ", name));
  return nullptr;
}

const AudioClip* AudioLibrary::Resolve(std::string_view name) {
  if (name.empty() || missing_.find(name) != missing_.end()) return nullptr;
  auto it = clips_.find(name);
  if (it != clips_.end()) return &it->second;
  return Generate(name, false, Job());
}

void AudioLibrary::Prepare(std::string_view name, bool inBackground) {
  if (name.empty() || clips_.find(name) != clips_.end() || missing_.find(name) != missing_.end()) return;
  Job job = preparer_ ? preparer_(name) : Job();
  if (!job || !inBackground) {
    Generate(name, true, std::move(job));
    return;
  }
  std::string key(name);
  pending_.emplace(key, std::async(std::launch::async, [job = std::move(job), key] {
                     YieldToTheFrames();
                     Made made;
                     made.clip.name = key;
                     made.ok = job(made.clip);
                     return made;
                   }));
  AudioClip stand;
  stand.name = key;
  stand.pending = true;
  clips_.emplace(std::move(key), std::move(stand));
}

bool AudioLibrary::IsPending(std::string_view name) const { return pending_.find(name) != pending_.end(); }

void AudioLibrary::HandOver(const std::string& name, Made made) {
  auto it = clips_.find(name);
  if (it == clips_.end() || !it->second.pending) return;  // replaced by Add meanwhile
  if (!made.ok) {
    // Kept as an empty clip, since waiting voices hold its address: they end at once (or loop
    // nothing); new plays of the name get null, as for any missing clip.
    missing_.emplace(name);
    Log::Line(Concat("audio clip not found: ", name));
    made.clip = AudioClip();
  }
  made.clip.name = name;
  made.clip.pending = false;
  it->second = std::move(made.clip);  // in place: waiting voices hold this address
}

void AudioLibrary::Collect(bool wait) {
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (!wait && it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++it;
      continue;
    }
    HandOver(it->first, it->second.get());
    it = pending_.erase(it);
  }
}

void AudioLibrary::FinishPending() { Collect(true); }

void AudioLibrary::OnInput(World&) {
  if (!pending_.empty()) Collect(false);
}

}  // namespace engine
