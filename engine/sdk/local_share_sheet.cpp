#include "engine/sdk/local_share_sheet.h"

#include "engine/core/log.h"
#include "engine/sdk/log_quote.h"

namespace engine {

LocalShareSheet::LocalShareSheet(CallbackQueue& queue, Settings initial) : settings(initial), queue_(queue) {}

void LocalShareSheet::ShareText(std::string_view text) {
  Log::Line(Concat("share: text ", LogQuote(text, 400)));
  const size_t index = requests_.size();
  requests_.push_back({std::string(text)});
  const char* refusal = text.empty() ? "nothing to share"
                        : open_      ? "the share sheet is already open"
                                     : nullptr;
  if (refusal) {
    Log::Line(Concat("share: not shown: ", refusal));
    queue_.Post(0, [this, index] {
      requests_[index].answered = true;
      onFinished.Raise(ShareResult::FAILED);
    });
    return;
  }
  open_ = true;
  const ShareResult result = settings.userCancels ? ShareResult::CANCELLED : ShareResult::SHARED;
  queue_.Post(settings.latency, [this, index, result] {
    open_ = false;
    requests_[index].result = result;
    requests_[index].answered = true;
    Log::Line(Concat("share: ", result == ShareResult::SHARED ? "shared" : "cancelled by the player"));
    onFinished.Raise(result);
  });
}

}  // namespace engine
