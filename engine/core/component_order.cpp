/*
 * Keeps one table of step orders for the process, keyed by each TypeInfo's address, with a version
 * that both setters raise so a reader can tell its copy is out of date.
 */
#include "engine/core/component_order.h"

#include <unordered_map>

namespace engine {
namespace {

struct Table {
  std::unordered_map<const TypeInfo*, StepOrder> orders;
  uint64_t version = 1;
};

// Never destroyed, like the type registry: declarations live as long as the process.
Table& Orders() {
  static Table& table = *new Table();
  return table;
}

}  // namespace

void ComponentOrder::SetUpdate(const TypeInfo& type, int order) {
  Table& t = Orders();
  // A type's first entry starts with both orders 0, so setting one leaves the other as it was.
  t.orders[&type].update = order;
  ++t.version;
}

void ComponentOrder::SetLate(const TypeInfo& type, int order) {
  Table& t = Orders();
  t.orders[&type].late = order;
  ++t.version;
}

StepOrder ComponentOrder::Of(const TypeInfo& type) {
  const Table& t = Orders();
  auto it = t.orders.find(&type);
  return it == t.orders.end() ? StepOrder{} : it->second;
}

uint64_t ComponentOrder::Version() { return Orders().version; }

}  // namespace engine
