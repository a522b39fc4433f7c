/*
 * Records each share request and lets at most one hold the sheet open. Answers from the player,
 * the timer or a refusal go through the queue to Finish, which settles a request once and raises
 * onFinished.
 */
#include "engine/sdk/local_share_sheet.h"

#include "engine/core/log.h"
#include "engine/sdk/log_quote.h"

namespace engine {

LocalShareSheet::LocalShareSheet(CallbackQueue& queue, Settings initial) : settings(initial), queue_(queue) {}

void LocalShareSheet::ShareText(std::string_view text) {
  Log::Line(Concat("share: text ", LogQuote(text, 400)));
  // Callbacks carry the index because the vector may move its elements as it grows; requests are
  // never removed, so it stays valid.
  const size_t index = requests_.size();
  requests_.push_back({std::string(text)});
  const char* refusal = text.empty()     ? "nothing to share"
                        : open_ != kNone ? "the share sheet is already open"
                                         : nullptr;
  if (refusal) {
    Log::Line(Concat("share: not shown: ", refusal));
    queue_.Post(0, [this, index] { Finish(index, ShareResult::FAILED); });
    return;
  }
  open_ = index;
  awaiting_ = true;
  if (settings.waitsForPlayer) return;
  const ShareResult result = settings.userCancels ? ShareResult::CANCELLED : ShareResult::SHARED;
  queue_.Post(settings.latency, [this, index, result] { Finish(index, result); });
}

std::string_view LocalShareSheet::OpenText() const {
  return open_ == kNone ? std::string_view{} : std::string_view(requests_[open_].text);
}

bool LocalShareSheet::Answer(ShareResult result) {
  if (!awaiting_ || open_ == kNone || result == ShareResult::FAILED) return false;
  // Blocks a second answer at once, while the sheet still counts as open until Finish runs.
  awaiting_ = false;
  const size_t index = open_;
  queue_.Post(0, [this, index, result] { Finish(index, result); });
  return true;
}

void LocalShareSheet::Finish(size_t index, ShareResult result) {
  // The player's answer and the sheet's own timer may both be on their way: the first one counts.
  Request& request = requests_[index];
  if (request.answered) return;
  request.answered = true;
  request.result = result;
  // A request refused because another sheet was open finishes under its own index and must not
  // close that sheet.
  if (open_ == index) {
    open_ = kNone;
    awaiting_ = false;
  }
  if (result != ShareResult::FAILED)
    Log::Line(Concat("share: ", result == ShareResult::SHARED ? "shared" : "cancelled by the player"));
  lastAnswered_ = index;
  onFinished.Raise(result);
}

}  // namespace engine
