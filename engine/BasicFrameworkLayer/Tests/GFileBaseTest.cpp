/*
 * Drives GFileBase, a file object built over a platform part, through opening, reading, writing,
 * sharing, suspending and delete-on-close. With PWin32FileImp it works on real files in a scratch
 * folder; with RecordingImp and CountingImp it shows which calls reach the platform. The object
 * caches a position and a size, where -1 means unknown and makes the next query ask the platform.
 * Seeks, reads and writes go by the cached position, and the platform is told to move its pointer
 * only when the two differ. A real file must be opened before it is read or written.
 */
#include "GFileBase.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GBuffer.h"
#include "GFileInStream.h"
#include "GFileSystem.h"
#include "GPathName.h"
#include "GSmartPtr.h"
#include "GUTF8Encoding.h"
#include "FileTestSupport.h"
#include "OvTestSupport.h"
#include "PWin32FileImp.h"
#include "PWin32SystemException.h"
#include "StringTestSupport.h"

namespace {

using strtest::PathOf;

using filetest::ReadText;
using filetest::Str;
using filetest::SystemCode;
using filetest::WriteText;

using File = GFileBase<PWin32FileImp>;

// Flags are combined with |. The recording part prints the sum in its log, so read and write
// together appear as open3.
constexpr uint32_t kRead = GCommonFileImp::kOpenRead;
constexpr uint32_t kWrite = GCommonFileImp::kOpenWrite;
constexpr uint32_t kOpenAlways = GCommonFileImp::kOpenAlways;
constexpr uint32_t kCreateAlways = GCommonFileImp::kCreateAlways;

TEST(GFileBaseTest, NewObjectKnowsPositionAndAsksForTheSizeOnce) {
    ovtest::ScratchDir dir;
    WriteText(dir.File("a"), "0123456789");
    File file(PathOf(dir.File("a")));
    // Position 0 without a handle: asking the system would fail.
    EXPECT_EQ(file.GetPosition(), 0);
    EXPECT_EQ(file.GetCachedSize(), -1);
    file.OpenOnce(kRead);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetSize(), 10);
    // The file is now 16 bytes long, yet the object goes on answering 10. Growth from outside is
    // not noticed while a size is cached.
    WriteText(dir.File("a"), "0123456789abcdef");
    EXPECT_EQ(file.GetSize(), 10);  // cached
}

TEST(GFileBaseTest, ReadsInOrderAndReturnsNothingAtTheEnd) {
    ovtest::ScratchDir dir;
    WriteText(dir.File("a"), "hello world");
    File file(PathOf(dir.File("a")));
    file.OpenOnce(kRead);
    // Starts with old contents to show that a read replaces the buffer, even a read of 0 bytes.
    GBuffer out("junk");
    EXPECT_EQ(file.Read(out, 0), 0);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(file.Read(out, 5), 5);
    EXPECT_EQ(Str(out), "hello");
    // A short read is no error: after 5 of the 11 bytes, asking for 100 gives the remaining 6. At
    // the very end the result is 0 and an empty buffer, without an exception.
    EXPECT_EQ(file.Read(out, 100), 6);
    EXPECT_EQ(Str(out), " world");
    EXPECT_EQ(file.GetPosition(), 11);
    EXPECT_EQ(file.Read(out, 100), 0);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(GFileBaseTest, WritesGrowTheKnownSizeOnlyPastItsEnd) {
    ovtest::ScratchDir dir;
    WriteText(dir.File("a"), "0123456789");
    File file(PathOf(dir.File("a")));
    file.OpenOnce(kRead | kWrite);
    EXPECT_EQ(file.GetSize(), 10);
    file.Seek(2);
    EXPECT_EQ(file.Write(GBuffer("ab")), 2);
    EXPECT_EQ(file.GetCachedSize(), 10);
    // The first write ended at 2 + 2 = 4, inside the 10 bytes, so the size stayed. This one ends
    // at 9 + 3 = 12 and takes the size with it.
    file.Seek(9);
    EXPECT_EQ(file.Write(GBuffer("XYZ")), 3);
    EXPECT_EQ(file.GetCachedPosition(), 12);
    EXPECT_EQ(file.GetCachedSize(), 12);
    EXPECT_EQ(file.Write(GBuffer()), 0);
    // The file is still open here, so the written bytes must already have reached the system.
    EXPECT_EQ(ReadText(dir.File("a")), "01ab45678XYZ");
}

TEST(GFileBaseTest, OpenFlagsCreateTruncateOrDemandTheFile) {
    ovtest::ScratchDir dir;
    // Missing file without creation flags.
    File missing(PathOf(dir.File("none")));
    EXPECT_EQ(SystemCode([&] { missing.OpenOnce(kRead); }), ENOENT);
    EXPECT_FALSE(missing.IsOpen());

    // Open-or-create makes the missing folders.
    {
        // The block ends the object and with it the open file. A writer still open would have the
        // next open refused.
        File created(PathOf(dir.File("new/sub/f")));
        created.OpenOnce(kWrite | kOpenAlways);
        created.Write(GBuffer("abc"));
    }
    EXPECT_EQ(ReadText(dir.File("new/sub/f")), "abc");

    // Open-or-create keeps the contents, create-always truncates them.
    {
        File kept(PathOf(dir.File("new/sub/f")));
        kept.OpenOnce(kWrite | kOpenAlways);
        // Opening leaves the position at 0, not at the end, so the X replaces the first letter.
        kept.Write(GBuffer("X"));
    }
    EXPECT_EQ(ReadText(dir.File("new/sub/f")), "Xbc");
    {
        File truncated(PathOf(dir.File("new/sub/f")));
        // With both flags the truncating one wins over keeping the contents.
        truncated.OpenOnce(kWrite | kOpenAlways | kCreateAlways);
        EXPECT_EQ(truncated.GetSize(), 0);
    }
    EXPECT_EQ(ReadText(dir.File("new/sub/f")), "");

    // Create-always alone does not make folders.
    File noFolder(PathOf(dir.File("other/f")));
    EXPECT_EQ(SystemCode([&] { noFolder.OpenOnce(kWrite | kCreateAlways); }), ENOENT);

    // A folder is not a file.
    File folder(PathOf(dir.File("new")));
    EXPECT_EQ(SystemCode([&] { folder.OpenOnce(kRead); }), EISDIR);
}

TEST(GFileBaseTest, OpensOnlyOnceAndCloseMayBeRepeated) {
    ovtest::ScratchDir dir;
    WriteText(dir.File("a"), "abc");
    File file(PathOf(dir.File("a")));
    file.OpenOnce(kRead);
    // Had this call gone through, create-always would have emptied the file. The saved flags must
    // not change either, because a later reopen uses them.
    file.OpenOnce(kWrite | kCreateAlways);  // ignored: the file is open
    EXPECT_EQ(file.GetSavedFlags(), kRead);
    EXPECT_EQ(ReadText(dir.File("a")), "abc");
    file.Close();
    file.Close();
    EXPECT_FALSE(file.IsHandleOpen());
    GBuffer out;
    // Reading does not open a closed file again; it fails with the system's error for a bad
    // handle.
    EXPECT_EQ(SystemCode([&] { file.Read(out, 3); }), EBADF);
}

// Without share flags, files open for reading can coexist, while a writer needs the file to
// itself. A conflict is reported at once as EWOULDBLOCK.
TEST(GFileBaseTest, ShareModesLetReadersTogetherAndKeepWritersApart) {
    ovtest::ScratchDir dir;
    WriteText(dir.File("a"), "abc");
    const GPathName path = PathOf(dir.File("a"));
    {
        File reader1(path), reader2(path);
        // Both readers stay open until the end of the block, so the writer below meets their hold
        // on the file.
        reader1.OpenOnce(kRead);
        reader2.OpenOnce(kRead);
        File writer(path);
        EXPECT_EQ(SystemCode([&] { writer.OpenOnce(kWrite | kOpenAlways); }), EWOULDBLOCK);
    }
    {
        File writer(path);
        writer.OpenOnce(kWrite | kOpenAlways);
        File reader(path), other(path);
        EXPECT_EQ(SystemCode([&] { reader.OpenOnce(kRead); }), EWOULDBLOCK);
        // The hold on the file has to be won before the contents are cut, or a refused open would
        // still empty the other writer's file.
        EXPECT_EQ(SystemCode([&] { other.OpenOnce(kWrite | kCreateAlways); }), EWOULDBLOCK);
        // A refused truncating open has not touched the contents.
        EXPECT_EQ(ReadText(dir.File("a")), "abc");
    }
    {
        // Opened to let others read and write: no one is kept out.
        const uint32_t shared = GCommonFileImp::kShareByFlags | GCommonFileImp::kShareRead;
        File writer(path), second(path);
        writer.OpenOnce(kRead | kWrite | shared);
        // No expectation is needed: a refused open would throw and fail the test.
        second.OpenOnce(kRead | kWrite | shared);
    }
}

// Suspending trades write access for read access, so that other readers can open the file. The
// next write takes write access back, and this can fail while a reader is there.
TEST(GFileBaseTest, SuspendedWriteAccessLetsOthersReadAndReturnsOnWrite) {
    ovtest::ScratchDir dir;
    const GPathName path = PathOf(dir.File("doc"));
    File file(path);
    file.OpenOnce(kRead | kWrite | kOpenAlways);
    file.Write(GBuffer("0123456789"));
    {
        File reader(path);
        EXPECT_EQ(SystemCode([&] { reader.OpenOnce(kRead); }), EWOULDBLOCK);
    }
    file.SuspendWriteAccess();
    EXPECT_TRUE(file.IsOpenPending());
    // The write had left the position at 10. Suspending puts it back to 0 and forgets the size, so
    // a caller must seek before going on where it was.
    EXPECT_EQ(file.GetCachedPosition(), 0);
    EXPECT_EQ(file.GetCachedSize(), -1);
    GBuffer out;
    {
        // This reader must be gone before the write further down, which needs the file to itself
        // again.
        File reader(path);
        reader.OpenOnce(kRead);
        EXPECT_EQ(reader.Read(out, 100), 10);
        // While someone reads, writing is refused, and the object stays
        // suspended and readable.
        EXPECT_EQ(SystemCode([&] { file.Write(GBuffer("zz")); }), EWOULDBLOCK);
        EXPECT_TRUE(file.IsOpenPending());
    }
    // Still readable through the suspended object itself.
    EXPECT_EQ(file.Read(out, 4), 4);
    // Bytes 0 to 3 show that the refused write did not move the position.
    EXPECT_EQ(Str(out), "0123");
    // The next write reopens with the saved flags and writes at the stored position.
    file.Seek(6);
    EXPECT_EQ(file.Write(GBuffer("ab")), 2);
    EXPECT_FALSE(file.IsOpenPending());
    EXPECT_EQ(ReadText(dir.File("doc")), "012345ab89");
    // The write covered bytes 6 and 7, inside the file, so the size is still 10.
    EXPECT_EQ(file.GetSize(), 10);
}

TEST(GFileBaseTest, WriteAfterSuspendNeverTruncatesWhatWasWritten) {
    ovtest::ScratchDir dir;
    const GPathName path = PathOf(dir.File("doc"));
    WriteText(dir.File("doc"), "old content that the first open empties");
    File file(path);
    // Create-always is among the flags saved here, and the write after suspending reopens the file
    // from them.
    file.OpenOnce(kRead | kWrite | kOpenAlways | kCreateAlways);
    file.Write(GBuffer("hello"));
    file.SuspendWriteAccess();
    file.Seek(5);
    // If create-always acted a second time on the reopen, "hello" would be gone and this write at
    // 5 would follow five zero bytes.
    file.Write(GBuffer(" world"));
    EXPECT_EQ(ReadText(dir.File("doc")), "hello world");
}

// A suspended file has to stay readable, which a file opened only for writing is not. The call
// then leaves no reopen pending.
TEST(GFileBaseTest, OnlyAReadableFileCanBeSuspended) {
    ovtest::ScratchDir dir;
    File writeOnly(PathOf(dir.File("w")));
    writeOnly.OpenOnce(kWrite | kOpenAlways);
    writeOnly.SuspendWriteAccess();
    EXPECT_FALSE(writeOnly.IsOpenPending());
}

TEST(GFileBaseTest, DeleteOnCloseRemovesTheFile) {
    ovtest::ScratchDir dir;
    WriteText(dir.File("t"), "x");
    {
        // The second argument asks for the file to be deleted when the object ends.
        File file(PathOf(dir.File("t")), true);
        file.OpenOnce(kRead);
    }
    EXPECT_FALSE(GFileSystem::FileExists(PathOf(dir.File("t"))));
}

// ReadAt takes its position with each call and treats moving and reading as one step, so readers
// of one object do not disturb each other. The callers advance their own offsets.
TEST(GFileBaseTest, ReadersSharingOneObjectKeepTheirOwnPositions) {
    ovtest::ScratchDir dir;
    std::string contents;
    // The letters repeat every 26 bytes. The four threads start at 0, 1000, 2000 and 3000, which
    // is 0, 12, 24 and 10 letters into the pattern, so a mixed-up first read shows.
    for (int i = 0; i < 4096; ++i) contents.push_back(static_cast<char>('a' + (i * 7) % 26));
    WriteText(dir.File("a"), contents);
    File file(PathOf(dir.File("a")));
    file.OpenOnce(kRead);

    // Alternating readers on one thread.
    int64_t first = 0, second = 2000;
    GBuffer out;
    for (int round = 0; round < 5; ++round) {
        ASSERT_EQ(file.ReadAt(first, out, 10), 10);
        EXPECT_EQ(Str(out), contents.substr(static_cast<size_t>(first), 10));
        first += 10;
        ASSERT_EQ(file.ReadAt(second, out, 7), 7);
        EXPECT_EQ(Str(out), contents.substr(static_cast<size_t>(second), 7));
        second += 7;
    }

    // Several threads, each walking the file from its own start.
    std::vector<std::thread> threads;
    // One counter for each thread, so no two threads write to the same element and no lock is
    // needed.
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t) {
        // The loop variable is captured by value because it changes while the threads run. The
        // rest is captured by reference and outlives them thanks to the joins.
        threads.emplace_back([&, t] {
            int64_t position = t * 1000;
            GBuffer chunk;
            for (int step = 0; step < 200; ++step) {
                // Keeps every chunk whole. Thread 3 reaches 3000 + 84 * 13 = 4092, where 13 more
                // bytes would pass 4096, and goes on from 3.
                if (position + 13 > 4096) position = t;
                file.ReadAt(position, chunk, 13);
                if (Str(chunk) != contents.substr(static_cast<size_t>(position), 13)) ++mismatches[t];
                position += 13;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(mismatches[t], 0) << "reader " << t;
    EXPECT_EQ(file.GetSizeLocked(), 4096);
}

TEST(GFileBaseTest, SparseFileBeyondFourGigabytes) {
    ovtest::ScratchDir dir;
    const GPathName path = PathOf(dir.File("big"));
    // The cast comes before the shift because 5 << 30 does not fit in a 32-bit int. Cut to 32
    // bits, this offset would be 1 GiB + 123, a valid but wrong place.
    const int64_t far = (int64_t(5) << 30) + 123;  // past 4 GiB and past 2^32 + 2^30
    {
        File writer(path);
        writer.OpenOnce(kRead | kWrite | kOpenAlways);
        // Writing far past the end leaves a gap before the marker. It reads back as zero bytes, as
        // checked below at 4 GiB + 1.
        EXPECT_EQ(writer.WriteAt(far, GBuffer("marker")), 6);
        EXPECT_EQ(writer.GetCachedPosition(), far + 6);
    }
    // The size of an unopened file comes from its folder entry.
    File reader(path);
    EXPECT_EQ(reader.GetSize(), far + 6);
    // Forgets the size found through the folder, so the next query has to ask the open file.
    reader.SetCachedSize(-1);
    reader.OpenOnce(kRead);
    EXPECT_EQ(reader.GetSize(), far + 6);
    GBuffer out;
    EXPECT_EQ(reader.ReadAt(far, out, 100), 6);
    EXPECT_EQ(Str(out), "marker");
    EXPECT_EQ(reader.GetPosition(), far + 6);
    EXPECT_EQ(reader.ReadAt((int64_t(4) << 30) + 1, out, 4), 4);
    EXPECT_EQ(Str(out), std::string(4, '\0'));
    // Unknown position: asked from the system.
    reader.SetCachedPosition(-1);
    // The last read began at 4 GiB + 1 and took 4 bytes, so the system's pointer stands at 4 GiB +
    // 5.
    EXPECT_EQ(reader.GetPosition(), (int64_t(4) << 30) + 5);
}

// The size of an unopened file is that of its folder entry; without one
// the query fails, naming the file, and the size stays unknown.
TEST(GFileBaseTest, UnopenedMissingFileRaisesForItsSize) {
    ovtest::ScratchDir dir;
    File file(PathOf(dir.File("missing.pdf")));
    try {
        file.GetSize();
        FAIL() << "no exception";
    } catch (const PWin32SystemException& e) {
        EXPECT_EQ(e.GetErrorCode(), ENOENT);
        EXPECT_NE(e.GetFullMessageText().ToStdString(GUTF8Encoding::Instance()).find("missing.pdf"),
                  std::string::npos);
    }
    // A failed query must not be remembered. Since the size is still unknown, the next call asks
    // again and finds the 8 bytes written meanwhile.
    EXPECT_EQ(file.GetCachedSize(), -1);
    WriteText(dir.File("missing.pdf"), "now here");
    EXPECT_EQ(file.GetSize(), 8);
}

// A platform part that records what the file object asks of it.
class RecordingImp : public GCommonFileImp {
public:
    // GFileBase derives from its platform part and supplies these functions. Through them the part
    // reads and updates the position and size that the file object caches.
    virtual int64_t GetPosition() = 0;
    virtual const GPathName& GetPathName() const = 0;
    virtual int64_t GetCachedPosition() const = 0;
    virtual void SetCachedPosition(int64_t position) = 0;
    virtual int64_t GetCachedSize() const = 0;
    virtual void SetCachedSize(int64_t size) = 0;
    virtual bool IsOpenPending() const = 0;

    void Open(uint32_t flags) { fLog += "open" + std::to_string(flags) + " "; }
    void Reopen(uint32_t flags) { fLog += "reopen" + std::to_string(flags) + " "; }
    void Close() {
        fLog += "close ";
        // Thrown after the log entry, so a failing close is still recorded.
        if (fFailClose) throw PWin32SystemException(EIO);
    }
    // Delivers nothing and leaves the cached position alone, so in these tests reads never move
    // it.
    int32_t ReadBytes(GBuffer& out, int32_t n) {
        fLog += "read ";
        out.SetLength(0);
        return 0;
    }
    // Moving the cached position on after a write is the platform part's task. The log takes the
    // position first, so it shows where the write began.
    int32_t WriteBytes(const GBuffer& data) {
        fLog += "write@" + std::to_string(GetCachedPosition()) + " ";
        SetCachedPosition(GetCachedPosition() + data.Length());
        return data.Length();
    }
    // Returns a fixed 77, as QuerySize returns 42, so a test can tell an answer from the platform
    // from a cached one.
    int64_t QueryPosition() {
        fLog += "position ";
        return 77;
    }
    void SyncPosition() { fLog += "sync "; }
    int64_t QuerySize() {
        fLog += "size ";
        return 42;
    }

    std::string fLog;
    bool fFailClose = false;
};

TEST(GFileBaseTest, CachesPositionAndSizeAndMovesThePointerOnlyWhenNeeded) {
    GFileBase<RecordingImp> file(GPathName("/nowhere"));
    EXPECT_EQ(file.GetPosition(), 0);
    EXPECT_EQ(file.GetSize(), 42);
    EXPECT_EQ(file.GetSize(), 42);
    GBuffer out;
    file.Read(out, 10);
    file.Seek(0);  // the same position: no move
    file.Read(out, 10);
    file.Seek(5);
    file.Read(out, 10);
    file.SetCachedPosition(-1);
    EXPECT_EQ(file.GetPosition(), 77);
    // Two size queries give one "size". Seek(0) causes no sync because the recorded reads stay at
    // 0; Seek(5) causes one before its read.
    EXPECT_EQ(file.fLog, "size read read sync read position ");
}

TEST(GFileBaseTest, WriteAfterSuspendReopensAndSyncsWhenAwayFromTheStart) {
    GFileBase<RecordingImp> file(GPathName("/nowhere"));
    file.OpenOnce(kRead | kWrite);
    file.SuspendWriteAccess();
    file.Write(GBuffer("ab"));  // at position 0: no sync
    file.SuspendWriteAccess();
    file.SetCachedPosition(3);
    file.Write(GBuffer("cd"));
    // Each suspend logs reopen1 and each write after it reopen3. A reopened file stands at 0, so
    // writing at 3 needs a sync, and it must follow the reopen because it moves the new handle's
    // pointer.
    EXPECT_EQ(file.fLog, "open3 reopen1 reopen3 write@0 reopen1 reopen3 sync write@3 ");
}

TEST(GFileBaseTest, DeleteOnCloseRemovesTheFileEvenWhenClosingFails) {
    ovtest::ScratchDir dir;
    WriteText(dir.File("t"), "x");
    {
        // The recording part touches no file, so the removal is the file object's own work. It
        // happens although the file was never opened.
        GFileBase<RecordingImp> file(PathOf(dir.File("t")), true);
        file.fFailClose = true;
    }
    EXPECT_FALSE(GFileSystem::FileExists(PathOf(dir.File("t"))));
}

TEST(GFileBaseTest, ErrorsNameTheFile) {
    ovtest::ScratchDir dir;
    File file(PathOf(dir.File("missing.pdf")));
    try {
        file.OpenOnce(kRead);
        FAIL() << "no exception";
    } catch (const PWin32SystemException& e) {
        EXPECT_EQ(e.GetErrorCode(), ENOENT);
        EXPECT_NE(e.GetFullMessageText().ToStdString(GUTF8Encoding::Instance()).find("missing.pdf"),
                  std::string::npos);
    }
}

}  // namespace

namespace {

// A platform part over bytes in memory that counts the system's reads.
class CountingImp : public RecordingImp {
public:
    int32_t ReadBytes(GBuffer& out, int32_t n) {
        ++fReads;
        out.SetLength(0);
        const int64_t at = GetCachedPosition();
        // Zero or negative when the position is at or past the end; the read then returns 0 bytes.
        // With 5000 bytes and position 4995, 5 are left, however many are asked for.
        const int64_t left = static_cast<int64_t>(fBytes.size()) - at;
        const int32_t count = left <= 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(n, left));
        // With nothing to copy, the offset is left out, so no pointer beyond the bytes is formed
        // for a position past the end.
        out.Append(fBytes.data() + (count ? at : 0), count);
        // The position moves by what was delivered, not by what was asked for.
        SetCachedPosition(at + count);
        return count;
    }
    int32_t WriteBytes(const GBuffer& data) {
        const int64_t at = GetCachedPosition();
        // A write past the end lengthens the bytes first; resize fills a gap with zeros, as in the
        // sparse file above.
        if (fBytes.size() < static_cast<size_t>(at) + data.Length()) fBytes.resize(static_cast<size_t>(at) + data.Length());
        std::copy(data.Data(), data.Data() + data.Length(), fBytes.begin() + at);
        SetCachedPosition(at + data.Length());
        return data.Length();
    }
    void SyncPosition() { ++fMoves; }

    std::string fBytes;
    int fReads = 0;
    int fMoves = 0;
};

// The i / 251 term shifts the letters every 251 bytes, so the pattern does not simply repeat every
// 26. Index 260 is a multiple of 26 but gives 'b', where index 0 gives 'a'. A read from the wrong
// place is thus easier to notice.
std::string FileBasePattern(size_t n) {
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return bytes;
}

}  // namespace

TEST(GFileBaseTest, SmallReadsNearbyAreServedFromTheBlocksLastRead) {
    GFileBase<CountingImp> file(GPathName("/nowhere"));
    file.KeepReadBlocks();
    file.fBytes = FileBasePattern(200000);
    GBuffer out;
    // Objects of a few hundred bytes at offsets close to each other, read
    // forwards, backwards and from two places in turn.
    const int64_t offsets[] = {1000, 1500, 1200, 9000, 150000, 9100, 150300, 2000, 40000};
    for (int64_t at : offsets) {
        file.Seek(at);
        ASSERT_EQ(file.Read(out, 300), 300) << at;
        EXPECT_EQ(Str(out), file.fBytes.substr(static_cast<size_t>(at), 300)) << at;
        // The platform read a whole block and left the cached position at its end. The file object
        // must set it to the end of the bytes the caller received.
        EXPECT_EQ(file.GetPosition(), at + 300);
    }
    // The read at 1000 also serves 1500, 1200, 9000, 9100 and 2000, and the one at 150000 serves
    // 150300. Since 9100 follows 150000 without a new read, more than one block is kept at a time.
    EXPECT_EQ(file.fReads, 3);  // at 1000, 150000 and 40000 (past the first block)
    // Without kept blocks every read goes to the system.
    GFileBase<CountingImp> plain(GPathName("/nowhere"));
    plain.fBytes = file.fBytes;
    for (int64_t at : offsets) {
        plain.Seek(at);
        ASSERT_EQ(plain.Read(out, 300), 300);
    }
    EXPECT_EQ(plain.fReads, 9);
    // A read continues where the last ended, also across a block's end.
    file.Seek(32700);
    std::string joined;
    // No seek between the reads: each one relies on the position left by the one before.
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(file.Read(out, 100), 100);
        joined += Str(out);
    }
    EXPECT_EQ(joined, file.fBytes.substr(32700, 1000));
}

TEST(GFileBaseTest, KeptBlocksNeverHideWritesOrTheEnd) {
    GFileBase<CountingImp> file(GPathName("/nowhere"));
    file.KeepReadBlocks();
    file.fBytes = FileBasePattern(5000);
    GBuffer out;
    file.Seek(100);
    ASSERT_EQ(file.Read(out, 10), 10);
    file.Seek(104);
    // This write falls inside the bytes already kept from the first read. If the kept block stayed
    // as it was, the read below would return the old letters at 104 to 106.
    file.Write(GBuffer("XYZ"));
    file.Seek(100);
    ASSERT_EQ(file.Read(out, 10), 10);
    EXPECT_EQ(Str(out), file.fBytes.substr(100, 4) + "XYZ" + file.fBytes.substr(107, 3));
    // Near the end a read gets what is there, and nothing past it.
    file.Seek(4995);
    EXPECT_EQ(file.Read(out, 10), 5);
    EXPECT_EQ(Str(out), file.fBytes.substr(4995));
    EXPECT_EQ(file.GetPosition(), 5000);
    EXPECT_EQ(file.Read(out, 10), 0);
    // Large reads go to the system as they are.
    const int reads = file.fReads;
    file.Seek(0);
    // The platform has only 5000 of the 20000 bytes, and delivers them in a single call.
    EXPECT_EQ(file.Read(out, 20000), 5000);
    EXPECT_EQ(file.fReads, reads + 1);
}

namespace {

TEST(GFileBaseTest, CachedPositionAndSizeAreAskedOnlyWhileUnknown) {
    GFileBase<RecordingImp> file(GPathName("/nowhere"));
    EXPECT_EQ(file.GetCachedPosition(), 0);
    EXPECT_EQ(file.GetCachedSize(), -1);
    EXPECT_EQ(file.GetSize(), 42);
    EXPECT_EQ(file.GetSize(), 42);
    // A size set from outside is believed without asking; setting -1 is the way to have it asked
    // again.
    file.SetCachedSize(7);
    EXPECT_EQ(file.GetSize(), 7);
    file.SetCachedSize(-1);
    EXPECT_EQ(file.GetSize(), 42);
    file.SetCachedPosition(5);
    EXPECT_EQ(file.GetPosition(), 5);
    file.SetCachedPosition(-1);
    EXPECT_EQ(file.GetPosition(), 77);
    EXPECT_EQ(file.GetPosition(), 77);
    // The second "size" comes from the reset to -1. Two position queries give one "position",
    // because the 77 from the first is kept.
    EXPECT_EQ(file.fLog, "size size position ");
}

TEST(GFileBaseTest, AskingForThePositionNamesTheFile) {
    ovtest::ScratchDir dir;
    File file(PathOf(dir.File("closed.pdf")));
    // A new object answers 0 from its cache. Making the position unknown forces a question to the
    // system, which fails without a handle.
    file.SetCachedPosition(-1);
    try {
        file.GetPosition();
        FAIL() << "no exception";
    } catch (const PWin32SystemException& e) {
        EXPECT_EQ(e.GetErrorCode(), EBADF);
        EXPECT_NE(e.GetFullMessageText().ToStdString(GUTF8Encoding::Instance()).find("closed.pdf"),
                  std::string::npos);
    }
    // After the failure the position is still unknown; no wrong value has been stored.
    EXPECT_EQ(file.GetCachedPosition(), -1);
}

// The last stream to let go of a shared file object ends it: a
// delete-on-close file is there while any stream reads it.
TEST(GFileBaseTest, StreamsSharingOneObjectKeepTheFileUntilTheLastEnds) {
    ovtest::ScratchDir dir;
    WriteText(dir.File("t"), "shared bytes");
    const GPathName path = PathOf(dir.File("t"));
    GBuffer out;
    std::unique_ptr<GFileInStream> second;
    {
        GSmartPtr<File> file(new File(path, true));
        file->OpenOnce(kRead);
        // Each stream holds its own share of the file object, so it lives on when the smart
        // pointer and this stream end with the block.
        GFileInStream first(file);
        second.reset(new GFileInStream(file));
        EXPECT_EQ(first.Read(out, 6), 6);
    }
    EXPECT_TRUE(GFileSystem::FileExists(path));
    EXPECT_TRUE(second->GetFile()->IsHandleOpen());
    // The first stream had read 6 bytes, yet this one gets all 12: the position belongs to the
    // stream, not to the shared object.
    EXPECT_EQ(second->Read(out, 100), 12);
    EXPECT_EQ(Str(out), "shared bytes");
    second.reset();
    EXPECT_FALSE(GFileSystem::FileExists(path));
}

// Deleting a relative path is refused by the file system; the destructor
// keeps that to itself and still releases the lock (leak check).
TEST(GFileBaseTest, AFailedDeleteOnCloseStaysInTheDestructor) {
    // A destructor is noexcept by default, so an exception escaping from it would end the program.
    EXPECT_NO_THROW({ File file(GPathName("relative/t.pdf"), true); });
    // Here both steps of the clean-up fail, the close and the delete, and neither error may get
    // out.
    EXPECT_NO_THROW({
        GFileBase<RecordingImp> file(GPathName("relative/t.pdf"), true);
        file.fFailClose = true;
    });
}

}  // namespace
