/*
 * Checks how a PDF is opened as a picture: which image is chosen, what resolution and samples it
 * gives, and how unusable or damaged files are turned down. A Python script makes the fixtures
 * once for the whole suite, and the engine is started and stopped around each test. Tests build a
 * source on a fixture and then either query it, drain its stream through ReadAll, or catch the
 * text of the failure through Refusal. The tests that compare with other programs skip themselves
 * when those programs or the corpus are absent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "EmbeddedPictureSource.h"
#include "FilePictureSource.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GException.h"
#include "GInStream.h"
#include "GOImage.h"
#include "GOInitialize.h"
#include "OvTestSupport.h"
#include "PdfPictureSource.h"

namespace {

using namespace KvelImg;
using Bytes = std::vector<uint8_t>;

// Another reader class over a file, to show that sameness is the file's.
class OtherFileSource : public FilePictureSource {
public:
    using FilePictureSource::FilePictureSource;
    // The null stream means ReadAll must not be given this class, as it uses the stream without a
    // check. The class serves only for comparing sources.
    std::shared_ptr<PictureStream> CreateStream() override { return nullptr; }
    PictureColorSpace GetColorSpace() const override { return kPictureGray; }
    int32_t GetWidth() const override { return 1; }
    int32_t GetHeight() const override { return 1; }
    int32_t GetBitsPerComponent() const override { return 8; }
    int32_t GetColorChannelCount() const override { return 1; }
    int32_t GetAlphaChannelCount() const override { return 0; }
    int32_t GetCompression() const override { return 0; }
    KvelObj::Compound* GetClipPath() const override { return nullptr; }
    std::shared_ptr<ColorTable> GetColorTable() const override { return nullptr; }
    std::shared_ptr<KvelColor::ICCProfile> GetIccProfile() const override { return nullptr; }
};

class PdfPictureSourceTest : public ::testing::Test {
protected:
    // Runs once before the first test. A non-zero exit of the script is only remembered here;
    // SetUp asserts it, so each test then fails at its start with a clear cause instead of on a
    // missing file.
    static void SetUpTestSuite() {
        fFolder = new ovtest::ScratchDir();
        fMade = ovtest::RunTool({"/usr/bin/python3", ovtest::SourceFile("editor/KvelImg/Tests/make_picture_fixtures.py"),
                                 fFolder->Path()}) == 0;
    }
    static void TearDownTestSuite() {
        delete fFolder;
        fFolder = nullptr;
    }
    // A fatal assertion here makes gtest skip the test body, while TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(fMade);
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    // The engine is shut down first, while its hooks are still in place. Then a default set
    // replaces them, so no hook of one test carries over into the next.
    void TearDown() override {
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    // Only builds the path and does not ask whether the file exists, which the refusal of
    // "missing.pdf" relies on.
    static KvelSys::FileSpec Fixture(const std::string& name) { return KvelSys::FileSpec(fFolder->File(name)); }
    // The message of the ImageException that opening the file raises.
    static uni16string Refusal(const KvelSys::FileSpec& spec) {
        // Only ImageException is turned into text; another exception leaves the helper and fails
        // the test. A file that opens gives "(opened)", so a wrong success shows plainly in the
        // comparison.
        try {
            PdfPictureSource source(spec);
        } catch (const ImageException& e) {
            return e.GetMessage();
        }
        return u"(opened)";
    }
    // Reads every line; the number delivered.
    static int32_t ReadAll(PictureSource& source, Bytes* out = nullptr) {
        auto stream = source.CreateStream();
        // One buffer serves for all lines. Its length comes from the stream, which may want more
        // room than the samples of a line fill.
        Bytes line(static_cast<size_t>(stream->GetBytesPerLine()));
        int32_t lines = 0;
        // A false return ends the loop both after the last line and at damage; callers tell the
        // two apart by the count and by IsUnreadable.
        while (stream->ReadLine(line.data(), line.data() + line.size())) {
            ++lines;
            // Only the packed samples are kept, so bytes behind them do not disturb comparisons.
            // For 8 pixels of 4 channels at 8 bits that is 32 bytes a line.
            if (out)
                out->insert(out->end(), line.begin(),
                            line.begin() + static_cast<std::ptrdiff_t>(
                                               PackedLineSize(stream->GetBitsPerComponent(), stream->GetChannelCount(),
                                                              stream->GetWidth())));
        }
        return lines;
    }

    static ovtest::ScratchDir* fFolder;
    static bool fMade;
};

ovtest::ScratchDir* PdfPictureSourceTest::fFolder = nullptr;
bool PdfPictureSourceTest::fMade = false;

TEST_F(PdfPictureSourceTest, ResolutionFillsTheMediaBox) {
    // Resolution is pixels over inches, and a PDF point is 1/72 inch: 3000 pixels at 300 per inch
    // span 10 inches or 720 points, at 150 they span 20 inches or 1440 points.
    const struct {
        const char* file;
        double resolution;
    } rows[] = {{"res300.pdf", 300.0}, {"res150.pdf", 150.0}, {"zerobox.pdf", 300.0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        PdfPictureSource source(Fixture(row.file));
        EXPECT_EQ(source.GetWidth(), 3000);
        EXPECT_EQ(source.GetHeight(), 1500);
        // A box of no width keeps the default rather than an infinite
        // resolution that placing would divide by.
        EXPECT_DOUBLE_EQ(source.GetHorizontalResolution(), row.resolution);
        EXPECT_DOUBLE_EQ(source.GetVerticalResolution(), row.resolution);
        EXPECT_TRUE(std::isfinite(source.GetHorizontalResolution()));
        EXPECT_EQ(source.GetSourceKind(), 0);
        EXPECT_EQ(source.GetClipPath(), nullptr);
        EXPECT_EQ(source.GetColorSpace(), kPictureGray);
        EXPECT_EQ(source.GetChannelCount(), 1);
    }
}

// The widths tell the images apart: 3 pixels for the one kept from ab.pdf, 2 for the one from
// aba.pdf. The samples {0, 1}, a single line of two bytes, confirm that the pixels belong to the
// same image as the width.
TEST_F(PdfPictureSourceTest, TheImageDrawnLastIsKept) {
    EXPECT_EQ(PdfPictureSource(Fixture("ab.pdf")).GetWidth(), 3);
    EXPECT_EQ(PdfPictureSource(Fixture("aba.pdf")).GetWidth(), 2);
    PdfPictureSource aba(Fixture("aba.pdf"));
    Bytes samples;
    EXPECT_EQ(ReadAll(aba, &samples), 1);
    EXPECT_EQ(samples, (Bytes{0, 1}));
}

TEST_F(PdfPictureSourceTest, RefusalsAndTheirKeys) {
    EXPECT_EQ(Refusal(Fixture("inline.pdf")), u"INVALID PDF IMAGE");
    EXPECT_EQ(Refusal(Fixture("second.pdf")), u"INVALID PDF IMAGE");
    EXPECT_EQ(Refusal(Fixture("nopages.pdf")), u"NO IMAGE FOUND");
    // Without a "KvelImg" table the key itself is the text.
    EXPECT_EQ(Refusal(Fixture("missing.pdf")), u"FILE DOES NOT EXIST");
    // The scratch folder itself is passed, a path that exists but is no file, so it needs another
    // message than a missing file.
    EXPECT_EQ(Refusal(KvelSys::FileSpec(fFolder->Path())), u"CANNOT OPEN FOLDER AS IMAGE");
    EXPECT_EQ(GetLocalizedImageText("NO SUCH KEY"), u"NO SUCH KEY");
}

TEST_F(PdfPictureSourceTest, FileSourcesOfOneFileAreTheSame) {
    PdfPictureSource pdf(Fixture("ab.pdf"));
    PdfPictureSource again(Fixture("ab.pdf"));
    // Same file as pdf but another class and another source kind, so a comparison by class or kind
    // would fail below.
    OtherFileSource other(Fixture("ab.pdf"));
    OtherFileSource elsewhere(Fixture("aba.pdf"));
    EXPECT_TRUE(pdf.IsSameAs(again));
    EXPECT_TRUE(pdf.IsSameAs(other));
    // Asked in both directions, because the answer must not depend on which class's object is
    // asked.
    EXPECT_TRUE(other.IsSameAs(pdf));
    EXPECT_FALSE(pdf.IsSameAs(elsewhere));
    EXPECT_EQ(other.GetSourceKind(), 1);
    EXPECT_EQ(other.GetFileSpec(), Fixture("ab.pdf"));
}

TEST_F(PdfPictureSourceTest, TraceSwitchesHangFromTheRoot) {
    // Parents are compared by address, so each accessor has to hand out the same switch object on
    // every call. The chain runs from image input trace to image input to image to the root.
    EXPECT_EQ(ImageInputTraceSwitch().GetDescription(), "Tracing Image input");
    EXPECT_EQ(ImageInputTraceSwitch().GetParent(), &ImageInputSwitch());
    EXPECT_EQ(ImageInputSwitch().GetParent(), &ImageSwitch());
    EXPECT_EQ(PictureDataSwitch().GetShortName(), "PictureData");
    EXPECT_EQ(PictureDataSwitch().GetParent(), &ImageSwitch());
    EXPECT_EQ(ImageSwitch().GetParent(), &KvelSys::GetRootSwitch());
}

TEST_F(PdfPictureSourceTest, JpegBehindFlateIsJpeg) {
    // The Flate layer around the JPEG data must not hide it from GetCompression, and all 64 lines
    // must still come out, which takes undoing both layers.
    PdfPictureSource source(Fixture("dctflate.pdf"));
    EXPECT_EQ(source.GetCompression(), 1);
    EXPECT_EQ(ReadAll(source), 64);
    EXPECT_FALSE(source.IsUnreadable());
}

// Damaged images end their stream with the flag set (or, for a short soft
// mask, without it), never reading past their data.
TEST_F(PdfPictureSourceTest, DamagedImagesEndCleanly) {
    // A line count of -1 stands for "fewer than the height", used where the exact line at which
    // decoding gives up does not matter. The alpha count is what the source reports before a line
    // is read.
    const struct {
        const char* file;
        int32_t lines;
        bool unreadable;
        int32_t alpha;
    } rows[] = {{"huge.pdf", 0, true, 0},
                {"shortmask.pdf", 1, false, 1},
                {"onekey.pdf", 1, false, 0},
                {"baddct.pdf", -1, true, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        PdfPictureSource source(Fixture(row.file));
        EXPECT_EQ(source.GetAlphaChannelCount(), row.alpha);
        const int32_t lines = ReadAll(source);
        if (row.lines >= 0)
            EXPECT_EQ(lines, row.lines);
        else
            EXPECT_LT(lines, source.GetHeight());
        EXPECT_EQ(source.IsUnreadable(), row.unreadable);
        // ReportErrors must call back exactly once for an unreadable image and not at all for one
        // that merely ended early with the flag clear.
        int calls = 0;
        source.ReportErrors([&](const KvelSys::Core::Error&) { ++calls; });
        EXPECT_EQ(calls, row.unreadable ? 1 : 0);
    }
}

// A CMYK JPEG with an inverting Decode delivers the complement of its
// samples, and those are the colours the renderer paints.
TEST_F(PdfPictureSourceTest, InvertedCmykJpegDeliversWhatIsPainted) {
    PdfPictureSource source(Fixture("cmykdct.pdf"));
    Bytes delivered;
    ASSERT_EQ(ReadAll(source, &delivered), 8);
    ASSERT_EQ(delivered.size(), 8u * 8u * 4u);
    // The skip comes after the size checks, so those run even on a machine without the tools.
    if (!ovtest::HaveTool("pdftoppm") || !ovtest::HaveTool("qpdf"))
        GTEST_SKIP() << "pdftoppm or qpdf is missing";
    // The image's samples as stored (object 5 of the fixture).
    std::string stored;
    // With --decode-level=all qpdf undoes the JPEG compression too, so these are samples before
    // the Decode array is applied, comparable byte by byte: a stored 10 must be delivered as 245.
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--show-object=5", "--filtered-stream-data", "--decode-level=all",
                                      fFolder->File("cmykdct.pdf")},
                                     stored),
              0);
    ASSERT_EQ(stored.size(), delivered.size());
    for (size_t i = 0; i < delivered.size(); ++i)
        ASSERT_EQ(delivered[i], 255 - static_cast<uint8_t>(stored[i])) << i;
    // The inner block closes the file and so flushes it before the script below opens it.
    const std::string samples = fFolder->File("cmyk.bin");
    {
        std::ofstream out(samples, std::ios::binary);
        out.write(reinterpret_cast<const char*>(delivered.data()), static_cast<std::streamsize>(delivered.size()));
    }
    std::string difference;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", ovtest::SourceFile("editor/KvelImg/Tests/compare_cmyk_render.py"),
                                      fFolder->File("cmykdct.pdf"), samples, "8", "8"},
                                     difference),
              0);
    // The script's output must start with a number, or stoi throws and the test fails. Up to 2 is
    // accepted rather than demanding an exact match with the rendering.
    EXPECT_LE(std::stoi(difference), 2) << difference;
}

// Every corpus file whose first page draws an image XObject opens as one of
// the images pdfimages lists on that page.
TEST_F(PdfPictureSourceTest, CorpusFirstPagesOpen) {
    if (ovtest::CorpusDir().empty())
        GTEST_SKIP() << "OV_CORPUS_DIR is not set";
    if (!ovtest::HaveTool("pdfimages"))
        GTEST_SKIP() << "pdfimages is missing";
    std::string listing;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", ovtest::SourceFile("editor/KvelImg/Tests/list_first_page_images.py"),
                                      ovtest::CorpusDir()},
                                     listing),
              0);
    std::istringstream lines(listing);
    std::string line;
    int files = 0, opened = 0;
    // A line is a file name followed by sizes written like 640x480. The name is read up to the
    // first blank.
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string file, size;
        words >> file;
        std::vector<std::string> sizes;
        while (words >> size)
            sizes.push_back(size);
        ++files;
        // Exceptions are caught for each file, so one bad file is reported and the rest are still
        // tried. Such a file is not counted as opened.
        try {
            PdfPictureSource source(KvelSys::FileSpec(ovtest::CorpusDir() + "/" + file));
            const std::string got = std::to_string(source.GetWidth()) + "x" + std::to_string(source.GetHeight());
            // Any listed size will do; which of a page's images was chosen is not checked here.
            EXPECT_NE(std::find(sizes.begin(), sizes.end(), got), sizes.end()) << file << " " << got;
            EXPECT_GT(source.GetHorizontalResolution(), 0.0) << file;
            ++opened;
        } catch (const ImageException& e) {
            ADD_FAILURE() << file << ": image exception";
        } catch (const GException& e) {
            // What the engine raises while reading the page passes through.
            ADD_FAILURE() << file << ": engine exception " << e.GetID();
        }
    }
    std::printf("first pages with images %d, opened %d\n", files, opened);
    // Guards against a listing so short that the equality below would hold without proving much.
    EXPECT_GE(files, 50);
    EXPECT_EQ(opened, files);
}

}  // namespace
