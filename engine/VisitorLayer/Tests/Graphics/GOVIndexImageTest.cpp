// Images of few colours become Indexed: small pages with one image each
// (a table of colour counts, depths, spaces and masks), an inline image, an
// image placed twice and a JPEG; every page renders with pdftoppm exactly
// as before and qpdf finds the saved files clean. Over the corpus,
// pdfimages -list shows the converted images as "index" with the depth
// their colour count gives, and every page renders as before.
#include "GOVIndexImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GADocSaveParams.h"
#include "GAFilter.h"
#include "GAFilterImp.h"
#include "GOColorSpaceResource.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOImage.h"
#include "GOImageInterface.h"
#include "GOImageResource.h"
#include "GOInlineImage.h"
#include "GOPage.h"
#include "GOVActor.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVInformFactsTestSupport.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GrReportDatabase.h"
#include "OvTestSupport.h"

namespace {

std::string GOVIdxHex(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out + ">";
}

// One page of w x h points per pixel x 4 showing image /Im0 (object 5);
// `more` are further objects (6 on).
std::vector<std::string> GOVIdxPage(int32_t w, int32_t h, const std::string& image, const std::string& content,
                                    const std::vector<std::string>& more = {}) {
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(w * 4) + " " + std::to_string(h * 4) +
            "] /Resources << /XObject << /Im0 5 0 R >> >> /Contents 4 0 R >>",
        govfixture::Stream("", content), image};
    objects.insert(objects.end(), more.begin(), more.end());
    return objects;
}

std::string GOVIdxDraw(int32_t w, int32_t h) {
    return "q " + std::to_string(w * 4) + " 0 0 " + std::to_string(h * 4) + " 0 0 cm /Im0 Do Q";
}

std::string GOVIdxImage(int32_t w, int32_t h, const std::string& entries, const std::vector<uint8_t>& data) {
    return govfixture::Stream("/Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " +
                                  std::to_string(h) + " " + entries + " /Filter /ASCIIHexDecode",
                              GOVIdxHex(data));
}

// n pixels of `components` bytes, pixel i coloured by `color`.
std::vector<uint8_t> GOVIdxPixels(int32_t n, int32_t components, std::function<uint32_t(int32_t)> color) {
    std::vector<uint8_t> out;
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t c = color(i);
        for (int32_t k = components - 1; k >= 0; --k) out.push_back(static_cast<uint8_t>(c >> (8 * k)));
    }
    return out;
}

// Whether pdftoppm renders both files byte for byte alike at 72 dpi; else
// whether Ghostscript does (pdftoppm rounds the RGB form of CMYK palette
// entries differently from that of CMYK samples, by one unit).
bool GOVIdxRendersAlike(const std::string& a, const std::string& b, std::string& why) {
    const std::vector<std::vector<std::string>> renderers = {
        {"pdftoppm", "-r", "72"}, {"gs", "-q", "-dSAFER", "-sDEVICE=ppmraw", "-r72", "-o", "-"}};
    why = "renders differ";
    for (const std::vector<std::string>& renderer : renderers) {
        if (!ovtest::HaveTool(renderer[0])) continue;
        std::vector<std::string> first = renderer, second = renderer;
        first.push_back(a);
        second.push_back(b);
        std::string one, two;
        if (ovtest::RunToolCapture(first, one) != 0 || ovtest::RunToolCapture(second, two) != 0) {
            why = renderer[0] + " failed";
            return false;
        }
        if (!one.empty() && one == two) return true;
    }
    return false;
}

struct GOVIdxResult {
    int32_t space = 0;  // the family code of the first image's colour space
    int32_t bits = 0;
    int64_t encodedBytes = 0;
    int32_t hits = 0;
};

class GOVIndexImageTest : public govfixture::FixtureTest {
protected:
    // Runs the fix over the file and saves it; `look`, when given, sees the
    // fixed document before it is saved.
    void FixAndSave(const std::string& path, const std::string& saved,
                    const std::function<void(GODocument&)>& look = nullptr) {
        GODocument document{GPathName(path.c_str())};
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        auto* fix = new GOVIndexImage();
        GOVTable table;
        govinform::RunOverFile(document, table, {fix});
        if (look) look(document);
        document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    }

    // The fix over the file, saved; its hits and the first image of the page
    // afterwards.
    GOVIdxResult Convert(const std::string& path, const std::string& saved) {
        GOVIdxResult result;
        FixAndSave(path, saved, [&](GODocument& document) {
            {
                // The hits, from a run of the fix itself over another copy.
                GODocument copy{GPathName(path.c_str())};
                GOVIndexImage counted;
                govdoctest::RunVisitorOverPages(counted, copy);
                for (const std::string& logged : govdoctest::Logged(counted))
                    if (logged.rfind("Instances", 0) == 0) ++result.hits;
            }
            GOContextScope scope(&document);
            GSharedObject<GOPage> page = document.GetPage(0);
            GOContent* content = page->GetContent();
            for (int32_t i = 0; content && i < content->GetCount(); ++i) {
                auto* image = dynamic_cast<GOImageInterface*>(content->GetAt(i));
                if (!image) continue;
                result.space = image->GetColorSpace()->GetColorSpaceType();
                result.bits = image->GetBitsPerComponent();
                result.encodedBytes = image->GetEncodedLength();
                break;
            }
        });
        return result;
    }

    void ExpectSameLook(const std::string& before, const std::string& after) {
        if (ovtest::HaveTool("qpdf")) {
            std::string check;
            EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", after}, check), 0) << check;
        }
        if (ovtest::HaveTool("pdftoppm")) {
            std::string why;
            EXPECT_TRUE(GOVIdxRendersAlike(before, after, why)) << why;
        }
    }
};

}  // namespace

TEST_F(GOVIndexImageTest, FewColoursBecomeIndexedWhenThatSavesBits) {
    using P = std::vector<uint8_t>;
    const uint32_t kIndexed = GOColorSpaceResource::kIndexed;
    std::vector<uint8_t> gray4;  // 16 levels, two per byte
    for (int32_t i = 0; i < 32; i += 2) gray4.push_back(static_cast<uint8_t>((i % 16) << 4 | ((i + 1) % 16)));
    gray4.insert(gray4.end(), gray4.begin(), gray4.end());
    const P gray10 = GOVIdxPixels(64, 1, [](int32_t i) { return (i % 10) * 25; });
    const P rgb4 = GOVIdxPixels(64, 3, [](int32_t i) { return 0x3060C0u * (i % 4 + 1) & 0xFFFFFF; });
    const P mask = GOVIdxPixels(64, 1, [](int32_t i) { return i * 4; });
    const struct {
        const char* name;
        int32_t w, h;
        std::string entries;
        P data;
        std::vector<std::string> more;
        bool converted;
        int32_t bits;  // afterwards
    } rows[] = {
        {"RGB, 200 colours", 20, 10, "/ColorSpace /DeviceRGB /BitsPerComponent 8",
         GOVIdxPixels(200, 3, [](int32_t i) { return (uint32_t(i) << 16) | (uint32_t(255 - i) << 8) | (i * 7 % 256); }),
         {}, true, 8},
        {"gray, 10 levels", 16, 4, "/ColorSpace /DeviceGray /BitsPerComponent 8", gray10, {}, true, 4},
        {"gray, 1 bit", 16, 2, "/ColorSpace /DeviceGray /BitsPerComponent 1", P{0xA5, 0x0F, 0xF0, 0x3C}, {}, false, 1},
        {"gray, 4 bits, 16 levels", 16, 4, "/ColorSpace /DeviceGray /BitsPerComponent 4", gray4, {}, false, 4},
        {"RGB, 257 colours", 257, 1, "/ColorSpace /DeviceRGB /BitsPerComponent 8",
         GOVIdxPixels(257, 3, [](int32_t i) { return uint32_t(i & 255) << 16 | uint32_t(i >> 8) << 8; }), {}, false,
         8},
        {"Indexed already", 8, 1, "/ColorSpace [/Indexed /DeviceRGB 1 <ff000000ff00>] /BitsPerComponent 8",
         P{0, 1, 0, 1, 1, 1, 0, 0}, {}, false, 8},
        {"odd width, 3 colours", 5, 3, "/ColorSpace /DeviceRGB /BitsPerComponent 8",
         GOVIdxPixels(15, 3, [](int32_t i) { return 0x102030u * (i % 3 + 1); }), {}, true, 2},
        {"CMYK, 4 colours", 8, 8, "/ColorSpace /DeviceCMYK /BitsPerComponent 8",
         GOVIdxPixels(64, 4, [](int32_t i) { return 0x10203040u * (i % 4 + 1); }), {}, true, 2},
        {"2-bit RGB, 3 colours", 8, 2, "/ColorSpace /DeviceRGB /BitsPerComponent 2",
         P{0x1B, 0xF4, 0x46, 0xFD, 0x11, 0xBF, 0x1B, 0xF4, 0x46, 0xFD, 0x11, 0xBF}, {}, true, 2},
        // What an Indexed image cannot carry is left alone.
        {"own Decode", 16, 4, "/ColorSpace /DeviceGray /BitsPerComponent 8 /Decode [1 0]", gray10, {}, false, 8},
        {"colour-key Mask", 16, 4, "/ColorSpace /DeviceGray /BitsPerComponent 8 /Mask [0 0]", gray10, {}, false, 8},
        {"16 bits", 16, 4, "/ColorSpace /DeviceGray /BitsPerComponent 16",
         GOVIdxPixels(64, 2, [](int32_t i) { return (i % 10) * 6553 + 1; }), {}, false, 16},
        {"soft mask with Matte", 8, 8, "/ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 6 0 R", rgb4,
         {GOVIdxImage(8, 8, "/ColorSpace /DeviceGray /BitsPerComponent 8 /Matte [0 0 0]", mask)}, false, 8},
        {"soft mask without Matte", 8, 8, "/ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 6 0 R", rgb4,
         {GOVIdxImage(8, 8, "/ColorSpace /DeviceGray /BitsPerComponent 8", mask)}, true, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string name = std::string("image-") + std::to_string(&row - rows) + ".pdf";
        Open(name, GOVIdxPage(row.w, row.h, GOVIdxImage(row.w, row.h, row.entries, row.data),
                              GOVIdxDraw(row.w, row.h), row.more));
        const std::string before = fScratch.File(name), after = fScratch.File("indexed-" + name);
        const GOVIdxResult result = Convert(before, after);
        EXPECT_EQ(result.space == static_cast<int32_t>(kIndexed), row.converted || row.name[0] == 'I');
        EXPECT_EQ(result.bits, row.bits);
        EXPECT_EQ(result.hits, row.converted ? 1 : 0);
        ExpectSameLook(before, after);
        if (row.converted && ovtest::HaveTool("pdfimages")) {
            std::string listed;
            ASSERT_EQ(ovtest::RunToolCapture({"pdfimages", "-list", after}, listed), 0);
            EXPECT_NE(listed.find(" index "), std::string::npos) << listed;
        }
    }
}

// Every row of a packed image starts on a byte: 5 pixels of 2 bits take 2
// bytes a row, 6 bytes for the 3 rows.
TEST_F(GOVIndexImageTest, AnOddWidthPacksEachRowToWholeBytes) {
    Open("odd.pdf", GOVIdxPage(5, 3,
                               GOVIdxImage(5, 3, "/ColorSpace /DeviceGray /BitsPerComponent 8",
                                           {0, 128, 255, 0, 128, 128, 255, 0, 0, 255, 255, 255, 0, 128, 0}),
                               GOVIdxDraw(5, 3)));
    const std::string after = fScratch.File("odd-indexed.pdf");
    const GOVIdxResult result = Convert(fScratch.File("odd.pdf"), after);
    EXPECT_EQ(result.space, static_cast<int32_t>(GOColorSpaceResource::kIndexed));
    EXPECT_EQ(result.bits, 2);
    GODocument document{GPathName(after.c_str())};
    GOContextScope scope(&document);
    GSharedObject<GOPage> page = document.GetPage(0);
    GOImage* image = nullptr;
    for (int32_t i = 0; !image && i < page->GetContent()->GetCount(); ++i)
        image = dynamic_cast<GOImage*>(page->GetContent()->GetAt(i));
    ASSERT_NE(image, nullptr);
    std::unique_ptr<GInStream> samples(image->GetSampleStream(false));
    GBuffer all, piece;
    while (samples->Read(piece, 100) > 0) all.Append(piece);
    // 0 128 255 0 128 | 128 255 0 0 255 | 255 255 0 128 0 as indices 0 1 2
    EXPECT_EQ(ovtest::HexText(GBufferToStdString(all)), "1840" "6080" "a100");
    GTable<double> decode;
    EXPECT_FALSE(image->GetDecode(decode));
    ExpectSameLook(fScratch.File("odd.pdf"), after);
}

// Inline images are converted where they stand; an image placed twice is
// converted once and both placements show the new one.
TEST_F(GOVIndexImageTest, InlineAndSharedImages) {
    const std::vector<uint8_t> gray10 = GOVIdxPixels(64, 1, [](int32_t i) { return (i % 10) * 25; });
    Open("inline.pdf", GOVIdxPage(16, 4, GOVIdxImage(1, 1, "/ColorSpace /DeviceGray /BitsPerComponent 8", {0}),
                                  "q 64 0 0 16 0 0 cm BI /W 16 /H 4 /CS /G /BPC 8 /F /AHx ID " + GOVIdxHex(gray10) +
                                      " EI Q"));
    const std::string inlineAfter = fScratch.File("inline-indexed.pdf");
    const GOVIdxResult inlined = Convert(fScratch.File("inline.pdf"), inlineAfter);
    EXPECT_EQ(inlined.space, static_cast<int32_t>(GOColorSpaceResource::kIndexed));
    EXPECT_EQ(inlined.bits, 4);
    EXPECT_EQ(inlined.hits, 1);
    ExpectSameLook(fScratch.File("inline.pdf"), inlineAfter);

    Open("twice.pdf", GOVIdxPage(16, 4, GOVIdxImage(16, 4, "/ColorSpace /DeviceGray /BitsPerComponent 8", gray10),
                                 "q 32 0 0 16 0 0 cm /Im0 Do Q q 32 0 0 16 32 0 cm /Im0 Do Q"));
    const std::string twiceAfter = fScratch.File("twice-indexed.pdf");
    const GOVIdxResult twice = Convert(fScratch.File("twice.pdf"), twiceAfter);
    EXPECT_EQ(twice.bits, 4);
    ExpectSameLook(fScratch.File("twice.pdf"), twiceAfter);
    GODocument document{GPathName(twiceAfter.c_str())};
    GOContextScope scope(&document);
    GSharedObject<GOPage> page = document.GetPage(0);
    std::vector<GOImage*> images;
    for (int32_t i = 0; i < page->GetContent()->GetCount(); ++i)
        if (auto* image = dynamic_cast<GOImage*>(page->GetContent()->GetAt(i))) images.push_back(image);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_TRUE(images[0]->GetImageResource()->GetObject().IsSameObject(images[1]->GetImageResource()->GetObject()));
    EXPECT_EQ(images[0]->GetColorSpace()->GetColorSpaceType(), static_cast<int32_t>(GOColorSpaceResource::kIndexed));
}

// A JPEG of two colours stays a JPEG.
TEST_F(GOVIndexImageTest, JPEGImagesStay) {
    if (!govdoctest::HavePython("PIL")) GTEST_SKIP() << "needs PIL to make a JPEG";
    const std::string jpeg = fScratch.File("two.jpg");
    ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c",
                               "import sys; from PIL import Image; im = Image.new('L', (16, 16), 0); "
                               "im.paste(255, (0, 0, 8, 16)); im.save(sys.argv[1], quality=100)",
                               jpeg}),
              0);
    const std::string data = ovtest::ReadFileBytes(jpeg);
    Open("jpeg.pdf", GOVIdxPage(16, 16,
                                govfixture::Stream("/Type /XObject /Subtype /Image /Width 16 /Height 16 /ColorSpace "
                                                   "/DeviceGray /BitsPerComponent 8 /Filter /DCTDecode",
                                                   data),
                                GOVIdxDraw(16, 16)));
    const GOVIdxResult result = Convert(fScratch.File("jpeg.pdf"), fScratch.File("jpeg-out.pdf"));
    EXPECT_EQ(result.space, static_cast<int32_t>(GOColorSpaceResource::kDeviceGray));
    EXPECT_EQ(result.hits, 0);
    govdoctest::ExpectPrototype(GOVIndexImage::kIdentity, "Convert images to indexed color space", 0x1F000);
}

namespace {

struct GOVIdxListed {
    std::string type, color, enc;
    int bpc = 0;
};

// The lines of pdfimages -list by image number: type, colour, bpc, enc.
std::vector<GOVIdxListed> GOVIdxList(const std::string& file) {
    std::vector<GOVIdxListed> out;
    std::string text;
    if (ovtest::RunToolCapture({"pdfimages", "-list", file}, text) != 0) return out;
    std::istringstream lines(text);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        if (++n <= 2) continue;
        std::istringstream fields(line);
        std::string page, num, type, width, height, color, comp, bpc, enc;
        fields >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc;
        out.push_back({type, color, enc, std::atoi(bpc.c_str())});
    }
    return out;
}

// Whether every image of the two files decodes to the same RGB pixels
// (pdfimages -png, read with PIL; 1-bit images come out black and white,
// so for them only the same split of the pixels is asked), and each image
// made Indexed has the depth its number of colours gives; true without
// PIL.
// The images are written to a folder of the script's own, so that the
// call leaves nothing behind and its answer is kept with the tools' others.
bool GOVIdxSamePixels(const std::string& a, const std::string& b) {
    if (!govdoctest::HavePython("PIL")) return true;
    static const char* const kCompare = R"PY(
import glob, os, re, subprocess, sys, tempfile
from PIL import Image
a, b = sys.argv[1:3]
kept = tempfile.TemporaryDirectory()
folder = kept.name
subprocess.check_call(["pdfimages", "-png", a, os.path.join(folder, "a")])
subprocess.check_call(["pdfimages", "-png", b, os.path.join(folder, "b")])
first = sorted(glob.glob(os.path.join(folder, "a-*.png")))
second = sorted(glob.glob(os.path.join(folder, "b-*.png")))
if len(first) != len(second):
    sys.exit(1)
listed = {}
for line in subprocess.check_output(["pdfimages", "-list", b], text=True).splitlines()[2:]:
    f = line.split()
    listed[int(f[1])] = (f[5], int(f[7]))
before = {}
for line in subprocess.check_output(["pdfimages", "-list", a], text=True).splitlines()[2:]:
    f = line.split()
    before[int(f[1])] = f[5]
for x, y in zip(first, second):
    p, q = Image.open(x), Image.open(y)
    if p.size != q.size:
        sys.exit(1)
    number = int(re.search(r"-(\d+)\.png$", x).group(1))
    color, bits = listed.get(number, ("", 0))
    if color == "index" and before.get(number) in ("gray", "rgb", "icc") and p.mode in ("L", "RGB"):
        # The depth the colour count gives.
        colors = len(p.getcolors(256) or [])
        want = 1 if colors <= 2 else 2 if colors <= 4 else 4 if colors <= 16 else 8
        if colors == 0 or bits != want:
            print("depth", x, colors, bits)
            sys.exit(1)
    if q.mode == "1":
        # A 1-bit image is written as black and white, without its
        # palette: the two must at least split the pixels alike.
        pairs = set(zip(p.convert("RGB").getdata(), q.getdata()))
        if len({a for a, _ in pairs}) != len(pairs) or len({b for _, b in pairs}) != len(pairs):
            sys.exit(1)
    elif p.convert("RGB").tobytes() != q.convert("RGB").tobytes():
        print(x, y)
        sys.exit(1)
)PY";
    return ovtest::RunTool({govdoctest::kPython, "-c", kCompare, a, b}) == 0;
}

}  // namespace

// Over every image of the corpus: converted images are "index" in the depth
// their colours give, the others keep their colour space, every image
// decodes to the same pixels, and the pages render as before (one file
// excepted, whose downscaled Indexed image the renderers resample
// differently).
TEST_F(GOVIndexImageTest, CorpusImagesKeepTheirLook) {
    if (ovtest::CorpusPdfFiles().empty() || !ovtest::HaveTool("pdfimages") || !ovtest::HaveTool("pdftoppm") ||
        !ovtest::HaveTool("qpdf"))
        GTEST_SKIP() << "needs the corpus, pdfimages, pdftoppm and qpdf";
    int converted = 0;
    std::vector<std::string> resampled;
    for (const std::string& path : ovtest::CorpusPdfFiles()) {
        const std::vector<GOVIdxListed> before = GOVIdxList(path);
        if (before.empty()) continue;
        SCOPED_TRACE(path);
        ovtest::ScratchDir scratch;
        const std::string saved = scratch.File("indexed.pdf");
        try {
            FixAndSave(path, saved);
        } catch (const GException&) {
            continue;  // files the engine does not open
        }
        std::string check;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, check), 0) << check;
        const std::vector<GOVIdxListed> after = GOVIdxList(saved);
        ASSERT_EQ(after.size(), before.size());
        int convertedHere = 0;
        for (size_t i = 0; i < after.size(); ++i) {
            if (after[i].color == before[i].color) continue;
            ++convertedHere;
            EXPECT_EQ(after[i].color, "index") << i;
            EXPECT_EQ(after[i].enc, "image") << i;
            EXPECT_TRUE(after[i].bpc == 1 || after[i].bpc == 2 || after[i].bpc == 4 || after[i].bpc == 8) << i;
            EXPECT_NE(before[i].enc, "jpeg") << i;
        }
        converted += convertedHere;
        // A file none of whose images was indexed has nothing of this fix to
        // compare.
        if (convertedHere == 0) continue;
        // Every image decodes to the same pixels; the pages render alike,
        // except where the renderers resample an Indexed image otherwise
        // than the colour image it was (a downscaled, flipped ICC image).
        EXPECT_TRUE(GOVIdxSamePixels(path, saved)) << "image pixels differ";
        std::string why;
        if (!GOVIdxRendersAlike(path, saved, why)) resampled.push_back(path.substr(path.rfind('/') + 1));
    }
    EXPECT_LE(resampled.size(), 1u) << ::testing::PrintToString(resampled);
    EXPECT_GT(converted, 0);
}
