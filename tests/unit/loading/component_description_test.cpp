/*
 * Takes components through the loader and back out through describe_component, comparing the
 * result with a fixed tree and text. The first test goes from text to node tree to components and
 * back again, then loads its own output once more. The second sets a caption in code and looks
 * only at the kind of value the writer picks for it.
 */
#include "loading/component_description.h"

#include <gtest/gtest.h>

#include "description/text_reader.h"
#include "description/text_writer.h"
#include "loading/component_loader.h"
#include "support/test_classes.h"

using namespace platform;
using namespace test_classes;

namespace {

TEST(FormWriter, WritesStoredPropertiesEventsAndNestingFromTheTables)
{
    // Where this text and the expected one differ, the writer normalises: Shade = 2 comes back as
    // shDark, ping as Ping, and [stTall, stBold] as [stBold, stTall].
    const char* loaded = R"(object Panel: TPanelRoot
  Size = 300
  Caption = 'root'
  Pen.Width = 3
  object Widget1: TWidget
    Size = -7
    Small = 1000
    Shade = 2
    Active = False
    Caption = 'hello'#13'world'
    Style = [stTall, stBold]
    Pen.Name = 'dashed'
    OnPing = ping
    object Inner: TWidget
      OnPing = Pong
    end
  end
  object Gadget1: TGadget
  end
end
)";
    // Defaults are left out, identifiers and method names come from the tables, and the
    // order is the tables' order.
    const char* expected = R"(object Panel: TPanelRoot
  Size = 300
  Caption = 'root'
  Pen.Width = 3
  Pen.Name = 'solid'
  object Widget1: TWidget
    Size = -7
    Small = 1000
    Shade = shDark
    Active = False
    Caption = 'hello'#13'world'
    Style = [stBold, stTall]
    Pen.Width = 1
    Pen.Name = 'dashed'
    OnPing = Ping
    object Inner: TWidget
      Size = 0
      Caption = ''
      Pen.Width = 1
      Pen.Name = 'solid'
      OnPing = Pong
    end
  end
  object Gadget1: TGadget
    Size = 0
    Caption = ''
    Pen.Width = 1
    Pen.Name = 'solid'
  end
end
)";
    TPanelRoot root;
    load_component(root, read_form_text(loaded, "in.form"), registry());
    Node written = describe_component(root);
    // The two trees have different sources, so they can be equal only because Node comparison
    // leaves the source name out.
    EXPECT_EQ(written, read_form_text(expected, "expected.form"));
    EXPECT_EQ(write_form_text(written), expected);

    // And what was written loads into an equal tree again.
    TPanelRoot again;
    load_component(again, written, registry());
    EXPECT_EQ(describe_component(again), written);
}

TEST(FormWriter, WritesNonAsciiCaptionsAsUnicode)
{
    TPanelRoot root;
    root.SetName("P");
    // Four Big5 bytes that form two double-byte characters; the writer has to convert them through
    // the string's code page, not widen them byte by byte.
    root.caption = AnsiString("\xBC\xD0\xC5\xD2", CP_Big5);
    Node written = describe_component(root);
    const Property* caption = nullptr;
    for (const Property& p : written.properties) {
        if (p.name == "Caption") {
            caption = &p;
        }
    }
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->value.type, ValueType::WideString);
    EXPECT_EQ(caption->value.wide(), u"\u6A19\u7C64");
}

}  // namespace
