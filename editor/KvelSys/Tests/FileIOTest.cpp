// Files opened through their specifications: opening never creates, write
// access empties the file, positions, lines and the end of the file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "FileIO.h"
#include "OvTestSupport.h"
#include "Uni16Conversions.h"

using KvelSys::FileIO;
using KvelSys::FileSpec;

namespace {

FileSpec Spec(const std::string& path) {
    KvelSys::Core::uni16string text;
    KvelSys::Core::Utf8ToUni16String(path, text);
    return FileSpec(text);
}

}  // namespace

TEST(FileIOTest, OpeningNeverCreatesAndWritingEmpties) {
    ovtest::ScratchDir dir;
    FileIO missing(Spec(dir.File("missing")));
    EXPECT_FALSE(missing.Open(1));
    EXPECT_FALSE(missing.Open(0));
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_FALSE(missing.Close());
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("missing")), "");
    char byte = 0;
    EXPECT_EQ(missing.Read(&byte, 1), 0u);
    EXPECT_EQ(missing.Write("x", 1), 0u);
    EXPECT_TRUE(missing.IsAtEnd());

    std::ofstream(dir.File("f")) << "old content";
    FileIO file(Spec(dir.File("f")));
    ASSERT_TRUE(file.Open(0));
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_EQ(file.Write("hello", 5), 5u);
    EXPECT_EQ(file.GetPosition(), 5u);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("f")), "hello");
}

TEST(FileIOTest, PositionsAndTruncation) {
    ovtest::ScratchDir dir;
    std::ofstream(dir.File("f")) << "0123456789";
    FileIO file(Spec(dir.File("f")));
    ASSERT_TRUE(file.Open(1));
    EXPECT_EQ(file.GetSize(), 10u);
    EXPECT_TRUE(file.SetPositionFromEnd(3));
    char bytes[8] = {0};
    EXPECT_EQ(file.Read(bytes, 8), 3u);
    EXPECT_EQ(std::string(bytes), "789");
    EXPECT_TRUE(file.IsAtEnd());
    EXPECT_TRUE(file.SetPositionFromEnd(99));
    EXPECT_EQ(file.GetPosition(), 0u);
    file.Close();

    ASSERT_TRUE(file.Open(2));
    EXPECT_EQ(file.Write("abcdef", 6), 6u);
    EXPECT_TRUE(file.Seek(4, 0));
    EXPECT_TRUE(file.Truncate());
    file.Close();
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("f")), "abcd");
}

TEST(FileIOTest, LinesEndInAnyLineEnd) {
    ovtest::ScratchDir dir;
    std::ofstream(dir.File("f"), std::ios::binary) << "one\r\ntwo\rthree\nlongest line\nrest";
    FileIO file(Spec(dir.File("f")));
    ASSERT_TRUE(file.Open(1));
    char line[8];
    EXPECT_EQ(file.ReadLine(line, 8), 1);
    EXPECT_EQ(std::string(line), "one");
    EXPECT_EQ(file.ReadLine(line, 8), 1);
    EXPECT_EQ(std::string(line), "two");
    EXPECT_EQ(file.ReadLine(line, 8), 1);
    EXPECT_EQ(std::string(line), "three");
    EXPECT_EQ(file.ReadLine(line, 8), 3);
    EXPECT_EQ(std::string(line), "longest");
    EXPECT_EQ(file.ReadLine(line, 8), 1);
    EXPECT_EQ(file.ReadLine(line, 8), 2);
    EXPECT_EQ(std::string(line), "rest");
    file.Close();

    ASSERT_TRUE(file.Open(0));
    EXPECT_TRUE(file.WriteLine("a line"));
    file.Close();
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("f")), "a line\r\n");
}
