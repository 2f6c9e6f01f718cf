#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// Identifiers: the names of classes, components, properties, methods and symbolic values,
// as the object model declares them and descriptions spell them. One is a letter or '_'
// followed by letters, digits and '_', in ASCII; two are the same identifier when they
// differ at most in the case of ASCII letters. The object model and the description format
// both follow these rules, so they live here, below both.

inline bool is_identifier_start(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

inline bool is_identifier_char(char c)
{
    return is_identifier_start(c) || (c >= '0' && c <= '9');
}

// True when `text` is one identifier: not empty, no dots.
bool is_identifier(std::string_view text);

// `c` as same_identifier and identifier_hash see it: an ASCII capital made small.
inline char fold_identifier_char(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when `a` and `b` are the same identifier: equal but for the case of ASCII letters.
// Inline, as lookups by name make it for every name they pass.
inline bool same_identifier(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;  // as most names a lookup passes
    }
    if (a == b) {
        return true;  // as mostly: written as declared, which a plain comparison sees soonest
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold_identifier_char(a[i]) != fold_identifier_char(b[i])) {
            return false;
        }
    }
    return true;
}

// A hash under which identifiers that same_identifier finds equal are equal.
std::size_t identifier_hash(std::string_view name);

// The two as function objects, for a hashed container keyed by identifiers.
struct IdentifierHash {
    std::size_t operator()(std::string_view name) const { return identifier_hash(name); }
};
struct SameIdentifier {
    bool operator()(std::string_view a, std::string_view b) const { return same_identifier(a, b); }
};

}  // namespace platform
