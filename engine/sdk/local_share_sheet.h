#pragma once
// The share sheet simulated on the device: it logs the text, keeps every request for tests and
// answers after the time the player "spends" in the sheet.

#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/callback_queue.h"
#include "engine/sdk/share_sheet.h"

namespace engine {

struct LocalShareSheetSettings {
  float latency = 0.5f;      // unscaled seconds the sheet stays open
  bool userCancels = false;  // the player backs out of the sheet
};

class LocalShareSheet final : public ShareSheet {
 public:
  using Settings = LocalShareSheetSettings;

  struct Request {
    std::string text;
    ShareResult result = ShareResult::FAILED;
    bool answered = false;
  };

  LocalShareSheet(CallbackQueue& queue, Settings initial = {});

  Settings settings;

  void ShareText(std::string_view text) override;
  bool IsOpen() const override { return open_; }

  // Every request, oldest first; `result` is set once answered.
  const std::vector<Request>& Requests() const { return requests_; }

 private:
  CallbackQueue& queue_;
  std::vector<Request> requests_;
  bool open_ = false;
};

}  // namespace engine
