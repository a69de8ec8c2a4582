#pragma once
// Settings of several programs at once: each reads config.xml at its start
// and writes it at its exit. Written whole, the last to end would undo what
// the others chose (Auto Save turned off in one would come back on). So at
// its exit a program reads the file again and writes over it only the
// settings it changed itself since it read them.

#include "framework/value/value_node.h"

namespace penwick {

// Whether two trees hold the same values: the same kind, the same text or
// number, the same members in the same order, each the same.
bool sameSettings(const ValueNode& a, const ValueNode& b);

// The tree to write: `onDisk` (the file as it is now, an empty OBJECT when
// it is missing or damaged) with every top-level member of `ours` that
// differs from the same member of `asRead` (the tree as this program read
// it) put in its place, and every member of `ours` it lacks added.
ValueNode mergedSettings(const ValueNode& ours, const ValueNode& asRead, ValueNode onDisk);

}  // namespace penwick
