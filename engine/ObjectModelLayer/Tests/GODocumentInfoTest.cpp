// The Info-side list texts of authors and keywords, and trapping values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GODocument.h"
#include "GUTF8Encoding.h"

namespace {

// Goes in and out through UTF-8, so the cases can be written and compared as plain byte strings.
std::vector<std::string> DocumentInfoSplit(const std::string& text) {
    GTable<GString> items;
    GODocument::SplitInfoList(GString(text, GUTF8Encoding::Instance()), items);
    std::vector<std::string> out;
    for (int32_t i = 0; i < items.Count(); ++i) {
        out.push_back(GBufferToStdString(items[i].Converted(GUTF8Encoding::Instance())));
    }
    return out;
}

// The reverse helper, with the same encoding both ways, so its result can be fed straight to
// DocumentInfoSplit.
std::string DocumentInfoJoin(const std::vector<std::string>& items) {
    GTable<GString> table;
    for (const std::string& item : items) table.Append(GString(item, GUTF8Encoding::Instance()));
    GString out;
    GODocument::JoinInfoList(table, out);
    return GBufferToStdString(out.Converted(GUTF8Encoding::Instance()));
}

}  // namespace

TEST(GODocumentInfoTest, SplitInfoListQuotesAndSeparators) {
    struct Case {
        std::string text;
        std::vector<std::string> items;
    };
    // Comma and semicolon both separate, except inside quotes, and a doubled quote stands for one.
    // Blanks after a separator stay in the item: a, "b, c"; d gives "a", " b, c" and " d". Empty
    // text is one empty item, and a trailing comma adds one.
    const std::vector<Case> cases = {
        {"a, \"b, c\"; d", {"a", " b, c", " d"}},
        {"A; B", {"A", " B"}},
        {"", {""}},
        {"x,", {"x", ""}},
        {"say \"\"hi\"\"", {"say \"hi\""}},
        {"\"q \"\" r\", s", {"q \" r", " s"}},
        {"M\xC3\xBCller, \xE6\x9D\xB1", {"M\xC3\xBCller", " \xE6\x9D\xB1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DocumentInfoSplit(c.text), c.items);
    }
}

TEST(GODocumentInfoTest, JoinInfoListQuotesWhatNeedsIt) {
    // A quote or a comma in an item makes it quoted, with inner quotes doubled: y"z becomes
    // "y""z".
    EXPECT_EQ(DocumentInfoJoin({"x", "y\"z"}), "x,\"y\"\"z\"");
    EXPECT_EQ(DocumentInfoJoin({"a, b", "c;d"}), "\"a, b\",c;d");
    EXPECT_EQ(DocumentInfoJoin({}), "");
    // Joined lists split back into their items.
    for (const std::vector<std::string>& items :
         std::vector<std::vector<std::string>>{{"x", "y\"z"}, {"a, b", "c"}, {"one"}}) {
        // This holds only because the join writes bare commas; a blank after one would come back
        // as part of the next item.
        EXPECT_EQ(DocumentInfoSplit(DocumentInfoJoin(items)), items);
    }
}

TEST(GODocumentInfoTest, TrappedValues) {
    // The value 1 stands for both "Unknown" and an empty entry.
    EXPECT_EQ(GODocument::TrappedValueOf(GString("True")), 2);
    EXPECT_EQ(GODocument::TrappedValueOf(GString("False")), 3);
    EXPECT_EQ(GODocument::TrappedValueOf(GString("Unknown")), 1);
    EXPECT_EQ(GODocument::TrappedValueOf(GString("")), 1);
}
