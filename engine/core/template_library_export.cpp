// A live subtree written back in template form: the inverse of instantiating, for the automation
// driver and for debugging.

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/ref_contexts.h"
#include "engine/core/template_library.h"

namespace engine {
namespace {

// Recurses with the same `refs` for the whole subtree, so a reference written deep down is still a
// path from the exported root, not from the node that holds it.
Json Export(const Node& node, const RefContext& refs) {
  Json out = Json::object();
  out["name"] = node.Name();
  // Here and below, a value equal to the default is left out; the builder leaves alone whatever
  // has no key.
  if (node.Tag() != "Untagged") out["tag"] = node.Tag();
  if (!node.ActiveSelf()) out["active"] = false;
  if (node.LocalPosition() != Vec3(0)) out["position"] = FieldTraits<Vec3>::Get(node.LocalPosition(), refs);
  if (node.LocalRotation() != Quat(1, 0, 0, 0))
    out["rotation"] = FieldTraits<Vec3>::Get(node.LocalEuler(), refs);
  if (node.LocalScale() != Vec3(1)) out["scale"] = FieldTraits<Vec3>::Get(node.LocalScale(), refs);

  Json components = Json::array();
  // Order is kept and no "template" key is written, so on rebuilding each entry adds its own
  // component: two of one type stay two.
  for (const auto& c : node.Components()) {
    if (c->IsDestroyPending()) continue;
    const TypeInfo& type = c->Type();
    // Written out, such an entry would make the builder's Attach fail the whole template.
    if (!type.add) {
      Log::Line(Concat("template of \"", node.Path(), "\": left out ", type.name,
                       ", whose type cannot be added by name"));
      continue;
    }
    Json entry = {{"type", type.name}};
    if (!c->Enabled()) entry["enabled"] = false;
    Json fields = Json::object();
    // Unlike the node keys, fields are written even at their defaults.
    for (const FieldInfo& field : type.fields) fields[field.name] = field.get(c.get(), refs);
    if (!fields.empty()) entry["fields"] = std::move(fields);
    components.push_back(std::move(entry));
  }
  if (!components.empty()) out["components"] = std::move(components);

  Json children = Json::array();
  for (const Node* child : node.Children())
    if (!child->IsDestroyPending()) children.push_back(Export(*child, refs));
  if (!children.empty()) out["children"] = std::move(children);
  return out;
}

}  // namespace

Json TemplateFromNode(const Node& root) {
  const TemplateRefContext refs(root);
  return Export(root, refs);
}

}  // namespace engine
