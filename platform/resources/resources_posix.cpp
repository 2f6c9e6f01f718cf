/*
 * Finds a resource by scanning the whole table linked into the executable, since a later row may
 * hold the same name in a lower language.
 */
#include <algorithm>

#include "resources/resource_not_found_error.h"
#include "resources/resources.h"

namespace platform {

namespace {

char upper_ascii(char c)
{
    // Only a to z change, independent of the locale; bytes of multi-byte characters compare
    // exactly.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_name(std::string_view stored, std::string_view asked)
{
    return std::ranges::equal(stored, asked, {}, upper_ascii, upper_ascii);
}

}  // namespace

ResourceData find_resource(ResourceType type, std::string_view name)
{
    const ResourceEntry* found = nullptr;
    for (const ResourceEntry& entry : linked_resources()) {
        // With rows for 1033 and 1028, the 1028 row wins in either order; between equal languages
        // the earlier row stays.
        if (entry.type == type && same_name(entry.name, name) &&
            (found == nullptr || entry.language < found->language)) {
            found = &entry;
        }
    }
    if (found == nullptr) {
        throw ResourceNotFoundError(type, name);
    }
    return {found->bytes, found->language};
}

}  // namespace platform
