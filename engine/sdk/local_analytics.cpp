/*
 * Numbers and stamps each report, then either sends it or, while settings.offline is true, holds
 * it in a bounded queue. Sending means a log line, one JSON line appended to the sink's file and a
 * copy kept in memory. Report empties the queue before a new report goes out, and Tick does so
 * when no new report comes, so sequence numbers leave in rising order. A failed write does not
 * keep a report out of memory.
 */
#include "engine/sdk/local_analytics.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/json_io.h"
#include "engine/sdk/log_quote.h"

namespace engine {

// The name becomes part of a file name, which is why '/' and '.' are refused.
bool LocalAnalytics::IsValidName(std::string_view name) {
  if (name.empty() || name.size() > 32) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  return true;
}

LocalAnalytics::LocalAnalytics(const CallbackQueue& clock, Settings initial, std::string servicesFolder,
                               std::string_view fallbackName, FileOps& ops)
    : settings(std::move(initial)), clock_(clock), ops_(ops), name_(settings.name) {
  if (!IsValidName(name_)) {
    std::string fallback = IsValidName(fallbackName) ? std::string(fallbackName) : std::string("sink");
    Log::Line(Concat("analytics: sink name ", LogQuote(name_),
                     " is not letters, digits, '-' or '_' (at most 32); using ", LogQuote(fallback)));
    name_ = fallback;
  }
  // Built after the name is settled, since the name is part of it. An empty folder leaves path_
  // empty, and Append then writes no file.
  if (!servicesFolder.empty())
    path_ = Concat(servicesFolder, servicesFolder.back() == '/' ? "" : "/", "analytics-", name_, ".jsonl");
}

void LocalAnalytics::ReportScreen(std::string_view screen) {
  AnalyticsReport report;
  report.kind = AnalyticsReport::Kind::SCREEN;
  report.name = screen;
  Report(std::move(report));
}

void LocalAnalytics::ReportEvent(std::string_view event, std::span<const AnalyticsParam> params) {
  AnalyticsReport report;
  report.kind = AnalyticsReport::Kind::EVENT;
  report.name = event;
  report.params.assign(params.begin(), params.end());
  Report(std::move(report));
}

void LocalAnalytics::Report(AnalyticsReport report) {
  // Stamped before the offline check, so a queued report keeps the time it was made, and dropped
  // ones leave gaps: with room for 2, reports 5, 6 and 7 made offline leave 6 and 7.
  report.sequence = nextSequence_++;
  report.time = clock_.Now();
  if (!settings.offline) {
    Flush();  // what waited goes first, so the order holds
    Send(std::move(report));
    return;
  }
  // Handled apart because the loop below would otherwise pop from an empty queue.
  if (settings.maxQueued == 0) {
    ++dropped_;
    return;
  }
  while (queued_.size() >= settings.maxQueued) {
    queued_.pop_front();
    if (dropped_++ == 0)
      Log::Line(Concat("analytics ", name_, ": offline queue full; dropping the oldest reports"));
  }
  queued_.push_back(std::move(report));
}

void LocalAnalytics::Tick() {
  if (!settings.offline && !queued_.empty()) Flush();
}

void LocalAnalytics::Flush() {
  if (queued_.empty()) return;
  Log::Line(Concat("analytics ", name_, ": online; sending ", queued_.size(), " queued reports"));
  while (!queued_.empty()) {
    AnalyticsReport report = std::move(queued_.front());
    queued_.pop_front();
    Send(std::move(report));
  }
}

void LocalAnalytics::Send(AnalyticsReport report) {
  Log::Line(Concat("analytics ", name_, ": ",
                   report.kind == AnalyticsReport::Kind::SCREEN ? "screen " : "event ", LogQuote(report.name),
                   report.params.empty() ? "" : Concat(" (", report.params.size(), " params)")));
  // Append has to run before the report is moved into sent_, which takes it whether or not the
  // file write worked.
  Append(report);
  sent_.push_back(std::move(report));
}

void LocalAnalytics::Append(const AnalyticsReport& report) {
  if (path_.empty()) return;
  nlohmann::json line = {{"seq", report.sequence},
                         {"t", report.time},
                         {"kind", report.kind == AnalyticsReport::Kind::SCREEN ? "screen" : "event"},
                         {"name", report.name}};
  if (report.kind == AnalyticsReport::Kind::EVENT) {
    nlohmann::json params = nlohmann::json::object();
    for (const AnalyticsParam& p : report.params)
      std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    line["params"] = std::move(params);
  }
  const std::string bytes = DumpJsonSafe(line, -1) + "\n";

  const int fd = settings.failWrites
                     ? -1
                     : ops_.Open(path_, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
  bool ok = fd >= 0;
  int err = settings.failWrites ? ENOSPC : errno;
  if (ok) {
    // O_APPEND puts every piece at the end, so a short write continues the same line.
    size_t done = 0;
    // After a short write of 50 of 120 bytes the next pass sends the other 70. An interrupted call
    // is retried; a write of 0 sets no errno, so EIO is reported for it.
    while (ok && done < bytes.size()) {
      const ssize_t wrote = ops_.Write(fd, bytes.data() + done, bytes.size() - done);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) {
        err = wrote < 0 ? errno : EIO;
        ok = false;
      } else {
        done += static_cast<size_t>(wrote);
      }
    }
    if (ops_.Close(fd) != 0 && ok) {
      err = errno;
      ok = false;
    }
  }
  // Only the first failure in a row is logged; a success clears the flag, so the next failure is
  // logged again.
  if (!ok && !writeFailed_) {
    writeFailed_ = true;
    Log::Line(Concat("analytics ", name_, ": could not append to ", path_, ": ", std::strerror(err),
                     "; reports are kept in memory only"));
  }
  if (ok) writeFailed_ = false;
}

}  // namespace engine
