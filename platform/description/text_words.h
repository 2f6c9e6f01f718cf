#pragma once

#include <optional>
#include <string_view>

#include "description/value_type.h"

namespace platform {

// The words of the text form (grammar in text_reader.h). A name is an identifier; a
// property's name, an identifier value and a set element may be dotted. Keywords and value
// words are identifiers too, and are matched as every identifier is, without regard to
// case.

inline constexpr std::string_view keyword_object = "object";
inline constexpr std::string_view keyword_inherited = "inherited";
inline constexpr std::string_view keyword_inline = "inline";
inline constexpr std::string_view keyword_end = "end";
inline constexpr std::string_view keyword_item = "item";

// object, inherited or inline: a word that opens a component.
bool is_component_keyword(std::string_view word);

// end or a component keyword: a word that always means structure, so that no identifier
// value is spelled so. ("item" is a keyword only inside a collection.)
bool is_reserved_word(std::string_view word);

// False, True or Nil for a word that spells that value, in any case; nothing for any other.
std::optional<ValueType> value_of_word(std::string_view word);

// The word the writer spells False, True or Nil with.
std::string_view word_of_value(ValueType type);

// Identifiers joined by single dots: "Font.Name", "clRed".
bool is_dotted_identifier(std::string_view text);

}  // namespace platform
