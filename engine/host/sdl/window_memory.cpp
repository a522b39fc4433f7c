/*
 * Reads, checks and writes the remembered window record and decides where that window may reopen.
 * Load reads the file through RecordFile and FromJson, and Save writes it back through ToJson.
 * Both keep saved_ and haveSaved_ in step with the last content read or written, so an unchanged
 * placement costs no write. Load has to run before Save, since it sets the path. ChooseSpot is
 * separate: it tests a placement against the displays present now.
 */
#include "engine/host/sdl/window_memory.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr size_t kMaxWindowFileBytes = 4096;
// Keeps the edge sums in ChooseSpot far inside an int: 1048576 + 16384 at most for a placement
// that FromJson accepted.
constexpr int kMaxCoordinate = 1 << 20;
constexpr int kMaxDisplay = 255;

// An absent key succeeds with `present` false and `out` untouched, so the caller can tell a
// missing value from a given one.
bool WindowInt(const nlohmann::json& doc, const char* key, int lo, int hi, int& out, bool& present,
               std::string& error) {
  present = false;
  const auto it = doc.find(key);
  if (it == doc.end()) return true;
  // The type is tested first because get would convert a fraction: 1280.0 is refused although its
  // value is whole.
  if (!it->is_number_integer() || it->get<int64_t>() < lo || it->get<int64_t>() > hi) {
    error = Concat("\"", key, "\" must be a whole number from ", lo, " to ", hi, ", not ", it->dump());
    return false;
  }
  out = static_cast<int>(it->get<int64_t>());
  present = true;
  return true;
}

bool WindowBool(const nlohmann::json& doc, const char* key, bool& out, std::string& error) {
  const auto it = doc.find(key);
  if (it == doc.end()) return true;
  if (!it->is_boolean()) {
    error = Concat("\"", key, "\" must be true or false, not ", it->dump());
    return false;
  }
  out = it->get<bool>();
  return true;
}

}  // namespace

WindowMemory::WindowMemory(FileOps& ops) : file_("window", "no remembered window", ops) {}

bool WindowMemory::Load(const std::string& dataDir, WindowPlacement& out) {
  out = WindowPlacement{};
  haveSaved_ = false;
  // Reset even for an empty dataDir, so that Save then finds no path and does nothing. "/data" and
  // "/data/" both give "/data/janela.json".
  file_.Reset(dataDir.empty() ? std::string() : Concat(dataDir, dataDir.back() == '/' ? "" : "/", kFileName));
  if (dataDir.empty()) return false;
  RemoveStaleTemporaries(file_.Path());
  std::string text;
  nlohmann::json doc;
  if (file_.Read(kMaxWindowFileBytes, text, doc) != RecordFile::ReadStatus::OK) return false;
  std::string error;
  if (!FromJson(doc, out, error)) {
    // FromJson may have filled some fields before it met the bad one, so the defaults are put
    // back.
    out = WindowPlacement{};
    file_.KeepBroken(error);
    return false;
  }
  saved_ = out;
  haveSaved_ = true;
  return true;
}

bool WindowMemory::Save(const WindowPlacement& placement) {
  // With no path there is nothing to keep, which counts as success. After a failed write saved_
  // stays as it was, so the same placement is tried again on the next call.
  if (file_.Path().empty() || (haveSaved_ && saved_ == placement)) return true;
  if (!file_.Save(ToJson(placement))) return false;
  saved_ = placement;
  haveSaved_ = true;
  return true;
}

bool WindowMemory::FromJson(const nlohmann::json& doc, WindowPlacement& out, std::string& error) {
  out = WindowPlacement{};
  bool hasWidth = false, hasHeight = false, hasX = false, hasY = false, present = false;
  if (!WindowInt(doc, "width", kMinSize, kMaxSize, out.width, hasWidth, error) ||
      !WindowInt(doc, "height", kMinSize, kMaxSize, out.height, hasHeight, error) ||
      !WindowInt(doc, "x", -kMaxCoordinate, kMaxCoordinate, out.x, hasX, error) ||
      !WindowInt(doc, "y", -kMaxCoordinate, kMaxCoordinate, out.y, hasY, error) ||
      !WindowInt(doc, "display", 0, kMaxDisplay, out.display, present, error) ||
      !WindowBool(doc, "fullscreen", out.fullscreen, error) ||
      !WindowBool(doc, "maximized", out.maximized, error))
    return false;
  // Half a pair is an error, not a default: a lone "x" would otherwise pair with y 0.
  if (hasWidth != hasHeight || hasX != hasY) {
    error = hasWidth != hasHeight ? "\"width\" and \"height\" go together" : "\"x\" and \"y\" go together";
    return false;
  }
  if (!hasWidth) out.width = out.height = 0;
  out.hasPosition = hasX;
  if (!hasX) out.x = out.y = 0;
  return true;
}

nlohmann::json WindowMemory::ToJson(const WindowPlacement& p) {
  nlohmann::json doc = nlohmann::json::object();
  // An unknown size is left out rather than written as 0, which FromJson would refuse as below
  // kMinSize.
  if (p.width > 0 && p.height > 0) {
    doc["width"] = p.width;
    doc["height"] = p.height;
  }
  if (p.hasPosition) {
    doc["x"] = p.x;
    doc["y"] = p.y;
  }
  doc["display"] = p.display;
  doc["fullscreen"] = p.fullscreen;
  doc["maximized"] = p.maximized;
  return doc;
}

WindowSpot WindowMemory::ChooseSpot(const WindowPlacement& p, const std::vector<SDL_Rect>& displays) {
  WindowSpot spot;
  const bool displayThere = p.display >= 0 && p.display < static_cast<int>(displays.size());
  spot.display = displayThere ? p.display : 0;
  if (!p.hasPosition) return spot;
  // A window narrower than kGrabWidth needs only its own width on the display; with width 0
  // (unknown) one point is enough.
  const int grabWidth = std::min(kGrabWidth, std::max(1, p.width));
  for (int i = 0; i < static_cast<int>(displays.size()); ++i) {
    // Full screen goes on the display the window is on: it must be the one remembered.
    if (p.fullscreen && displayThere && i != p.display) continue;
    const SDL_Rect& d = displays[static_cast<size_t>(i)];
    // The top strip of the window, clipped to this display.
    const int left = std::max(p.x, d.x), right = std::min(p.x + std::max(1, p.width), d.x + d.w);
    // On a 1920 x 1080 display at the origin, a window 1280 wide at x 1800 shows 120 points and
    // keeps its place; at x 1900 only 20 show, under 64, so it is centred. At y 1060 the strip
    // would end at 1092, past 1080, and fails too.
    const bool topOnIt = p.y >= d.y && p.y + kGrabHeight <= d.y + d.h;
    if (topOnIt && right - left >= grabWidth) {
      spot.centred = false;
      spot.x = p.x;
      spot.y = p.y;
      return spot;
    }
  }
  return spot;
}

}  // namespace engine
