#pragma once
// The share sheet simulated on the device: it logs the text and keeps every request for tests. By
// default the sheet waits for the player, who completes or cancels it on the sheet ShareOverlay draws
// (share_overlay.h), or through Answer; with waitsForPlayer off it answers by itself after `latency`
// seconds, as scripted runs that never look at the screen want.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/callback_queue.h"
#include "engine/sdk/share_sheet.h"

namespace engine {

struct LocalShareSheetSettings {
  float latency = 0.5f;        // unscaled seconds the sheet stays open when it answers by itself
  bool userCancels = false;    // answering by itself, the player backs out of the sheet
  bool waitsForPlayer = true;  // the sheet stays open until the player answers it
};

class LocalShareSheet final : public ShareSheet {
 public:
  using Settings = LocalShareSheetSettings;
  static constexpr size_t kNone = static_cast<size_t>(-1);

  struct Request {
    std::string text;
    ShareResult result = ShareResult::FAILED;
    bool answered = false;
  };

  LocalShareSheet(CallbackQueue& queue, Settings initial = {});

  Settings settings;

  void ShareText(std::string_view text) override;
  bool IsOpen() const override { return open_ != kNone; }

  // The sheet on screen still takes the player's answer (it goes once he has given one).
  bool AwaitingPlayer() const { return awaiting_; }
  // The open request's text; empty when none is open.
  std::string_view OpenText() const;
  // The player's answer to the sheet on screen, delivered like every answer at the start of a
  // frame: SHARED or CANCELLED. False, changing nothing, when no sheet awaits an answer.
  bool Answer(ShareResult result);

  // Every request, oldest first; `result` is set once answered.
  const std::vector<Request>& Requests() const { return requests_; }
  // The request onFinished was last raised for, or kNone.
  size_t LastAnswered() const { return lastAnswered_; }

 private:
  void Finish(size_t index, ShareResult result);

  CallbackQueue& queue_;
  std::vector<Request> requests_;
  size_t open_ = kNone;
  size_t lastAnswered_ = kNone;
  bool awaiting_ = false;
};

}  // namespace engine
