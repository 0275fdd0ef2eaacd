// Recompressing images: a page that pikepdf made with ASCIIHex images of
// each class, and corpus files with JBIG2 and JPEG 2000 images, checked on
// the saved files with pikepdf, pdfimages -list, qpdf --check and
// pdftoppm: the new filters, the samples unchanged where the target is
// lossless, shared images still shared, and no JPEG for indexed images.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GAASCII85Filter.h"
#include "GAASCIIHexFilter.h"
#include "GADCTFilter.h"
#include "GADocSaveParams.h"
#include "GAFlateFilter.h"
#include "GAJBIG2Filter.h"
#include "GAJPXFilter.h"
#include "GODocument.h"
#include "GOVChangeImageCompression.h"
#include "GOVDocumentTestSupport.h"
#include "GOVInformFactsTestSupport.h"
#include "GOVRegistry.h"
#include "GOVisitorTestSupport.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GSizeBase.h"
#include "OvTestSupport.h"

namespace {

// G gray (placed twice), R RGB, B 1-bit, X Indexed, each 16 x 16 8-bit
// (B 1-bit) samples behind ASCIIHex; F gray behind Flate only.
const char* const kGOVCompressionFixture = R"PY(
import sys, binascii, zlib, pikepdf
N = pikepdf.Name
pdf = pikepdf.new()
def image(data, bpc, cs, hexed=True):
    s = pikepdf.Stream(pdf, binascii.hexlify(data) + b">" if hexed else zlib.compress(data))
    s.Type = N.XObject; s.Subtype = N.Image; s.Width = 16; s.Height = 16; s.BitsPerComponent = bpc
    s.ColorSpace = cs; s.Filter = N.ASCIIHexDecode if hexed else N.FlateDecode
    return pdf.make_indirect(s)
g = image(bytes(range(256)), 8, N.DeviceGray)
r = image(bytes((i * 7) % 256 for i in range(768)), 8, N.DeviceRGB)
b = image(bytes((i * 37) % 256 for i in range(32)), 1, N.DeviceGray)
x = image(bytes(i % 2 for i in range(256)), 8,
          pikepdf.Array([N.Indexed, N.DeviceRGB, 1, pikepdf.String(b"\xff\x00\x00\x00\x00\xff")]))
f = image(bytes(range(256)), 8, N.DeviceGray, hexed=False)
content = b" ".join(b"q 16 0 0 16 %d 0 cm /%s Do Q" % (20 * i, n) for i, n in enumerate([b"G", b"G", b"R", b"B", b"X", b"F"]))
page = pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 200, 40],
    Resources=pikepdf.Dictionary(XObject=pikepdf.Dictionary(G=g, R=r, B=b, X=x, F=f)), Contents=pikepdf.Stream(pdf, content))
pdf.pages.append(pikepdf.Page(page))
pdf.save(sys.argv[1], compress_streams=False, stream_decode_level=pikepdf.StreamDecodeLevel.none)
)PY";

// Per placement: "object filters crc-of-samples".
const char* const kGOVCompressionDescribe = R"PY(
import sys, zlib, pikepdf
pdf = pikepdf.open(sys.argv[1])
page = pdf.pages[0]
for operands, operator in pikepdf.parse_content_stream(page):
    if str(operator) == "Do":
        x = page.Resources.XObject[operands[0]]
        f = x.get("/Filter")
        names = [str(n) for n in (f if isinstance(f, pikepdf.Array) else [f] if f is not None else [])]
        try:
            crc = zlib.crc32(x.read_bytes())
        except Exception:
            crc = "-"  # JPEG, which qpdf may not decode
        print(x.objgen[0], ",".join(names), crc)
)PY";

std::vector<std::string> GOVDescribe(const std::string& file) {
    std::string output;
    EXPECT_EQ(ovtest::RunToolCapture({govdoctest::kPython, "-c", kGOVCompressionDescribe, file}, output), 0);
    return govdoctest::Lines(output);
}

std::vector<std::string> GOVField(const std::vector<std::string>& lines, int field) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string value;
        for (int i = 0; i <= field; ++i) in >> value;
        out.push_back(value);
    }
    return out;
}

void GOVRecompress(const std::string& from, const std::string& to, GOVChangeImageCompression* fix) {
    GODocument document{GPathName(from.c_str())};
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    GOVTable table;
    govinform::RunOverFile(document, table, {fix});
    document.Save(GADocSaveParams(0, GPathName(to.c_str()), 0, 0));
}

}  // namespace

class GOVChangeImageCompressionTest : public govdoctest::DocumentTest {};

TEST_F(GOVChangeImageCompressionTest, SourceFilteredImagesGetTheirClassTarget) {
    if (!govdoctest::HavePython("pikepdf") || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs pikepdf and qpdf";
    ovtest::ScratchDir scratch;
    const std::string fixture = scratch.File("images.pdf");
    ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", kGOVCompressionFixture, fixture}), 0);
    const std::vector<std::string> before = GOVDescribe(fixture);
    ASSERT_EQ(before.size(), 6u);
    const struct {
        const char* name;
        GAFilter colour, gray, bit, ascii;
        int32_t colourOn, grayOn, bitOn;
        std::vector<std::string> filters;
    } cases[] = {
        // Lossless targets, the ASCII filter outermost; F has no source filter.
        {"flate", GAFlateFilter(1, 1, 1, 8), GAFlateFilter(1, 1, 1, 8), GAFlateFilter(1, 1, 1, 8), GAASCII85Filter(),
         1, 1, 1,
         {"/ASCII85Decode,/FlateDecode", "/ASCII85Decode,/FlateDecode", "/ASCII85Decode,/FlateDecode",
          "/ASCII85Decode,/FlateDecode", "/ASCII85Decode,/FlateDecode", "/FlateDecode"}},
        // Only 1-bit images; the others keep their data.
        {"1-bit", GAFilter(), GAFilter(), GAFlateFilter(1, 1, 1, 8), GAFilter(), 0, 0, 1,
         {"/ASCIIHexDecode", "/ASCIIHexDecode", "/ASCIIHexDecode", "/FlateDecode", "/ASCIIHexDecode", "/FlateDecode"}},
        // JPEG for colour and gray: the indexed image gets Flate.
        {"jpeg", GADCTFilter(0, 16, 16, 3, 80), GADCTFilter(0, 16, 16, 1, 80), GAFilter(), GAFilter(), 1, 1, 0,
         {"/DCTDecode", "/DCTDecode", "/DCTDecode", "/ASCIIHexDecode", "/FlateDecode", "/FlateDecode"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string saved = scratch.File(std::string(c.name) + ".pdf");
        auto* fix = new GOVChangeImageCompression(c.colour, c.gray, c.bit, c.ascii, c.colourOn, c.grayOn, c.bitOn);
        fix->SetSourceFilters({GAASCIIHexFilter()});
        GOVRecompress(fixture, saved, fix);
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        const std::vector<std::string> after = GOVDescribe(saved);
        ASSERT_EQ(after.size(), 6u);
        EXPECT_EQ(GOVField(after, 1), c.filters);
        const std::vector<std::string> objects = GOVField(after, 0), samples = GOVField(after, 2),
                                       original = GOVField(before, 2);
        EXPECT_EQ(objects[0], objects[1]);  // G stays shared
        for (size_t i = 0; i < after.size(); ++i)
            if (c.filters[i].find("DCT") == std::string::npos) EXPECT_EQ(samples[i], original[i]) << i;
    }
}

// The 1-bit compliance fix over the JBIG2 and JPEG 2000 images of the
// corpus: what it recompresses is neither any more, and renders as before.
TEST_F(GOVChangeImageCompressionTest, CorpusJBIG2AndJPEG2000BecomeFlate) {
    if (ovtest::CorpusPdfFiles().empty() || !ovtest::HaveTool("pdfimages") || !ovtest::HaveTool("pdftoppm") ||
        !ovtest::HaveTool("qpdf"))
        GTEST_SKIP() << "needs the corpus, pdfimages, pdftoppm and qpdf";
    const struct {
        const char* file;
        const char* encoding;
        bool lossless;
    } files[] = {{"jbig2_file_header.pdf", "jbig2", true}, {"jp2k-resetprob.pdf", "jpx", false}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        ovtest::ScratchDir scratch;
        const std::string path = ovtest::CorpusDir() + "/" + f.file, saved = scratch.File("saved.pdf");
        const GAFilter flate = GAFlateFilter(1, 1, 1, 8);
        auto* fix = new GOVChangeImageCompression(flate, flate, flate, GAFilter(), 1, 1, 1);
        fix->SetSourceFilters({GAJBIG2Filter(), GAJPXFilter(GSizeBase<int32_t>(1, 1), 1, 8, 100, true)});
        GOVRecompress(path, saved, fix);
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        std::string listed;
        ASSERT_EQ(ovtest::RunToolCapture({"pdfimages", "-list", saved}, listed), 0);
        EXPECT_EQ(listed.find(std::string(" ") + f.encoding + " "), std::string::npos) << listed;
        EXPECT_NE(listed.find(" image "), std::string::npos) << listed;
        if (!f.lossless) continue;
        std::string a, b;
        ASSERT_EQ(ovtest::RunToolCapture({"pdftoppm", "-r", "36", "-gray", path}, a), 0);
        ASSERT_EQ(ovtest::RunToolCapture({"pdftoppm", "-r", "36", "-gray", saved}, b), 0);
        EXPECT_TRUE(a == b) << "renders differ";
    }
}

TEST_F(GOVChangeImageCompressionTest, IdentityFlagsAndFreshFilters) {
    GOVChangeImageCompression fix(GAFilter(), GAFilter(), GAFlateFilter(1, 1, 1, 8), GAFilter(), 0, 1, 1);
    EXPECT_EQ(fix.GetIdentityCode(), 2092);
    govtest::GOVTStoredAction holder;
    fix.SaveParameters(holder.values);
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(2092));
    ASSERT_NE(made.get(), nullptr);
    ASSERT_EQ(typeid(*made), typeid(GOVChangeImageCompression));
    made->LoadParameters(holder.values);
    const auto& loaded = static_cast<GOVChangeImageCompression&>(*made);
    EXPECT_EQ(loaded.GetColorCheckOn(), 0);
    EXPECT_EQ(loaded.GetGrayCheckOn(), 1);
    EXPECT_EQ(loaded.GetSingleBitCheckOn(), 1);
    // A fresh filter has the parameters and is no longer shared.
    const GAFilter jpeg = GADCTFilter(0, 10, 20, 3, 75);
    const GAFilter fresh = GOVChangeImageCompression::FreshFilter(jpeg);
    EXPECT_NE(fresh.GetImp(), jpeg.GetImp());
    EXPECT_EQ(GOVChangeImageCompression::DescribeFilter(fresh), GOVChangeImageCompression::DescribeFilter(jpeg));
    EXPECT_FALSE(GOVChangeImageCompression::FreshFilter(GAFilter()).IsValid());
}
