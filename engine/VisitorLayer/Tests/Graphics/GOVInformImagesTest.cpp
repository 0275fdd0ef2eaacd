// The image information: the placement geometry (rotation folded by quarter
// turns, skew, mirroring) for a table of matrices, the facts of image uses
// and inline images of a page with their graphics states, the report line,
// and, over the corpus, one entry per image use that agrees with the image
// and stencil rows of pdfimages, and filter kinds that agree with qpdf.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GAVGetFilterFormatCompr.h"
#include "GOVFixtureSupport.h"
#include "GOVInformFactsTestSupport.h"
#include "GOVInformFilterFormatCompr.h"
#include "GOVInformImages.h"
#include "GOVDocumentTestSupport.h"
#include "OvTestSupport.h"

namespace {


// Checks GOVInformImages in three ways: by calling its static geometry functions on matrices, by
// running it over a page built in memory, and by running it over the corpus beside an outside
// answer. In the run tests entries travel from the visitor into the current report database, are
// read back under id 1210 and kMessage, and are flattened into strings, so that a whole entry is
// compared at once. Order never counts in these comparisons: both sides are sorted or matched
// through a multiset. The fixture gives each test a scratch folder, and the corpus test makes a
// database of its own for each file.
class GOVInformImagesTest : public govdoctest::DocumentTest {
protected:
    // Opens the file of the given objects.
    std::unique_ptr<GODocument> Open(const std::vector<std::string>& bodies) {
        // The name is fixed, so a second call in the same test writes to the same path as the
        // first.
        const std::string path = fScratch.File("images.pdf");
        govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
        return std::unique_ptr<GODocument>(new GODocument(GPathName(path.c_str())));
    }
    ovtest::ScratchDir fScratch;
};

// The objects of a page that places one 2 x 2 grey image five times and an
// inline image once; the graphics states GS1 (a type 1 halftone) and GS2 (a
// type 5 halftone with a black generation).
std::vector<std::string> GOVIITPage() {
    // The matrices give, in order, a plain placement, a turn by 30 degrees, a mirrored one, and a
    // second axis leaning to 80 degrees (17.36482 and 98.48078 are 100 times its cosine and sine).
    // The inline image's data are the two raw bytes between ID and EI, as 2 x 1 pixels of 8 bits
    // need.
    const std::string content =
        "q 100 0 0 100 0 0 cm /Im1 Do Q\n"
        "q 86.60254 50 -50 86.60254 200 0 cm /Im1 Do Q\n"
        "q -100 0 0 100 400 0 cm /Im1 Do Q\n"
        "q 100 0 17.36482 98.48078 0 200 cm /GS1 gs /Im1 Do Q\n"
        "q /GS2 gs 100 0 0 100 200 200 cm /Im1 Do Q\n"
        "q 100 0 0 50 0 400 cm BI /W 2 /H 1 /CS /G /BPC 8 ID \x10\x20 EI Q\n";
    // The same dictionary stands directly in GS1 and as the /Default of the type 5 halftone in
    // GS2, so the differing halftone results of the two uses come from the wrapping alone.
    const std::string halftone = "<< /HalftoneType 1 /Frequency 60 /Angle 45 /SpotFunction /Round >>";
    // Objects are numbered by their place in this list, starting at 1: the image is 5, the
    // graphics states are 6 and 7, the black generation function is 8. An object put in between
    // shifts the references of those after it. The image data need their explicit length of 4,
    // because the first byte is zero and would end a plain C string.
    return {"<< /Type /Catalog /Pages 2 0 R >>",
            govfixture::kPagesObject,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 600] /Contents 4 0 R /Resources << /XObject << "
            "/Im1 5 0 R >> /ExtGState << /GS1 6 0 R /GS2 7 0 R >> >> >>",
            govfixture::Stream("", content),
            govfixture::Stream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
                               "/BitsPerComponent 8",
                               std::string("\x00\x40\x80\xff", 4)),
            "<< /Type /ExtGState /HT " + halftone + " >>",
            "<< /Type /ExtGState /HT << /HalftoneType 5 /Default " + halftone + " >> /BG 8 0 R >>",
            "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>"};
}

}  // namespace

// Each row gives a matrix and the three answers expected for it. The angle is that of the first
// axis with quarter turns taken out: the row of 120 degrees has the first axis (-50, 86.6) and
// expects 120 - 90 = 30. Degenerate matrices, with zero-length axes or a NaN, must give 0 and
// false.
TEST_F(GOVInformImagesTest, PlacementGeometryOfMatrices) {
    const double c30 = std::cos(M_PI / 6) * 100, s30 = 50;
    // Radians, for a turn of -0.004 degrees. The row expects 0 within 1e-6, so a turn this small
    // has to be snapped to zero; the unrounded angle would miss by 0.004.
    const double tiny = -0.004 * M_PI / 180;
    const double c80 = std::cos(80 * M_PI / 180) * 100, s80 = std::sin(80 * M_PI / 180) * 100;
    // The cosine of 89.5 degrees is about 0.0087 and counts as square, while 0.1736 at 80 degrees
    // counts as skewed. The two rows pin the tolerance only to somewhere between these values.
    const double c895 = std::cos(89.5 * M_PI / 180) * 100, s895 = std::sin(89.5 * M_PI / 180) * 100;
    const double nan = std::nan("");
    struct Row {
        const char* what;
        GMatrixBase<double> m;
        double angle;
        bool skewed;
        double skew;
        bool flipped;
    } rows[] = {
        {"identity by 100", {100, 0, 0, 100, 0, 0}, 0, false, 0, false},
        {"quarter turn", {0, 100, -100, 0, 0, 0}, 0, false, 0, false},
        {"minus a quarter turn", {0, -100, 100, 0, 0, 0}, 0, false, 0, false},
        {"30 degrees", {c30, s30, -s30, c30, 0, 0}, 30, false, 0, false},
        {"120 degrees", {-s30, c30, -c30, -s30, 0, 0}, 30, false, 0, false},
        {"-0.004 degrees", {100 * std::cos(tiny), 100 * std::sin(tiny), -100 * std::sin(tiny), 100 * std::cos(tiny), 0, 0},
         0, false, 0, false},
        {"mirrored", {-100, 0, 0, 100, 0, 0}, 0, false, 0, true},
        {"axes at 80 degrees", {100, 0, c80, s80, 0, 0}, 0, true, 0.173648, false},
        {"axes at 89.5 degrees", {100, 0, c895, s895, 0, 0}, 0, false, 0, false},
        {"zero-length first axis", {0, 0, 0, 100, 0, 0}, 0, false, 0, false},
        {"zero-length second axis", {100, 0, 0, 0, 0, 0}, 0, false, 0, false},
        {"all zero", {0, 0, 0, 0, 0, 0}, 0, false, 0, false},
        {"not a number", {nan, 0, 0, 100, 0, 0}, 0, false, 0, false},
    };
    for (const Row& row : rows) {
        const double angle = GOVInformImages::Angle(row.m);
        EXPECT_FALSE(std::isnan(angle)) << row.what;
        EXPECT_NEAR(angle, row.angle, 1e-6) << row.what;
        // The open range leaves out 90 degrees on both sides, so a quarter turn has to fold to 0
        // and may not stay as 90 or -90.
        EXPECT_GT(angle, -89.995) << row.what;
        EXPECT_LT(angle, 89.995) << row.what;
        double cosine = 0;
        EXPECT_EQ(GOVInformImages::IsSkewed(row.m, cosine), row.skewed) << row.what;
        // The cosine is compared for skewed rows only; what the call leaves in it for the others
        // is not part of the test.
        if (row.skewed) {
            EXPECT_NEAR(cosine, row.skew, 1e-5) << row.what;
        }
        // Only the mirrored row has a negative determinant, -100 * 100. The quarter turns have 0 *
        // 0 + 100 * 100, which is positive, and must not be taken for mirrored although two of
        // their elements are zero.
        EXPECT_EQ(GOVInformImages::IsFlipped(row.m), row.flipped) << row.what;
    }
}

// One entry per use, the inline image included: the five uses of one image
// tell their placements and graphics states apart; a type 1 halftone is no
// custom halftone. The report line carries the entry's values.
TEST_F(GOVInformImagesTest, EveryImageUseGetsItsOwnEntry) {
    std::unique_ptr<GODocument> document = Open(GOVIITPage());
    GOVTable table;
    GOVInformImages* images = new GOVInformImages();
    govinform::RunOverFile(*document, table, {images});
    // The run reports into the fixture's database; the id and the message pick out the entries of
    // this visitor.
    const std::vector<govinform::Entry> entries = govinform::EntriesOf(fDatabase, 1210, GOVInformImages::kMessage);
    std::vector<std::string> seen;
    for (const govinform::Entry& e : entries) {
        // Every value goes into one string with short marks before the flags, so a mismatch shows
        // the whole entry. Skew is empty when the placement is not skewed, hence "sfalse/" with
        // nothing after the slash.
        seen.push_back(e.at("ImageType") + " " + e.at("PhysicalResolution") + " " + e.at("EffectiveResolution") + " " +
                       e.at("BitsPerChannel") + " a" + e.at("Angle") + " s" + e.at("IsSkewed") + "/" + e.at("Skew") +
                       " f" + e.at("IsFlipped") + " ht" + e.at("HasCustomHalftone") + " bg" +
                       e.at("HasCustomBlackGeneration") + " ucr" + e.at("HasCustomUnderColorRemoval") + " tr" +
                       e.at("HasCustomTransfer") + " " + e.at("MainColorSpace"));
    }
    std::sort(seen.begin(), seen.end());
    const std::string gray = "cs#5201031";
    // Resolution is pixels * 72 / points: 2 * 72 / 100 = 1.44, and for the inline image 1 * 72 /
    // 50 = 1.44 down its height. The leaning placement gives 2 * 72 / 98.48 = 1.462, so its height
    // is measured at right angles to the first axis and not along the second, whose length is 100.
    std::vector<std::string> expected = {
        "#4305017 2x2 1.44x1.44 8 a0 sfalse/ ffalse htfalse bgfalse ucrfalse trfalse " + gray,
        "#4305017 2x2 1.44x1.44 8 a30 sfalse/ ffalse htfalse bgfalse ucrfalse trfalse " + gray,
        "#4305017 2x2 1.44x1.44 8 a0 sfalse/ ftrue htfalse bgfalse ucrfalse trfalse " + gray,
        "#4305017 2x2 1.44x1.462 8 a0 strue/0.1736 ffalse htfalse bgfalse ucrfalse trfalse " + gray,
        "#4305017 2x2 1.44x1.44 8 a0 sfalse/ ffalse httrue bgtrue ucrfalse trfalse " + gray,
        "#4305017 2x1 1.44x1.44 8 a0 sfalse/ ffalse htfalse bgfalse ucrfalse trfalse " + gray,
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);

    // The report line of an entry made from the values of one use.
    govinform::ReportEntry entry;
    // Only some of the values are put, and they need not fit one real placement: the entry is
    // skewed without a Skew value. The cursor over it stands in for a database record.
    entry.Put("ImageType", GrValueStringID(4305017));
    entry.Put("PhysicalResolution", GrValueSize(2, 2));
    entry.Put("EffectiveResolution", GrValueSize(1.44, 1.44));
    entry.Put("Angle", GrValueNumber(30));
    entry.Put("IsSkewed", GrValueBool(true));
    entry.Put("HasCustomHalftone", GrValueBool(true));
    entry.Put("Page", GrValueNumber(2));
    govinform::RecordingInterpreter recorder;
    {
        // The recorder has to be current while the report is written, since it collects the line
        // compared below; the inner block ends that before the lines are read.
        govinform::InterpreterScope scope(&recorder);
        EXPECT_TRUE(images->WriteRecordReport(entry.Cursor()));
    }
    // The image type 4305017 is printed as 305017 and the zero-based page 2 as p3. The 9 comes
    // from the flags, of which two are set here.
    EXPECT_EQ(recorder.lines, std::vector<std::string>({"image 305017 0 0 2x2 1.44x1.44 30 9 k0 p3"}));
}

// Uses the page that gives six entries in the test above, so an empty result can only come from
// logging being switched off.
TEST_F(GOVInformImagesTest, NothingIsRecordedAtLevelOne) {
    std::unique_ptr<GODocument> document = Open(GOVIITPage());
    GOVTable table;
    GOVInformImages* images = new GOVInformImages();
    images->EnableLogging(false);
    table.Append(images);
    // Called once the visitor is in the table and before the actor runs it.
    table.EnsureLeadingSelect();
    GOVDefaultActor actor;
    actor.Run(document.get(), table, GOVScope(GOVScope::kEveryPage));
    EXPECT_TRUE(govinform::EntriesOf(fDatabase, 1210, GOVInformImages::kMessage).empty());
    EXPECT_EQ(GOVInformImages().GetFamily(), GOVisitorBase::kFamilyInform);
    // An assertion that stops the test, because the next lines use the pointer that Find returns.
    ASSERT_NE(GOVRegistry::Find(1210), nullptr);
    GString name;
    GOVRegistry::Find(1210)->GetName(name);
    EXPECT_EQ(govinform::Utf8(name), "Gather image information");
}

namespace {

// The word pdfimages uses for the family of a colour space's name.
std::string GOVIITFamilyWord(const std::string& space) {
    // Several names share a word, so the comparison is by family: cs#5201031 and cs#5201034 both
    // become "gray".
    static const std::map<std::string, std::string> words = {
        {"cs#5201031", "gray"}, {"cs#5201034", "gray"}, {"cs#5201032", "rgb"},   {"cs#5201035", "rgb"},
        {"cs#5201033", "cmyk"}, {"cs#5201036", "lab"},  {"cs#5201037", "icc"},   {"cs#5201038", "sep"},
        {"cs#5201039", "devn"}, {"cs#5201045", "devn"}, {"cs#5201044", "index"}};
    const auto found = words.find(space);
    // An unknown name is handed back as it is. It then matches no row of pdfimages and appears by
    // name in the failure text.
    return found == words.end() ? space : found->second;
}

// The filter names of the kinds a visitor saw.
std::string GOVIITKindNames(const GAVGetFilterFormatCompr& filters) {
    // Indexed by the numeric kind, so the order has to follow the kinds' numbers, and a kind must
    // lie between 0 and 8.
    static const char* const kNames[] = {"ASCIIHexDecode", "ASCII85Decode", "CCITTFaxDecode",
                                         "DCTDecode",      "FlateDecode",   "LZWDecode",
                                         "RunLengthDecode", "JBIG2Decode",  "JPXDecode"};
    GTable<int32_t> kinds;
    filters.GetSeenKinds(kinds);
    // The set drops repeats and sorts by name, which makes the text independent of the order in
    // which the kinds were seen: DCTDecode comes before FlateDecode. The script's list has to use
    // the same order, as the two are compared as whole strings.
    std::set<std::string> names;
    for (int32_t i = 0; i < kinds.Count(); ++i) names.insert(kNames[kinds[i]]);
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : " ") + name;
    return out;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
}

struct GOVIITOracle {
    std::vector<std::string> images;
    // The sizes of the images that pdfimages leaves out: those of tiling
    // patterns, Type 3 glyphs and annotation appearances.
    std::set<std::string> unlisted;
    // Names parted by single spaces, in the form GOVIITKindNames gives; empty for a file without
    // filters.
    std::string kinds;
    // Cleared by an "X" line; such a file is skipped and does not count as compared.
    bool usable = true;
};

}  // namespace

// Over every corpus file, opened once: one image entry per image use whose
// pixel size, bits per component and colour family agree with the image and
// stencil rows of pdfimages, inline images included; and the filter kinds of
// the file agree with the filters of the streams qpdf lists outside the
// metadata packets. The tools run once for the whole corpus.
TEST_F(GOVInformImagesTest, CorpusAgreesWithPdfimagesAndQpdf) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    if (!ovtest::HaveTool("pdfimages") || !ovtest::HaveTool("qpdf") || !govdoctest::HavePython("json"))
        GTEST_SKIP() << "needs pdfimages, qpdf and python3";
    std::string output;
    // The script gets the corpus folder and prints one block of lines for each file, led by "F "
    // and the name; the name is relative to that folder, which is put before it again when the
    // document is opened.
    ASSERT_EQ(ovtest::RunToolCapture({govdoctest::kPython,
                                      ovtest::SourceFile("engine/VisitorLayer/Tests/Graphics/GOVInformImagesOracle.py"),
                                      ovtest::CorpusDir()},
                                     output),
              0);
    std::map<std::string, GOVIITOracle> oracle;
    std::istringstream lines(output);
    std::string line, current;
    while (std::getline(lines, line)) {
        if (line.size() < 1) continue;
        if (line.compare(0, 2, "F ") == 0) {
            current = line.substr(2);
            // Makes the record even when no further line follows, so a file without images or
            // filters is still run and must report none.
            oracle[current];
        } else if (line.compare(0, 2, "I ") == 0) {
            std::istringstream row(line.substr(2));
            std::string type, width, height, colour, bits;
            row >> type >> width >> height >> colour >> bits;
            oracle[current].images.push_back(type == "stencil" ? "stencil " + width + "x" + height + " 1"
                                                               : "image " + width + "x" + height + " " + bits + " " +
                                                                     colour);
        } else if (line.compare(0, 2, "E ") == 0) {
            oracle[current].unlisted.insert(line.substr(2));
        } else if (line.compare(0, 1, "K") == 0) {
            // A bare "K" means no filters. The length is tested first because substr(2) on a
            // string of one character throws.
            oracle[current].kinds = line.size() > 2 ? line.substr(2) : "";
        } else if (line == "X") {
            oracle[current].usable = false;
        }
    }
    ASSERT_FALSE(oracle.empty());
    int32_t compared = 0, withImages = 0;
    for (auto& [name, expected] : oracle) {
        if (!expected.usable) continue;
        SCOPED_TRACE(name);
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName((ovtest::CorpusDir() + "/" + name).c_str())));
        } catch (const GException&) {
            continue;  // the file layer refuses it; the oracle reads it anyway
        }
        // A new database for each file, made current before the run, keeps the entries of one file
        // from being counted for the next.
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        GOVTable table;
        GOVInformImages* images = new GOVInformImages();
        try {
            govinform::RunOverFile(*document, table, {images});
        } catch (const GException&) {
            // Unlike a file that cannot be opened, an exception during the run is a failure; the
            // loop still goes on to the next file.
            ADD_FAILURE() << "the run failed";
            continue;
        }
        std::vector<std::string> found;
        for (const govinform::Entry& e : govinform::EntriesOf(database, 1210, GOVInformImages::kMessage)) {
            const bool stencil = e.at("ImageType") == "#4305015";
            found.push_back(stencil ? "stencil " + e.at("PhysicalResolution") + " 1"
                                    : "image " + e.at("PhysicalResolution") + " " + e.at("BitsPerChannel") + " " +
                                          GOVIITFamilyWord(e.at("MainColorSpace")));
        }
        // A multiset, since one image placed twice gives two equal strings. Each expected row uses
        // up one entry, and erasing by iterator takes out just that one where erasing by value
        // would take all equal ones. What remains is what pdfimages did not list.
        std::multiset<std::string> extra(found.begin(), found.end());
        std::vector<std::string> missing;
        for (const std::string& image : expected.images) {
            const auto at = extra.find(image);
            if (at == extra.end())
                missing.push_back(image);
            else
                extra.erase(at);
        }
        EXPECT_TRUE(missing.empty()) << "not reported: " << Joined(missing);
        std::vector<std::string> unexplained;
        for (const std::string& image : extra) {
            // Cuts out the text between the first and second space: in "image 2x2 8 gray" these
            // are at 5 and 9, which leaves "2x2".
            const std::string size = image.substr(image.find(' ') + 1, image.find(' ', image.find(' ') + 1) -
                                                                            image.find(' ') - 1);
            // The "unlisted" set can hold the word "type3" besides sizes. In such a file any
            // leftover stencil is accepted whatever its size, while other images still need their
            // size in the set.
            const bool glyph = image.compare(0, 8, "stencil ") == 0 && expected.unlisted.count("type3");
            if (!expected.unlisted.count(size) && !glyph) unexplained.push_back(image);
        }
        EXPECT_TRUE(unexplained.empty()) << "reported beyond pdfimages: " << Joined(unexplained);
        if (!found.empty()) ++withImages;
        GAVGetFilterFormatCompr filters;
        // Goes over the file's document below the page level, leaving out the metadata as the
        // script's list does, so that the two sets of filters cover the same streams.
        filters.WalkWithoutMetadata(document->GetGADoc());
        EXPECT_EQ(GOVIITKindNames(filters), expected.kinds);
        ++compared;
    }
    // Files can drop out above by being unusable or refused by the engine; the lower bounds make
    // the test fail when too few are left for the agreement to mean anything.
    EXPECT_GT(compared, 200);
    EXPECT_GT(withImages, 20);
}
