/*
 * Turns a share result into its enumerator's spelling, with "?" for a value outside the enum.
 */
#include "engine/sdk/share_sheet.h"

namespace engine {

const char* ShareResultName(ShareResult result) {
  switch (result) {
    case ShareResult::SHARED: return "SHARED";
    case ShareResult::CANCELLED: return "CANCELLED";
    case ShareResult::FAILED: return "FAILED";
  }
  return "?";
}

}  // namespace engine
