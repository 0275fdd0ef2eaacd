// The checks of the file's own bytes: data in front of the header
// signature, the binary comment after it, and what follows the last
// end-of-file marker; tables over bytes held in memory, then the checks
// over written files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "GAPDFFile.h"
#include "GBuffer.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "GODocument.h"
#include "GOVCheckHeaderGarbage.h"
#include "GOVCheckHighASCIIBytesInHeader.h"
#include "GOVCheckTrailingGarbage.h"
#include "GOVDeclaredVisitor.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GPathName.h"
#include "OvTestSupport.h"

using govdoctest::Logged;
using govdoctest::RunVisitor;

namespace {

// The bytes of a file, read as the object layer reads its files.
class HeaderTestFile : public GAPDFFile {
public:
    // The path is a fixed name that only answers PathName; the content comes from the string
    // alone.
    explicit HeaderTestFile(std::string bytes) : fBytes(std::move(bytes)), fPath("/memory/header.pdf") {}
    GInStream* OpenInputStream(int64_t offset) override {
        // The offset is clamped to the data: a negative one starts at 0, and with 10 bytes an
        // offset of 25 becomes 10 and yields an empty stream. The remaining length passes through
        // int32_t, so the bytes must stay below 2 GiB.
        const size_t start = std::min(static_cast<size_t>(std::max<int64_t>(offset, 0)), fBytes.size());
        return new GMemoryInStream(new GBuffer(fBytes.data() + start, static_cast<int32_t>(fBytes.size() - start)));
    }
    int64_t GetLength() override { return static_cast<int64_t>(fBytes.size()); }
    int64_t GetPosition() override { return fPosition; }
    // Any offset is accepted here, even one outside the data. Read checks the range.
    bool Seek(int64_t offset) override {
        fPosition = offset;
        return true;
    }
    int32_t Read(GBuffer& out, int32_t maximum) override {
        out.Clear();
        const int64_t size = static_cast<int64_t>(fBytes.size());
        // The end of the data and a maximum below 1 both give -1, never 0, and out is already
        // empty by then.
        if (maximum < 1 || fPosition < 0 || fPosition >= size) return -1;
        // A read near the end is cut short: with 10 bytes, position 8 and a maximum of 128 it
        // returns 2, and the next call returns -1.
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(size - fPosition, maximum));
        out.Assign(fBytes.data() + fPosition, n);
        fPosition += n;
        return n;
    }
    int32_t Write(const GBuffer&) override { return -1; }
    const GPathName& PathName() const override { return fPath; }

private:
    std::string fBytes;
    GPathName fPath;
    // Shared by Seek, Read and GetPosition. Streams from OpenInputStream start at their own offset
    // and leave it alone.
    int64_t fPosition = 0;
};

// Plain ASCII with "obj" near its start, so it adds no high bytes and ends the search for them
// early.
const std::string kHeaderBody = "1 0 obj\n<< /Type /Catalog >>\nendobj\n";

}  // namespace

class GOVFileHeaderTrailerChecksTest : public govfixture::FixtureTest {};

TEST_F(GOVFileHeaderTrailerChecksTest, BytesInFrontOfTheHeader) {
    // A single blank is enough to count, so the signature must be the very first thing in the
    // file.
    const struct {
        const char* what;
        std::string bytes;
        bool garbage;
    } cases[] = {
        {"header at the start", "%PDF-1.7\n" + kHeaderBody, false},
        {"one space", " %PDF-1.7\n" + kHeaderBody, true},
        {"a mail header", "From: someone\r\nSubject: x\r\n\r\n%PDF-1.4\n" + kHeaderBody, true},
    };
    for (const auto& c : cases) {
        HeaderTestFile file(c.bytes);
        EXPECT_EQ(GOVSelectHeaderGarbage::HasHeaderGarbage(file), c.garbage) << c.what;
    }
}

TEST_F(GOVFileHeaderTrailerChecksTest, HighBytesAfterTheHeader) {
    // Four bytes of 128 or more are needed. The second string is one short and marks the border.
    const std::string four = "%\xe2\xe3\xcf\xd3\n";
    const std::string three = "%\xe2\xe3\xcf\n";
    // Counting starts at the signature and stops at "obj" or after 128 bytes. In the row beyond
    // 128 bytes, 9 bytes of header and 132 of comment put the high bytes at offset 141. The row
    // with junk in front passes because the window begins at the signature and not at the start of
    // the file. The short file has just 15 bytes, which is no reason to report it.
    const struct {
        const char* what;
        std::string bytes;
        bool lacking;
    } cases[] = {
        {"four high bytes", "%PDF-1.7\n" + four + kHeaderBody, false},
        {"three high bytes", "%PDF-1.7\n" + three + kHeaderBody, true},
        {"no comment, the object within 128 bytes", "%PDF-1.7\n" + kHeaderBody, true},
        {"high bytes only after \"obj\"", "%PDF-1.7\n1 0 obj\n(" + four + ")\nendobj\n", true},
        {"high bytes beyond 128 bytes", "%PDF-1.7\n%" + std::string(130, 'a') + "\n" + four + kHeaderBody, true},
        {"after bytes in front of the header", "junk\n%PDF-1.7\n" + four + kHeaderBody, false},
        {"a short file", "%PDF-1.7\n" + four, false},
    };
    for (const auto& c : cases) {
        HeaderTestFile file(c.bytes);
        EXPECT_EQ(GOVSelectHighASCIIBytesInHeader::LacksHighBytes(file), c.lacking) << c.what;
    }
}

TEST_F(GOVFileHeaderTrailerChecksTest, BytesBehindTheEndMarker) {
    const std::string start = "%PDF-1.7\n" + kHeaderBody;
    // Only the last ten bytes are looked at. With "\nabcde" behind the marker they begin one byte
    // too late to hold all of it, so it counts as missing. Two markers fill the ten bytes, and the
    // second one is garbage behind the first. One CR, LF or CR LF may follow. Files of ten bytes
    // or fewer are not reported, with or without a marker.
    const struct {
        const char* what;
        std::string bytes;
        bool garbage;
    } cases[] = {
        {"the marker last", start + "%%EOF", false},
        {"CR LF", start + "%%EOF\r\n", false},
        {"CR", start + "%%EOF\r", false},
        {"LF", start + "%%EOF\n", false},
        {"two LF", start + "%%EOF\n\n", true},
        {"a space", start + "%%EOF ", true},
        {"LF NUL", start + "%%EOF\n" + std::string(1, '\0'), true},
        {"six bytes behind", start + "%%EOF\nabcde", true},
        {"no marker", start + "trailer\n", true},
        {"two markers", start + "%%EOF%%EOF", true},
        {"ten bytes", "%PDF-1.7\n ", false},
        {"five bytes", "%%EOF", false},
    };
    for (const auto& c : cases) {
        HeaderTestFile file(c.bytes);
        EXPECT_EQ(GOVCheckTrailingGarbage::HasTrailingGarbage(file), c.garbage) << c.what;
    }
}

TEST_F(GOVFileHeaderTrailerChecksTest, TheChecksReportWrittenFiles) {
    const std::string pdf =
        govfixture::PdfOfObjects({"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject, govfixture::kPageObject});
    const std::string path = fScratch.File("garbage.pdf");
    govfixture::WriteFile(path, pdf + "garbage\n");
    GODocument document{GPathName(path.c_str())};
    GOVCheckTrailingGarbage trailing;
    trailing.LinkNew();
    RunVisitor(trailing, document);
    EXPECT_EQ(Logged(trailing).size(), 1u);
    EXPECT_TRUE(trailing.HasFailed());
    // The fixtures' header comment carries no high bytes.
    const bool lacking = GOVSelectHighASCIIBytesInHeader::LacksHighBytes(*document.GetGADoc().GetPDFFile());
    // The expected result comes from the static test on the same file, so the check and its
    // selection have to agree whatever the fixture's header comment holds.
    GOVCheckHighASCIIBytesInHeader high;
    high.LinkNew();
    RunVisitor(high, document);
    EXPECT_EQ(Logged(high).size(), lacking ? 1u : 0u);
    EXPECT_EQ(high.HasFailed(), lacking);
    // The garbage was added at the end only, so the check of the front has to stay quiet on the
    // same document.
    GOVCheckHeaderGarbage header;
    header.LinkNew();
    RunVisitor(header, document);
    EXPECT_TRUE(Logged(header).empty());
    EXPECT_FALSE(header.HasFailed());

    const std::string cleanPath = fScratch.File("clean.pdf");
    govfixture::WriteFile(cleanPath, pdf);
    GODocument clean{GPathName(cleanPath.c_str())};
    GOVCheckTrailingGarbage quiet;
    RunVisitor(quiet, clean);
    EXPECT_TRUE(Logged(quiet).empty());

    for (int32_t identity : {GOVCheckHeaderGarbage::kIdentity, GOVSelectHeaderGarbage::kIdentity,
                             GOVCheckHighASCIIBytesInHeader::kIdentity, GOVSelectHighASCIIBytesInHeader::kIdentity,
                             GOVCheckTrailingGarbage::kIdentity}) {
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(identity));
        // This has to come before the cast: a dynamic_cast of a null pointer is null too, so an
        // identity that the registry cannot create would otherwise pass the next test.
        ASSERT_NE(made, nullptr) << identity;
        EXPECT_EQ(dynamic_cast<GOVDeclaredVisitor*>(made.get()), nullptr) << identity;
    }
    govdoctest::ExpectPrototype(GOVCheckHeaderGarbage::kIdentity,
                                "Check for unreadable data in front of the PDF header signature", 0xe3fe0000u);
    govdoctest::ExpectPrototype(GOVCheckTrailingGarbage::kIdentity,
                                "Check for garbage after the PDF End-Of-File marker %%EOF", 0);
}

// Over the corpus, the three tests agree with Python reading the bytes.
TEST_F(GOVFileHeaderTrailerChecksTest, CorpusAgreesWithAByteRead) {
    const std::string dir = ovtest::CorpusDir();
    if (dir.empty() || access(govdoctest::kPython, X_OK) != 0) GTEST_SKIP() << "needs the corpus and python3";
    // Prints one line per file: name, offset of the signature, and 0 or 1 for lacking high bytes
    // and for trailing garbage. Files without a signature that starts in the first 1048 bytes are
    // left out and so are not compared.
    const char* const script = R"PY(
import os, sys
d = sys.argv[1]
for name in sorted(os.listdir(d)):
    if not name.endswith(".pdf"): continue
    data = open(os.path.join(d, name), "rb").read()
    at = data[:1048].find(b"%PDF-")
    if at < 0: continue
    head = data[at:at + 128]
    obj = head.find(b"obj")
    if obj > 0: head = head[:obj]
    lacking = sum(1 for b in head if b >= 128) < 4
    tail = data[-10:]
    marker = tail.find(b"%%EOF")
    garbage = len(data) > 10 and (marker < 0 or tail[marker + 5:] not in (b"", b"\r", b"\n", b"\r\n"))
    print(name, at, int(lacking), int(garbage))
)PY";
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture({govdoctest::kPython, "-c", script, dir}, output), 0);
    std::istringstream lines(output);
    int32_t files = 0;
    // The fields are split at white space, so a corpus file name with a blank in it would shift
    // all values after it.
    for (std::string name; lines >> name;) {
        int64_t offset = 0;
        int lacking = 0, garbage = 0;
        lines >> offset >> lacking >> garbage;
        HeaderTestFile file(ovtest::ReadFileBytes(dir + "/" + name));
        EXPECT_EQ(file.GetHeaderOffset(), offset) << name;
        // Garbage in front is the same as a signature offset above 0, so the script prints no
        // separate value for it.
        EXPECT_EQ(GOVSelectHeaderGarbage::HasHeaderGarbage(file), offset > 0) << name;
        EXPECT_EQ(GOVSelectHighASCIIBytesInHeader::LacksHighBytes(file), lacking != 0) << name;
        EXPECT_EQ(GOVCheckTrailingGarbage::HasTrailingGarbage(file), garbage != 0) << name;
        ++files;
    }
    // At least 11 files must have been compared, so a nearly empty folder does not count as
    // agreement.
    EXPECT_GT(files, 10);
}
