// Recompressing images: pages that pikepdf made with ASCIIHex and LZW
// images of each class (inline ones included), and corpus files with JBIG2
// and JPEG 2000 images, checked on the saved files with pikepdf, pdfimages
// -list, qpdf --check and pdftoppm: the new filters, the samples unchanged
// where the target is lossless, shared images still shared, no JPEG for
// indexed images, and nothing left for the compliance filter checks.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GAASCII85Filter.h"
#include "GAASCIIHexFilter.h"
#include "GACCITTFilter.h"
#include "GADCTFilter.h"
#include "GADocSaveParams.h"
#include "GAFlateFilter.h"
#include "GAJBIG2Filter.h"
#include "GAJPXFilter.h"
#include "GALZWFilter.h"
#include "GODocument.h"
#include "GOImage.h"
#include "GOInlineImage.h"
#include "GOPage.h"
#include "GOProcessingStrategy.h"
#include "GOTypeSet.h"
#include "GOVChangeImageCompression.h"
#include "GOVCheckImageFilters.h"
#include "GOVDefault.h"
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

// Per placement: "object filters crc-of-samples", the object "inline" for
// an inline image, the checksum "-" for data qpdf does not decode (JPEG may
// be, CCITT fax is among them).
const char* const kGOVCompressionDescribe = R"PY(
import sys, zlib, pikepdf
pdf = pikepdf.open(sys.argv[1])
page = pdf.pages[0]
def crc(image):
    try:
        return zlib.crc32(image.read_bytes())
    except Exception:
        return "-"
for operands, operator in pikepdf.parse_content_stream(page):
    if str(operator) == "Do":
        x = page.Resources.XObject[operands[0]]
        f = x.get("/Filter")
        names = [str(n) for n in (f if isinstance(f, pikepdf.Array) else [f] if f is not None else [])]
        print(x.objgen[0], ",".join(names), crc(x))
    elif str(operator) == "INLINE IMAGE":
        im = operands[0]
        print("inline", ",".join(str(n) for n in im.filters), crc(im))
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

void GOVRecompress(const std::string& from, const std::string& to, const std::vector<GOVisitorBase*>& fixes) {
    GODocument document{GPathName(from.c_str())};
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    GOVTable table;
    govinform::RunOverFile(document, table, fixes);
    document.Save(GADocSaveParams(0, GPathName(to.c_str()), 0, 0));
}
void GOVRecompress(const std::string& from, const std::string& to, GOVChangeImageCompression* fix) {
    GOVRecompress(from, to, std::vector<GOVisitorBase*>{fix});
}

// L gray, R RGB, B 1-bit behind LZW (EarlyChange 1, the code width
// growing inside R), F gray behind Flate, and an inline gray image behind
// ASCIIHex and LZW; each 16 x 16. The script checks its encoder against
// qpdf's decoder.
const char* const kGOVLZWFixture = R"PY(
import sys, binascii, zlib, pikepdf
N = pikepdf.Name
def lzw(data):
    out = bytearray(); acc = 0; count = 0; width = 9
    def put(code):
        nonlocal acc, count
        acc = (acc << width) | code; count += width
        while count >= 8:
            count -= 8; out.append((acc >> count) & 0xff)
        acc &= (1 << count) - 1
    table = {bytes([i]): i for i in range(256)}
    nxt = 258
    put(256)
    w = b""
    for c in data:
        wc = w + bytes([c])
        if wc in table:
            w = wc
            continue
        put(table[w])
        table[wc] = nxt; nxt += 1
        if nxt + 1 > (1 << width) and width < 12: width += 1
        w = bytes([c])
    if w: put(table[w])
    put(257)
    if count: out.append((acc << (8 - count)) & 0xff)
    return bytes(out)
pdf = pikepdf.new()
def image(data, bpc, cs, filters=N.LZWDecode, encoded=None):
    s = pikepdf.Stream(pdf, encoded if encoded is not None else lzw(data))
    s.Type = N.XObject; s.Subtype = N.Image; s.Width = 16; s.Height = 16; s.BitsPerComponent = bpc
    s.ColorSpace = cs; s.Filter = filters
    return pdf.make_indirect(s)
gray = bytes((x * 16 + y) % 256 for y in range(16) for x in range(16))
rgb = bytes((x * 16, y * 16, (x + y) * 8) [c] for y in range(16) for x in range(16) for c in range(3))
bits = bytes((0x0f if (y // 4) % 2 else 0xf0) for y in range(16) for b in range(2))
xs = {"L": image(gray, 8, N.DeviceGray), "R": image(rgb, 8, N.DeviceRGB), "B": image(bits, 1, N.DeviceGray),
      "F": image(gray, 8, N.DeviceGray, N.FlateDecode, zlib.compress(gray))}
for name, data in (("L", gray), ("R", rgb), ("B", bits)):
    assert xs[name].read_bytes() == data, name
inline = binascii.hexlify(lzw(gray)) + b">"
content = b" ".join(b"q 16 0 0 16 %d 0 cm /%s Do Q" % (20 * i, n) for i, n in enumerate([b"L", b"R", b"B", b"F"]))
content += b" q 16 0 0 16 80 0 cm BI /W 16 /H 16 /BPC 8 /CS /G /F [/AHx /LZW] ID " + inline + b" EI Q"
page = pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 100, 20],
    Resources=pikepdf.Dictionary(XObject=pikepdf.Dictionary(**xs)), Contents=pikepdf.Stream(pdf, content))
pdf.pages.append(pikepdf.Page(page))
pdf.save(sys.argv[1], compress_streams=False, stream_decode_level=pikepdf.StreamDecodeLevel.none)
)PY";

// The images of a file that the filter check reports.
int GOVFilterCheckHits(const std::string& file, int32_t mask) {
    class Judge : public GOVDefault {
    public:
        explicit Judge(int32_t mask) : fCheck(mask) { fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAll)); }
        GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
        GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
        void VisitImage(GOImage* image) override { hits += fCheck.Judges(image) ? 1 : 0; }
        void VisitInlineImage(GOInlineImage* image) override { hits += fCheck.Judges(image) ? 1 : 0; }
        int hits = 0;

    private:
        GOVCheckImageFilters fCheck;
        GOProcessingStrategyDefault fStrategy;
        govtest::GOVTestHandler fHandler{false};
    };
    GODocument document{GPathName(file.c_str())};
    Judge judge(mask);
    for (int32_t i = 0; i < document.GetPageCount(); ++i) document.GetPage(i)->Accept(judge);
    return judge.hits;
}

// The compliance fixes: 1-bit images from JBIG2 and LZW to CCITT fax (the
// builders' parameters), colour and gray images from LZW, JPEG 2000 and
// JBIG2 to Flate.
std::vector<GOVisitorBase*> GOVComplianceFixes() {
    const GAFilter flate = GAFlateFilter(1, 1, 1, 8);
    auto* singleBit = new GOVChangeImageCompression(GAFilter(), GAFilter(),
                                                    GACCITTFilter(0, false, false, 1728, 0, true, false, 0),
                                                    GAFilter(), 0, 0, 1);
    singleBit->SetSourceFilters({GAJBIG2Filter(), GALZWFilter(1, 1, 8, 1, 1)});
    auto* colour = new GOVChangeImageCompression(flate, flate, GAFilter(), GAFilter(), 1, 1, 0);
    colour->SetSourceFilters(
        {GALZWFilter(1, 1, 8, 1, 1), GAJPXFilter(GSizeBase<int32_t>(1, 1), 1, 8, 100, true), GAJBIG2Filter()});
    return {singleBit, colour};
}

// Whether pdftoppm, or else Ghostscript, renders the two files the same.
bool GOVRendersAgree(const std::string& a, const std::string& b) {
    const std::vector<std::vector<std::string>> renderers = {
        {"pdftoppm", "-r", "36", "-gray"}, {"gs", "-q", "-dSAFER", "-sDEVICE=pgmraw", "-r36", "-o", "-"}};
    for (const std::vector<std::string>& renderer : renderers) {
        if (!ovtest::HaveTool(renderer[0])) continue;
        std::vector<std::string> first = renderer, second = renderer;
        first.push_back(a);
        second.push_back(b);
        std::string one, two;
        if (ovtest::RunToolCapture(first, one) == 0 && ovtest::RunToolCapture(second, two) == 0 && one == two &&
            !one.empty())
            return true;
    }
    return false;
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
            if (c.filters[i].find("DCT") == std::string::npos) {
                EXPECT_EQ(samples[i], original[i]) << i;
            }
    }
}

// The Flate fix over a JBIG2 and a JPEG 2000 image of the corpus: what it
// recompresses is neither any more, and the lossless one renders as
// before.
TEST_F(GOVChangeImageCompressionTest, CorpusJBIG2AndJPEG2000BecomeFlate) {
    if (ovtest::CorpusPdfFiles().empty() || !ovtest::HaveTool("pdfimages") || !ovtest::HaveTool("pdftoppm") ||
        !ovtest::HaveTool("qpdf"))
        GTEST_SKIP() << "needs the corpus, pdfimages, pdftoppm and qpdf";
    const struct {
        const char* file;
        const char* encoding;
        bool lossless;
    } files[] = {{"bitmap-template2.pdf", "jbig2", true}, {"jp2k-resetprob.pdf", "jpx", false}};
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
        if (f.lossless) {
            EXPECT_TRUE(GOVRendersAgree(path, saved)) << "renders differ";
        }
    }
}

// The compliance fixes over the LZW fixture: the 1-bit image gets CCITT
// fax, the others Flate, the inline one too; every sample decodes as
// before, Flate data stay, and the filter checks of the compliance
// programs (LZW, JBIG2 and JPEG 2000: 416; LZW and JPEG 2000: 288) find
// nothing.
TEST_F(GOVChangeImageCompressionTest, ComplianceFixesReplaceLZW) {
    if (!govdoctest::HavePython("pikepdf") || !ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm"))
        GTEST_SKIP() << "needs pikepdf, qpdf and pdftoppm";
    ovtest::ScratchDir scratch;
    const std::string fixture = scratch.File("lzw.pdf"), saved = scratch.File("saved.pdf");
    ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", kGOVLZWFixture, fixture}), 0);
    EXPECT_EQ(GOVFilterCheckHits(fixture, 416), 4);
    GOVRecompress(fixture, saved, GOVComplianceFixes());
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    EXPECT_EQ(GOVFilterCheckHits(saved, 416), 0);
    EXPECT_EQ(GOVFilterCheckHits(saved, 288), 0);
    const std::vector<std::string> was = GOVDescribe(fixture), is = GOVDescribe(saved);
    ASSERT_EQ(is.size(), 5u);
    ASSERT_EQ(was.size(), 5u);
    const std::vector<std::string> filters = GOVField(is, 1);
    EXPECT_EQ(filters, (std::vector<std::string>{"/FlateDecode", "/FlateDecode", "/CCITTFaxDecode", "/FlateDecode",
                                                 filters[4]}));
    EXPECT_TRUE(filters[4] == "/Fl" || filters[4] == "/FlateDecode") << filters[4];
    std::vector<std::string> samples = GOVField(is, 2), original = GOVField(was, 2);
    EXPECT_EQ(samples[2], "-");
    samples[2] = original[2] = "";
    EXPECT_EQ(samples, original);  // the same samples
    // The CCITT image too: at 72 dpi each sample is one pixel.
    std::string a, b;
    ASSERT_EQ(ovtest::RunToolCapture({"pdftoppm", "-r", "72", "-gray", fixture}, a), 0);
    ASSERT_EQ(ovtest::RunToolCapture({"pdftoppm", "-r", "72", "-gray", saved}, b), 0);
    EXPECT_TRUE(a == b) << "renders differ";
}

// The 1-bit compliance fix with its CCITT target over every JBIG2 file of
// the corpus: no JBIG2 image is left for the filter check, and as CCITT
// fax is lossless the pages render as before. The JBIG2 data of
// jbig2_file_header.pdf begin with a file header, which no decoder takes
// (pdfimages, Ghostscript and the engine get no samples): that image is
// left as it is rather than replaced by an empty one. Ghostscript is the second
// renderer, since poppler decodes some of the refinement, halftone and
// Huffman-coded symbol files of the corpus otherwise than it does.
TEST_F(GOVChangeImageCompressionTest, CorpusJBIG2BecomesCCITTFax) {
    if (ovtest::CorpusPdfFiles().empty() || !ovtest::HaveTool("pdfimages") || !ovtest::HaveTool("pdftoppm") ||
        !ovtest::HaveTool("qpdf"))
        GTEST_SKIP() << "needs the corpus, pdfimages, pdftoppm and qpdf";
    int files = 0;
    for (const std::string& path : ovtest::CorpusPdfFiles()) {
        std::string listed;
        if (ovtest::RunToolCapture({"pdfimages", "-list", path}, listed) != 0 ||
            listed.find(" jbig2 ") == std::string::npos)
            continue;
        SCOPED_TRACE(path);
        ++files;
        ovtest::ScratchDir scratch;
        const std::string saved = scratch.File("saved.pdf");
        GOVRecompress(path, saved, GOVComplianceFixes());
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        const bool undecodable = path.size() >= 21 && path.compare(path.size() - 21, 21, "jbig2_file_header.pdf") == 0;
        EXPECT_EQ(GOVFilterCheckHits(saved, 416), undecodable ? GOVFilterCheckHits(path, 416) : 0);
        EXPECT_TRUE(GOVRendersAgree(path, saved)) << "renders differ";
    }
    EXPECT_GT(files, 0);
}

TEST_F(GOVChangeImageCompressionTest, IdentityFlagsAndFreshFilters) {
    GOVChangeImageCompression fix(GAFilter(), GAFilter(), GAFlateFilter(1, 1, 1, 8), GAFilter(), 0, 1, 1);
    EXPECT_EQ(fix.GetIdentityCode(), 2092);
    govtest::GOVTStoredAction holder;
    fix.SaveParameters(holder.values);
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(2092));
    ASSERT_NE(made.get(), nullptr);
    const GOVisitorBase& created = *made;
    ASSERT_EQ(typeid(created), typeid(GOVChangeImageCompression));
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
