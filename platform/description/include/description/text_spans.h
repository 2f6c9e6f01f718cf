#pragma once

#include <cstddef>
#include <vector>

namespace platform {

// Where a part of a text form is: the byte offsets of its first byte and of the byte after
// its last.
struct TextSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// Where a property is: its name, and its value from its first token to the end of its last
// (a string's last "+"-joined part, a set's ']', a list's ')', binary data's '}').
struct PropertySpans {
    TextSpan name;
    TextSpan value;
};

// Where the parts of one component are in the text it was read from, laid out as the tree
// is: properties[i] is node.properties[i], children[i] is node.children[i].
struct ComponentSpans {
    TextSpan keyword;  // object, inherited or inline
    TextSpan name;     // empty, at the class name's start, for a component without a name
    TextSpan header;   // from the keyword to the class name, or to the child position's ']'
    std::vector<PropertySpans> properties;
    std::vector<ComponentSpans> children;
    TextSpan end;  // the closing "end"
};

}  // namespace platform
