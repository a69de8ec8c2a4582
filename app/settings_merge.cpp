#include "app/settings_merge.h"

#include <cstring>
#include <string_view>

namespace penwick {

namespace {

// The tree's own member lookups create on a miss and its children are
// reached for writing; the copies here are read only.
ValueNode& readable(const ValueNode& node) {
    return const_cast<ValueNode&>(node);
}

// The member whose key is exactly `key` (a path lookup would split a key
// holding a dot), or null.
ValueNode* memberNamed(const ValueNode& object, std::string_view key) {
    for (int32_t i = 0; i < object.count(); ++i)
        if (const ktString* k = object.key(i); k && k->view() == key)
            return &readable(object).child(i);
    return nullptr;
}

}  // namespace

bool sameSettings(const ValueNode& a, const ValueNode& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case ValueNode::Kind::Null:
            return true;
        case ValueNode::Kind::String:
            return a.asString().view() == b.asString().view();
        case ValueNode::Kind::Int:
            return a.asInt() == b.asInt();
        case ValueNode::Kind::Double: {
            // Bit for bit: NaN equals itself, and 0.0 is not -0.0.
            const double x = a.asDouble(), y = b.asDouble();
            return std::memcmp(&x, &y, sizeof x) == 0;
        }
        case ValueNode::Kind::Object:
        case ValueNode::Kind::Array:
            break;
    }
    if (a.count() != b.count()) return false;
    for (int32_t i = 0; i < a.count(); ++i) {
        const ktString* keyA = a.key(i);
        const ktString* keyB = b.key(i);
        if ((keyA == nullptr) != (keyB == nullptr)) return false;
        if (keyA && keyA->view() != keyB->view()) return false;
        if (!sameSettings(readable(a).child(i), readable(b).child(i))) return false;
    }
    return true;
}

ValueNode mergedSettings(const ValueNode& ours, const ValueNode& asRead, ValueNode onDisk) {
    if (onDisk.kind() != ValueNode::Kind::Object) {
        onDisk.clear();
        onDisk.makeObject();
    }
    for (int32_t i = 0; i < ours.count(); ++i) {
        const ktString* key = ours.key(i);
        if (!key) continue;
        const ValueNode& mine = readable(ours).child(i);
        const ValueNode* before = memberNamed(asRead, key->view());
        ValueNode* there = memberNamed(onDisk, key->view());
        if (there && before && sameSettings(mine, *before)) continue;
        if (there) {
            *there = mine;
        } else if (key->view().find('.') == std::string_view::npos) {
            onDisk.member(key->view()) = mine;
        }
        // A new key holding a dot (only a foreign file has one) cannot be
        // made a member by its name; it is left out rather than nested.
    }
    return onDisk;
}

}  // namespace penwick
