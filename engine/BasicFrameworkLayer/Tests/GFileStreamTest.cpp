/*
 * Tests the file input and output streams against real files in scratch folders, from empty files
 * to sparse ones larger than 4 GiB. Input tests mostly write a file by other means and read it
 * back through GFileInStream; output tests write through GFileOutStream and inspect the file on
 * disk. A GFileBase object can serve several streams at once, while each stream keeps its own
 * position, and the clone, borrowing and thread tests rely on that. Output streams usually sit in
 * an inner block, so that they are destroyed before the final content is compared.
 */
#include "GBuffer.h"
#include "GBufferedInStreamDecorator.h"
#include "GBufferedOutStreamDecorator.h"
#include "GException.h"
#include "GFileBase.h"
#include "GFileInStream.h"
#include "GFileOutStream.h"
#include "GPathName.h"
#include "GSmartPtr.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "PWin32FileImp.h"
#include "PWin32SystemException.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "FileTestSupport.h"
#include "OvTestSupport.h"

namespace {

using filetest::Pattern;
using filetest::ReadText;
using filetest::Same;
using filetest::Str;

using File = GFileBase<PWin32FileImp>;

// Binary mode and the explicit length keep the bytes exact, embedded zeros included. A failed
// ASSERT_TRUE ends only this helper; the calling test carries on.
void WriteFileChecked(const std::string& path, const std::string& data) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(data.data(), static_cast<std::streamsize>(data.size()));
    ASSERT_TRUE(f.good());
}

// Collects the rest of a stream until Read returns -1. A short read does not end the loop: 10000
// bytes in pieces of 777 arrive as twelve full reads and a last one of 676. Read replaces the
// contents of b, so each piece is appended before the next call.
std::string ReadAll(GInStream& s, int32_t piece) {
    std::string all;
    GBuffer b;
    for (int32_t n; (n = s.Read(b, piece)) != -1;) {
        EXPECT_GE(n, 1);
        EXPECT_LE(n, piece);
        all += Str(b);
    }
    return all;
}

std::string FullMessage(const GException& e) { return e.GetFullMessageText().ToStdString(GUTF8Encoding::Instance()); }

// The returned pointer holds the one reference to the file object, so reference counts checked
// later show just what the streams add.
GSmartPtr<File> OpenShared(const std::string& path, uint32_t flags = GCommonFileImp::kOpenRead) {
    GSmartPtr<File> file(new File(GPathName(path.c_str())));
    file->OpenOnce(flags);
    return file;
}

// ---------------------------------------------------------------------------
// GFileInStream

TEST(GFileInStream, EmptyFileEndsAtOnce) {
    ovtest::ScratchDir dir;
    WriteFileChecked(dir.File("empty"), "");
    GFileInStream s(GPathName(dir.File("empty").c_str()));
    // The buffer starts non-empty so that the length check below proves that a read at the end
    // clears it.
    GBuffer b("stale");
    EXPECT_EQ(s.Read(b, 100), -1);
    EXPECT_EQ(b.Length(), 0);
    EXPECT_EQ(s.GetSize(), 0);
    // At the end Skip reports 0 bytes moved, whereas Read reports -1.
    EXPECT_EQ(s.Skip(10), 0);
}

TEST(GFileInStream, ReadsTheFileInPiecesAndEndsWithMinusOne) {
    ovtest::ScratchDir dir;
    const std::string data = Pattern(10000);
    WriteFileChecked(dir.File("f"), data);
    GFileInStream s(GPathName(dir.File("f").c_str()));
    EXPECT_EQ(s.GetFile()->GetCachedSize(), -1);  // not asked before it is needed
    EXPECT_EQ(s.GetSize(), 10000);
    // GetSize leaves its answer in the file object, which is how the cached size changes from -1
    // to 10000.
    EXPECT_EQ(s.GetFile()->GetCachedSize(), 10000);
    GBuffer b;
    // A count of zero or less gives -1 as well, although data remains. The position is untouched,
    // since the next read starts at byte 0.
    EXPECT_EQ(s.Read(b, 0), -1);
    EXPECT_EQ(s.Read(b, -7), -1);
    EXPECT_EQ(s.Read(b, 9000), 9000);
    EXPECT_TRUE(Same(Str(b), data.substr(0, 9000)));
    EXPECT_EQ(s.Read(b, 9000), 1000);  // short, but not yet the end
    EXPECT_TRUE(Same(Str(b), data.substr(9000)));
    EXPECT_EQ(s.Read(b, 9000), -1);
    EXPECT_EQ(s.Read(b, 9000), -1);
    // Reaching the end is not final: after Rewind the whole file can be read again.
    s.Rewind();
    EXPECT_TRUE(Same(ReadAll(s, 777), data));
}

TEST(GFileInStream, SkipStopsAtTheEndWithoutReading) {
    ovtest::ScratchDir dir;
    const std::string data = Pattern(1000);
    WriteFileChecked(dir.File("f"), data);
    GFileInStream s(GPathName(dir.File("f").c_str()));
    EXPECT_EQ(s.Skip(0), 0);
    EXPECT_EQ(s.Skip(-5), 0);
    EXPECT_EQ(s.Skip(960), 960);
    // Skip returns the distance really moved: from 960 only 40 bytes remain of the 1000.
    EXPECT_EQ(s.Skip(100), 40);
    GBuffer b;
    EXPECT_EQ(s.Read(b, 10), -1);
    EXPECT_EQ(s.Skip(100), 0);
    s.Rewind();
    EXPECT_EQ(s.Skip(5), 5);
    EXPECT_EQ(s.Read(b, 3), 3);
    EXPECT_TRUE(Same(Str(b), data.substr(5, 3)));
}

TEST(GFileInStream, ClonesReadAlternatelyEachFromItsOwnPosition) {
    ovtest::ScratchDir dir;
    const std::string data = Pattern(5000);
    WriteFileChecked(dir.File("f"), data);
    GFileInStream a(GPathName(dir.File("f").c_str()));
    GBuffer b;
    a.Read(b, 100);
    std::unique_ptr<GInStream> c(a.Clone());
    ASSERT_NE(c, nullptr);
    GFileInStream other(a.GetFile());  // another stream over the same file object: starts at 0
    // One reference each for a, its clone and other.
    EXPECT_EQ(a.GetFile().GetRefCount(), 3);
    std::string fromA, fromC, fromOther;
    // The reads are interleaved so that the file's own pointer has been moved by another stream
    // between two reads of the same one. The 200 rounds let each stream reach its end: a needs 133
    // reads for its 4900 bytes, the clone 93, and other 55 for 5000. Later calls return -1 and add
    // nothing.
    for (int i = 0; i < 200; ++i) {
        if (a.Read(b, 37) > 0) fromA += Str(b);
        if (c->Read(b, 53) > 0) fromC += Str(b);
        if (other.Read(b, 91) > 0) fromOther += Str(b);
    }
    EXPECT_TRUE(Same(fromA, data.substr(100)));
    EXPECT_TRUE(Same(fromC, data.substr(100)));
    EXPECT_TRUE(Same(fromOther, data));
}

TEST(GFileInStream, CloneKeepsTheFileOpenAfterTheOriginalIsGone) {
    ovtest::ScratchDir dir;
    const std::string data = Pattern(300);
    WriteFileChecked(dir.File("f"), data);
    // Declared outside the block so that it outlives s, whose destruction must not close the file
    // they share.
    std::unique_ptr<GInStream> clone;
    {
        GFileInStream s(GPathName(dir.File("f").c_str()));
        GBuffer b;
        s.Read(b, 100);
        clone.reset(s.Clone());
    }
    // Removing the name does not matter to a file that is still open.
    std::filesystem::remove(dir.File("f"));
    EXPECT_TRUE(Same(ReadAll(*clone, 64), data.substr(100)));
}

TEST(GFileInStream, MissingFileRaisesThePlatformErrorNamingTheFile) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("missing.pdf");
    try {
        // The constructor opens the file, so the error comes before any read.
        GFileInStream s(GPathName(path.c_str()));
        FAIL() << "opened a missing file";
    } catch (const PWin32SystemException& e) {
        EXPECT_EQ(e.GetErrorCode(), ENOENT);
        EXPECT_EQ(e.GetID(), 40073);
        EXPECT_NE(FullMessage(e).find("missing.pdf"), std::string::npos) << FullMessage(e);
    }
}

TEST(GFileInStream, FailedReadRaisesAndKeepsThePosition) {
    ovtest::ScratchDir dir;
    const std::string data = Pattern(100);
    WriteFileChecked(dir.File("f"), data);
    GSmartPtr<File> file = OpenShared(dir.File("f"));
    GFileInStream s(file);
    GBuffer b;
    s.Read(b, 10);
    // Take the handle away under the file object: the next read fails.
    file->Close();
    // The failed read must not advance the stream, which therefore still stands at byte 10.
    EXPECT_THROW(s.Read(b, 10), PWin32SystemException);
    // Open again (the system's pointer is at 0 then), the stream goes on
    // from the byte after the last one it delivered.
    file->Open(GCommonFileImp::kOpenRead);
    // The file object remembers where the system's pointer is, and a new handle starts at 0. If 10
    // were still remembered, it would match the stream's own position, and the read could take
    // place at byte 0 without a seek.
    file->SetCachedPosition(0);
    EXPECT_EQ(s.Read(b, 5), 5);
    EXPECT_TRUE(Same(Str(b), data.substr(10, 5)));
}

// ---------------------------------------------------------------------------
// GFileOutStream

struct TruncateCase {
    bool truncate;
    // The whole file after the ten fresh bytes are written; its length is also the size expected
    // while the stream is still open.
    std::string expected;
};

TEST(GFileOutStream, TruncateReplacesWhileNoTruncatePatchesInPlace) {
    const std::string old = Pattern(1000);
    const std::string fresh = "0123456789";
    // Truncating leaves just the 10 new bytes. Without it the file stays 1000 bytes long, with
    // bytes 10 to 999 unchanged.
    for (const TruncateCase& c : {TruncateCase{true, fresh}, TruncateCase{false, fresh + old.substr(10)}}) {
        ovtest::ScratchDir dir;
        WriteFileChecked(dir.File("f"), old);
        {
            GFileOutStream s(GPathName(dir.File("f").c_str()), c.truncate);
            EXPECT_EQ(s.Write(GBuffer(fresh.c_str())), 10);
            EXPECT_EQ(s.GetSize(), static_cast<int64_t>(c.expected.size()));
        }
        EXPECT_EQ(ReadText(dir.File("f")), c.expected) << c.truncate;
    }
}

TEST(GFileOutStream, CreatesTheFileAndItsFolders) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("a/b/c/new.bin");
    for (bool truncate : {true, false}) {
        // Removes the folders made in the first round, so that the second must create them again.
        // In the first round there is nothing to remove, which is no error.
        std::filesystem::remove_all(dir.File("a"));
        {
            GFileOutStream s(GPathName(path.c_str()), truncate);
            EXPECT_EQ(s.GetSize(), 0);
            s.Write(GBuffer("hello"));
        }
        EXPECT_EQ(ReadText(path), "hello");
    }
}

TEST(GFileOutStream, RelativePathIsRefused) {
    try {
        GFileOutStream s(GPathName("relative/file.bin"), true);
        FAIL() << "opened a relative path";
    } catch (const GSimpleException& e) {
        EXPECT_EQ(e.GetID(), 40068);
    }
}

TEST(GFileOutStream, SkipRewindAndSizeFollowTheWrites) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("f");
    {
        GFileOutStream s(GPathName(path.c_str()), true);
        EXPECT_EQ(s.Write(GBuffer()), 0);
        EXPECT_EQ(s.Write(GBuffer("abc")), 3);
        // The position goes from 3 to 7 but the size stays 3. Writing "xy" at 7 and 8 then makes
        // it 9, and bytes 3 to 6 read as zeros.
        EXPECT_EQ(s.Skip(4), 4);  // past the end: the gap appears with the next write
        EXPECT_EQ(s.GetSize(), 3);
        EXPECT_EQ(s.Write(GBuffer("xy")), 2);
        EXPECT_EQ(s.GetSize(), 9);
        // Back from 9 to 7, so "Z" replaces the "x" and leaves the position at 8.
        EXPECT_EQ(s.Skip(-2), -2);
        EXPECT_EQ(s.Write(GBuffer("Z")), 1);
        // Only 8 bytes lie before the position, so the move is cut to -8 and "A" goes to offset 0,
        // where "Q" replaces it after the Rewind.
        EXPECT_EQ(s.Skip(-100), -8);  // not before the first byte
        EXPECT_EQ(s.Write(GBuffer("A")), 1);
        s.Rewind();
        EXPECT_EQ(s.Write(GBuffer("Q")), 1);
        EXPECT_TRUE(s.Flush());
        // Each write is in the file at once.
        EXPECT_EQ(ReadText(path), std::string("Qbc\0\0\0\0Zy", 9));
        EXPECT_EQ(s.GetSize(), 9);
    }
    EXPECT_EQ(ReadText(path), std::string("Qbc\0\0\0\0Zy", 9));
}

TEST(GFileOutStream, BorrowedFileObjectIsPatchedFromTheStartAndStaysOpen) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("f");
    WriteFileChecked(path, "0123456789");
    GSmartPtr<File> file = OpenShared(path, GCommonFileImp::kOpenRead | GCommonFileImp::kOpenWrite |
                                                GCommonFileImp::kOpenAlways);
    GBuffer b;
    // Leaves the file's pointer at 8, so that a stream which simply carried on from there would
    // write in the wrong place. Starting from 0 instead, it skips to 2 and replaces "23" with
    // "ab".
    file->Seek(6);
    file->Read(b, 2);
    {
        GFileOutStream s(*file);
        EXPECT_EQ(s.Skip(2), 2);
        s.Write(GBuffer("ab"));
    }
    // The caller's file object is still open; the stream wrote from offset 0 on.
    EXPECT_TRUE(file->IsHandleOpen());
    GFileInStream in(file);
    EXPECT_EQ(ReadAll(in, 100), "01ab456789");
}

TEST(GFileOutStream, WriteFailureRaisesThePlatformError) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // Opening this device works and each write to it fails with ENOSPC. The stream is built
    // outside the try block, so only the write can satisfy the handler.
    GFileOutStream s(GPathName("/dev/full"), false);
    try {
        s.Write(GBuffer("data"));
        FAIL() << "write to a full device succeeded";
    } catch (const PWin32SystemException& e) {
        EXPECT_EQ(e.GetErrorCode(), ENOSPC);
    }
}

// ---------------------------------------------------------------------------
// Decorators over files

TEST(GFileStreams, DecoratorsOverFilesKeepTheirPositions) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("f");
    const std::string data = Pattern(3000);
    {
        // The 1048576-byte buffer is far larger than the 3000 bytes written, so none of the 30
        // writes reaches the file until the decorator is destroyed at the end of the block.
        GBufferedOutStreamDecorator out(new GFileOutStream(GPathName(path.c_str()), true), 1048576);
        for (size_t at = 0; at < data.size(); at += 100) out.Write(GBuffer(data.data() + at, 100));
        EXPECT_EQ(ReadText(path), "");  // all still pending
    }
    ASSERT_EQ(ReadText(path), data);

    GBufferedInStreamDecorator in(new GFileInStream(GPathName(path.c_str())), 1024);
    GBuffer b;
    EXPECT_EQ(in.Read(b, 1500), 1500);
    EXPECT_EQ(in.Unread(1000), 1000);
    EXPECT_EQ(in.Read(b, 1000), 1000);
    EXPECT_TRUE(Same(Str(b), data.substr(500, 1000)));
    // Unread goes back only as far as bytes are still held. From 1500 it reaches 0, but from 2500
    // it stops at 1024, hence 1476. These numbers fit a history of the current 1024-byte block and
    // the one before it.
    EXPECT_EQ(in.Unread(2000), 1500);
    EXPECT_EQ(in.Read(b, 2500), 2500);
    EXPECT_EQ(in.Unread(2000), 1476);
    EXPECT_TRUE(Same(ReadAll(in, 4096), data.substr(1024)));
}

// ---------------------------------------------------------------------------
// Files over 4 GiB (sparse, so they cost no disk space)

constexpr int64_t kFourGiB = int64_t{1} << 32;

TEST(GFileStreams, ReadsAndWritesBeyondFourGiB) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("big");
    const int64_t size = kFourGiB + 4096;
    {
        const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        // Extends the file without writing data, so everything except the mark reads as zeros.
        ASSERT_EQ(ftruncate(fd, size), 0);
        ASSERT_EQ(pwrite(fd, "MARK", 4, kFourGiB + 100), 4);
        close(fd);
    }
    {
        GFileInStream in(GPathName(path.c_str()));
        EXPECT_EQ(in.GetSize(), size);
        // An offset cut to 32 bits would become 98, where the file holds only zeros, and the mark
        // would not be found.
        EXPECT_EQ(in.Skip(kFourGiB + 98), kFourGiB + 98);
        GBuffer b;
        EXPECT_EQ(in.Read(b, 8), 8);
        EXPECT_EQ(Str(b), std::string("\0\0MARK\0\0", 8));
        // The read ended at 4 GiB + 106, which leaves 4096 - 106 = 3990 bytes to skip.
        EXPECT_EQ(in.Skip(size), 4096 - 106);
        EXPECT_EQ(in.Read(b, 8), -1);
    }
    {
        // Patch in place beyond 4 GiB, then extend the file.
        GFileOutStream out(GPathName(path.c_str()), false);
        EXPECT_EQ(out.GetSize(), size);
        EXPECT_EQ(out.Skip(kFourGiB + 100), kFourGiB + 100);
        out.Write(GBuffer("mark"));
        // The position after "mark" is 4 GiB + 104, so this skip of 4002 bytes ends 10 past the
        // old end. Four more bytes then make the size grow by 14.
        EXPECT_EQ(out.Skip(size - (kFourGiB + 104) + 10), size - (kFourGiB + 104) + 10);
        out.Write(GBuffer("tail"));
        EXPECT_EQ(out.GetSize(), size + 14);
    }
    // Checked with plain system calls, so that the result does not depend on the input stream.
    const int fd = open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    char got[4];
    EXPECT_EQ(pread(fd, got, 4, kFourGiB + 100), 4);
    EXPECT_EQ(std::string(got, 4), "mark");
    EXPECT_EQ(pread(fd, got, 4, size + 10), 4);
    EXPECT_EQ(std::string(got, 4), "tail");
    EXPECT_EQ(lseek(fd, 0, SEEK_END), size + 14);
    close(fd);
}

// ---------------------------------------------------------------------------
// One file object, many threads

TEST(GFileInStream, ThreadsSharingOneFileObjectEachReadTheirOwnBytes) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("f");
    const std::string data = Pattern(256 * 1024, 3);
    WriteFileChecked(path, data);
    GSmartPtr<File> file = OpenShared(path);
    constexpr int kThreads = 8;
    // Each thread writes only to its own element, so no lock is needed, and the main thread looks
    // at them after the joins.
    std::vector<std::string> failures(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Seeding with the thread number gives each thread its own sequence of sizes, the same
            // on each run.
            std::mt19937 rng(static_cast<uint32_t>(t));
            for (int round = 0; round < 4; ++round) {
                GFileInStream s(file);
                const int64_t start = static_cast<int64_t>(rng() % 1000);
                // The start is below 1000 and the file has 262144 bytes, so the skip is never cut
                // short. The clone is made afterwards and begins at the same offset.
                s.Skip(start);
                std::unique_ptr<GInStream> clone(s.Clone());
                std::string fromS, fromClone;
                GBuffer b;
                bool sDone = false, cloneDone = false;
                // Stream and clone take turns until both have returned -1, while the other threads
                // move the same file object.
                while (!sDone || !cloneDone) {
                    if (!sDone) {
                        const int32_t n = s.Read(b, 1 + static_cast<int32_t>(rng() % 4000));
                        if (n == -1) sDone = true; else fromS += Str(b);
                    }
                    if (!cloneDone) {
                        const int32_t n = clone->Read(b, 1 + static_cast<int32_t>(rng() % 4000));
                        if (n == -1) cloneDone = true; else fromClone += Str(b);
                    }
                }
                const std::string expected = data.substr(static_cast<size_t>(start));
                if (fromS != expected || fromClone != expected) failures[static_cast<size_t>(t)] = "mismatch";
            }
        });
    }
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[static_cast<size_t>(t)], "") << t;
    // The streams and clones of all threads are gone by now, so only the test's own reference may
    // remain.
    EXPECT_EQ(file.GetRefCount(), 1);
}

}  // namespace
