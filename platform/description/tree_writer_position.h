#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "description/form_error.h"
#include "description/limits.h"
#include "description/tree.h"

namespace platform {

// Where a writer is in the tree it writes, and the errors it reports there. A tree built in
// memory may have no position to show, so each error names the component and the property
// too, each name cut as messages cut names. Both writers derive from it.
class TreeWriterPosition {
protected:
    // Starts writing `node`, at component depth `depth` (the root is 1, and names the source
    // of every position in the tree). Throws NestingTooDeep past max_component_depth.
    void enter_component(const Node& node, std::size_t depth)
    {
        if (depth == 1) {
            source_ = node.source;
        }
        component_ = node.name;
        property_.clear();
        if (depth > max_component_depth) {
            fail(FormError::Kind::NestingTooDeep, node.position,
                 components_too_deep() + " at " + context());
        }
    }

    // Throws WrongValueType when the item has an order that is not an integer.
    void check_item_order(const CollectionItem& item) const
    {
        if (item.order && !is_integer_type(item.order->type)) {
            fail(FormError::Kind::WrongValueType, item.order->position,
                 "order of a collection item in " + context() + " must be an integer, found " +
                     value_type_name(item.order->type));
        }
    }

    [[noreturn]] void fail(FormError::Kind kind, const Position& at, std::string detail) const
    {
        throw FormError(kind, locate(source_, at), std::move(detail), component_, property_);
    }
    // "property 'Left' of 'Form1'", or "'Form1'" outside properties.
    std::string context() const
    {
        std::string text;
        if (!property_.empty()) {
            text = "property '" + name_in_message(property_) + "' of ";
        }
        return text + (component_.empty() ? "an unnamed component"
                                          : "'" + name_in_message(component_) + "'");
    }

    SourceName source_;
    std::string component_;
    std::string property_;
};

}  // namespace platform
