#include "engine/host/headless/automation_reply.h"

namespace engine {
std::string AutomationReply::Dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

AutomationReply AutomationReply::Error(std::string message) {
  AutomationReply reply(false);
  reply.error_ = std::move(message);
  return reply;
}

AutomationReply& AutomationReply::With(const std::string& key, nlohmann::json value) {
  for (auto& [name, existing] : members_)
    if (name == key) {
      existing = std::move(value);
      return *this;
    }
  members_.emplace_back(key, std::move(value));
  return *this;
}

const nlohmann::json* AutomationReply::Find(const std::string& key) const {
  for (const auto& [name, value] : members_)
    if (name == key) return &value;
  return nullptr;
}

std::string AutomationReply::ToLine() const {
  if (!ok_) return "{\"ok\":false,\"error\":" + Dump(error_) + "}";
  std::string line = "{\"ok\":true";
  for (const auto& [name, value] : members_) {
    if (name == "ok" || name == "error") continue;  // the two keys the protocol itself owns
    line += ',';
    line += Dump(name);
    line += ':';
    line += Dump(value);
  }
  line += '}';
  return line;
}

}  // namespace engine
