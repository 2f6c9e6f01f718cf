/*
 * Recognises the words of the text form and spells its value words. One table serves both
 * directions between value types and words, so the word that word_of_value gives for a type is one
 * that value_of_word maps back to it. Word comparison goes through same_identifier.
 */
#include "text_words.h"

#include <utility>

#include "rtl/identifier.h"

namespace platform {

namespace {

constexpr std::pair<ValueType, std::string_view> value_words[] = {
    {ValueType::False, "False"},
    {ValueType::True, "True"},
    {ValueType::Nil, "nil"},
};

}  // namespace

bool is_component_keyword(std::string_view word)
{
    return same_identifier(word, keyword_object) || same_identifier(word, keyword_inherited) ||
           same_identifier(word, keyword_inline);
}

bool is_reserved_word(std::string_view word)
{
    return same_identifier(word, keyword_end) || is_component_keyword(word);
}

std::optional<ValueType> value_of_word(std::string_view word)
{
    for (const auto& [type, spelling] : value_words) {
        if (same_identifier(word, spelling)) {
            return type;
        }
    }
    return std::nullopt;
}

std::string_view word_of_value(ValueType type)
{
    for (const auto& [value, spelling] : value_words) {
        if (value == type) {
            return spelling;
        }
    }
    return {};
}

bool is_dotted_identifier(std::string_view text)
{
    for (;;) {
        // For "Font.Name" the first pass checks "Font" and the second "Name", where find gives
        // npos and substr takes the whole rest.
        const std::size_t dot = text.find('.');
        if (!is_identifier(text.substr(0, dot))) {
            return false;
        }
        if (dot == std::string_view::npos) {
            return true;
        }
        text.remove_prefix(dot + 1);
    }
}

}  // namespace platform
