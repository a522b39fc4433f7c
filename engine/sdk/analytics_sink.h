#pragma once
// One analytics service as the game sees it: screen views by name and events with named text or
// number parameters. Nothing comes back; a sink that cannot send now keeps the reports and sends
// them later, in order. Names and values are passed through exactly as given.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

struct AnalyticsParam {
  std::string name;
  std::variant<std::string, double> value;

  static AnalyticsParam Text(std::string_view name, std::string_view value) {
    return {std::string(name), std::string(value)};
  }
  static AnalyticsParam Number(std::string_view name, double value) { return {std::string(name), value}; }
  bool operator==(const AnalyticsParam&) const = default;
};

struct AnalyticsReport {
  enum class Kind { SCREEN, EVENT };
  Kind kind = Kind::EVENT;
  std::string name;
  std::vector<AnalyticsParam> params;  // empty for screens
  uint64_t sequence = 0;               // per sink, from 1, in the order reported
  double time = 0;                     // unscaled seconds when reported
};

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;

  virtual const std::string& Name() const = 0;
  virtual void ReportScreen(std::string_view screen) = 0;
  virtual void ReportEvent(std::string_view event, std::span<const AnalyticsParam> params) = 0;
  void ReportEvent(std::string_view event) { ReportEvent(event, {}); }
};

}  // namespace engine
