/*
 * Answers questions about a class at run time by walking from its ClassInfo up the parent links.
 * Lookups by name stop at the first match, so a descendant's entry hides an ancestor's of the same
 * name. The listing methods gather entries along the same walk, either putting ancestors first or
 * keeping the class's own first. What they return are pointers into the tables held by each
 * ClassInfo, usable only while that ClassInfo lives.
 */
#include "objects/class_info.h"

#include <algorithm>

#include "objects/object.h"
#include "rtl/identifier.h"

namespace platform {

// An event without a receiver or a method does nothing, so callers need not test it first.
void Event::operator()(TObject* sender) const
{
    if (*this) {
        method->invoke(*receiver, sender);
    }
}

const std::int64_t* IdentTable::value_of(std::string_view name) const
{
    for (const Entry& entry : entries_) {
        if (same_identifier(entry.first, name)) {
            return &entry.second;
        }
    }
    return nullptr;
}

// When several names share a value, the one listed first is returned.
const std::string_view* IdentTable::name_of(std::int64_t value) const
{
    for (const Entry& entry : entries_) {
        if (entry.second == value) {
            return &entry.first;
        }
    }
    return nullptr;
}

ClassInfo::ClassInfo(std::string name, const ClassInfo* parent, Factory factory,
                     std::vector<PropertyInfo> properties, std::vector<FieldInfo> fields,
                     std::vector<MethodInfo> methods)
    : name_(std::move(name)),
      parent_(parent),
      factory_(std::move(factory)),
      properties_(std::move(properties)),
      fields_(std::move(fields)),
      methods_(std::move(methods))
{
}

// A class counts as derived from itself. Classes are compared by address, so each must have a
// single ClassInfo.
bool ClassInfo::is_derived_from(const ClassInfo& ancestor) const
{
    for (const ClassInfo* c = this; c; c = c->parent_) {
        if (c == &ancestor) {
            return true;
        }
    }
    return false;
}

namespace {

template <class Entry>
const Entry* find_named(const ClassInfo* c, std::string_view name,
                        const std::vector<Entry>& (*entries)(const ClassInfo&))
{
    for (; c; c = c->parent()) {
        for (const Entry& entry : entries(*c)) {
            if (same_identifier(entry.name, name)) {
                return &entry;
            }
        }
    }
    return nullptr;
}

}  // namespace

const PropertyInfo* ClassInfo::find_property(std::string_view name) const
{
    return find_named<PropertyInfo>(
        this, name, [](const ClassInfo& c) -> auto& { return c.properties_; });
}

const FieldInfo* ClassInfo::find_field(std::string_view name) const
{
    return find_named<FieldInfo>(
        this, name, [](const ClassInfo& c) -> auto& { return c.fields_; });
}

const MethodInfo* ClassInfo::find_method(std::string_view name) const
{
    return find_named<MethodInfo>(
        this, name, [](const ClassInfo& c) -> auto& { return c.methods_; });
}

// Matches by address rather than by name: a method hidden by a descendant's method of the same
// name is still found, and a same-named method of an unrelated class is not.
const MethodInfo* ClassInfo::find_method(const MethodInfo* method) const
{
    for (const ClassInfo* c = this; c; c = c->parent_) {
        for (const MethodInfo& entry : c->methods_) {
            if (&entry == method) {
                return &entry;
            }
        }
    }
    return nullptr;
}

std::vector<const PropertyInfo*> ClassInfo::all_properties() const
{
    std::vector<const PropertyInfo*> result;
    for (const ClassInfo* c = this; c; c = c->parent_) {
        std::vector<const PropertyInfo*> own;
        for (const PropertyInfo& p : c->properties_) {
            // Only descendants' entries are in result at this point, since this class's own are
            // held apart until the loop ends. If a parent publishes Left and Caption and its child
            // Caption and OnClick, the child's pass gives Caption, OnClick; the parent's then adds
            // only Left in front, giving Left, Caption, OnClick.
            bool republished = std::any_of(
                result.begin(), result.end(),
                [&](const PropertyInfo* q) { return same_identifier(q->name, p.name); });
            if (!republished) {
                own.push_back(&p);
            }
        }
        // An ancestor's entries come before the descendant's own.
        result.insert(result.begin(), own.begin(), own.end());
    }
    return result;
}

std::vector<const FieldInfo*> ClassInfo::all_fields() const
{
    std::vector<const FieldInfo*> result;
    for (const ClassInfo* c = this; c; c = c->parent_) {
        std::vector<const FieldInfo*> own;
        for (const FieldInfo& f : c->fields_) {
            own.push_back(&f);
        }
        result.insert(result.begin(), own.begin(), own.end());
    }
    return result;
}

// Unlike all_properties, this keeps an ancestor's entry even when a descendant has one of the same
// name.
std::vector<const MethodInfo*> ClassInfo::all_methods() const
{
    std::vector<const MethodInfo*> result;
    for (const ClassInfo* c = this; c; c = c->parent_) {
        for (const MethodInfo& m : c->methods_) {
            result.push_back(&m);
        }
    }
    return result;
}

}  // namespace platform
