#pragma once
// An analytics sink simulated on the device. Every report is kept in memory (Sent, Queued) for
// tests and, once "sent", appended as one JSON line to <services-folder>/analytics-<name>.jsonl:
//
//   {"seq":1,"t":2.5,"kind":"screen","name":"Menu"}
//   {"seq":2,"t":9.0,"kind":"event","name":"Pick","params":{"breed":"beagle","level":2.0}}
//
// While offline, reports wait in a queue (oldest dropped past maxQueued) and go out in order on the
// first Tick, or the first report, after the connection is back. The file is only ever appended to;
// a line that cannot be written is logged once and the report stays in memory.
//
// The sink's name is part of a file name, so it is ours to choose: letters, digits, '-' and '_',
// at most 32 of them. Any other name is refused and replaced by the fallback the caller gives.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/file_ops.h"
#include "engine/sdk/analytics_sink.h"
#include "engine/sdk/callback_queue.h"

namespace engine {

struct LocalAnalyticsSettings {
  std::string name = "primary";
  bool offline = false;
  size_t maxQueued = 1000;
  bool failWrites = false;  // the file cannot be written (a full disk): each line is lost, logged once
};

class LocalAnalytics final : public AnalyticsSink {
 public:
  using Settings = LocalAnalyticsSettings;

  static bool IsValidName(std::string_view name);

  // `servicesFolder` empty: memory only. An invalid settings name falls back to `fallbackName`.
  LocalAnalytics(const CallbackQueue& clock, Settings initial, std::string servicesFolder,
                 std::string_view fallbackName = "sink", FileOps& ops = FileOps::System());

  // `name` is fixed at construction; changing it here has no effect.
  Settings settings;

  const std::string& Name() const override { return name_; }
  void ReportScreen(std::string_view screen) override;
  void ReportEvent(std::string_view event, std::span<const AnalyticsParam> params) override;
  using AnalyticsSink::ReportEvent;

  // Sends what waited while offline, once online again.
  void Tick();

  const std::vector<AnalyticsReport>& Sent() const { return sent_; }
  const std::deque<AnalyticsReport>& Queued() const { return queued_; }
  const std::string& FilePath() const { return path_; }
  size_t Dropped() const { return dropped_; }

 private:
  void Report(AnalyticsReport report);
  void Send(AnalyticsReport report);
  void Flush();
  void Append(const AnalyticsReport& report);

  const CallbackQueue& clock_;
  FileOps& ops_;
  std::string name_;
  std::string path_;
  std::vector<AnalyticsReport> sent_;
  std::deque<AnalyticsReport> queued_;
  uint64_t nextSequence_ = 1;
  size_t dropped_ = 0;
  bool writeFailed_ = false;  // logged once; later lines are still tried
};

}  // namespace engine
