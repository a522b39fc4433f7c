/*
 * Turns JSON into float arrays and colours for the field traits, and words the complaint when a
 * value does not fit. Both readers return false with the reason in error, and JsonTypeName
 * supplies the "got ..." half of their type messages.
 */
#include "engine/core/fields.h"

#include <cctype>
#include <cstdlib>

namespace engine::detail {

std::string JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    default: return "an unsupported value";
  }
}

// Takes a list of exactly count numbers, or an object keyed by axis whose extra keys are ignored.
// count is at most 4, the length of kAxes. Values are stored one at a time, so after a failure out
// may be partly filled; callers pass a scratch array.
bool ReadFloats(const Json& j, float* out, int count, std::string& error) {
  static const char* const kAxes[] = {"x", "y", "z", "w"};
  std::string expected = "expected a list of " + std::to_string(count) + " numbers";
  for (int i = 0; i < count; ++i) {
    const Json* item = nullptr;
    if (j.is_array() && j.size() == static_cast<size_t>(count)) {
      item = &j[static_cast<size_t>(i)];
    } else if (j.is_object() && j.contains(kAxes[i])) {
      item = &j[kAxes[i]];
    }
    if (!item || !item->is_number()) {
      error = expected + ", got " + JsonTypeName(j);
      return false;
    }
    double d = item->get<double>();
    // The limit sits just under the largest float, about 3.4e38, so the cast below stays finite.
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) {
      error = "number out of range";
      return false;
    }
    out[i] = static_cast<float>(d);
  }
  return true;
}

bool ReadColor(const Json& j, Color& out, std::string& error) {
  if (j.is_string()) {
    // "#RRGGBB" or "#RRGGBBAA"
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float c[4] = {1, 1, 1, 1};
      bool ok = true;
      // For "#FF8000" i runs 0, 2, 4 and fills c[0] to c[2] with 1, 128/255 and 0; alpha keeps its
      // initial 1.
      for (size_t i = 0; i + 1 < s.size() && ok; i += 2) {
        char hex[3] = {s[i + 1], s[i + 2], 0};
        ok = std::isxdigit(static_cast<unsigned char>(hex[0])) &&
             std::isxdigit(static_cast<unsigned char>(hex[1]));
        long v = std::strtol(hex, nullptr, 16);
        c[i / 2] = static_cast<float>(v) / 255.0f;
      }
      if (ok) {
        out = {c[0], c[1], c[2], c[3]};
        return true;
      }
    }
    error = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"";
    return false;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) {
        error = "expected colour components as numbers";
        return false;
      }
      // Listed components are fractions, not bytes: 255 clamps to 1.
      c[i] = Clamp01(static_cast<float>(j[i].get<double>()));
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  error = "expected a colour [r, g, b(, a)] or \"#RRGGBB\", got " + JsonTypeName(j);
  return false;
}

}  // namespace engine::detail
