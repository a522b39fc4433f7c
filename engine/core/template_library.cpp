// Template loading: the shorthand table, the default file loader and the cache. Building instances
// is in template_library_build.cpp.

#include "engine/core/template_library.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <utility>

#include "engine/core/check.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Shorthand key -> component type, in the order they are applied to a node. The layout component
// goes first so that a UI node's widgets find it already there, as they would a transform.
constexpr struct {
  const char* key;
  const char* type;
} kShorthands[] = {
    {"rect", "RectTransform"},
    {"mesh", "MeshRenderer"},
    {"collider", "BoxCollider"},
    {"rigidbody", "Rigidbody"},
    {"animator", "Animator"},
    {"clips", "ClipPlayer"},
    {"particles", "ParticleEmitter"},
    {"camera", "Camera"},
    {"canvas", "Canvas"},
    {"group", "CanvasGroup"},
    {"label", "Label"},
    {"image", "Image"},
    {"button", "Button"},
    {"toggle", "Toggle"},
    {"input", "TextInput"},
    {"audio", "AudioSource"},
};

// Keys a node object has besides the shorthands, in NodeKey's order; a shorthand may not take one.
constexpr std::string_view kNodeKeys[] = {"name",  "tag",      "active",     "position", "rotation",
                                          "scale", "template", "components", "children"};

bool CheckName(const std::string& name, std::string& error) {
  auto refuse = [&](const char* why) {
    error = Concat("template name \"", name, "\" refused: ", why);
    return false;
  };
  if (name.empty()) return refuse("empty");
  if (name.find('\0') != std::string::npos) return refuse("it holds a NUL byte");
  if (name.find('\\') != std::string::npos) return refuse("backslashes are not separators here");
  if (name.front() == '/') return refuse("absolute paths are not template names");
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string_view part = std::string_view(name).substr(start, end - start);
    if (part.empty()) return refuse("empty part between slashes");
    if (part == "." || part == "..") return refuse("\".\" and \"..\" are not allowed");
    start = end + 1;
  }
  return true;
}

// Only asked for a parse error's message once the real parse has failed, so that no exception is
// ever thrown at us.
class ErrorRecorder final : public nlohmann::json_sax<Json> {
 public:
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    // "[json.exception.parse_error.101] parse error at line 1, column 5: ..." without the tag.
    message = ex.what();
    const size_t tag = message.find("] ");
    if (message.starts_with("[json.exception") && tag != std::string::npos) message.erase(0, tag + 2);
    return false;
  }
  std::string message = "invalid JSON";
};

// Whether no array or object of the tree lies `maxDepth` or more containers deep (the root's
// depth is 0), as the checking parser counts them; the walk stops at that depth.
bool NestsWithin(const Json& j, int maxDepth, int depth = 0) {
  if (!j.is_structured()) return true;
  if (depth >= maxDepth) return false;
  for (const Json& child : j)
    if (!NestsWithin(child, maxDepth, depth + 1)) return false;
  return true;
}

bool ParseLimited(const std::string& text, int maxDepth, Json& out, std::string& error) {
  // The plain parser is quicker than the one that calls back for every value; it builds
  // iteratively, so a deep text cannot exhaust the stack, and its tree's depth is checked after.
  // A text it refuses goes to the checking parser, which names the fault exactly.
  out = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!out.is_discarded()) {
    if (NestsWithin(out, maxDepth)) return true;
    out = Json();
    error = Concat("nesting deeper than ", maxDepth, " levels");
    return false;
  }
  bool tooDeep = false;
  Json::parser_callback_t limit = [&](int depth, Json::parse_event_t event, Json&) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= maxDepth) {
      tooDeep = true;
      return false;  // dropped: nothing below the cap is ever built
    }
    return true;
  };
  out = Json::parse(text, limit, /*allow_exceptions=*/false);
  if (tooDeep) {
    out = Json();
    error = Concat("nesting deeper than ", maxDepth, " levels");
    return false;
  }
  if (out.is_discarded()) {
    ErrorRecorder recorder;
    Json::sax_parse(text, &recorder);
    out = Json();
    error = recorder.message;
    return false;
  }
  return true;
}

// Test programs build the whole scene for each test, and parsing its templates was a tenth of
// each build's time under the sanitizers; the trees parsed from a file are kept while the process
// lives once SetSharedParses is on, and reused while the file's text stays the same. Off, the game
// keeps no second copy of its templates.
struct SharedParse {
  std::string text;
  int maxDepth = 0;
  Json tree;
};
std::mutex sharedParsesMutex;
std::map<std::string, SharedParse, std::less<>> sharedParses;
bool sharedParsesOn = false;

bool ParseShared(const std::string& file, const std::string& text, int maxDepth, Json& out,
                 std::string& error) {
  std::unique_lock lock(sharedParsesMutex);
  if (!sharedParsesOn) {
    lock.unlock();
    return ParseLimited(text, maxDepth, out, error);
  }
  if (auto it = sharedParses.find(file);
      it != sharedParses.end() && it->second.maxDepth == maxDepth && it->second.text == text) {
    out = it->second.tree;
    return true;
  }
  if (!ParseLimited(text, maxDepth, out, error)) return false;
  sharedParses.insert_or_assign(file, SharedParse{text, maxDepth, out});
  return true;
}

}  // namespace

void TemplateLibrary::SetSharedParses(bool on) {
  const std::lock_guard lock(sharedParsesMutex);
  sharedParsesOn = on;
  if (!on) sharedParses.clear();
}

TemplateLibrary::TemplateLibrary() : loader_(FileLoader("assets")) {
  for (const auto& s : kShorthands) shorthands_.push_back({s.key, s.type});
}

void TemplateLibrary::SetLoader(Loader loader) {
  loader_ = std::move(loader);
  cache_.clear();
}

TemplateLibrary::Loader TemplateLibrary::FileLoader(std::string root, size_t maxBytes, int maxDepth) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return
      [root, maxBytes, maxDepth](const std::string& name, Json& out, std::string& file, std::string& error) {
        if (!CheckName(name, error)) return false;
        file = root.empty() ? name + ".json" : root + "/" + name + ".json";
        std::error_code ec;
        const auto status = std::filesystem::status(file, ec);
        if (!std::filesystem::exists(status)) {
          error = file + ": no such file";
          return false;
        }
        if (!std::filesystem::is_regular_file(status)) {
          error = file + ": not a regular file";
          return false;
        }
        const auto size = std::filesystem::file_size(file, ec);
        if (ec) {
          error = file + ": " + ec.message();
          return false;
        }
        if (size > maxBytes) {
          error = Concat(file, ": larger than ", maxBytes, " bytes");
          return false;
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in.good() && !in.eof()) {
          error = file + ": cannot be read";
          return false;
        }
        if (!ParseShared(file, text.str(), maxDepth, out, error)) {
          error = file + ": " + error;
          return false;
        }
        return true;
      };
}

const TemplateLibrary::Loaded* TemplateLibrary::Load(std::string_view name, std::string& error) {
  auto it = cache_.find(name);
  if (it != cache_.end()) return &it->second;
  Loaded loaded;
  const std::string key(name);
  if (!loader_) {
    error = Concat("template \"", name, "\": no loader set");
    return nullptr;
  }
  if (!loader_(key, loaded.tree, loaded.file, error)) {
    if (error.empty()) error = Concat("template \"", name, "\" could not be loaded");
    return nullptr;
  }
  if (loaded.file.empty()) loaded.file = key;
  return &cache_.emplace(key, std::move(loaded)).first->second;
}

int TemplateLibrary::NodeKeyIndex(std::string_view key) {
  static_assert(std::size(kNodeKeys) == NODE_KEYS);
  for (size_t i = 0; i < std::size(kNodeKeys); ++i)
    if (key == kNodeKeys[i]) return static_cast<int>(i);
  return -1;
}

void TemplateLibrary::SetShorthand(std::string_view key, std::string_view typeName) {
  if (!ENGINE_CHECK(NodeKeyIndex(key) < 0,
                    Concat("template shorthand \"", key, "\" refused: it is a node key")))
    return;
  // Types register before main, so naming one nobody registered is a mistake in code, not in data;
  // where checks do not stop, the shorthand is kept and a template using it fails to load, named.
  ENGINE_CHECK(
      TypeRegistry::Find(typeName) != nullptr,
      Concat("template shorthand \"", key, "\" names no registered component type \"", typeName, "\""));
  for (Shorthand& s : shorthands_)
    if (s.key == key) {
      s.type = typeName;
      return;
    }
  if (!ENGINE_CHECK(
          shorthands_.size() < kMaxShorthands,
          Concat("template shorthand \"", key, "\" refused: there are ", kMaxShorthands, " already")))
    return;
  shorthands_.push_back({std::string(key), std::string(typeName)});
}

}  // namespace engine
