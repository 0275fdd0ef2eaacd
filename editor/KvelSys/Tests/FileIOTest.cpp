// Files opened through their FileSpecs: opening never creates, write
// access empties the file, positions, lines and the end of the file,
// buffering, byte orders, byte-order marks, resource forks and the worker.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <array>
#include <csignal>
#include <fstream>
#include <thread>
#include <vector>
#include <string>

#include "FileIO.h"
#include "OvTestSupport.h"
#include "Uni16Conversions.h"

using KvelSys::FileIO;
using KvelSys::FileSpec;

namespace {

// Turns a UTF-8 path into the UTF-16 text that FileSpec is built from here. The tests keep their
// paths as std::string, because the checks through std::ofstream and ovtest need the same path in
// bytes.
FileSpec Spec(const std::string& path) {
    KvelSys::Core::uni16string text;
    KvelSys::Core::Utf8ToUni16String(path, text);
    return FileSpec(text);
}

}  // namespace

// Mode 1 stands for reading and mode 0 for writing in this test. Both must fail on a missing path,
// since the tests put a file in place themselves before they expect an open to succeed.
TEST(FileIOTest, OpeningNeverCreatesAndWritingEmpties) {
    ovtest::ScratchDir dir;
    FileIO missing(Spec(dir.File("missing")));
    EXPECT_FALSE(missing.Open(1));
    EXPECT_FALSE(missing.Open(0));
    EXPECT_FALSE(missing.IsOpen());
    // Close answers false when nothing was opened, so a caller can't take its result for a
    // successful write.
    EXPECT_FALSE(missing.Close());
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("missing")), "");
    char byte = 0;
    // Transfers on an unopened object move zero bytes, and IsAtEnd answers true, so a loop that
    // reads until the end stops at once instead of spinning.
    EXPECT_EQ(missing.Read(&byte, 1), 0u);
    EXPECT_EQ(missing.Write("x", 1), 0u);
    EXPECT_TRUE(missing.IsAtEnd());

    // The temporary stream is destroyed at the end of the statement, which flushes and closes it.
    // The 11 bytes are therefore on disk before FileIO opens the file.
    std::ofstream(dir.File("f")) << "old content";
    FileIO file(Spec(dir.File("f")));
    ASSERT_TRUE(file.Open(0));
    // The size is already 0 before the first write: write access drops the old 11 bytes in Open,
    // not later in Write or Close.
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
    // From the end the offset counts backwards and is given as a positive number: 10 - 3 = 7. The
    // read of 8 then gets only the three bytes "789", and the zeros preset in the array end the
    // string.
    EXPECT_TRUE(file.Seek(3, FileIO::SeekFromEnd));
    char bytes[8] = {0};
    EXPECT_EQ(file.Read(bytes, 8), 3u);
    EXPECT_EQ(std::string(bytes), "789");
    EXPECT_TRUE(file.IsAtEnd());
    // Going back further than the file is long is no error: 10 - 99 is clamped to 0 and the call
    // still succeeds.
    EXPECT_TRUE(file.Seek(99, FileIO::SeekFromEnd));
    EXPECT_EQ(file.GetPosition(), 0u);
    file.Close();

    ASSERT_TRUE(file.Open(2));
    EXPECT_EQ(file.Write("abcdef", 6), 6u);
    EXPECT_TRUE(file.Seek(4, 0));
    // Truncate cuts at the current position. After "abcdef" and the seek to 4, everything from
    // byte 4 on goes, whatever lay there, and "abcd" is left.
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
    // ReadLine answers how the line ended: 1 for a line end, 2 for the end of the file and 3 for a
    // full buffer. The CR LF after "one" counts as a single end, otherwise the second call would
    // return an empty line before "two".
    EXPECT_EQ(file.ReadLine(line, 8), 1);
    EXPECT_EQ(std::string(line), "one");
    EXPECT_EQ(file.ReadLine(line, 8), 1);
    EXPECT_EQ(std::string(line), "two");
    EXPECT_EQ(file.ReadLine(line, 8), 1);
    EXPECT_EQ(std::string(line), "three");
    // A full buffer without a line end is not terminated.
    EXPECT_EQ(file.ReadLine(line, 8), 3);
    // The length is passed because all 8 characters are text and no zero follows them. Building
    // the string from the bare pointer would run past the array.
    EXPECT_EQ(std::string(line, 8), "longest ");
    // The call after a 3 goes on where the last one stopped, so "longest line" arrives as "longest
    // " and "line". A caller has to join the pieces until the answer is no longer 3.
    EXPECT_EQ(file.ReadLine(line, 8), 1);
    EXPECT_EQ(std::string(line), "line");
    EXPECT_EQ(file.ReadLine(line, 8), 2);
    EXPECT_EQ(std::string(line), "rest");
    file.Close();

    // The same object can be opened again after Close, here in the other direction. WriteLine
    // without a line-end argument then adds CR LF.
    ASSERT_TRUE(file.Open(0));
    EXPECT_TRUE(file.WriteLine("a line"));
    file.Close();
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("f")), "a line\r\n");
}

namespace {

// Creates the file or replaces its content. Tests that write through FileIO call this with an
// empty string first, because Open would fail on a path that doesn't exist yet.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Takes int values so that bytes from 0x80 up can be listed without a narrowing error in the
// braces. Zero bytes are kept too, where a plain C string literal would end at the first one.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

}  // namespace

TEST(FileIOTest, AppendStartsAtTheOldSize) {
    ovtest::ScratchDir dir;
    WriteBytes(dir.File("f"), "12345");
    FileIO file(Spec(dir.File("f")));
    ASSERT_TRUE(file.Open(FileIO::ModeAppend));
    // The position is the old size right after Open, before anything is written, so the two new
    // bytes land at 5 and 6 and the five old ones stay.
    EXPECT_EQ(file.GetPosition(), 5u);
    EXPECT_EQ(file.Write("ab", 2), 2u);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("f")), "12345ab");
    // Open never creates, whatever the mode and kind.
    FileIO missing(Spec(dir.File("none")));
    // All four modes are tried with the sequential kind, so that neither the mode nor another kind
    // than the default brings a file into being.
    for (int mode = 0; mode < 4; ++mode) EXPECT_FALSE(missing.Open(mode, FileIO::KindSequential, 0, true));
    EXPECT_FALSE(missing.IsOpen());
}

// Each origin moves to its own place: 0 from the start, 1 back from the end,
// 2 from the position, in every kind that seeks freely.
TEST(FileIOTest, SeekOriginsInEveryKind) {
    ovtest::ScratchDir dir;
    WriteBytes(dir.File("f"), "0123456789");
    // The 40 is passed as a bare number and is expected to seek as freely as the two named kinds.
    // A new FileIO for each kind keeps the position of one round out of the next.
    for (int kind : {int(FileIO::KindUnbuffered), int(FileIO::KindRandom), 40}) {
        SCOPED_TRACE(kind);
        FileIO file(Spec(dir.File("f")));
        ASSERT_TRUE(file.Open(FileIO::ModeRead, kind, 4, true));
        char c = 0;
        EXPECT_TRUE(file.Seek(6, FileIO::SeekFromStart));
        EXPECT_EQ(file.Read(&c, 1), 1u);
        EXPECT_EQ(c, '6');
        EXPECT_TRUE(file.Seek(3, FileIO::SeekFromEnd));
        EXPECT_EQ(file.GetPosition(), 7u);
        EXPECT_EQ(file.Read(&c, 1), 1u);
        EXPECT_EQ(c, '7');
        // The read at 7 moved the position to 8, so -6 leads to 2. Unlike the offset from the end,
        // this one is signed in the direction of the move.
        EXPECT_TRUE(file.Seek(-6, FileIO::SeekFromCurrent));
        EXPECT_EQ(file.GetPosition(), 2u);
        EXPECT_EQ(file.Read(&c, 1), 1u);
        EXPECT_EQ(c, '2');
        // An offset equal to the size gives exactly 0, and the larger 99 is clamped to the same
        // place, so both sides of that border are covered.
        EXPECT_TRUE(file.Seek(10, FileIO::SeekFromEnd));
        EXPECT_EQ(file.GetPosition(), 0u);
        EXPECT_TRUE(file.Seek(99, FileIO::SeekFromEnd));
        EXPECT_EQ(file.GetPosition(), 0u);
        // Reading never goes beyond the size.
        EXPECT_TRUE(file.Seek(50, FileIO::SeekFromStart));
        // In read mode a position past the end is clamped to the size of 10, and a further move
        // forward stays there. Both calls still answer true.
        EXPECT_EQ(file.GetPosition(), 10u);
        EXPECT_TRUE(file.Seek(50, FileIO::SeekFromCurrent));
        EXPECT_EQ(file.GetPosition(), 10u);
        EXPECT_TRUE(file.IsAtEnd());
        // From position 10 this would lead to -1. A move before the start by the current position
        // is refused, while the same overshoot counted from the end is clamped to 0.
        EXPECT_FALSE(file.Seek(-11, FileIO::SeekFromCurrent));
        // Origins are 0, 1 and 2. Any move with origin 3 is refused, even with an offset of 0.
        EXPECT_FALSE(file.Seek(0, 3));
    }
    FileIO sequential(Spec(dir.File("f")));
    ASSERT_TRUE(sequential.Open(FileIO::ModeRead, FileIO::KindSequential, 0, true));
    char two[2];
    EXPECT_EQ(sequential.Read(two, 2), 2u);
    // The sequential kind accepts a seek only when it changes nothing: after two bytes the
    // position is 2, so a seek to 2 succeeds. The one back to 0 fails and leaves the position at
    // 2.
    EXPECT_TRUE(sequential.Seek(2, FileIO::SeekFromStart));
    EXPECT_FALSE(sequential.Seek(0, FileIO::SeekFromStart));
    EXPECT_EQ(sequential.GetPosition(), 2u);
}

TEST(FileIOTest, ReadWriteWritesBackOnlyOnFlush) {
    ovtest::ScratchDir dir;
    WriteBytes(dir.File("f"), "abcdefghij");
    FileIO file(Spec(dir.File("f")));
    ASSERT_TRUE(file.Open(FileIO::ModeReadWrite, FileIO::KindRandom, 0, true));
    char got[4];
    EXPECT_EQ(file.Read(got, 4), 4u);
    EXPECT_EQ(file.Write("XY", 2), 2u);
    // The two bytes exist only in the buffer so far, so a reader from outside still sees the old
    // content. Reading and writing share one position, which is why "XY" belongs at 4, right after
    // the four bytes read.
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("f")), "abcdefghij");
    // A seek to 1000, far outside the ten bytes, makes the buffer write its changes back. Bytes 4
    // and 5 turn into "XY" while the file is still open.
    EXPECT_TRUE(file.Seek(1000, FileIO::SeekFromStart));
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("f")), "abcdXYghij");
    EXPECT_TRUE(file.Seek(0, FileIO::SeekFromStart));
    EXPECT_EQ(file.Write("Q", 1), 1u);
    // The "Q" at position 0 has no seek after it, so Close must write it back. Only the changed
    // byte differs afterwards.
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("f")), "QbcdXYghij");
}

// Writes past the buffer in pieces of every size end byte for byte as
// written, for the random and the sequential buffer.
TEST(FileIOTest, WritesPastTheBufferAreExact) {
    ovtest::ScratchDir dir;
    for (int kind : {int(FileIO::KindRandom), int(FileIO::KindSequential)}) {
        SCOPED_TRACE(kind);
        std::string expected;
        // A fixed seed gives the same 700000 bytes on every run, so a failure can be repeated. The
        // unsigned product wraps at 32 bits by definition, and the byte is taken from bit 16 up
        // because the low bits of such a generator repeat after short periods.
        uint32_t seed = 12345;
        for (size_t i = 0; i < 700000; ++i) {
            seed = seed * 1103515245u + 12345u;
            expected.push_back(static_cast<char>(seed >> 16));
        }
        WriteBytes(dir.File("out"), "");
        FileIO file(Spec(dir.File("out")));
        ASSERT_TRUE(file.Open(FileIO::ModeWrite, kind, 0, true));
        size_t at = 0;
        // The piece sizes run 1, 4, 13, 40, 121 and so on to 88573, then the remainder brings
        // 85718. They stay between 1 and 90001, so small writes that gather in the buffer mix with
        // very large ones.
        for (size_t piece = 1; at < expected.size(); piece = piece * 3 % 90001 + 1) {
            // The last piece is cut to what is left, so the loop ends exactly at the expected size
            // and never reads past the string.
            const size_t n = std::min(piece, expected.size() - at);
            ASSERT_EQ(file.Write(expected.data() + at, n), n);
            at += n;
        }
        EXPECT_EQ(file.GetPosition(), expected.size());
        EXPECT_TRUE(file.Close());
        WriteBytes(dir.File("ref"), expected);
        // An outside tool compares the two files, so an error that FileIO made alike in writing
        // and reading could not hide itself. Exit code 0 means no byte differs.
        EXPECT_EQ(ovtest::RunTool({"cmp", dir.File("out"), dir.File("ref")}), 0);
        // And read back through the buffer in the same pieces.
        ASSERT_TRUE(file.Open(FileIO::ModeRead, kind, 0, true));
        std::string back(expected.size(), '\0');
        at = 0;
        // The read sizes follow a row of their own, 7, 36, 181, 906 and so on up to at most 70001,
        // so the borders of the reads fall elsewhere than those of the writes.
        for (size_t piece = 7; at < back.size(); piece = piece * 5 % 70001 + 1) {
            const size_t n = std::min(piece, back.size() - at);
            ASSERT_EQ(file.Read(&back[at], n), n);
            at += n;
        }
        EXPECT_TRUE(file.IsAtEnd());
        // Compared as a bool, so a mismatch doesn't print two strings of 700000 bytes.
        EXPECT_TRUE(back == expected);
    }
}

// Offsets past 4 GiB reach the file: a sparse 5 GiB file written and read
// at 4.5 GiB.
TEST(FileIOTest, OffsetsBeyondFourGiB) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("big");
    WriteBytes(path, "");
    ASSERT_EQ(ovtest::RunTool({"truncate", "-s", "5G", path}), 0);
    // 9 * 2^29 is 4831838208, which is above 2^32. Cut to 32 bits it would become 536870912, a
    // valid place in this file, so only the right offset leads the second half of the test to the
    // number.
    const int64_t at = int64_t(9) << 29;  // 4.5 GiB
    {
        FileIO file(Spec(path));
        ASSERT_TRUE(file.Open(FileIO::ModeReadWrite, FileIO::KindRandom, 0, true));
        EXPECT_EQ(file.GetSize(), uint64_t(5) << 30);
        ASSERT_TRUE(file.Seek(at, FileIO::SeekFromStart));
        EXPECT_TRUE(file.WriteInt32(0x01020304));
        EXPECT_TRUE(file.Close());
    }
    FileIO file(Spec(path));
    ASSERT_TRUE(file.Open(FileIO::ModeRead));
    // The distance from the end is 5 GiB - 4.5 GiB = 512 MiB, so the same place is reached through
    // the other origin and the 64-bit size.
    ASSERT_TRUE(file.Seek((int64_t(5) << 30) - at, FileIO::SeekFromEnd));
    EXPECT_EQ(file.GetPosition(), uint64_t(at));
    EXPECT_EQ(file.ReadInt32(), 0x01020304);
    file.SetFileByteOrder(FileIO::BigEndian);
    // ReadInt32 moved on by four bytes, so this goes back to the same number. The bytes in the
    // file are 04 03 02 01, as the default order is little-endian, and read as big-endian they
    // give 0x04030201.
    ASSERT_TRUE(file.Seek(-4, FileIO::SeekFromCurrent));
    EXPECT_EQ(file.ReadInt32(), 0x04030201);
}

TEST(FileIOTest, LineEndsOfEveryCode) {
    ovtest::ScratchDir dir;
    // Each row lists what the calls of ReadLine must give in turn: the answer, 1 for a line end
    // and 2 for the end of the file, and the text without its line end.
    struct Case {
        std::string bytes;
        int32_t lineEnd;
        std::vector<std::pair<int32_t, std::string>> lines;
    };
    // A code other than the chosen one stays in the text. With LineEndCR, "a\rb\nc\r\nd" splits at
    // both CRs, so the LF of the pair opens the last line as "\nd". With LineEndCRLF the lone CR
    // and the lone LF are both text. The last row shows that a file ending in a line end still
    // gives one more empty line, with answer 2.
    const std::vector<Case> cases = {
        {"a\r\n\r\nb", FileIO::LineEndAny, {{1, "a"}, {1, ""}, {2, "b"}}},
        {"a\rb\nc\r\nd", FileIO::LineEndCR, {{1, "a"}, {1, "b\nc"}, {2, "\nd"}}},
        {"a\rb\nc\r\nd", FileIO::LineEndLF, {{1, "a\rb"}, {1, "c\r"}, {2, "d"}}},
        {"a\rb\nc\r\nd", FileIO::LineEndCRLF, {{1, "a\rb\nc"}, {2, "d"}}},
        {"\nx\r\n", FileIO::LineEndDefault, {{1, ""}, {1, "x"}, {2, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        WriteBytes(dir.File("f"), c.bytes);
        FileIO file(Spec(dir.File("f")));
        ASSERT_TRUE(file.Open(FileIO::ModeRead));
        for (const auto& line : c.lines) {
            std::string text;
            EXPECT_EQ(file.ReadLine(text, c.lineEnd), line.first);
            EXPECT_EQ(text, line.second);
        }
    }
}

TEST(FileIOTest, LineInSmallBufferAndInString) {
    ovtest::ScratchDir dir;
    WriteBytes(dir.File("f"), "abcdefgh\n");
    FileIO file(Spec(dir.File("f")));
    ASSERT_TRUE(file.Open(FileIO::ModeRead));
    // Eight letters fill the four-character buffer exactly twice, each time with answer 3 and no
    // terminator. The line end is then found alone, as an empty, terminated piece with answer 1.
    char line[4];
    EXPECT_EQ(file.ReadLine(line, 4, FileIO::LineEndAny), 3);
    EXPECT_EQ(std::string(line, 4), "abcd");
    EXPECT_EQ(file.ReadLine(line, 4, FileIO::LineEndAny), 3);
    EXPECT_EQ(std::string(line, 4), "efgh");
    EXPECT_EQ(file.ReadLine(line, 4, FileIO::LineEndAny), 1);
    EXPECT_EQ(line[0], 0);
    ASSERT_TRUE(file.Seek(0, FileIO::SeekFromStart));
    std::string text;
    // The string form grows with the line, so it never has to answer 3 and returns the whole line
    // at once.
    EXPECT_EQ(file.ReadLine(text, FileIO::LineEndAny), 1);
    EXPECT_EQ(text, "abcdefgh");
    // A line far longer than the inner buffer, and a CR LF pair split by
    // its end, is one line with one line end.
    const std::string longLine(255, 'x');
    // The CR is byte 256 of the file and the LF byte 257. If the LF were not taken along with the
    // CR, the second call would return an empty line instead of the one starting with "next".
    WriteBytes(dir.File("g"), longLine + "\r\nnext" + std::string(3000, 'y'));
    FileIO other(Spec(dir.File("g")));
    ASSERT_TRUE(other.Open(FileIO::ModeRead));
    EXPECT_EQ(other.ReadLine(text, FileIO::LineEndAny), 1);
    EXPECT_EQ(text, longLine);
    EXPECT_EQ(other.ReadLine(text, FileIO::LineEndAny), 2);
    EXPECT_EQ(text, "next" + std::string(3000, 'y'));
    EXPECT_TRUE(other.IsAtEnd());
    // A call at the end of the file answers 2 again and empties the string, so no text of the
    // previous line is left in it.
    EXPECT_EQ(other.ReadLine(text, FileIO::LineEndAny), 2);
    EXPECT_EQ(text, "");
}

TEST(FileIOTest, SixteenBitLinesAndMarks) {
    ovtest::ScratchDir dir;
    // Big-endian with its mark: host-order characters.
    WriteBytes(dir.File("be"), Bytes({0xFE, 0xFF, 0, 'h', 0, 'i', 0, 0x0D, 0, 0x0A, 0x20, 0x28, 0, 'z'}));
    FileIO be(Spec(dir.File("be")));
    ASSERT_TRUE(be.Open(FileIO::ModeRead));
    // The mark FE FF comes back as 0xFFFE, the little-endian view of those two bytes. Reading it
    // also switches the file's byte order to big-endian, on which the lines below depend.
    EXPECT_EQ(be.ReadByteOrderMark(), 0xFFFEu);
    EXPECT_EQ(be.GetFileByteOrder(), FileIO::BigEndian);
    KvelSys::Core::uni16string line;
    EXPECT_EQ(be.ReadLine(line, FileIO::LineEndAny), 1);
    EXPECT_TRUE(line == u"hi");
    // After the CR LF that ends "hi" comes the unit 0x2028, the Unicode line separator. It counts
    // as a line end of its own in 16-bit text, so an empty line stands before "z".
    EXPECT_EQ(be.ReadLine(line, FileIO::LineEndAny), 1);
    EXPECT_TRUE(line.empty());
    EXPECT_EQ(be.ReadLine(line, FileIO::LineEndAny), 2);
    EXPECT_TRUE(line == u"z");

    // No mark: 8-bit text from the first byte.
    WriteBytes(dir.File("plain"), "ab");
    FileIO plain(Spec(dir.File("plain")));
    ASSERT_TRUE(plain.Open(FileIO::ModeRead));
    // With no mark the answer is 0 and the position goes back to 0, so the bytes looked at in the
    // search are read again as text.
    EXPECT_EQ(plain.ReadByteOrderMark(), 0u);
    EXPECT_TRUE(plain.IsUTF8());
    EXPECT_EQ(plain.GetPosition(), 0u);
    EXPECT_EQ(plain.ReadByte(), 'a');

    WriteBytes(dir.File("u8"), Bytes({0xEF, 0xBB, 0xBF, 'q'}));
    FileIO u8(Spec(dir.File("u8")));
    ASSERT_TRUE(u8.Open(FileIO::ModeRead));
    // Here the answer holds all three bytes in file order, and the position stays behind them, so
    // the next byte read is 'q'.
    EXPECT_EQ(u8.ReadByteOrderMark(), 0xEFBBBFu);
    EXPECT_EQ(u8.ReadByte(), 'q');

    // Writing: x and CR LF as big-endian units.
    WriteBytes(dir.File("out"), "");
    FileIO out(Spec(dir.File("out")));
    ASSERT_TRUE(out.Open(FileIO::ModeWrite));
    // The byte order has to be set before the mark is written, since the mark and the 16-bit units
    // after it follow it: FE FF, then 00 78 for x.
    out.SetFileByteOrder(FileIO::BigEndian);
    EXPECT_TRUE(out.WriteByteOrderMark());
    EXPECT_TRUE(out.WriteLine(KvelSys::Core::uni16string(u"x"), FileIO::LineEndCRLF));
    // Switching to UTF-8 changes what the next mark looks like, so EF BB BF follows in the same
    // file. Only the bytes are of interest here, as a real file would carry one mark.
    out.SetUTF8(true);
    EXPECT_TRUE(out.WriteByteOrderMark());
    EXPECT_TRUE(out.Close());
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("out")),
              Bytes({0xFE, 0xFF, 0x00, 0x78, 0x00, 0x0D, 0x00, 0x0A, 0xEF, 0xBB, 0xBF}));
}

// An odd number of bytes: the lone last byte is consumed, never scanned
// and never read beyond, in the buffer and the string forms.
TEST(FileIOTest, SixteenBitLineOverOddByteCount) {
    ovtest::ScratchDir dir;
    WriteBytes(dir.File("odd"), Bytes({'a', 0, 'b', 0, 'c'}));
    for (int kind : {int(FileIO::KindUnbuffered), int(FileIO::KindRandom)}) {
        FileIO file(Spec(dir.File("odd")));
        ASSERT_TRUE(file.Open(FileIO::ModeRead, kind, 0, true));
        char16_t buffer[8];
        // Five bytes make the units 'a' and 'b' and leave one byte over. The text is "ab" with its
        // terminator, the answer is 2, and the position ends at 5, not at 4.
        EXPECT_EQ(file.ReadLine(buffer, 8, FileIO::LineEndAny), 2);
        EXPECT_TRUE(KvelSys::Core::uni16string(buffer) == u"ab");
        EXPECT_TRUE(file.IsAtEnd());
        ASSERT_TRUE(file.Seek(0, FileIO::SeekFromStart));
        KvelSys::Core::uni16string line;
        EXPECT_EQ(file.ReadLine(line, FileIO::LineEndAny), 2);
        EXPECT_TRUE(line == u"ab");
        // With the odd byte already consumed, another call gives an empty line and the same 2, so
        // a loop over the lines comes to an end.
        EXPECT_EQ(file.ReadLine(line, FileIO::LineEndAny), 2);
        EXPECT_TRUE(line.empty());
    }
}

namespace {

// An AppleDouble companion: header, entry descriptors, then the data.
std::string AppleDouble(const std::vector<std::array<uint32_t, 3>>& entries, const std::string& tail) {
    std::string out = Bytes({0x00, 0x05, 0x16, 0x07, 0x00, 0x02, 0x00, 0x00});
    out += std::string(16, '\0');
    out.push_back(static_cast<char>(entries.size() >> 8));
    out.push_back(static_cast<char>(entries.size()));
    for (const auto& e : entries)
        for (uint32_t v : e)
            for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift));
    return out + tail;
}

}  // namespace

TEST(FileIOTest, ResourceForkInAppleDoubleThirdEntry) {
    ovtest::ScratchDir dir;
    WriteBytes(dir.File("doc"), "data fork");
    // 26 + 3 * 12 = 62: the resource data "RSRC" at 66.
    WriteBytes(dir.File("._doc"), AppleDouble({{9, 62, 4}, {3, 62, 0}, {2, 66, 4}}, "nameRSRC"));
    FileIO file(Spec(dir.File("doc")));
    // The wanted entry has id 2 and stands last, so the search has to pass the other two. "name"
    // fills bytes 62 to 65, and position 0 of the opened fork is byte 66 of the companion.
    ASSERT_TRUE(file.OpenFork(FileIO::ForkResource, FileIO::ModeRead));
    char fork[4];
    EXPECT_EQ(file.Read(fork, 4), 4u);
    EXPECT_EQ(std::string(fork, 4), "RSRC");
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.OpenFork(2, FileIO::ModeRead));
    FileIO data(Spec(dir.File("doc")));
    ASSERT_TRUE(data.OpenFork(FileIO::ForkData, FileIO::ModeRead));
    EXPECT_EQ(data.GetSize(), 9u);
}

// The companion's counts and offsets are checked against its size: a
// hostile table fails the open and keeps the FileSpec as it was; the next place
// (".rsrc") is tried.
TEST(FileIOTest, HostileAppleDoubleFails) {
    ovtest::ScratchDir dir;
    WriteBytes(dir.File("doc"), "data");
    // With one entry the data starts at 26 + 12 = 38. The first file is cut to 25 bytes, one less
    // than the header. In the fourth, 38 + 0xFFFFFFFF would wrap to 37 in 32 bits, so a sum of
    // that width would seem to lie inside the 42 bytes.
    const std::vector<std::string> hostile = {
        AppleDouble({{2, 38, 4}}, "").substr(0, 25),                // shorter than its header
        AppleDouble({}, "") .replace(24, 2, Bytes({0xFF, 0xFF})),   // 65535 entries
        AppleDouble({{2, 0xFFFFFFF0u, 4}}, "abcd"),                 // offset past the end
        AppleDouble({{2, 38, 0xFFFFFFFFu}}, "abcd"),                // length past the end
        AppleDouble({{9, 38, 4}}, "abcd"),                          // no resource entry
    };
    for (size_t i = 0; i < hostile.size(); ++i) {
        SCOPED_TRACE(i);
        WriteBytes(dir.File("._doc"), hostile[i]);
        FileIO file(Spec(dir.File("doc")));
        EXPECT_FALSE(file.OpenResourceFork(FileIO::ModeRead, FileIO::KindRandom, 0, true));
        EXPECT_FALSE(file.IsOpen());
        std::string path;
        // A failed open must leave the spec at the document itself. Otherwise the next call would
        // look for the companion of a companion.
        file.Spec().GetPath(path);
        EXPECT_EQ(path, dir.File("doc"));
    }
    // The last bad companion is still in place, so the open has to get past it before it finds the
    // fork in the folder. This time the spec does move, to the file that was really opened.
    ASSERT_EQ(::mkdir(dir.File(".rsrc").c_str(), 0700), 0);
    WriteBytes(dir.File(".rsrc/doc"), "fork");
    FileIO file(Spec(dir.File("doc")));
    ASSERT_TRUE(file.OpenFork(FileIO::ForkResource, FileIO::ModeRead));
    EXPECT_EQ(file.GetSize(), 4u);
    std::string path;
    file.Spec().GetPath(path);
    EXPECT_EQ(path, dir.File(".rsrc/doc"));
}

// The one outstanding request of the asynchronous mode is carried out by
// the worker; a second waits for the first and Close for the last.
TEST(FileIOTest, AsynchronousRequests) {
    ovtest::ScratchDir dir;
    WriteBytes(dir.File("f"), "0123456789");
    // The buffers are declared outside the block because a request may still fill them after its
    // call has returned. They must outlive the file, whose Close waits for the last request.
    std::vector<char> first(4, 0), second(4, 0);
    {
        FileIO file(Spec(dir.File("f")));
        ASSERT_TRUE(file.Open(FileIO::ModeReadWrite, FileIO::KindRandom, 0, false));
        EXPECT_EQ(file.ReadDirect(first.data(), 4, false), 4u);
        file.SetPosition(8);
        // The count is known at once and is already cut at the end of the file: from position 8 of
        // 10 only two of the four bytes remain.
        EXPECT_EQ(file.ReadDirect(second.data(), 4, false), 2u);
        file.SetPosition(0);
        // Position 0 is written only after the first read has been waited for, so that read still
        // gets "0123" and not the new "AB".
        EXPECT_EQ(file.WriteDirect("AB", 2, false), 2u);
        EXPECT_TRUE(file.Close());
    }
    EXPECT_EQ(std::string(first.data(), 4), "0123");
    EXPECT_EQ(std::string(second.data(), 2), "89");
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("f")), "AB23456789");
}

// A write the file refuses part of counts only what reached the file, and
// the position stays there.
TEST(FileIOTest, RefusedBufferedWriteIsShort) {
    ovtest::ScratchDir dir;
    WriteBytes(dir.File("f"), "");
    FileIO file(Spec(dir.File("f")));
    ASSERT_TRUE(file.Open(FileIO::ModeWrite, FileIO::KindRandom, 0, true));
    const std::string bytes(300000, 'z');
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the file size limit raises SIGXFSZ, whose default action ends the process.
    // Ignored, it lets the write fail with an error that the code can report.
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be restored
    // without special rights.
    small.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const size_t written = file.Write(bytes.data(), bytes.size());
    // Limit and handler hold for the whole process, so both are put back right after the one write
    // and before any check can leave the test.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    // Of the 300000 bytes the first 100000 fit under the limit. The short count must already come
    // from Write, although the file is buffered, and not first show up in Close.
    EXPECT_EQ(written, 100000u);
    EXPECT_EQ(file.GetPosition(), written);
    file.Close();
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("f")).size(), 100000u);
}
