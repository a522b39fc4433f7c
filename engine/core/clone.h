#pragma once
// Copies of live nodes. The copy is built in one creation batch: every node, then every component
// with its fields copied through its field table, and only then does anything wake. References that
// point into the copied subtree are moved to the matching copies; references to anything outside it
// keep pointing at the same outside node, so a cloned coin still knows the run's manager.
//
// What a copy is made of: names, tags, active flags, local transforms, and for each component its
// enabled flag and every field in its type's table. State a component keeps outside its table is
// not copied; the copy wakes and starts like any new component. Components whose type cannot be
// added by name are skipped with a log line. Nodes already pending destroy are not copied.

namespace engine {

class Node;
class World;

// The copy of `source` and its subtree, placed under `parent` (a root when null) with the same
// local transform. Never null.
Node* CloneNode(World& world, Node& source, Node* parent);

}  // namespace engine
