#include "objects/name_index.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "objects/component.h"
#include "rtl/identifier.h"

using namespace platform;

namespace {

// The index starts a name's probe at the low bits of its hash, as many as the table has
// slots. Names whose hashes agree in their low 12 bits share their first slot in every table
// of up to 4,096 slots, which holds every case here: they make one run of used slots, which
// is what a removal or a lookup can get wrong.
constexpr std::size_t low_bits = 0xfff;

// `count` names whose first slot is `slot` in every table of up to 4,096 slots.
std::vector<std::string> names_starting_at(std::size_t slot, int count)
{
    std::vector<std::string> names;
    for (long i = 0; static_cast<int>(names.size()) < count; ++i) {
        std::string name = "Item" + std::to_string(i) + "_" + std::to_string(slot);
        if ((identifier_hash(name) & low_bits) == slot) {
            names.push_back(name);
        }
    }
    return names;
}

// Each name of the groups in turn: the groups' runs grow into one another.
std::vector<std::string> interleaved(const std::vector<std::vector<std::string>>& groups)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; names.size() < groups.size() * groups[0].size(); ++i) {
        for (const auto& group : groups) {
            names.push_back(group[i]);
        }
    }
    return names;
}

std::vector<std::string> plain_names(int count)
{
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        names.push_back((i % 2 ? "Button" : "Label") + std::to_string(i));
    }
    return names;
}

std::string changed_case(std::string name, int (*change)(int))
{
    std::transform(name.begin(), name.end(), name.begin(),
                   [change](char c) { return static_cast<char>(change(c)); });
    return name;
}

struct NamesCase {
    const char* what;
    std::vector<std::string> names;   // those of the owned components, in order of insertion
    std::vector<std::string> absent;  // names none of them has
};

// gtest names the failing case by this.
void PrintTo(const NamesCase& c, std::ostream* out)
{
    *out << c.what;
}

std::vector<NamesCase> names_cases()
{
    const auto at_0x123 = names_starting_at(0x123, 48);
    // Runs that wrap past the last slot, one of them starting before it.
    const auto at_last_but_one = names_starting_at(low_bits - 1, 16);
    const auto at_last = names_starting_at(low_bits, 20);
    const auto at_first = names_starting_at(0, 16);
    const auto at_0x200 = names_starting_at(0x200, 16);
    const auto at_0x201 = names_starting_at(0x201, 16);
    const auto at_0x202 = names_starting_at(0x202, 16);
    return {
        {"one first slot",
         {at_0x123.begin(), at_0x123.begin() + 40},
         {at_0x123.begin() + 40, at_0x123.end()}},
        {"wrapping past the last slot",
         interleaved({{at_last.begin(), at_last.begin() + 16}, at_last_but_one, at_first}),
         {at_last.begin() + 16, at_last.end()}},
        {"neighbouring first slots", interleaved({at_0x202, at_0x201, at_0x200}), {}},
        {"grown past several resizes", plain_names(1000), {"Button0", "Label1", "Edit1"}},
    };
}

// Every component is found under its name in any case, and nothing under the absent ones.
void expect_all_found(const TComponent& owner, const std::vector<TComponent*>& named,
                      const std::vector<std::string>& absent)
{
    for (TComponent* child : named) {
        const std::string& name = child->GetName();
        ASSERT_EQ(owner.FindComponent(name), child) << name;
        ASSERT_EQ(owner.FindComponent(changed_case(name, ::toupper)), child) << name;
        ASSERT_EQ(owner.FindComponent(changed_case(name, ::tolower)), child) << name;
    }
    for (const std::string& name : absent) {
        ASSERT_EQ(owner.FindComponent(name), nullptr) << name;
    }
}

class NameIndexCases : public testing::TestWithParam<NamesCase> {};

TEST_P(NameIndexCases, FindsEveryNameThroughRenamesAndRemovals)
{
    const NamesCase& c = GetParam();
    TComponent owner(nullptr);
    owner.SetName("Owner");
    std::vector<TComponent*> named;
    for (std::size_t i = 0; i < c.names.size(); ++i) {
        if (i % 5 == 2) {
            new TComponent(&owner);  // unnamed ones among them, never indexed
        }
        named.push_back(new TComponent(&owner));
        named.back()->SetName(c.names[i]);
    }
    ASSERT_NO_FATAL_FAILURE(expect_all_found(owner, named, c.absent));

    // A name taken in any case is refused, and the component keeps the one it had.
    TComponent* middle = named[named.size() / 2];
    const std::string middle_name = middle->GetName();
    auto* other = new TComponent(&owner);
    EXPECT_THROW(other->SetName(changed_case(middle_name, ::toupper)), ComponentError);
    EXPECT_EQ(other->GetName(), "");
    EXPECT_EQ(owner.FindComponent(middle_name), middle);

    // A rename frees the old name and takes the new one; back again, it is as before.
    middle->SetName("Renamed");
    EXPECT_EQ(owner.FindComponent("RENAMED"), middle);
    EXPECT_EQ(owner.FindComponent(middle_name), nullptr);
    other->SetName(middle_name);
    EXPECT_EQ(owner.FindComponent(middle_name), other);
    EXPECT_THROW(middle->SetName(middle_name), ComponentError);
    other->SetName("");
    middle->SetName(middle_name);
    EXPECT_EQ(owner.FindComponent("Renamed"), nullptr);
    delete other;
    ASSERT_NO_FATAL_FAILURE(expect_all_found(owner, named, c.absent));

    // Each one taken out alone leaves every other found, wherever in its run it was.
    for (std::size_t i = 0; i < named.size(); ++i) {
        TComponent* child = named[i];
        owner.RemoveComponent(child);
        std::vector<TComponent*> others = named;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
        ASSERT_NO_FATAL_FAILURE(expect_all_found(owner, others, {child->GetName()}));
        owner.InsertComponent(child);
    }
    ASSERT_NO_FATAL_FAILURE(expect_all_found(owner, named, c.absent));

    // Deleted in an order that takes them from the starts, middles and ends of their runs,
    // each leaves its owner's index and every other is still found.
    std::vector<std::string> gone = c.absent;
    const std::size_t stride = 7;  // shares no factor with any count here
    ASSERT_NE(named.size() % stride, 0u);
    std::vector<TComponent*> order;
    for (std::size_t k = 0; k < named.size(); ++k) {
        order.push_back(named[k * stride % named.size()]);
    }
    for (TComponent* child : order) {
        gone.push_back(child->GetName());
        named.erase(std::find(named.begin(), named.end(), child));
        delete child;
        ASSERT_NO_FATAL_FAILURE(expect_all_found(owner, named, gone));
    }

    // Emptied, the index takes every name again.
    for (const std::string& name : c.names) {
        named.push_back(new TComponent(&owner));
        named.back()->SetName(name);
    }
    ASSERT_NO_FATAL_FAILURE(expect_all_found(owner, named, c.absent));
}

INSTANTIATE_TEST_SUITE_P(Names, NameIndexCases, testing::ValuesIn(names_cases()),
                         [](const testing::TestParamInfo<NamesCase>& info) {
                             std::string name = info.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(NameIndex, MovesWithTheComponentBetweenOwners)
{
    TComponent first(nullptr);
    TComponent second(nullptr);
    std::vector<TComponent*> children;
    for (const std::string& name : names_starting_at(0x40, 12)) {
        children.push_back(new TComponent(&first));
        children.back()->SetName(name);
    }
    for (std::size_t i = 0; i < children.size(); i += 2) {
        second.InsertComponent(children[i]);
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        const std::string& name = children[i]->GetName();
        EXPECT_EQ(first.FindComponent(name), i % 2 ? children[i] : nullptr) << name;
        EXPECT_EQ(second.FindComponent(name), i % 2 ? nullptr : children[i]) << name;
    }
    // A name the new owner has already is refused, and the component stays where it was.
    auto* twin = new TComponent(&first);
    twin->SetName("Twin");
    auto* twin_elsewhere = new TComponent(&second);
    twin_elsewhere->SetName("TWIN");
    EXPECT_THROW(second.InsertComponent(twin), ComponentError);
    EXPECT_EQ(twin->Owner(), &first);
    EXPECT_EQ(first.FindComponent("twin"), twin);
    EXPECT_EQ(second.FindComponent("twin"), twin_elsewhere);
}

}  // namespace
