#pragma once
// The platform's share sheet as the game sees it: offer a text to the player's other apps. The
// answer, whether the player shared or backed out, arrives through onFinished on the main thread at
// the start of a frame (see CallbackQueue). Opening web addresses is Device::OpenUrl.

#include <string_view>

#include "engine/core/event.h"

namespace engine {

enum class ShareResult { SHARED, CANCELLED, FAILED };

const char* ShareResultName(ShareResult result);

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;

  virtual void ShareText(std::string_view text) = 0;
  virtual bool IsOpen() const = 0;

  Event<ShareResult> onFinished;
};

}  // namespace engine
