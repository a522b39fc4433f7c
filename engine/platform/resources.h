#pragma once
// Assets by name under one root folder: "ConfiguracoesGlobais" or "Cenarios/bairro" is looked up as
// the exact name, then with ".json", then with ".txt". Names come from data files, so any name that
// could reach outside the root (absolute, "..", backslashes, NUL) is refused. Parsed JSON is cached
// by name until the root changes.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/platform/json_io.h"

namespace engine {

class Resources {
 public:
  // Forgets the cache: the same name may mean another file now.
  void SetRoot(std::string_view dir);
  const std::string& Root() const { return root_; }
  // Largest file read, text or JSON; also the JSON nesting cap.
  void SetLimits(const JsonLimits& limits) { limits_ = limits; }

  // Every failure is one message naming the resource and, once found, its file.
  bool ReadText(std::string_view name, std::string& out, std::string& error) const;
  // The same, logging the error instead.
  bool ReadText(std::string_view name, std::string& out) const;
  // A copy of the parsed document; the parse is done once per name.
  bool ReadJson(std::string_view name, nlohmann::json& out, std::string& error);
  // The cached document itself, valid until SetRoot or ClearCache; nullptr with `error` on failure.
  const nlohmann::json* FindJson(std::string_view name, std::string& error);
  bool Exists(std::string_view name) const;
  void ClearCache() { jsonCache_.clear(); }

  // A name is one or more '/'-separated parts, none empty, "." or "..", with no backslash or NUL.
  static bool CheckName(std::string_view name, std::string& error);

 private:
  // The file a valid name stands for, or empty with `error` when none of the candidates exists.
  std::string FindFile(std::string_view name, std::string& error) const;

  std::string root_;
  JsonLimits limits_;
  std::unordered_map<std::string, nlohmann::json> jsonCache_;
};

}  // namespace engine
