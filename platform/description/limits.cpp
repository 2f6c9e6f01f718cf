/*
 * Words the messages for input that goes past a limit. The figures come from the limit constants,
 * so a changed limit shows up in the text as well. The functions only make text; comparing and
 * throwing are left to the caller.
 */
#include "description/limits.h"

namespace platform {

std::string components_too_deep()
{
    return "components nested deeper than " + std::to_string(max_component_depth) + " levels";
}

std::string values_too_deep()
{
    return "lists and collections nested deeper than " + std::to_string(max_value_depth) +
           " levels";
}

std::string too_many_components()
{
    return "more than " + std::to_string(max_component_count) + " components in one description";
}

std::string too_many_for_one_window()
{
    return "more than " + std::to_string(max_window_components) + " components in one window";
}

std::string description_too_large(std::string_view what, std::size_t size)
{
    // `what` opens the sentence: "text" and 70 give "text of 70 bytes is larger than the ...".
    return std::string(what) + " of " + std::to_string(size) + " bytes is larger than the " +
           std::to_string(max_description_size) + " bytes a description may have";
}

std::string value_too_large(std::string_view what, std::size_t size)
{
    return std::string(what) + " of " + std::to_string(size) + " bytes is longer than the " +
           std::to_string(max_value_size) + " bytes a value may hold";
}

std::string list_too_long(std::string_view entries)
{
    return "more than " + std::to_string(max_list_length) + " " + std::string(entries);
}

}  // namespace platform
