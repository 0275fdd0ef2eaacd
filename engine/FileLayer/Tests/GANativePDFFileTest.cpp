// A PDF file of the operating system: positioned reads and writes, streams
// that outlive the file object, refused writes, and the header, startxref and
// trailer searches on real files checked against qpdf.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FileLayerTestSupport.h"
#include "GAException.h"
#include "GANativePDFFile.h"
#include "GAObjectId.h"
#include "GAXRefOriginal.h"
#include "GBuffer.h"
#include "GFileInStream.h"
#include "GInStream.h"
#include "GLocalizedMessage.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "NativeDocTestSupport.h"
#include "OvTestSupport.h"
#include "PWin32SystemException.h"

// Checks GANativePDFFile against answers found by other means. The scratch tests write digit
// strings whose characters mostly name their own offsets, then compare reads, positions and the
// bytes on disk. The corpus tests take their expected positions from a byte search over the whole
// file in memory and, when qpdf is on the PATH, from its listing of the cross-reference entries,
// which passes through a text file in the scratch folder. Several tests depend on when the last
// holder of the shared file handle goes away, so the order in which files and streams are deleted
// matters there.
extern char** environ;

namespace {

using File = GFileBase<PWin32FileImp>;

using doctest::CorpusFiles;
using doctest::Path;
using doctest::ReadFile;
using doctest::WriteFile;
using nativetest::Bytes;
using nativetest::Str;

// Up to `n` bytes of a stream (deleted here).
std::string Take(GInStream* in, size_t n) {
    // Ownership is taken before the first read, so the stream is deleted on return and also when
    // Read raises. Tests use that deletion to give up the stream's hold on the file.
    std::unique_ptr<GInStream> owned(in);
    std::string out;
    // Each round asks only for the bytes still missing and appends the piece. The loop ends at `n`
    // bytes or at the first result of zero or less, so a short read in the middle does not cut the
    // text short.
    GBuffer piece;
    while (out.size() < n && in->Read(piece, static_cast<int32_t>(n - out.size())) > 0) out += Str(piece);
    return out;
}

// Only E and classes derived from it count as raised. An exception of another type leaves this
// function and fails the calling test.
template <class E>
bool Raises(const std::function<void()>& f) {
    try {
        f();
    } catch (const E&) {
        return true;
    }
    return false;
}

// Whether a file object for writing can be had now: the shared lock of any
// open reader refuses it.
bool CanOpenForWriting(const std::string& path) {
    File file(Path(path));
    // Any system error counts as a refusal, a missing file or missing permission included. The
    // answer speaks of locks only when the path exists and the user may write to it.
    try {
        file.OpenOnce(GCommonFileImp::kOpenRead | GCommonFileImp::kOpenWrite);
    } catch (const PWin32SystemException&) {
        return false;
    }
    return true;
}

// --- qpdf -----------------------------------------------------------------

bool HaveQpdf() {
    const char* path = std::getenv("PATH");
    // An unset PATH becomes an empty text, which yields no folders and so the answer false.
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // Empty PATH entries are skipped; with one, the name tested would be "/qpdf" in the root
        // folder.
        if (!folder.empty() && access((folder + "/qpdf").c_str(), X_OK) == 0) return true;
    }
    return false;
}

// Runs qpdf with an argument vector (never a shell), its output into
// `output`; the exit status, or -1.
int RunQpdf(const std::vector<std::string>& args, const std::string& output) {
    // The vector holds bare pointers into `name` and `args`. Both outlive the spawn call, and
    // neither may be changed once its pointers are taken.
    std::vector<char*> argv;
    std::string name = "qpdf";
    argv.push_back(name.data());
    // The cast only satisfies the parameter type: posix_spawnp does not modify the argument
    // strings.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // O_TRUNC lets callers reuse one scratch file for many runs, since a shorter listing leaves no
    // lines of a longer one behind.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The result is an error number, not -1 with errno. The file actions are destroyed before it
    // is examined, so they are released on the failure path too.
    const int rc = posix_spawnp(&pid, "qpdf", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // A qpdf ended by a signal has no exit status and gives -1, which QpdfXRef treats as a
    // failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `compressed` decides which fields count: `offset` for an object of its own, `stream` and `index`
// for one inside an object stream. The others keep their zeros.
struct QpdfEntry {
    uint32_t number = 0;
    uint16_t generation = 0;
    bool compressed = false;
    int64_t offset = 0;  // uncompressed
    uint32_t stream = 0;  // compressed
    int32_t index = 0;
};

// The cross-reference entries qpdf reads from `pdf`; false when qpdf fails
// (exit 3 only warns).
bool QpdfXRef(const std::string& pdf, const std::string& scratch, std::vector<QpdfEntry>& out) {
    // Emptied before qpdf runs, so a failed call does not leave the entries of the previous file.
    out.clear();
    const int rc = RunQpdf({"--show-xref", pdf}, scratch);
    if (rc != 0 && rc != 3) return false;
    std::ifstream in(scratch);
    std::string line;
    while (std::getline(in, line)) {
        QpdfEntry e;
        unsigned n = 0, g = 0, s = 0;
        long long offset = 0;
        int index = 0;
        // The count of converted values tells the two forms apart. For "7/0: compressed; stream =
        // 3, index = 2" this pattern stops at the "u" of "uncompressed" with 2 values, and the
        // next one converts all 4. Lines that fit neither form are skipped.
        if (std::sscanf(line.c_str(), "%u/%u: uncompressed; offset = %lld", &n, &g, &offset) == 3) {
            e.offset = offset;
        } else if (std::sscanf(line.c_str(), "%u/%u: compressed; stream = %u, index = %d", &n, &g, &s, &index) == 4) {
            e.compressed = true;
            e.stream = s;
            e.index = index;
        } else {
            continue;
        }
        e.number = n;
        e.generation = static_cast<uint16_t>(g);
        out.push_back(e);
    }
    return true;
}

// What a plain byte search says of a file's end.
struct Oracle {
    // The fields are filled from top to bottom and the search stops at the first that fails, so a
    // trailer above 0 implies a header, a keyword and a positive value. `header`, `keyword` and
    // `trailer` are positions in the file; `value` is the number as written, counted from the
    // header.
    int64_t header = -1;
    int64_t keyword = -1;
    int64_t value = 0;
    int64_t trailer = 0;  // past "trailer" after the section, or 0
};

Oracle SearchBytes(const std::string& bytes) {
    Oracle o;
    const size_t header = bytes.find("%PDF-");
    // A header that begins at byte 1043 still counts, one at 1044 does not.
    if (header == std::string::npos || header > 1043) return o;
    o.header = static_cast<int64_t>(header);
    const size_t keyword = bytes.rfind("startxref");
    // The distance runs from the first letter of the keyword to the end of the file. In 5000 bytes
    // a keyword at 3976 is accepted and one at 3975 is not.
    if (keyword == std::string::npos || bytes.size() - keyword > 1024) return o;
    o.keyword = static_cast<int64_t>(keyword);
    // Skips the 9 letters and one line-end byte. After "\r\n" the "\n" is still there, but strtoll
    // passes over leading white space, so "startxref\r\n416" gives 416. Without digits the value
    // is 0.
    o.value = std::strtoll(bytes.substr(keyword + 10, 15).c_str(), nullptr, 10);
    if (o.value <= 0) return o;
    // The search starts at the section itself, so a trailer of an earlier part of the file is not
    // taken. A value that points past the end finds nothing and leaves 0.
    const size_t trailer = bytes.find("trailer", static_cast<size_t>(o.header + o.value));
    // 7 is the length of "trailer": the word found at 900 gives 907.
    o.trailer = trailer == std::string::npos ? 0 : static_cast<int64_t>(trailer) + 7;
    return o;
}

// Whether the section the startxref value names is one qpdf knows: an
// "xref" keyword, or a cross-reference stream object at an offset qpdf lists.
bool QpdfAcceptsSection(const std::string& bytes, const Oracle& o, const std::vector<QpdfEntry>& entries) {
    const size_t at = static_cast<size_t>(o.header + o.value);
    // Must come before the comparison below, because std::string::compare raises for a start
    // beyond the end.
    if (at >= bytes.size()) return false;
    if (bytes.compare(at, 4, "xref") == 0) return true;
    unsigned n = 0, g = 0;
    if (std::sscanf(bytes.c_str() + at, "%u %u obj", &n, &g) != 2) return false;
    for (const QpdfEntry& e : entries) {
        // Compares with the value as written, not with `at`, so bytes in front of the header make
        // no difference. Compressed entries are left out because their `offset` is not filled.
        if (!e.compressed && e.number == n && e.generation == g && e.offset == o.value) return true;
    }
    return false;
}

}  // namespace

// --- positioned access on a scratch file -------------------------------------

TEST(GANativePDFFileTest, PositionedReads) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("a.pdf");
    WriteFile(path, "0123456789abcdef");
    GANativePDFFile file(Path(path));
    EXPECT_EQ(file.GetLength(), 16);
    EXPECT_TRUE(file.PathName() == Path(path));

    // The old content shows that a read replaces the buffer and does not append to it.
    GBuffer out("stale");
    EXPECT_EQ(file.Read(out, 4), 4);
    EXPECT_EQ(Str(out), "0123");
    EXPECT_EQ(file.GetPosition(), 4);
    EXPECT_TRUE(file.Seek(10));
    EXPECT_EQ(file.GetPosition(), 10);
    // Asks for more than is left: from 10 only 16 - 10 = 6 bytes remain, and the position moves by
    // what was read, not by what was asked.
    EXPECT_EQ(file.Read(out, 100), 6);
    EXPECT_EQ(Str(out), "abcdef");
    EXPECT_EQ(file.GetPosition(), 16);

    // At the end, past it and for a maximum below 1: -1 and an empty buffer.
    out = "stale";
    EXPECT_EQ(file.Read(out, 10), -1);
    EXPECT_TRUE(out.IsEmpty());
    // Seeking beyond the end is accepted; only the read that follows reports it.
    file.Seek(1000);
    out = "stale";
    EXPECT_EQ(file.Read(out, 10), -1);
    EXPECT_TRUE(out.IsEmpty());
    file.Seek(0);
    out = "stale";
    EXPECT_EQ(file.Read(out, 0), -1);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(file.Read(out, -5), -1);
}

TEST(GANativePDFFileTest, SeekingIsLazy) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("a.pdf");
    WriteFile(path, "0123456789abcdef");
    GANativePDFFile file(Path(path));
    // The position of the shared handle is the evidence here. It moves only when the system is
    // really used, while GetPosition of the file follows each seek.
    File& shared = *file.GetSharedFile();
    GBuffer out;
    ASSERT_EQ(file.Read(out, 4), 4);
    EXPECT_EQ(Str(out), "0123");
    // A small read keeps the block it read (here the whole file).
    EXPECT_EQ(shared.QueryPosition(), 16);

    // Seeking touches nothing, and reads within the kept block need the
    // system neither to move nor to read.
    file.Seek(10);
    file.Seek(10);
    ASSERT_EQ(file.Read(out, 3), 3);
    EXPECT_EQ(Str(out), "abc");
    file.Seek(13);
    // 13 + 3 = 16 ends exactly at the end of the kept block, the last read it can serve without
    // the system.
    ASSERT_EQ(file.Read(out, 3), 3);
    EXPECT_EQ(Str(out), "def");
    file.Seek(2);
    ASSERT_EQ(file.Read(out, 3), 3);
    EXPECT_EQ(Str(out), "234");
    EXPECT_EQ(shared.QueryPosition(), 16);

    // A write through the file drops what was kept.
    file.Seek(4);
    ASSERT_EQ(file.Write(GBuffer("XY")), 2);
    // Starts before the written bytes so that old and new ones meet in one read: offsets 2 to 7
    // now hold "23XY67", where a block kept from before the write would give "234567".
    file.Seek(2);
    ASSERT_EQ(file.Read(out, 6), 6);
    EXPECT_EQ(Str(out), "23XY67");
}

TEST(GANativePDFFileTest, PositionedWrites) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("a.pdf");
    WriteFile(path, "0123456789");
    GANativePDFFile file(Path(path));
    GBuffer out;
    ASSERT_EQ(file.Read(out, 3), 3);

    // The first write reopens the file; the position survives it.
    EXPECT_EQ(file.Write(Bytes("XY")), 2);
    // 3 bytes read and 2 written: the write went to offset 3, where the read had stopped.
    EXPECT_EQ(file.GetPosition(), 5);
    file.Seek(8);
    // Overwrites "89" and goes on past the old end, so the length is 8 + 4 = 12.
    EXPECT_EQ(file.Write(Bytes("ABCD")), 4);
    EXPECT_EQ(file.GetLength(), 12);
    EXPECT_EQ(file.Write(GBuffer()), -1);
    file.Seek(0);
    ASSERT_EQ(file.Read(out, 100), 12);
    EXPECT_EQ(Str(out), "012XY567ABCD");
    // Reads by path while the file object is still open, which shows that the bytes have left the
    // object.
    EXPECT_EQ(ReadFile(path), "012XY567ABCD");
}

TEST(GANativePDFFileTest, EmptyFirstWriteStillReopens) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("a.pdf");
    WriteFile(path, "0123456789");
    GANativePDFFile file(Path(path));
    file.Seek(7);
    EXPECT_EQ(file.Write(GBuffer()), -1);
    // Open for writing now: another writer is refused.
    EXPECT_FALSE(CanOpenForWriting(path));
    // Lands on offset 7, so neither the reopening nor the empty write moved the position.
    EXPECT_EQ(file.Write(Bytes("!")), 1);
    EXPECT_EQ(ReadFile(path), "0123456!89");
}

TEST(GANativePDFFileTest, StreamsOutliveTheFile) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("a.pdf");
    WriteFile(path, "0123456789abcdef");
    auto file = std::make_unique<GANativePDFFile>(Path(path));
    GInStream* late = file->OpenInputStream(10);
    GInStream* early = file->OpenInputStream(2);
    // One reference for the file object and one for each of the two streams.
    EXPECT_EQ(file->GetSharedFile().GetRefCount(), 3);

    // Streams and the file keep their own positions on the shared handle.
    GBuffer out;
    ASSERT_EQ(early->Read(out, 3), 3);
    EXPECT_EQ(Str(out), "234");
    file->Seek(6);
    ASSERT_EQ(late->Read(out, 2), 2);
    EXPECT_EQ(Str(out), "ab");
    ASSERT_EQ(file->Read(out, 2), 2);
    EXPECT_EQ(Str(out), "67");
    ASSERT_EQ(early->Read(out, 2), 2);
    EXPECT_EQ(Str(out), "56");

    file.reset();
    // This stream had read offsets 2 to 6, so it goes on at 7. Take deletes it, which leaves
    // `late` as the only holder for the check below.
    EXPECT_EQ(Take(early, 100), "789abcdef");
    EXPECT_FALSE(CanOpenForWriting(path));
    // Rewinding goes back to the stream's own start.
    late->Rewind();
    EXPECT_EQ(Take(late, 100), "abcdef");
    // The last use closed the file.
    EXPECT_TRUE(CanOpenForWriting(path));
}

TEST(GANativePDFFileTest, StreamPastTheEndIsEmpty) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("a.pdf");
    WriteFile(path, "0123");
    GANativePDFFile file(Path(path));
    // Offset 4 is the end itself and 400 is far past it. Opening raises in neither case; the
    // stream just has no bytes.
    EXPECT_EQ(Take(file.OpenInputStream(4), 10), "");
    EXPECT_EQ(Take(file.OpenInputStream(400), 10), "");
}

TEST(GANativePDFFileTest, WriteRefusedWhileAnotherReaderHoldsTheFile) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("a.pdf");
    WriteFile(path, "0123456789");
    GANativePDFFile file(Path(path));
    // The file object holds the file for reading only at this point, so both can be open. The
    // conflict begins when the write reopens it.
    auto reader = std::make_unique<GFileInStream>(Path(path));
    file.Seek(2);
    EXPECT_TRUE(Raises<PWin32SystemException>([&] { file.Write(Bytes("x")); }));
    // Still readable, and the next write tries again.
    GBuffer out;
    file.Seek(0);
    ASSERT_EQ(file.Read(out, 3), 3);
    EXPECT_EQ(Str(out), "012");
    reader.reset();
    // Needed again because the read above left the position at 3.
    file.Seek(2);
    EXPECT_EQ(file.Write(Bytes("x")), 1);
    EXPECT_EQ(ReadFile(path), "01x3456789");
}

TEST(GANativePDFFileTest, WriteRefusedWithoutPermission) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
    ovtest::ScratchDir dir;
    const std::string path = dir.File("a.pdf");
    WriteFile(path, "0123456789");
    // Mode 0400 still lets the constructor open the file for reading, so the refusal comes from
    // the write and its reopening.
    ASSERT_EQ(chmod(path.c_str(), 0400), 0);
    GANativePDFFile file(Path(path));
    try {
        file.Write(Bytes("x"));
        FAIL() << "the write was not refused";
    } catch (const PWin32SystemException& e) {
        EXPECT_EQ(e.GetErrorCode(), EACCES);
    }
    EXPECT_EQ(ReadFile(path), "0123456789");
}

TEST(GANativePDFFileTest, MissingFileRaisesWithItsName) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("missing-file.pdf");
    try {
        GANativePDFFile file(Path(path));
        FAIL() << "a missing file opened";
    } catch (const PWin32SystemException& e) {
        EXPECT_EQ(e.GetErrorCode(), ENOENT);
        // Stops here when there is no context message, since the full text is expected to take the
        // file name from it.
        ASSERT_NE(e.GetContextMessage(), nullptr);
        EXPECT_NE(e.GetFullMessageText().ToStdString(GUTF8Encoding::Instance()).find("missing-file.pdf"), std::string::npos);
    }
}

TEST(GANativePDFFileTest, OffsetsBeyondFourGiB) {
    ovtest::ScratchDir dir;
    const std::string path = dir.File("big.pdf");
    // The size is 5368709220 and the section lies at 4294967303. Cut to 32 bits the latter would
    // be 7, so a narrowed offset anywhere on the way shows up as a wrong value or wrong bytes.
    const int64_t size = (int64_t(5) << 30) + 100;
    const int64_t xref = (int64_t(4) << 30) + 7;
    {
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const std::string head = "%PDF-1.7\n";
        const std::string tail = "trailer\n<<>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
        ASSERT_EQ(::pwrite(fd, "xref\n", 5, xref), 5);
        // Placed so that the tail ends exactly at `size`. The gaps between the three writes are
        // never written and take no room where sparse files are supported.
        ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), size - static_cast<int64_t>(tail.size())),
                  static_cast<ssize_t>(tail.size()));
        struct stat st{};
        ::fstat(fd, &st);
        ::close(fd);
        // st_blocks counts units of 512 bytes. More than 64 MiB in use means that the file system
        // filled the gaps.
        if (static_cast<int64_t>(st.st_blocks) * 512 > (int64_t(64) << 20)) GTEST_SKIP() << "no sparse files here";
    }
    GANativePDFFile file(Path(path));
    EXPECT_EQ(file.GetLength(), size);
    EXPECT_EQ(file.GetStartXRef(size), xref);
    EXPECT_EQ(file.GetHeaderOffset(), 0);
    EXPECT_EQ(Take(file.OpenInputStream(xref), 5), "xref\n");
    file.Seek(size);
    EXPECT_EQ(file.Write(Bytes("%%EOF\n")), 6);
    EXPECT_EQ(file.GetLength(), size + 6);
    file.Seek(size);
    GBuffer out;
    ASSERT_EQ(file.Read(out, 10), 6);
    EXPECT_EQ(Str(out), "%%EOF\n");
}

// --- real files ---------------------------------------------------------------

TEST(GANativePDFFileCorpusTest, SearchesAgreeWithQpdf) {
    const std::vector<std::string> files = CorpusFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    const bool qpdf = HaveQpdf();
    ovtest::ScratchDir dir;
    const std::string shifted = dir.File("shifted.pdf");
    const std::string garbage = "\x01garbage bytes!\xFF";  // 16 bytes
    // A hex escape takes in all hex digits that follow it, so a changed text could silently become
    // shorter. The shifts of 16 below rest on this length.
    ASSERT_EQ(garbage.size(), 16u);
    int32_t checked = 0;
    int32_t accepted = 0;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        const std::string bytes = ReadFile(path);
        const Oracle o = SearchBytes(bytes);
        // Without all three answers there is nothing to compare, so the file is passed over, not
        // failed.
        if (o.header < 0 || o.keyword < 0 || o.value <= 0) continue;
        if (qpdf) {
            std::vector<QpdfEntry> entries;
            // The byte search can hit a keyword whose value names no real section. With qpdf
            // present such files are left out.
            if (!QpdfXRef(path, dir.File("xref.txt"), entries) || !QpdfAcceptsSection(bytes, o, entries)) continue;
            ++accepted;
        }
        ++checked;
        {
            GANativePDFFile file(Path(path));
            const int64_t length = file.GetLength();
            ASSERT_EQ(length, static_cast<int64_t>(bytes.size()));
            EXPECT_EQ(file.GetHeaderOffset(), o.header);
            EXPECT_EQ(file.FindLastStartXRef(length), o.keyword);
            EXPECT_EQ(file.GetStartXRef(length), o.value);
            EXPECT_EQ(file.FindTrailer(length), o.trailer);
        }
        // The same file behind 16 bytes of garbage: every position moves by
        // 16, the startxref value stays.
        WriteFile(shifted, garbage + bytes);
        GANativePDFFile file(Path(shifted));
        const int64_t length = file.GetLength();
        EXPECT_EQ(file.GetHeaderOffset(), o.header + 16);
        EXPECT_EQ(file.FindLastStartXRef(length), o.keyword + 16);
        EXPECT_EQ(file.GetStartXRef(length), o.value);
        // 0 means that no trailer was found and is not a position, so it does not move.
        EXPECT_EQ(file.FindTrailer(length), o.trailer == 0 ? 0 : o.trailer + 16);
    }
    // Fails when each corpus file was passed over, which would otherwise look like success.
    EXPECT_GT(checked, 0);
    if (qpdf) {
        EXPECT_GT(accepted, 0);
    }
}

TEST(GANativePDFFileCorpusTest, TruncatedTailsRaiseTheTrailerError) {
    // Cut inside the last "startxref", just before it and right after its
    // line end: an earlier "startxref" in the last 1024 bytes is used, and
    // without one the search ends in 1000113 for a repair to take over.
    const std::vector<std::string> files = CorpusFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    ovtest::ScratchDir dir;
    const std::string cut = dir.File("cut.pdf");
    int32_t raised = 0;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        const std::string bytes = ReadFile(path);
        const size_t keyword = bytes.rfind("startxref");
        if (keyword == std::string::npos) continue;
        // With the keyword at 1000 the copies have 1000, 1004 and 1010 bytes: the first ends
        // before it, the second in "star", and the third keeps the word and one line-end byte but
        // no digits.
        for (size_t length : {keyword, keyword + 4, keyword + 10}) {
            SCOPED_TRACE(length);
            const std::string rest = bytes.substr(0, std::min(length, bytes.size()));
            WriteFile(cut, rest);
            const Oracle o = SearchBytes(rest);
            GANativePDFFile file(Path(cut));
            const int64_t limit = file.GetLength();
            // The search on the cut bytes decides what to expect. In the third cut the keyword is
            // found, but its value is 0, so an error is due there as well.
            if (o.keyword >= 0 && o.value > 0) {
                EXPECT_EQ(file.GetStartXRef(limit), o.value);
                continue;
            }
            try {
                file.GetStartXRef(limit);
                ADD_FAILURE() << "no error";
            } catch (const GASimpleException& e) {
                EXPECT_EQ(e.GetID(), 1000113);
                ++raised;
            }
        }
    }
    EXPECT_GT(raised, 0);
}

TEST(GANativePDFFileCorpusTest, CrossReferenceDataReachesEveryObject) {
    // The entries qpdf reads, put into the model over the file and over a
    // copy behind 16 bytes of garbage: every object in use is found at its
    // header.
    const std::vector<std::string> files = CorpusFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    if (!HaveQpdf()) GTEST_SKIP() << "qpdf is not installed";
    ovtest::ScratchDir dir;
    const std::string shifted = dir.File("shifted.pdf");
    int32_t objects = 0;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        std::vector<QpdfEntry> entries;
        if (!QpdfXRef(path, dir.File("xref.txt"), entries)) continue;
        const std::string bytes = ReadFile(path);
        // The header must be at 0, so that the shift below is exactly 0 for the file and 16 for
        // the copy.
        if (bytes.compare(0, 5, "%PDF-") != 0) continue;
        WriteFile(shifted, std::string(16, ' ') + bytes);
        for (const std::string& target : {path, shifted}) {
            GANativePDFFile file(Path(target));
            // The model is given a pointer to the file, so the file is declared first and
            // destroyed last.
            GAXRefOriginal xref(&file, -1);
            const int64_t shift = target == path ? 0 : 16;
            std::set<uint32_t> streams;
            int64_t firstOffset = -1;
            uint32_t firstNumber = 0;
            for (const QpdfEntry& e : entries) {
                if (e.compressed) {
                    // For a compressed object the index goes where the generation stands
                    // otherwise, and the number of the object stream where the offset stands.
                    xref.AddEntry(static_cast<int32_t>(e.number), static_cast<uint16_t>(e.index), e.stream, true, true,
                                  false);
                    streams.insert(e.stream);
                } else {
                    xref.AddEntry(static_cast<int32_t>(e.number), e.generation, e.offset, true, false, false);
                    if (e.offset > 0 && (firstOffset < 0 || e.offset < firstOffset)) {
                        firstOffset = e.offset;
                        firstNumber = e.number;
                    }
                }
            }
            xref.Finish();
            for (const QpdfEntry& e : entries) {
                // PDF gives objects in object streams generation 0, so the index passed to
                // AddEntry must not appear in the identifier.
                const GAObjectId id(e.number, e.compressed ? 0 : e.generation);
                ASSERT_TRUE(xref.IsInUse(id));
                if (e.compressed) {
                    EXPECT_EQ(xref.GetObjectStream(id).GetNumber(), e.stream);
                    continue;
                }
                // The entries were added with the offsets qpdf gave, the same for both targets.
                // The 16 bytes in front of the copy's header have to be added by the model.
                EXPECT_EQ(xref.GetByteOffset(id), e.offset + shift);
                unsigned n = 0, g = 0;
                // 32 bytes are enough for the longest header: ten digits, five digits, two blanks
                // and "obj" make 20.
                const std::string head = Take(xref.OpenObject(id), 32);
                ASSERT_EQ(std::sscanf(head.c_str(), "%u %u obj", &n, &g), 2) << e.number;
                EXPECT_EQ(n, e.number);
                EXPECT_EQ(g, e.generation);
                ++objects;
            }
            GTable<GAObjectId> found;
            xref.GetObjectStreams(found);
            std::set<uint32_t> got;
            for (int32_t i = 0; i < found.Count(); ++i) got.insert(found[i].GetNumber());
            EXPECT_EQ(got, streams);
            // The set hides repeats, so only the count shows that no object stream is listed
            // twice.
            EXPECT_EQ(found.Count(), static_cast<int32_t>(streams.size()));
            if (firstOffset > 0) {
                EXPECT_EQ(xref.GetFirstObject().GetNumber(), firstNumber);
            }
        }
    }
    EXPECT_GT(objects, 0);
}
