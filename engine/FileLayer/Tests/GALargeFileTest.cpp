// Files beyond 4 GiB: objects, cross-reference sections, Prev and XRefStm
// links and stream lengths past the 31- and 32-bit ranges are read at their
// 64-bit values, and such values in a small file end in the repair or the
// engine's exception.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GANumber.h"
#include "GAObject.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GException.h"
#include "GInStream.h"
#include "GName.h"
#include "GTable.h"
#include "NativeDocTestSupport.h"

namespace {

using doctest::ArrayNumbers;
using doctest::PdfBuilder;

constexpr int64_t kMiB = int64_t(1) << 20;
// The data of an unused stream: the objects behind them lie past 4 GiB, so
// that both the 31-bit and the 32-bit ranges are crossed.
constexpr int64_t kHole = (int64_t(1) << 32) + 123456789;

const char kFirstContent[] = "1 0 0 rg 20 30 40 50 re f";
const char kUpdatedContent[] = "0 1 0 rg 20 30 40 50 re f";

// Writes all of `bytes` at `position`; a position past the end leaves a
// hole.
bool WriteAt(int fd, int64_t position, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(position + done));
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Whether the folder's file system keeps holes: a file with a hole of
// 64 MiB then occupies almost nothing.
bool KeepsHoles(const std::string& folder) {
    const std::string path = folder + "/hole-probe";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    struct stat info {};
    const bool known = WriteAt(fd, 64 * kMiB, "x") && fstat(fd, &info) == 0;
    close(fd);
    unlink(path.c_str());
    return known && static_cast<int64_t>(info.st_blocks) * 512 < 8 * kMiB;
}

int64_t FreeBytes(const std::string& folder) {
    struct statvfs info {};
    if (statvfs(folder.c_str(), &info) != 0) return 0;
    return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
}

// Removes the file when the test ends, however it ends.
struct RemovedAtEnd {
    std::string path;
    ~RemovedAtEnd() { unlink(path.c_str()); }
};

enum class Sections {
    // A classic table with 10-digit offsets whose XRefStm names a stream of
    // 8-byte fields for the last page's contents.
    kHybrid,
    // Cross-reference streams of 8-byte fields, with an update whose Prev
    // lies past 4 GiB and which replaces the last page's contents; the last
    // page lies in an object stream.
    kStreamsAndUpdate,
};

struct LargeFile {
    int64_t size = 0;
    // The object that holds the last page (the page itself or its object
    // stream) and its offset.
    uint32_t holder = 0;
    int64_t holderOffset = 0;
};

// Two pages; between them an unused stream whose data are the hole.
bool WriteLargeFile(const std::string& path, Sections sections, LargeFile& out) {
    PdfBuilder head("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n");
    head.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    head.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    head.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R >>");
    head.Stream(5, "", "0 0 1 rg 0 0 10 10 re f");
    std::vector<PdfBuilder::Entry> entries = head.Entries();
    entries.push_back({6, 0, head.Position(), true});
    head.Raw("6 0 obj\n<< /Length " + std::to_string(kHole) + " >>\nstream\n");

    PdfBuilder tail = PdfBuilder::At(head.Position() + kHole);
    tail.Raw("\nendstream\nendobj\n");
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Contents 7 0 R >>";
    const int widths[3] = {1, 8, 2};
    if (sections == Sections::kHybrid) {
        out.holder = 4;
        out.holderOffset = tail.Object(4, page);
        tail.Stream(7, "", kFirstContent);
        entries.push_back({4, 0, out.holderOffset, true});
        // The stream itself is no object of the table's revision.
        const int64_t stream = tail.XRefStream(8, {{1, static_cast<uint64_t>(tail.OffsetOf(7)), 0}}, widths, 8,
                                               "/Index [7 1]");
        const int64_t table = tail.XRefTable(entries, "/Size 8 /Root 1 0 R /XRefStm " + std::to_string(stream));
        tail.StartXRef(table);
    } else {
        out.holder = 10;
        out.holderOffset = tail.Stream(10, "/Type /ObjStm /N 1 /First 4", "4 0 " + page);
        tail.Stream(7, "", kFirstContent);
        for (const PdfBuilder::Entry& entry : tail.Entries())
            if (entry.number != 0) entries.push_back(entry);
        const int64_t first = tail.Position();
        entries.push_back({8, 0, first, true});
        std::vector<PdfBuilder::StreamEntry> fields(11);
        fields[0] = {0, 0, 65535};
        fields[4] = {2, 10, 0};
        fields[9] = {0, 0, 0};
        for (const PdfBuilder::Entry& entry : entries)
            if (entry.number != 0) fields[entry.number] = {1, static_cast<uint64_t>(entry.offset), 0};
        tail.XRefStream(8, fields, widths, 11, "/Root 1 0 R");
        tail.StartXRef(first);
        const int64_t contents = tail.Stream(7, "", kUpdatedContent);
        const int64_t second = tail.Position();
        tail.XRefStream(9, {{1, static_cast<uint64_t>(contents), 0}, {1, static_cast<uint64_t>(second), 0}}, widths,
                        11, "/Index [7 1 9 1] /Root 1 0 R /Prev " + std::to_string(first));
        tail.StartXRef(second);
    }

    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    const bool written = WriteAt(fd, 0, head.Bytes()) && WriteAt(fd, head.Position() + kHole, tail.Bytes());
    const bool closed = close(fd) == 0;
    out.size = head.Position() + kHole + static_cast<int64_t>(tail.Bytes().size());
    return written && closed;
}

// The last kid of the page tree.
GADict LastPage(const GADoc& doc) {
    GADict catalog;
    doc.GetCatalog(catalog);
    GADict pages;
    catalog.GetDict(pages, GName("Pages"));
    GAArray kids;
    pages.GetArray(kids, GName("Kids"));
    GADict page;
    kids.GetDict(page, kids.GetCount() - 1);
    return page;
}

std::string Contents(const GADict& page) {
    GAStream contents;
    page.GetStream(contents, GName("Contents"));
    GBuffer data;
    contents.GetData(data);
    return doctest::ToString(data);
}

class LargeFileTest : public doctest::FileLayerTest {};

TEST_F(LargeFileTest, TheLastPageOfAFilePast4GiBIsRead) {
    const std::string folder = fScratch.Path();
    const int64_t needed = kHole + 64 * kMiB;
    if (!KeepsHoles(folder) && FreeBytes(folder) < needed) {
        GTEST_SKIP() << "the file system of " << folder << " keeps no holes and has less than " << needed / kMiB
                     << " MiB free for a file past 4 GiB";
    }
    struct Case {
        const char* what;
        Sections sections;
        const char* content;
        int32_t revisions;
    };
    const Case cases[] = {
        {"a hybrid table", Sections::kHybrid, kFirstContent, 1},
        {"streams and an update", Sections::kStreamsAndUpdate, kUpdatedContent, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RemovedAtEnd file{fScratch.File("large.pdf")};
        LargeFile made;
        ASSERT_TRUE(WriteLargeFile(file.path, c.sections, made));
        ASSERT_GT(made.size, int64_t(1) << 32);
        ASSERT_GT(made.holderOffset, int64_t(1) << 32);
        GADoc doc(doctest::Path(file.path), GBuffer(), 0);
        EXPECT_FALSE(doc.WasRepaired());
        EXPECT_EQ(doc.GetObjectOffset(static_cast<int32_t>(made.holder), 0), made.holderOffset);
        GTable<int64_t> revisions;
        EXPECT_EQ(doc.GetRevisionOffsets(revisions).Count(), c.revisions);

        const GADict page = LastPage(doc);
        GAArray box;
        page.GetArray(box, GName("MediaBox"));
        EXPECT_EQ(ArrayNumbers(box), (std::vector<double>{0, 0, 300, 400}));
        EXPECT_EQ(Contents(page), c.content);

        // The unused stream's Length is read whole, and its data end there.
        GAObject object;
        doc.GetObject(object, 6);
        const GAStream filler(object);
        GADict dict;
        filler.GetDict(dict);
        GANumber length;
        dict.GetNumber(length, GName("Length"));
        EXPECT_EQ(length.GetInt64(), kHole);
        std::unique_ptr<GInStream> data(filler.GetInStream(false));
        EXPECT_EQ(data->Skip(kHole - 3), kHole - 3);
        GBuffer rest;
        EXPECT_EQ(data->Read(rest, 100), 3);
        EXPECT_EQ(doctest::ToString(rest), std::string(3, '\0'));
        EXPECT_LE(data->Read(rest, 100), 0);
        doc.Close();
    }
}

// The same values in a file of a few hundred bytes.
TEST_F(LargeFileTest, OffsetsAndLengthsPastASmallFileEndInTheRepair) {
    const std::string content = "0 0 1 rg 0 0 10 10 re f";
    // Objects 1 to 4, then the cross-reference data `xref` makes.
    const auto make = [&](const std::string& contentsDict,
                          const std::function<void(PdfBuilder&, std::vector<PdfBuilder::Entry>&)>& xref) {
        PdfBuilder pdf;
        pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        pdf.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>");
        pdf.Object(4, "<< " + contentsDict + " >>\nstream\n" + content + "\nendstream");
        std::vector<PdfBuilder::Entry> entries = pdf.Entries();
        xref(pdf, entries);
        return pdf.Bytes();
    };
    const auto table = [](const std::string& trailer, int64_t pageOffset, int64_t startxref) {
        return [=](PdfBuilder& pdf, std::vector<PdfBuilder::Entry>& entries) {
            if (pageOffset >= 0) entries[3].offset = pageOffset;
            const int64_t at = pdf.XRefTable(entries, "/Size 5 /Root 1 0 R " + trailer);
            pdf.StartXRef(startxref >= 0 ? startxref : at);
        };
    };
    const std::string length = "/Length " + std::to_string(content.size());
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"a 10-digit offset past 4 GiB", make(length, table("", 9999999999, -1))},
        {"an offset of 2^32 + 5", make(length, table("", (int64_t(1) << 32) + 5, -1))},
        {"startxref past 4 GiB", make(length, table("", -1, 99999999999))},
        {"Prev past 4 GiB", make(length, table("/Prev 4294967301", -1, -1))},
        {"XRefStm past 4 GiB", make(length, table("/XRefStm 4294967301", -1, -1))},
        {"Length past 4 GiB", make("/Length 4294967301", table("", -1, -1))},
        {"Length past the 64-bit range", make("/Length 99999999999999999999", table("", -1, -1))},
        {"a negative Length past 32 bits", make("/Length -4294967301", table("", -1, -1))},
        {"an 8-byte stream offset near 2^64", make(length,
                                                   [](PdfBuilder& pdf, std::vector<PdfBuilder::Entry>& entries) {
                                                       std::vector<PdfBuilder::StreamEntry> fields;
                                                       for (const PdfBuilder::Entry& e : entries)
                                                           fields.push_back({e.inUse ? 1u : 0u,
                                                                             static_cast<uint64_t>(e.offset),
                                                                             e.generation});
                                                       fields[3].second = 0xFFFFFFFFFFFFFFF0ULL;
                                                       const int widths[3] = {1, 8, 2};
                                                       const int64_t at = pdf.Position();
                                                       pdf.XRefStream(5, fields, widths, 5, "/Root 1 0 R");
                                                       pdf.StartXRef(at);
                                                   })},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        const std::string path = Write("hostile" + std::to_string(i) + ".pdf", cases[i].second);
        int32_t error = 0;
        std::vector<double> box;
        std::string data;
        try {
            GADoc doc(doctest::Path(path), GBuffer(), 0);
            const GADict page = LastPage(doc);
            GAArray array;
            page.GetArray(array, GName("MediaBox"));
            box = ArrayNumbers(array);
            data = Contents(page);
            doc.Close();
        } catch (const GException& e) {
            error = e.GetID();
        }
        EXPECT_EQ(error, 0);
        EXPECT_EQ(box, (std::vector<double>{0, 0, 612, 792}));
        EXPECT_EQ(data, content);
    }
}

}  // namespace
