// Linearized saves: where each object goes and how it is numbered, the room
// kept for the values known last, and whole files checked by independent
// programs: qpdf's linearization and structure checks, pdfinfo, and the
// pages rendered by pdftoppm next to those of the original.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADocNativeImp.h"
#include "GADocSaveParams.h"
#include "GANativeLinearizer.h"
#include "GANativeObjectFactory.h"
#include "GANativeSaveWriter.h"
#include "GAObjectNativeImp.h"
#include "GASaveInfoTable.h"
#include "GBuffer.h"
#include "GException.h"
#include "GMemoryOutStream.h"
#include "NativeDocTestSupport.h"
#include "OvExceptionTestSupport.h"
#include "OvTestSupport.h"
#include "SaveWriterTestSupport.h"

namespace {

using doctest::ErrorOf;

struct Options {
    bool acroForm = false;
    bool outlinesFirst = true;
    bool onePage = false;
    // Two equal fonts, one for each of the last two pages.
    bool equalFonts = false;
};

std::string Content(const std::string& text, bool image) {
    std::string s = "BT /F1 24 Tf 20 100 Td (" + text + ") Tj ET";
    if (image) s += " q 50 0 0 50 100 20 cm /Im1 Do Q";
    return s;
}

// Three pages. The first uses the inherited font; the other two use the
// font and an image through resources of their own, and the third links to
// the first. Outlines (opened with the file unless told otherwise),
// thumbnails of the first two pages sharing a colour space, an embedded
// file, and on request a form field on the first page.
std::string Fixture(const Options& o = Options()) {
    doctest::PdfBuilder pdf;
    pdf.Object(1, std::string("<< /Type /Catalog /Pages 2 0 R /Outlines 10 0 R ") +
                      (o.outlinesFirst ? "/PageMode /UseOutlines " : "") + (o.acroForm ? "/AcroForm 20 0 R " : "") +
                      "/Names << /EmbeddedFiles 30 0 R >> >>");
    pdf.Object(2, std::string("<< /Type /Pages /Kids [3 0 R") + (o.onePage ? "" : " 4 0 R 5 0 R") + "] /Count " +
                      (o.onePage ? "1" : "3") + " /MediaBox [0 0 200 200] /Resources << /Font << /F1 6 0 R >> >> >>");
    pdf.Object(3, std::string("<< /Type /Page /Parent 2 0 R /Contents 7 0 R /Thumb 40 0 R ") +
                      (o.acroForm ? "/Annots [21 0 R] " : "") + ">>");
    const std::string own = std::string("/Resources << /Font << /F1 ") + (o.equalFonts ? "60" : "6") +
                            " 0 R >> /XObject << /Im1 12 0 R >> >>";
    pdf.Object(4, "<< /Type /Page /Parent 2 0 R /Contents 8 0 R /Thumb 41 0 R " + own + " >>");
    pdf.Object(5, "<< /Type /Page /Parent 2 0 R /Contents 9 0 R /Annots [13 0 R] " + own + " >>");
    pdf.Object(6, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.Object(60, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.Stream(7, "", Content("One", false));
    pdf.Stream(8, "", Content("Two", true));
    pdf.Stream(9, "", Content("Three", true));
    pdf.Object(10, "<< /Type /Outlines /First 11 0 R /Last 11 0 R /Count 1 >>");
    pdf.Object(11, std::string("<< /Title (Two) /Parent 10 0 R /Dest [") + (o.onePage ? "3" : "4") + " 0 R /Fit] >>");
    std::string pixels;
    for (int i = 0; i < 64; ++i) pixels.push_back(static_cast<char>(i * 4));
    pdf.Stream(12, "/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceGray /BitsPerComponent 8",
               pixels);
    pdf.Object(13, "<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] /P 5 0 R /Dest [3 0 R /Fit] >>");
    pdf.Object(20, "<< /Fields [21 0 R] /DA (/Helv 0 Tf 0 g) >>");
    pdf.Object(21, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [10 10 100 30] /P 3 0 R >>");
    pdf.Object(30, "<< /Names [(a.txt) 31 0 R] >>");
    pdf.Object(31, "<< /Type /Filespec /F (a.txt) /EF << /F 32 0 R >> >>");
    pdf.Stream(32, "/Type /EmbeddedFile", "hello, world\n");
    std::string thumb;
    for (int i = 0; i < 16; ++i) thumb.push_back(static_cast<char>(255 - i * 8));
    pdf.Stream(40, "/Width 4 /Height 4 /ColorSpace 42 0 R /BitsPerComponent 8", thumb);
    pdf.Stream(41, "/Width 4 /Height 4 /ColorSpace 42 0 R /BitsPerComponent 8", thumb);
    pdf.Object(42, "/DeviceGray");
    pdf.Object(50, "<< /Title (Fixture) /Producer (test) >>");
    const int64_t xref = pdf.XRefTable(pdf.Entries(), "/Size 61 /Root 1 0 R /Info 50 0 R");
    pdf.StartXRef(xref);
    return pdf.Bytes();
}

// The original numbers of the objects of a part, in order.
std::vector<uint32_t> Numbers(const GTable<GAObjectId>& ids) {
    std::vector<uint32_t> out;
    for (int32_t i = 0; i < ids.Count(); ++i) out.push_back(ids[i].GetNumber());
    return out;
}

std::set<uint32_t> Set(const std::vector<uint32_t>& v) { return std::set<uint32_t>(v.begin(), v.end()); }

// What qpdf --check-linearization says (standard error included): its
// exit status and its lines.
struct LinearizationCheck {
    int status = -1;
    std::vector<std::string> warnings;
    bool clean = false;
};
LinearizationCheck CheckLinearization(const std::string& path, const std::string& scratch) {
    LinearizationCheck result;
    ovtest::ToolStreams streams;
    streams.output = scratch + "/check-linearization.txt";
    streams.errorsToOutput = true;
    result.status = ovtest::RunTool({"qpdf", "--check-linearization", path}, streams);
    const std::string text = ovtest::ReadFileBytes(streams.output);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.find("WARNING") != std::string::npos) result.warnings.push_back(line);
        if (line.find("no linearization errors") != std::string::npos) result.clean = true;
        start = end + 1;
    }
    return result;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

// The integer after "/Key" in the text, -1 when absent.
int64_t Entry(const std::string& text, const std::string& key) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex("/" + key + "[\\s]+([0-9]+)"))) return -1;
    return std::stoll(m[1]);
}

bool HasTempFile(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        if (std::string(entry->d_name).rfind("Plv_SavingLinearized_", 0) == 0) found = true;
    }
    closedir(dir);
    return found;
}

class LinearizerTest : public doctest::FileLayerTest {
protected:
    // Saves the file linearized; the saved file's path.
    std::string SaveLinearized(const std::string& source, const std::string& name, uint32_t flags = 0) {
        const std::string target = fScratch.File(name);
        GADoc doc(doctest::Path(source), GBuffer(), 1);
        doc.Save(GADocSaveParams(GADocSaveParams::kLinearized | flags, doctest::Path(target), 0, 0));
        doc.Close();
        return target;
    }

    // Checks a saved file with the programs; "" when all agree. Warnings of
    // qpdf that match `allowed` are accepted (none when it is empty).
    std::string Verify(const std::string& original, const std::string& saved, const std::string& allowed = "") {
        std::string problems;
        if (ovtest::HaveTool("qpdf")) {
            const LinearizationCheck check = CheckLinearization(saved, fScratch.Path());
            std::vector<std::string> unexpected;
            for (const std::string& w : check.warnings) {
                if (allowed.empty() || !std::regex_search(w, std::regex(allowed))) unexpected.push_back(w);
            }
            if (!unexpected.empty() || (check.warnings.empty() && !check.clean))
                problems += "qpdf --check-linearization:\n" + Join(unexpected);
            const savetest::CheckResult structure = savetest::QpdfCheck(saved);
            // The structure check repeats the linearization warnings.
            if (structure.status != 0 && (structure.status != 3 || allowed.empty() || !unexpected.empty()))
                problems += savetest::CheckedLikeOriginal(original, saved);
        }
        std::vector<std::map<std::string, std::string>> info;
        if (doctest::PdfInfo({saved}, fScratch.Path(), info)) {
            if (info.empty() || info[0]["Optimized"] != "yes") problems += "pdfinfo: not optimized\n";
        }
        const std::string pixels = savetest::ComparePixels(original, saved, fScratch.Path());
        if (!pixels.empty() && pixels.rfind("skip", 0) != 0) problems += pixels;
        return problems;
    }
};

// The steps before writing, run on a document as the full save runs them.
class PlacementTest : public LinearizerTest {
protected:
    void Place(const std::string& bytes) {
        fDoc = GADoc(doctest::Path(Write("placed.pdf", bytes)), GBuffer(), 1);
        GANativeObjectFactory& factory = doctest::Native(fDoc)->Factory();
        factory.CloseGenerationGate();
        fWriter.reset(new GANativeSaveWriter(factory));
        fWriter->GatherSaveInfo(fTable, false);
        fLinearizer.reset(new GANativeLinearizer(*fWriter, fDoc));
        fLinearizer->Place(fTable);
    }
    void TearDown() override {
        fLinearizer.reset();
        if (fWriter) fWriter->GetFactory().OpenGenerationGate();
        fWriter.reset();
        if (fDoc.IsValid()) fDoc.Close();
        fDoc = GADoc();
        LinearizerTest::TearDown();
    }
    std::vector<uint32_t> Part(int part) const { return Numbers(fLinearizer->GetLayout().parts[part]); }
    const GASaveInfo& Record(uint32_t number) { return *fTable.Find(GAObjectId(number, 0)); }

    GADoc fDoc;
    GASaveInfoTable fTable;
    std::unique_ptr<GANativeSaveWriter> fWriter;
    std::unique_ptr<GANativeLinearizer> fLinearizer;
};

}  // namespace

TEST_F(PlacementTest, EveryObjectGoesToItsPart) {
    Options o;
    o.acroForm = true;
    Place(Fixture(o));
    const GANativeHintTables::Layout& layout = fLinearizer->GetLayout();
    // The catalog first, then the form dictionary; the fields stay with
    // the page that shows them.
    EXPECT_EQ(Part(4), (std::vector<uint32_t>{1, 20}));
    // The first page's objects (the page first), then the outlines, since
    // the file opens with them.
    const std::vector<uint32_t> first = Part(6);
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first[0], 3u);
    EXPECT_EQ(Set(std::vector<uint32_t>(first.begin(), first.begin() + 4)), (std::set<uint32_t>{3, 6, 7, 21}));
    EXPECT_EQ(std::vector<uint32_t>(first.begin() + 4, first.end()), (std::vector<uint32_t>{10, 11}));
    // The other pages' own objects; the link to the first page does not
    // pull that page in.
    const std::vector<uint32_t> others = Part(7);
    ASSERT_EQ(others.size(), 5u);
    EXPECT_EQ(others[0], 4u);
    EXPECT_EQ(Set(std::vector<uint32_t>(others.begin(), others.begin() + 2)), (std::set<uint32_t>{4, 8}));
    EXPECT_EQ(others[2], 5u);
    EXPECT_EQ(Set(std::vector<uint32_t>(others.begin() + 2, others.end())), (std::set<uint32_t>{5, 9, 13}));
    // The image of pages 2 and 3 is shared; the font, which the first page
    // uses too, stays in the first page's part.
    EXPECT_EQ(Part(8), (std::vector<uint32_t>{12}));
    // The embedded file first (it is placed before anything else), then
    // the page tree, the document information, the thumbnails with their
    // shared colour space, and what is left.
    const std::vector<uint32_t> rest = Part(9);
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(rest[0], 32u);
    EXPECT_EQ(std::vector<uint32_t>(rest.begin() + 1, rest.begin() + 6), (std::vector<uint32_t>{2, 50, 40, 41, 42}));
    EXPECT_EQ(Set(std::vector<uint32_t>(rest.begin() + 6, rest.end())), (std::set<uint32_t>{30, 31}));
    EXPECT_TRUE(Part(5).empty());
    EXPECT_TRUE(Part(10).empty());
    EXPECT_TRUE(Part(11).empty());
    EXPECT_EQ(fTable.Find(GAObjectId(60, 0)), nullptr);  // reached from nowhere

    ASSERT_EQ(layout.pages.Count(), 3);
    EXPECT_EQ(layout.pages[0].objectCount, 6u);
    EXPECT_EQ(layout.pages[1].objectCount, 2u);
    EXPECT_EQ(layout.pages[2].objectCount, 3u);
    EXPECT_EQ(Set(Numbers(layout.pages[1].shared)), (std::set<uint32_t>{6, 12}));
    EXPECT_EQ(Set(Numbers(layout.pages[2].shared)), (std::set<uint32_t>{6, 12}));
    EXPECT_TRUE(layout.pages[0].shared.IsEmpty());
    EXPECT_EQ(Numbers(layout.pages[0].thumbnails), (std::vector<uint32_t>{40}));
    EXPECT_EQ(Numbers(layout.pages[1].thumbnails), (std::vector<uint32_t>{41}));
    EXPECT_TRUE(layout.pages[2].thumbnails.IsEmpty());
    EXPECT_EQ(Numbers(layout.sharedThumbnails), (std::vector<uint32_t>{42}));

    // Outlines and information as generic entries; the form, which brought
    // no object of its own, with its reference to the field.
    ASSERT_EQ(layout.generic.Count(), 2);
    EXPECT_TRUE(layout.generic[0].name == GName("O"));
    EXPECT_EQ(layout.generic[0].first.GetNumber(), 10u);
    EXPECT_EQ(layout.generic[0].count, 2u);
    EXPECT_TRUE(layout.generic[1].name == GName("I"));
    EXPECT_EQ(layout.generic[1].first.GetNumber(), 50u);
    ASSERT_EQ(layout.extended.Count(), 1);
    EXPECT_TRUE(layout.extended[0].name == GName("V"));
    EXPECT_TRUE(layout.extended[0].first.IsDirect());
    EXPECT_EQ(layout.extended[0].count, 0u);
    EXPECT_EQ(Numbers(layout.extended[0].shared), (std::vector<uint32_t>{21}));
    ASSERT_EQ(layout.embedded.Count(), 1);
    EXPECT_EQ(layout.embedded[0].first.GetNumber(), 32u);
    EXPECT_EQ(layout.embedded[0].count, 1u);

    // Every record is placed, and its record knows where.
    for (int part = 4; part < 12; ++part) {
        for (int32_t i = 0; i < layout.parts[part].Count(); ++i) {
            const GASaveInfo& r = Record(layout.parts[part][i].GetNumber());
            EXPECT_EQ(r.part, part);
            EXPECT_EQ(r.partIndex, static_cast<uint32_t>(i));
        }
    }
}

TEST_F(PlacementTest, OutlinesOpenedLaterGoWithTheRest) {
    Options o;
    o.outlinesFirst = false;
    Place(Fixture(o));
    EXPECT_EQ(Part(6).size(), 3u);
    const std::vector<uint32_t> rest = Part(9);
    ASSERT_GE(rest.size(), 3u);
    EXPECT_EQ(std::vector<uint32_t>(rest.begin(), rest.begin() + 3), (std::vector<uint32_t>{32, 10, 11}));
    EXPECT_EQ(fLinearizer->GetLayout().pages[0].objectCount, 3u);
}

TEST_F(PlacementTest, NumbersFollowThePartsAroundTheFirstPageSection) {
    Place(Fixture());
    fLinearizer->Number(fTable);
    const GANativeHintTables::Layout& layout = fLinearizer->GetLayout();
    uint32_t expected = 1;
    for (int part : {7, 8, 9}) {
        for (int32_t i = 0; i < layout.parts[part].Count(); ++i) {
            EXPECT_EQ(Record(layout.parts[part][i].GetNumber()).number, expected++) << part << "/" << i;
        }
    }
    EXPECT_EQ(fLinearizer->GetLinearizationNumber(), expected++);
    for (int part : {4, 6}) {
        for (int32_t i = 0; i < layout.parts[part].Count(); ++i) {
            const GASaveInfo& r = Record(layout.parts[part][i].GetNumber());
            EXPECT_EQ(r.number, expected++);
            EXPECT_EQ(r.generation, 0);
        }
    }
    EXPECT_EQ(fLinearizer->GetHintNumber(), expected);
    // The first page's object comes right after the catalog group.
    EXPECT_EQ(Record(3).number, fLinearizer->GetLinearizationNumber() + layout.parts[4].Count() + 1);
}

TEST_F(PlacementTest, TheReservedRoomHoldsValuesBeyondFourGiB) {
    Place(Fixture());
    fLinearizer->Number(fTable);
    const int64_t big = int64_t(1) << 33;

    // The linearization dictionary with every value past 2^32.
    const GADict dict(fDoc, kGAIndirect);
    GASaveInfoTable firstPage;
    firstPage.Set(GAObjectId(dict.GetObjectNumber(), dict.GetGeneration()),
                  GASaveInfo(fLinearizer->GetLinearizationNumber(), 0));
    const int64_t reserve = GANativeLinearizer::DictionaryReserve(dict, firstPage);
    GANativeLinearizer::Values values;
    values.length = big + 7;
    values.hintOffset = big + 1;
    values.hintLength = big + 2;
    values.firstPage = big + 3;
    values.endOfFirstPage = big + 4;
    values.pageCount = big + 5;
    values.mainXRef = big + 6;
    GANativeLinearizer::Fill(dict, values);
    GBuffer text;
    GMemoryOutStream out(text);
    const int64_t written = GAObjectNativeImp::Native(dict.GetObjectImp())->Write(out, &firstPage, nullptr);
    const std::string s = doctest::ToString(text);
    EXPECT_LE(written, reserve);
    EXPECT_EQ(Entry(s, "L"), big + 7);
    EXPECT_EQ(Entry(s, "T"), big + 6);
    EXPECT_NE(s.find("8589934593 8589934594"), std::string::npos) << s;
    EXPECT_EQ(s.find("\r" + std::to_string(fLinearizer->GetLinearizationNumber()) + " 0 obj"), 0u) << s;
    // The widest value a number holds exactly fills the room to the byte.
    GANativeLinearizer::Values widest;
    widest.length = widest.hintOffset = widest.hintLength = widest.firstPage = widest.endOfFirstPage =
        widest.pageCount = widest.mainXRef = GANativeLinearizer::kWidestValue;
    GANativeLinearizer::Fill(dict, widest);
    GBuffer wide;
    GMemoryOutStream wideOut(wide);
    EXPECT_EQ(GAObjectNativeImp::Native(dict.GetObjectImp())->Write(wideOut, &firstPage, nullptr), reserve);

    // The first-page section: "xref", one run over the dictionary, parts 4
    // and 6 and the hint stream, then a trailer pointing 8 GiB ahead.
    const int64_t sectionReserve = fLinearizer->FirstPageSectionReserve(fTable);
    const GANativeHintTables::Layout& layout = fLinearizer->GetLayout();
    const int64_t entries = layout.parts[4].Count() + layout.parts[6].Count() + 2;
    const std::string runHeader =
        "xref\r" + std::to_string(fLinearizer->GetLinearizationNumber()) + " " + std::to_string(entries) + "\r";
    GBuffer trailer;
    GMemoryOutStream trailerOut(trailer);
    const int64_t trailerLength = fWriter->WriteTrailer(trailerOut, fTable, false, big, 0, fLinearizer->GetHintNumber() + 1);
    EXPECT_NE(doctest::ToString(trailer).find("/Prev 8589934592"), std::string::npos);
    EXPECT_LE(int64_t(runHeader.size()) + 20 * entries + trailerLength, sectionReserve);
}

TEST_F(LinearizerTest, SavedFixturesPassTheIndependentChecks) {
    struct Case {
        const char* name;
        Options options;
    };
    std::vector<Case> cases(3);
    cases[0].name = "outlines-first";
    cases[1].name = "outlines-later";
    cases[1].options.outlinesFirst = false;
    cases[2].name = "one-page";
    cases[2].options.onePage = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = Write(std::string(c.name) + ".pdf", Fixture(c.options));
        const std::string saved = SaveLinearized(source, std::string(c.name) + "-saved.pdf");
        EXPECT_EQ(Verify(source, saved), "");
    }
}

TEST_F(LinearizerTest, TheFileIsLaidOutAroundTheTwoSections) {
    const std::string source = Write("fixture.pdf", Fixture());
    const std::string saved = SaveLinearized(source, "saved.pdf");
    const std::string bytes = ovtest::ReadFileBytes(saved);
    // Header, then the linearization dictionary, which gives the length.
    const size_t header = bytes.find('\r', bytes.find('%', 1)) + 1;
    const size_t dictEnd = bytes.find("endobj", header);
    ASSERT_NE(dictEnd, std::string::npos);
    const std::string dict = bytes.substr(header, dictEnd - header);
    ASSERT_NE(dict.find("/Linearized 1"), std::string::npos) << dict;
    EXPECT_EQ(Entry(dict, "L"), int64_t(bytes.size()));
    EXPECT_EQ(Entry(dict, "N"), 3);

    // The first-page section comes after the dictionary's spaces; its
    // trailer's startxref is 0 and its Prev names the main section, which
    // one space precedes.
    const size_t firstXRef = bytes.find("xref\r", dictEnd);
    ASSERT_NE(firstXRef, std::string::npos);
    EXPECT_EQ(bytes.find_first_not_of(' ', dictEnd + 6), firstXRef);
    const size_t firstTrailer = bytes.find("trailer", firstXRef);
    const std::string firstEnd = bytes.substr(firstTrailer, bytes.find("%%EOF", firstTrailer) - firstTrailer);
    EXPECT_NE(firstEnd.find("startxref\r0\r"), std::string::npos) << firstEnd;
    const int64_t prev = Entry(firstEnd, "Prev");
    ASSERT_GT(prev, 0);
    EXPECT_EQ(bytes.substr(static_cast<size_t>(prev) - 1, 6), " xref\r");
    // The main trailer points back at the first-page section.
    EXPECT_EQ(savetest::LastStartXRef(bytes), int64_t(firstXRef));
    // T: the line end before the main table's first entry (object 0).
    const int64_t t = Entry(dict, "T");
    EXPECT_EQ(bytes.substr(static_cast<size_t>(t), 21), "\r0000000000 65535 f\r\n");

    // The hint stream follows the first-page section; the catalog follows
    // it. Its dictionary lists the thumbnail, outline, information and
    // embedded file tables; there is no form.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(dict, m, std::regex("/H[\\s]*\\[[\\s]*([0-9]+)[\\s]+([0-9]+)")));
    const size_t hint = std::stoul(m[1]);
    const size_t hintLength = std::stoul(m[2]);
    EXPECT_EQ(bytes.find_first_not_of(' ', firstTrailer), firstTrailer);
    EXPECT_EQ(bytes[hint - 1], '\r');
    const std::string hintText = bytes.substr(hint, bytes.find("stream", hint) - hint);
    for (const char* key : {"S", "T", "O", "I", "B"}) EXPECT_GE(Entry(hintText, key), 0) << key << hintText;
    EXPECT_EQ(Entry(hintText, "V"), -1);
    EXPECT_NE(hintText.find("/FlateDecode"), std::string::npos);
    const std::string linearization = dict.substr(1, dict.find(' ', 1) - 1);
    const std::string catalog = std::to_string(std::stoi(linearization) + 1) + " 0 obj";
    EXPECT_EQ(bytes.substr(hint + hintLength, catalog.size()), catalog);
    EXPECT_NE(bytes.substr(hint + hintLength, 200).find("/Catalog"), std::string::npos);
}

TEST_F(LinearizerTest, AFormOnTheFirstPageIsTheOneDifferenceQpdfReports) {
    // The form dictionary goes with the catalog, its field with the first
    // page that shows it; qpdf counts the field with the catalog's objects
    // and so finds one object less on the first page. Nothing else differs.
    Options o;
    o.acroForm = true;
    const std::string source = Write("form.pdf", Fixture(o));
    const std::string saved = SaveLinearized(source, "form-saved.pdf");
    const std::string allowed = "object count mismatch for page 0: hint table = ([0-9]+); computed = ([0-9]+)";
    EXPECT_EQ(Verify(source, saved, allowed), "");
    if (!ovtest::HaveTool("qpdf")) return;
    const LinearizationCheck check = CheckLinearization(saved, fScratch.Path());
    ASSERT_EQ(check.warnings.size(), 1u) << Join(check.warnings);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(check.warnings[0], m, std::regex(allowed))) << check.warnings[0];
    EXPECT_EQ(std::stoi(m[1]), std::stoi(m[2]) + 1);
}

TEST_F(LinearizerTest, MergedObjectsAreWrittenOnceUnderTheSurvivorsNumber) {
    Options o;
    o.equalFonts = true;
    const std::string source = Write("fonts.pdf", Fixture(o));
    const std::string saved = SaveLinearized(source, "fonts-saved.pdf", GADocSaveParams::kMergeEqualObjects);
    EXPECT_EQ(Verify(source, saved), "");
    GADoc doc(doctest::Path(saved), GBuffer(), 0);
    GADict catalog;
    doc.GetCatalog(catalog);
    GADict pages;
    catalog.GetDict(pages, GName("Pages"));
    GAArray kids;
    pages.GetArray(kids, GName("Kids"));
    std::vector<uint32_t> fonts;
    for (int32_t i = 0; i < kids.GetCount(); ++i) {
        GADict page, resources, font;
        kids.GetDict(page, i);
        page.GetDict(resources, GName("Resources"));
        resources.GetDict(font, GName("Font"));
        GAObject f1;
        font.Get(f1, GName("F1"));
        fonts.push_back(f1.GetObjectNumber());
    }
    doc.Close();
    ASSERT_EQ(fonts.size(), 3u);
    EXPECT_EQ(fonts[0], fonts[1]);
    EXPECT_EQ(fonts[1], fonts[2]);
    const std::string bytes = ovtest::ReadFileBytes(saved);
    size_t count = 0;
    for (size_t at = bytes.find("/Helvetica"); at != std::string::npos; at = bytes.find("/Helvetica", at + 1)) ++count;
    EXPECT_EQ(count, 1u);
}

TEST_F(LinearizerTest, WhatCannotBeLinearizedFailsCleanly) {
    // Without a page there is no first page; "Threads" must be an array.
    doctest::PdfBuilder empty;
    empty.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    empty.Object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    empty.StartXRef(empty.XRefTable(empty.Entries(), "/Size 3 /Root 1 0 R"));
    doctest::PdfBuilder threads;
    threads.Object(1, "<< /Type /Catalog /Pages 2 0 R /Threads 4 0 R >>");
    threads.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 100 100] >>");
    threads.Object(3, "<< /Type /Page /Parent 2 0 R >>");
    threads.Object(4, "<< /Type /Thread >>");
    threads.StartXRef(threads.XRefTable(threads.Entries(), "/Size 5 /Root 1 0 R"));
    const std::pair<std::string, std::string> cases[] = {{"empty", empty.Bytes()}, {"threads", threads.Bytes()}};
    // Temporary files go to a folder of this test, which is then checked.
    const ovtest::ScopedEnv tmp("TMPDIR", fScratch.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const std::string source = Write(c.first + ".pdf", c.second);
        const std::string target = fScratch.File(c.first + "-saved.pdf");
        GADoc doc(doctest::Path(source), GBuffer(), 1);
        EXPECT_EQ(ErrorOf([&] {
                      doc.Save(GADocSaveParams(GADocSaveParams::kLinearized, doctest::Path(target), 0, 0));
                  }),
                  1000000);
        doc.Close();
        EXPECT_EQ(ovtest::ReadFileBytes(source), c.second);
        EXPECT_TRUE(ovtest::ReadFileBytes(target).empty());
    }
    EXPECT_FALSE(HasTempFile(fScratch.Path() + "/Palvenne-" + std::to_string(::geteuid())));
}

TEST_F(LinearizerTest, CorpusFilesPassTheIndependentChecks) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    // Many pages, shared objects, outlines, links, an embedded file, an
    // open action, sources with cross-reference and object streams.
    const char* const files[] = {"calrgb.pdf",        "knockout_groups_test.pdf", "attachment.pdf",
                                 "autoprint.pdf",     "bug1708041.pdf",           "doc_2_3_pages.pdf",
                                 "file_pdfjs_test.pdf", "issue19474.pdf",        "page_with_number_and_link.pdf",
                                 "pdkids.pdf",        "issue840.pdf",             "issue1350.pdf"};
    int tried = 0;
    for (const char* name : files) {
        const std::string source = corpus + "/" + name;
        if (ovtest::ReadFileBytes(source).empty()) continue;
        SCOPED_TRACE(name);
        ++tried;
        const std::string saved = SaveLinearized(source, std::string("saved-") + name);
        EXPECT_EQ(Verify(source, saved), "");
    }
    if (tried == 0) GTEST_SKIP() << "none of the sample files";
}
