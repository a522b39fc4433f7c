/*
 * Passes urls and clipboard text to SDL, logging failures; only OpenUrl tells its caller.
 */
#include "engine/host/sdl/sdl_device_backend.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace engine {

bool SdlDeviceBackend::OpenUrl(const std::string& url) {
  // Zero means SDL launched an opener, not that the page loaded.
  if (SDL_OpenURL(url.c_str()) == 0) {
    Log::Line(Concat("device: opened url ", url));
    return true;
  }
  Log::Line(Concat("device: the desktop could not open url ", url, " (", SDL_GetError(), ")"));
  return false;
}

void SdlDeviceBackend::SetClipboardText(const std::string& text) {
  // Nonzero is failure; callers see no result.
  if (SDL_SetClipboardText(text.c_str()) != 0)
    Log::Line(Concat("device: the desktop clipboard refused the text (", SDL_GetError(), ")"));
}

}  // namespace engine
