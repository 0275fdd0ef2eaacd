// Text files read as 16-bit lines whatever their encoding, and the mark of
// new files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "OvTestSupport.h"
#include "Uni16Conversions.h"
#include "UnicodeTextIO.h"

using KvelSys::FileIO;
using KvelSys::FileSpec;
using KvelSys::UnicodeTextIO;
using KvelSys::Core::uni16string;

namespace {

FileSpec TextSpec(const std::string& path) {
    uni16string text;
    KvelSys::Core::Utf8ToUni16String(path, text);
    return FileSpec(text);
}

void WriteTextFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Utf16(const uni16string& text, bool bigEndian) {
    std::string out;
    for (char16_t c : text) {
        const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}

std::vector<uni16string> Lines(UnicodeTextIO& text) {
    std::vector<uni16string> lines;
    while (!text.File().IsAtEnd()) lines.push_back(text.ReadLine());
    return lines;
}

}  // namespace

TEST(UnicodeTextIOTest, EncodingsByTheirMarks) {
    ovtest::ScratchDir dir;
    const uni16string body = u"\u00e9t\u00e9\r\nzwei\nthree\rlast";
    const std::vector<uni16string> expected = {u"\u00e9t\u00e9", u"zwei", u"three", u"last"};
    struct Case {
        const char* name;
        std::string bytes;
        int32_t width;
    };
    const std::vector<Case> cases = {
        {"little-endian", "\xFF\xFE" + Utf16(body, false), 16},
        {"big-endian", "\xFE\xFF" + Utf16(body, true), 16},
        {"utf-8 mark", "\xEF\xBB\xBF" + KvelSys::Core::Uni16ToUtf8String(body), 8},
        {"no mark", KvelSys::Core::Uni16ToUtf8String(body), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTextFile(dir.File("t"), c.bytes);
        UnicodeTextIO text(TextSpec(dir.File("t")));
        ASSERT_TRUE(text.Open(FileIO::ModeRead, FileIO::LineEndAny));
        EXPECT_EQ(text.GetCharacterWidth(), c.width);
        EXPECT_TRUE(Lines(text) == expected);
    }
}

// A letter followed by 0xFE is taken for a little-endian mark.
TEST(UnicodeTextIOTest, SecondByteFEMeansLittleEndian) {
    ovtest::ScratchDir dir;
    WriteTextFile(dir.File("t"), std::string("A\xFE", 2) + Utf16(u"hi", false));
    UnicodeTextIO text(TextSpec(dir.File("t")));
    ASSERT_TRUE(text.Open(FileIO::ModeRead, FileIO::LineEndAny));
    EXPECT_EQ(text.GetCharacterWidth(), 16);
    EXPECT_TRUE(text.ReadLine() == u"hi");
}

TEST(UnicodeTextIOTest, WriteModeEmptiesAndWritesTheUtf8Mark) {
    ovtest::ScratchDir dir;
    WriteTextFile(dir.File("t"), "old text");
    {
        UnicodeTextIO text(TextSpec(dir.File("t")));
        ASSERT_TRUE(text.Open(FileIO::ModeWrite, FileIO::LineEndAny));
    }
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("t")), "\xEF\xBB\xBF");
    UnicodeTextIO text(TextSpec(dir.File("t")));
    ASSERT_TRUE(text.Open(FileIO::ModeRead, FileIO::LineEndAny));
    EXPECT_TRUE(text.File().IsAtEnd());
    // An empty file opened for reading and writing gets the mark too.
    WriteTextFile(dir.File("e"), "");
    {
        UnicodeTextIO empty(TextSpec(dir.File("e")));
        ASSERT_TRUE(empty.Open(FileIO::ModeReadWrite, FileIO::LineEndAny));
    }
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("e")), "\xEF\xBB\xBF");
    UnicodeTextIO missing(TextSpec(dir.File("missing")));
    EXPECT_FALSE(missing.Open(FileIO::ModeRead, FileIO::LineEndAny));
}

// Damaged UTF-8 gives an empty line and reading goes on.
TEST(UnicodeTextIOTest, DamagedUtf8LineIsEmpty) {
    ovtest::ScratchDir dir;
    WriteTextFile(dir.File("t"), "ok\n\xC3\x28\nnext");
    UnicodeTextIO text(TextSpec(dir.File("t")));
    ASSERT_TRUE(text.Open(FileIO::ModeRead, FileIO::LineEndAny));
    EXPECT_TRUE(Lines(text) == (std::vector<uni16string>{u"ok", u"", u"next"}));
}

// Appending to a marked file reads its mark and writes after its end.
TEST(UnicodeTextIOTest, AppendKeepsTheEncodingAndWritesAtTheEnd) {
    ovtest::ScratchDir dir;
    const std::string start = "\xFE\xFF" + Utf16(u"one\n", true);
    WriteTextFile(dir.File("t"), start);
    {
        UnicodeTextIO text(TextSpec(dir.File("t")));
        ASSERT_TRUE(text.Open(FileIO::ModeAppend, FileIO::LineEndAny));
        EXPECT_EQ(text.GetCharacterWidth(), 16);
        EXPECT_EQ(text.File().GetPosition(), start.size());
        EXPECT_TRUE(text.File().WriteLine(uni16string(u"two"), FileIO::LineEndLF));
    }
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("t")), start + Utf16(u"two\n", true));
}

// Characters beyond the BMP in a file's folder, its name and its lines: the
// path's UTF-8 is the file system's name byte for byte, and each line reads
// as the same characters, also where an older writer left two three-byte
// surrogates.
TEST(UnicodeTextIOTest, CharactersBeyondTheBmpInNamesAndLines) {
    ovtest::ScratchDir dir;
    const std::string folder = dir.File("\xF0\x9F\x98\x80");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string path = folder + "/\xF0\xA0\xAE\xB7.txt";
    WriteTextFile(path, "\xEF\xBB\xBF" "a\xF0\x9F\x98\x80" "b\n\xF0\xA0\xAE\xB7\n\xED\xA0\xBD\xED\xB8\x80\n");
    const FileSpec spec = TextSpec(path);
    std::string bytes;
    spec.GetPath(bytes);
    EXPECT_EQ(bytes, path);
    uni16string name;
    spec.GetName(name);
    EXPECT_EQ(name, uni16string(u"\U00020BB7.txt"));
    UnicodeTextIO text(spec);
    ASSERT_TRUE(text.Open(FileIO::ModeRead, FileIO::LineEndAny));
    EXPECT_EQ(text.GetCharacterWidth(), 8);
    EXPECT_TRUE(Lines(text) == (std::vector<uni16string>{u"a\U0001F600b", u"\U00020BB7", u"\U0001F600"}));
}
