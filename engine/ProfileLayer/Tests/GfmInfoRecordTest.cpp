// Record files in UTF-8: characters beyond the Basic Multilingual Plane are
// written and read whole, files of the older form that wrote them unit by
// unit still read, and a byte that is no UTF-8 costs one character only.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "GUTF8Encoding.h"
#include "GfmInfoRecord.h"
#include "OvTestSupport.h"
#include "ProfileTestSupport.h"

namespace {

using gmtest::PathOf;
using gmtest::Text;

void GfmInfoRecordTestWrite(const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
}

std::string GfmInfoRecordTestReplaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

class GfmInfoRecordTest : public ::testing::Test {};

TEST_F(GfmInfoRecordTest, RecordFilesKeepEveryCharacterOfTheirTexts) {
    const std::string emoji = "\xF0\x9F\x98\x80";
    const std::string extensionB = "\xF0\xA0\x80\x8B";  // U+2000B
    const std::string name = "Proof " + emoji + " of " + extensionB + " sheets";
    GfmInfoRecord record;
    GfmSetInfo(record, "Name", GString(name, GUTF8Encoding::Instance()));
    GfmSetInfo(record, "After", GString("kept"));
    ovtest::ScratchDir scratch;
    const std::string written = scratch.File("written.txt");
    GfmWriteRecordFile(PathOf(written), GUTF8Encoding::Instance(), &record, 1);
    const std::string bytes = ovtest::ReadFileBytes(written);
    EXPECT_NE(bytes.find(name), std::string::npos);  // UTF-8 proper, four bytes each

    const struct {
        const char* what;
        std::string file;  // the record file's bytes
        std::string name;  // the name read back
    } cases[] = {
        {"written here", bytes, name},
        {"written unit by unit", GfmInfoRecordTestReplaced(bytes, emoji, "\xED\xA0\xBD\xED\xB8\x80"), name},
        {"an over-long form", GfmInfoRecordTestReplaced(bytes, emoji, "\xC0\xAF"),
         "Proof \xEF\xBF\xBD\xEF\xBF\xBD of " + extensionB + " sheets"},
        {"a cut-off sequence", GfmInfoRecordTestReplaced(bytes, emoji, "\xF0\x9F\x98"),
         "Proof \xEF\xBF\xBD of " + extensionB + " sheets"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = scratch.File("read.txt");
        GfmInfoRecordTestWrite(path, c.file);
        GfmInfoRecord back;
        ASSERT_TRUE(GfmReadRecordFile(PathOf(path), GUTF8Encoding::Instance(), 1 << 20, back));
        GString value;
        ASSERT_TRUE(GfmGetInfo(back, "Name", value));
        EXPECT_EQ(Text(value), c.name);
        ASSERT_TRUE(GfmGetInfo(back, "After", value));
        EXPECT_EQ(Text(value), "kept");
    }
}
