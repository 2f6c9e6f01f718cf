// The binary reader, then the loader: a tree the reader accepts is loaded into a root of
// the test classes and destroyed with it. A refused load leaves the root as it was, with
// no component and no field set; either way every component made is destroyed.
//
// The root always stands for the tree's root node, whatever class the input names, so that
// the fuzzer spends its time on the components and properties below it.

#include <cstddef>
#include <cstdint>

#include "description/stream_reader.h"
#include "fuzz_check.h"
#include "loading/component_loader.h"
#include "support/test_classes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace test_classes;
    platform::Node tree;
    try {
        tree = platform::read_form_stream({data, size}, "fuzz");
    } catch (const platform::FormError&) {
        return 0;
    }
    tree.class_name = "TPanelRoot";

    const int destroyed_before = TWidget::destroyed();
    bool loaded = false;
    int made = 0;
    {
        TPanelRoot root;
        try {
            platform::load_component(root, tree, registry());
            loaded = true;
            made = root.ComponentCount();
        } catch (const platform::FormError& error) {
            FUZZ_REQUIRE(!error.detail().empty());
            FUZZ_REQUIRE(root.ComponentCount() == 0);
            FUZZ_REQUIRE(root.Widget1 == nullptr && root.Gadget1 == nullptr);
        }
    }
    // Every component the load made, and the root, were destroyed with the root, once.
    if (loaded) {
        FUZZ_REQUIRE(TWidget::destroyed() - destroyed_before == made + 1);
    }
    return 0;
}
