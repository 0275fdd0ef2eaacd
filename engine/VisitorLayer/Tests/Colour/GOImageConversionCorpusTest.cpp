// Real images converted under colour management, against independent
// tools (GOImageConversionCorpusOracle.py): the samples pdfimages extracts
// after the conversion against tificc run on those extracted before with
// the same profiles and intent, the colour spaces and depths pdfimages
// lists, palettes of Indexed images, a colour key converted with its
// image, qpdf --check, and the pages pdftoppm renders before and after.
#include "GOImageConversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GADocSaveParams.h"
#include "GCColorManipulation.h"
#include "GCConverter.h"
#include "GException.h"
#include "GICCProfileReader.h"
#include "GODocument.h"
#include "GOImage.h"
#include "GOInlineImage.h"
#include "GOTilingPatternContent.h"
#include "GOTypeSet.h"
#include "GOObjectFactory.h"
#include "GOVChange.h"
#include "GOVDocumentTestSupport.h"
#include "GOVInformFactsTestSupport.h"
#include "GPathName.h"
#include "OvTestSupport.h"

namespace {

// The profiles used by the conversion are also passed to the oracle script, since the samples can
// only agree if both sides work from the same files.
const char kGOICCRGB[] = "/usr/share/color/icc/ghostscript/srgb.icc";
const char kGOICCCMYK[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
const char kGOICCGray[] = "/usr/share/color/icc/ghostscript/default_gray.icc";

// Converts every image it meets to one target space.
class GOICCConvertImages : public GOVDefaultChange {
public:
    // Images inside tiling patterns too.
    explicit GOICCConvertImages(int32_t family) : fFamily(family) {
        GetStrategy().AddTypes(GOTypeSet(GOTilingPatternContent::kKind));
    }
    // Copies carry the target family along. The results are kept in static members, so what a copy
    // converts is counted in the same place.
    GOVisitorBase* Clone() const override { return new GOICCConvertImages(*this); }
    // Nothing is stored or restored: the family arrives through the constructor.
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    // Both kinds of image share one path, which returns 1 for a changed image and 0 for one left
    // as it was.
    int32_t ChangeImage(GOImage* object) override { return Convert(object); }
    int32_t ChangeInlineImage(GOInlineImage* object) override { return Convert(object); }

    // Static, so the test can read them after the visitor has been handed over. They carry over
    // from one run to the next and must be reset before each.
    static int converted;
    static std::vector<std::string> failures;

private:
    int32_t Convert(GOImageInterface* image) {
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        // Family 2 is gray, 3 is RGB, and any other value falls through to CMYK.
        GOColorSpaceResource* target = fFamily == 2   ? factory->GetDeviceGraySpace()
                                       : fFamily == 3 ? factory->GetDeviceRGBSpace()
                                                      : factory->GetDeviceCMYKSpace();
        try {
            // A false result means the image was left alone; it counts neither as converted nor as
            // a failure.
            if (!ConvertImage(image, target)) return 0;
        } catch (const GException& e) {
            // The error id is kept and the run goes on, so one bad image does not hide the results
            // of the others. The test examines the list afterwards.
            failures.push_back(std::to_string(e.GetID()));
            return 0;
        }
        ++converted;
        return 1;
    }

    int32_t fFamily;
};
int GOICCConvertImages::converted = 0;
std::vector<std::string> GOICCConvertImages::failures;

// Sets up managed conversion for images, with a profile for gray, RGB and CMYK as source and as
// target, so that a case can go from one of these models to another.
class GOImageConversionCorpusTest : public govdoctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        GCColorManipulation& context = GCColorManipulation::Instance();
        context.ResetLevels();
        context.PushLevel();
        GCConverterFactory::Install(1);
        // The settings are written under kImages, the group meant for image conversion; the same
        // calls under another group would not set these.
        context.SetCMMMode(1, GCColorManipulation::kImages);
        // Has to match the intent the oracle gives to tificc, or the samples would differ by more
        // than rounding.
        context.SetRenderingIntent(3, GCColorManipulation::kImages);
        const std::map<int32_t, const char*> profiles = {{2, kGOICCGray}, {3, kGOICCRGB}, {4, kGOICCCMYK}};
        for (const auto& entry : profiles)
            for (int32_t side : {0, 1}) {
                // Side 0 is the source and 1 the target. A reader is created per side, so no
                // single object is registered twice.
                context.SetProfile(entry.first, side, new GICCProfileReader(GPathName(entry.second)),
                                   GCColorManipulation::kImages);
                context.SetProfileMode(entry.first, side, 1, GCColorManipulation::kImages);
            }
    }
    void TearDown() override {
        // Removes the profiles and modes again before the base class takes down its part.
        GCColorManipulation::Instance().ResetLevels();
        DocumentTest::TearDown();
    }
};

// Converts one corpus file per case, saves it, and lets the Python oracle compare the file before
// and after. The oracle prints one result per line, and the loop below judges each line by its
// first word.
TEST_F(GOImageConversionCorpusTest, ConvertedSamplesMatchTificc) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "OV_CORPUS_DIR is not set";
    // The outside tools, the Python modules and the profiles are checked up front, so an
    // incomplete machine skips the test instead of failing within it.
    for (const char* tool : {"pdfimages", "pdftoppm", "qpdf", "tificc"})
        if (!ovtest::HaveTool(tool)) GTEST_SKIP() << tool << " is missing";
    if (!govdoctest::HavePython("pikepdf") || !govdoctest::HavePython("numpy")) GTEST_SKIP() << "needs pikepdf, numpy";
    for (const char* path : {kGOICCRGB, kGOICCCMYK, kGOICCGray})
        if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is missing";
    struct Case {
        const char* file;
        int32_t family;
        const char* colour;  // what pdfimages lists after
    } cases[] = {
        // issue6099 is CalRGB, which tificc has no profile for: listed,
        // checked and rendered only; canvas has DeviceRGB samples.
        {"cmykjpeg", 3, "rgb"},      {"issue6099", 4, "cmyk"},       {"canvas", 4, "cmyk"},
        {"issue12706", 4, "cmyk"},
        {"issue9972-2", 2, "gray"}, {"colorspace_cos", 3, "rgb"}, {"colorkeymask", 4, "devicecmyk"},
        {"issue4379", 4, "index"},
    };
    const std::map<int32_t, const char*> outProfiles = {{2, kGOICCGray}, {3, kGOICCRGB}, {4, kGOICCCMYK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ovtest::ScratchDir scratch;
        const std::string from = ovtest::CorpusDir() + "/" + c.file + ".pdf", to = scratch.File("converted.pdf");
        // Cleared per case, otherwise the count from an earlier file would satisfy the check for
        // this one.
        GOICCConvertImages::converted = 0;
        GOICCConvertImages::failures.clear();
        {
            GODocument document{GPathName(from.c_str())};
            GrReportDatabase database;
            // The report database is current for as long as this block lasts, which covers the run
            // and the save.
            GrReportDatabaseScope current(&database);
            GOVTable table;
            govinform::RunOverFile(document, table, {new GOICCConvertImages(c.family)});
            // Saved to a new path, so the corpus file stays as it was and can serve the oracle as
            // the state before. The block then closes the document before the tools open the
            // result.
            document.Save(GADocSaveParams(0, GPathName(to.c_str()), 0, 0));
        }
        // The message is evaluated only when the check fails, so failures[0] is not read from an
        // empty list.
        EXPECT_TRUE(GOICCConvertImages::failures.empty()) << GOICCConvertImages::failures[0];
        // Without a converted image the comparison would have nothing to say.
        EXPECT_GT(GOICCConvertImages::converted, 0);
        // qpdf returns 0 only if it finds neither errors nor warnings in the saved file.
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", to}), 0);

        std::string output;
        // The last argument is the profile of the case's target family, next to the three the
        // oracle needs for the sources.
        ASSERT_EQ(ovtest::RunToolCapture({govdoctest::kPython,
                                          ovtest::SourceFile("engine/VisitorLayer/Tests/Colour/GOImageConversionCorpusOracle.py"),
                                          from, to, scratch.Path(), kGOICCRGB, kGOICCCMYK, kGOICCGray,
                                          outProfiles.at(c.family)},
                                         output),
                  0)
            << output;
        int images = 0;
        std::istringstream lines(output);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string kind;
            words >> kind;
            if (kind == "image" || kind == "palette") {
                std::string num, colour, bpc, enc;
                int max = 0;
                double mean = 0;
                // The fields are read in the order the oracle prints them: image number, colour
                // space, bits per component, encoding, then the largest and the mean sample
                // difference.
                words >> num >> colour >> bpc >> enc >> max >> mean;
                EXPECT_EQ(colour, c.colour) << line;
                EXPECT_EQ(bpc, kind == "palette" ? "1" : "8") << line;
                // JPEG images are stored as JPEG again: the new encoding's
                // own loss comes on top of the conversion.
                if (enc == "jpeg") {
                    // A single JPEG sample may be far off near a sharp edge, so the maximum is
                    // generous; the tight mean is what would expose a wrong conversion.
                    EXPECT_LE(max, 64) << line;
                    EXPECT_LE(mean, 3.0) << line;
                } else {
                    // Samples stored without loss may differ by one step, which leaves room for
                    // rounding between the two programs.
                    EXPECT_LE(max, 1) << line;
                }
                ++images;
            } else if (kind == "same") {
                EXPECT_NE(line.find(" 1"), std::string::npos) << line;
            } else if (kind == "mask") {
                int count = 0, value = 0;
                while (words >> value) ++count;
                // A colour key holds a lowest and a highest value per component. After the
                // conversion to CMYK that makes four pairs, eight numbers; six would mean the key
                // was still in RGB.
                EXPECT_EQ(count, 8) << line;
            } else if (kind == "skip") {
                std::string num, colour;
                words >> num >> colour;
                // Skipped images are accepted just for DeviceN samples and for the CalRGB file, so
                // a new reason for skipping makes the test fail.
                EXPECT_TRUE(colour == "devn" || std::string(c.file) == "issue6099") << line;
            } else if (kind == "render") {
                double mean = 0;
                words >> mean;
                // The rendered pages are compared loosely, since moving to another colour space
                // shifts colours a little; a page with a missing or inverted image is what this
                // limit is for.
                EXPECT_LT(mean, 12.0) << line;
            }
            std::printf("%s: %s\n", c.file, line.c_str());
        }
        // Requires at least one compared image, so an oracle that printed only other lines would
        // not pass. The two files named are exempt because their images may be reported as
        // skipped.
        if (std::string(c.file) != "colorspace_cos" && std::string(c.file) != "issue6099") {
            EXPECT_GT(images, 0) << output;
        }
    }
}

}  // namespace
