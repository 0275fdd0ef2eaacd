// Font un-embedding: which fonts lose their program, which go through a
// replacer, what each outcome records, the stored setting, and the
// installed-font lookup behind it (a font fontconfig has and one it lacks).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADocSaveParams.h"
#include "GANumber.h"
#include "GODBInterpreter.h"
#include "GFFont.h"
#include "GFFontSystem.h"
#include "GOContent.h"
#include "GOFontResource.h"
#include "GOText.h"
#include "GOTextBase.h"
#include "GOTypeSet.h"
#include "GOVActor.h"
#include "GOVFamilyTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVFontFacts.h"
#include "GOVFontReplacer.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GOVUnEmbedFont.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GrRecordContext.h"
#include "GrRecordObject.h"
#include "GrRecordedTestSupport.h"
#include "GrValueString.h"
#include "GrValueStringID.h"
#include "OvTestSupport.h"
#include "XAReportRecordCursor.h"

namespace {

// The tests assemble small PDF files around the TrueType program at this path, open them, run the
// un-embed fix over them and compare what the run recorded with fixed strings. In the document
// tests OpenFixture writes and opens the file, Run sends the fix through it, Texts gives access to
// the fonts afterwards, and Records turns the database into sorted lines. The report database has
// to be made current before the run, since the records are read from it later. Tests that embed
// the program are skipped when the file is absent. The remaining tests work without a page run:
// stored parameters, font lookup, and report lines written from hand-made records.
constexpr const char* kUnEmbedProgram = "/usr/share/fonts/truetype/dejavu/DejaVuSans-ExtraLight.ttf";

// Answers success with the width message, counting its calls.
class UnEmbedWidthReplacer : public GOVFontReplacer {
public:
    bool Replace(GOTextBase*, GString& message) override {
        // The text object is left as it is. A run is judged by this counter and by the message,
        // which together with the true result leads to record 4301176 for the CID font.
        ++calls;
        message = GStringTable::GetString(1114019);
        return true;
    }
    bool NeedsReplace(GOTextBase*) override { return true; }
    int calls = 0;
};

// Holds what the document tests share: the scratch directory, the fixture file, the run and the
// reading back of its records.
class GOVUnEmbedFontTest : public govfamily::LayerFixture {
protected:
    // One page: F1 (twice) an embedded TrueType font fontconfig has, F2 the
    // same program under a name it lacks, F3 a font that is not embedded,
    // F4 (twice) an Identity-ordered CID font with no installed font.
    std::unique_ptr<GODocument> OpenFixture() {
        // Both callers of OpenFixture skip before this point when the program file cannot be
        // opened.
        const std::string program = ovtest::ReadFileBytes(kUnEmbedProgram);
        // Each BT/ET pair becomes one text, so the indexes used by the tests follow this order: 0
        // and 1 are F1, 2 is F2, 3 is F3, 4 and 5 are F4. The strings of F4 are hexadecimal
        // because Identity-H reads two bytes per character: <00240025> is the two codes 0x0024 and
        // 0x0025.
        const std::string content =
            "BT /F1 12 Tf 10 10 Td (AB) Tj ET BT /F1 12 Tf 10 30 Td (CD) Tj ET BT /F2 12 Tf 10 50 Td (EF) Tj ET "
            "BT /F3 12 Tf 10 70 Td (GH) Tj ET BT /F4 12 Tf 10 90 Td <00240025> Tj ET "
            "BT /F4 12 Tf 10 110 Td <0026> Tj ET";
        // The common part of three font descriptors. Each one adds its own FontName in front, and
        // all three point at the stream in object 10, so one program is shared by F1, F2 and F4.
        const std::string descriptor =
            "/Type /FontDescriptor /Flags 32 /FontBBox [0 -200 1000 900] /ItalicAngle 0 /Ascent 900 /Descent -200 "
            "/CapHeight 700 /StemV 80 /FontFile2 10 0 R";
        // The position in this list gives the object number, starting at 1: the catalog is object
        // 1, the fonts F1 to F4 are 5 to 8, and the program is 10. An entry put in or taken out
        // shifts the numbers behind it, and the "n 0 R" references, including the one in
        // descriptor, must follow.
        const std::vector<std::string> bodies = {
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Resources << /Font << /F1 5 0 R "
            "/F2 6 0 R /F3 7 0 R /F4 8 0 R >> >> >>",
            govfixture::Stream("", content),
            "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans-ExtraLight /Encoding /WinAnsiEncoding "
            "/FontDescriptor 9 0 R >>",
            "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+NoSuchFontAnywhere /Encoding /WinAnsiEncoding "
            "/FontDescriptor 11 0 R >>",
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
            "<< /Type /Font /Subtype /Type0 /BaseFont /NoSuchCIDFont /Encoding /Identity-H /DescendantFonts [12 0 R] >>",
            "<< /FontName /DejaVuSans-ExtraLight " + descriptor + " >>",
            govfixture::Stream("/Length1 " + std::to_string(program.size()), program),
            "<< /FontName /ABCDEF+NoSuchFontAnywhere " + descriptor + " >>",
            "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /NoSuchCIDFont /CIDSystemInfo << /Registry (Adobe) "
            "/Ordering (Identity) /Supplement 0 >> /FontDescriptor 13 0 R /CIDToGIDMap /Identity >>",
            "<< /FontName /NoSuchCIDFont " + descriptor + " >>",
        };
        // The counter gives each call within one test a file of its own, so a second OpenFixture
        // does not write over the first file.
        const std::string path = fScratch.File("fonts" + std::to_string(++fFiles) + ".pdf");
        govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
        return std::unique_ptr<GODocument>(new GODocument(GPathName(path.c_str())));
    }
    // The texts of page 0, in order.
    static std::vector<GOText*> Texts(GODocument* document, GSharedObject<GOPage>& page) {
        // The page goes into the caller's handle because the returned texts are plain pointers to
        // objects of that page. A handle local to this function would let go of the page on
        // return.
        page = document->GetPage(0);
        std::vector<GOText*> out;
        GOContent* content = page->GetContent();
        for (int32_t i = 0; i < content->GetCount(); ++i)
            if (GOText* text = dynamic_cast<GOText*>(content->GetAt(i))) out.push_back(text);
        return out;
    }
    // Gives the name as UTF-8, so that it can be compared with a literal.
    static std::string ResourceName(GOFontResource* font) {
        GString name;
        font->GetFontName(name, 1);
        return name.ToStdString(GUTF8Encoding::Instance());
    }
    // The selection comes first in the chain and accepts every object, so which fonts are changed
    // is decided by the fix alone. The callers create the fix with new, hand it over here, and
    // neither use nor delete it afterwards.
    void Run(GODocument* document, GOVisitorBase* fix) {
        GOVTable chain;
        chain.Append(new govfixture::PickSelect([](GOObject*) { return true; }));
        chain.Append(fix);
        GOVDefaultActor actor;
        actor.Run(document, chain, GOVScope(GOVScope::kEveryPage));
    }
    // "message:FontName[:ExtraInfo]" for every recorded text on page 0.
    static std::vector<std::string> Records(GrReportDatabase& database, GODocument* document) {
        std::vector<std::string> out;
        GTable<GrRecordConfiguration*> all;
        database.CollectConfigurations(all);
        // A reason belongs to the single record. If it were left pending in a configuration, hits
        // with different reasons would share it, which EachFailureKeepsItsOwnReason rules out from
        // the side of the records.
        for (int32_t i = 0; i < all.Count(); ++i)
            EXPECT_EQ(all[i]->GetPendingValue(GName("ExtraInfo")), nullptr) << "a reason standing for every hit";
        grtest::ForEachPageObject(database, document->GetGADoc(), 1, [&](int32_t message, const GrRecordObject& object) {
            std::string line = std::to_string(message);
            // A missing name, or a value of another kind, shows as "-" and so makes the comparison
            // fail visibly instead of dropping the record.
            const GrValueString* name = dynamic_cast<const GrValueString*>(object.GetValue(GName("FontName")));
            line += ":" + (name ? name->GetText().ToStdString(GUTF8Encoding::Instance()) : std::string("-"));
            // The reason is kept as a string id and is added when the record has one: a refused
            // CID font reads "4301177:NoSuchCIDFont:4301179", an un-embedded one
            // "4301172:NoSuchCIDFont".
            if (const GrValueStringID* extra = dynamic_cast<const GrValueStringID*>(object.GetValue(GName("ExtraInfo"))))
                line += ":" + std::to_string(extra->GetID());
            out.push_back(line);
        });
        // Sorting makes the result independent of the order of recording. Expected lists must
        // therefore be written in string order, and equal lines stay, one for each text.
        std::sort(out.begin(), out.end());
        return out;
    }
    ovtest::ScratchDir fScratch;
    int fFiles = 0;
};

// Keeps each report line as "severity text".
class UnEmbedLines : public GODBInterpreter {
public:
    // Both operations end in Keep, so the comparison does not depend on which of them the fix
    // uses. Count and mode are dropped.
    void WriteLine(int32_t severity, const GString& text, int32_t, int32_t) override { Keep(severity, text); }
    void WriteMessage(int32_t severity, const GString& text, int32_t) override { Keep(severity, text); }
    std::vector<std::string> lines;

private:
    void Keep(int32_t severity, const GString& text) {
        lines.push_back(std::to_string(severity) + " " + text.ToStdString(GUTF8Encoding::Instance()));
    }
};

// The answer is true when the file can be opened for reading; nothing is read from it. Document
// tests use it to skip, and the lookup test uses it to leave out the checks that need the font.
bool UnEmbedHaveFont() {
    std::ifstream in(kUnEmbedProgram);
    return static_cast<bool>(in);
}

}  // namespace

TEST_F(GOVUnEmbedFontTest, IdentitiesTextsAndStoredSetting) {
    // The constructor argument chooses between two variants with identity codes of their own. The
    // variant also shows in the records, 4301060 against 4301061 for the same font, and in the
    // wording of the report line.
    GOVUnEmbedFont plain(false);
    GOVUnEmbedFont emulated(true);
    EXPECT_EQ(plain.GetIdentityCode(), 1035);
    EXPECT_EQ(emulated.GetIdentityCode(), 1037);
    EXPECT_EQ(plain.GetFamily(), GOVisitorBase::kFamilyChange);
    EXPECT_EQ(plain.GetCertifyCategory(), 0x6000u);
    EXPECT_TRUE(plain.GetFailIfUnsafe());
    GString name;
    emulated.GetName(name);
    EXPECT_EQ(name.ToStdString(GUTF8Encoding::Instance()), "Unembed font");
    for (int32_t kind : {85, 26, 34}) EXPECT_TRUE(plain.GetProcessingStrategy()->WantsObject(GOTypeSet(kind)));

    // Supplies the document in which the parameter dictionaries are made, and stays alive for the
    // rest of the test.
    std::unique_ptr<GODocument> holder(govfamily::MakeDocument({""}));
    // The setting true is stored by leaving key 0 out and writing version 1. The setting false
    // writes key 0 and raises the version to 2.
    const struct {
        bool fail;
        bool hasKey;
        int32_t version;
    } cases[] = {{true, false, 1}, {false, true, 2}};
    for (const auto& c : cases) {
        GOValueDict stored(GADict(holder->GetGADoc(), kGADirect));
        plain.SetFailIfUnsafe(c.fail);
        plain.SaveParameters(stored);
        EXPECT_EQ(stored.Has(0), c.hasKey);
        GTable<int32_t> versions;
        ASSERT_TRUE(stored.GetLongTable(GOVisitorBase::kKeyVersions, versions));
        ASSERT_EQ(versions.Count(), 1);
        EXPECT_EQ(versions[0], c.version);
        GOVUnEmbedFont loaded(false);
        // Loading starts from the opposite value, so the check cannot pass by the setting staying
        // as it was. In the first case this means that a missing key has to turn false back into
        // true.
        loaded.SetFailIfUnsafe(!c.fail);
        loaded.LoadParameters(stored);
        EXPECT_EQ(loaded.GetFailIfUnsafe(), c.fail);
    }
    // A stored false under version 1 is not read.
    GOValueDict old(GADict(holder->GetGADoc(), kGADirect));
    // Key 0 is put in by hand and no version table goes with it. The load then leaves the setting
    // at true, so the key alone is not enough to switch it off.
    old.PutBool(0, false);
    GOVUnEmbedFont loaded(false);
    loaded.LoadParameters(old);
    EXPECT_TRUE(loaded.GetFailIfUnsafe());
    // The same setting reached by its name. It is read after ApplyParameters; what it is between
    // the two calls is not checked.
    loaded.SetParameter(GBuffer("FailIfUnsafe"), GValue(false));
    loaded.ApplyParameters();
    EXPECT_FALSE(loaded.GetFailIfUnsafe());
}

// The installed-font lookup: a font fontconfig has, and one it lacks.
TEST_F(GOVUnEmbedFontTest, InstalledFontsAreFoundByNameAndFormat) {
    GFFont found;
    GFParsedStreamManager* manager = GFFontSystem::GetManager();
    // The positive checks need the font on the machine, while the lookups of unknown names further
    // down run everywhere.
    if (UnEmbedHaveFont()) {
        EXPECT_TRUE(manager->FindFont("DejaVuSans-ExtraLight", "FontTrueType", false, found));
        // The name matches but the format does not: an installed TrueType font is no answer to a
        // request for a Type 1 font.
        EXPECT_FALSE(manager->FindFont("DejaVuSans-ExtraLight", "FontType1", false, found));
    }
    std::ifstream urw("/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1");
    if (urw) {
        EXPECT_TRUE(manager->FindFont("NimbusSans-Regular", "FontType1", false, found));
        EXPECT_TRUE(manager->FindFont("NimbusSans-Regular", "", false, found));
    }
    // This is the name of F2 without its "ABCDEF+" subset prefix. The record 4301171 expected for
    // F2 in the next test depends on this lookup finding nothing.
    EXPECT_FALSE(manager->FindFont("NoSuchFontAnywhere", "", false, found));
    EXPECT_FALSE(manager->FindFont("", "FontType1", false, found));
}

// With "FailIfUnsafe": the fonts that need no care lose their program (one
// copy for both texts of F1), the one without an installed font says so,
// the font that is not embedded is left alone and unlogged, and the
// Identity CID font keeps its program with a failure.
TEST_F(GOVUnEmbedFontTest, FontsAreUnembeddedWhereThatIsSafe) {
    if (!UnEmbedHaveFont()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    // Each pass makes a new database, document and fix, because the run changes the document and
    // fills the database.
    for (const bool fail : {true, false}) {
        SCOPED_TRACE(fail);
        GrReportDatabase database;
        // Declared after the database, so it is destroyed first and the database is no longer
        // current when it goes away.
        GrReportDatabaseScope current(&database);
        std::unique_ptr<GODocument> document = OpenFixture();
        GOVUnEmbedFont* fix = new GOVUnEmbedFont(false);
        fix->SetFailIfUnsafe(fail);
        fix->SetLevel(3);
        Run(document.get(), fix);
        GSharedObject<GOPage> page;
        const std::vector<GOText*> texts = Texts(document.get(), page);
        ASSERT_EQ(texts.size(), 6u);
        // Both texts of F1 must end up with the same font resource. A copy made for each text
        // would also be un-embedded, and this comparison is what would show it.
        EXPECT_EQ(texts[0]->GetFont(), texts[1]->GetFont());
        EXPECT_FALSE(GOVFontFacts::IsEmbedded(texts[0]->GetFont()));
        EXPECT_FALSE(GOVFontFacts::IsEmbedded(texts[2]->GetFont()));
        EXPECT_EQ(ResourceName(texts[3]->GetFont()), "Helvetica");
        // The CID font has no installed counterpart and Identity ordering, so it follows the
        // setting: with true it keeps its program, with false it loses it.
        EXPECT_EQ(GOVFontFacts::IsEmbedded(texts[4]->GetFont()), fail);
        EXPECT_EQ(texts[4]->GetFont(), texts[5]->GetFont());
        // Six texts give five records, because the Helvetica text has none. F1 and F4 appear
        // twice, once per text. The two lists differ in the CID font: 4301177 with reason 4301179
        // when it is refused, 4301172 without a reason when it is un-embedded.
        const std::vector<std::string> expected =
            fail ? std::vector<std::string>{"4301060:DejaVuSans-ExtraLight", "4301060:DejaVuSans-ExtraLight",
                                            "4301171:NoSuchFontAnywhere", "4301177:NoSuchCIDFont:4301179",
                                            "4301177:NoSuchCIDFont:4301179"}
                 : std::vector<std::string>{"4301060:DejaVuSans-ExtraLight", "4301060:DejaVuSans-ExtraLight",
                                            "4301171:NoSuchFontAnywhere", "4301172:NoSuchCIDFont",
                                            "4301172:NoSuchCIDFont"};
        EXPECT_EQ(Records(database, document.get()), expected);

        // The saved file: the original program is still there for no one
        // else, and qpdf accepts the file.
        const std::string saved = fScratch.File(std::string("unembedded") + (fail ? "1" : "0") + ".pdf");
        // The test gives up its hold on the page before saving. The pointers in texts lead into
        // that page and must not be used from here on.
        page = nullptr;
        document->Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        // The checks with outside tools are left out where the tool is not installed. For qpdf,
        // exit code 0 means neither errors nor warnings.
        if (ovtest::HaveTool("qpdf")) {
            EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        }
        if (ovtest::HaveTool("pdffonts")) {
            std::string fonts;
            ovtest::RunToolCapture({"pdffonts", saved}, fonts);
            size_t embedded = 0;
            std::istringstream lines(fonts);
            std::string line;
            for (int32_t n = 0; std::getline(lines, line); ++n) {
                // The first two lines of pdffonts output are the column titles and the dashes
                // below them.
                if (n < 2) continue;
                // The columns from the end: emb sub uni, object number, generation.
                std::istringstream words(line);
                std::vector<std::string> columns;
                for (std::string word; words >> word;) columns.push_back(word);
                // Counting from the end avoids the type column, which can hold a blank, as in "CID
                // TrueType". In a row ending in "yes no no 12 0" the fifth word from the end is
                // "yes", the emb column.
                if (columns.size() >= 5 && columns[columns.size() - 5] == "yes") ++embedded;
            }
            // With the setting true the CID font is the one font still embedded; with false none
            // is left.
            EXPECT_EQ(embedded, fail ? 1u : 0u) << fonts;
        }
    }
}

// One replacer serves both texts of a font; a replacer that succeeds with
// the width message writes the width-changed record.
TEST_F(GOVUnEmbedFontTest, AWidthChangingReplacerIsReported) {
    if (!UnEmbedHaveFont()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    std::unique_ptr<GODocument> document = OpenFixture();
    // The replacer is bound to a font resource, so the font has to be looked up before the run.
    // The inner block lets go of the page again before the fix starts.
    GOFontResource* cidFont = nullptr;
    {
        GSharedObject<GOPage> page;
        cidFont = Texts(document.get(), page)[4]->GetFont();
    }
    GOVUnEmbedFont* fix = new GOVUnEmbedFont(true);
    fix->SetLevel(3);
    // The test keeps a share of its own, so calls can still be read after Run, whatever has become
    // of the fix.
    std::shared_ptr<UnEmbedWidthReplacer> replacer(new UnEmbedWidthReplacer());
    // The replacer is set for F4 alone; F1 has none and is un-embedded in the usual way, which the
    // last check relies on.
    fix->SetReplacer(cidFont, replacer);
    Run(document.get(), fix);
    // F4 has two texts, and the one replacer is asked once for each.
    EXPECT_EQ(replacer->calls, 2);
    const std::vector<std::string> records = Records(database, document.get());
    // Two records are looked for and the rest of the list is left open. 4301176 stands for the
    // replaced CID font, and 4301061 is what the variant made with true writes where the plain one
    // writes 4301060.
    EXPECT_NE(std::find(records.begin(), records.end(), "4301176:NoSuchCIDFont"), records.end())
        << testing::PrintToString(records);
    EXPECT_NE(std::find(records.begin(), records.end(), "4301061:DejaVuSans-ExtraLight"), records.end());
}

// Answers failure with the width message.
class UnEmbedWidthRefuser : public GOVFontReplacer {
public:
    bool Replace(GOTextBase*, GString& message) override {
        // The message is set although the answer is false: it is what separates this refusal,
        // recorded with reason 4301180, from the one with reason 4301179.
        message = GStringTable::GetString(1114019);
        return false;
    }
    bool NeedsReplace(GOTextBase*) override { return true; }
};

// Two failures of one run for different reasons (two Identity-ordered CID
// fonts, one refused by its replacer for the width): each record keeps its
// own reason.
TEST_F(GOVUnEmbedFontTest, EachFailureKeepsItsOwnReason) {
    if (!UnEmbedHaveFont()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const std::string program = ovtest::ReadFileBytes(kUnEmbedProgram);
    // The program is object 9 in this file, not 10 as in OpenFixture, so the descriptor is written
    // out again.
    const std::string descriptor =
        "/Type /FontDescriptor /Flags 32 /FontBBox [0 -200 1000 900] /ItalicAngle 0 /Ascent 900 /Descent -200 "
        "/CapHeight 700 /StemV 80 /FontFile2 9 0 R";
    // The number is that of the descendant font object. For F1 the chain of references runs from
    // object 5 to 7, on to descriptor 10, and from there to the program in 9.
    auto cidFont = [&](const std::string& name, int32_t descendant) {
        return "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts [" +
               std::to_string(descendant) + " 0 R] >>";
    };
    auto descendant = [&](const std::string& name, int32_t fontDescriptor) {
        return "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
               " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
               std::to_string(fontDescriptor) + " 0 R /CIDToGIDMap /Identity >>";
    };
    // Object numbers again follow the position, from 1 for the catalog to 11 for the second
    // descriptor.
    const std::vector<std::string> bodies = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Resources << /Font << /F1 5 0 R "
        "/F2 6 0 R >> >> >>",
        govfixture::Stream("", "BT /F1 12 Tf 10 10 Td <0024> Tj ET BT /F2 12 Tf 10 30 Td <0025> Tj ET"),
        cidFont("WidthCIDFont", 7),
        cidFont("NoSuchCIDFont", 8),
        descendant("WidthCIDFont", 10),
        descendant("NoSuchCIDFont", 11),
        govfixture::Stream("/Length1 " + std::to_string(program.size()), program),
        "<< /FontName /WidthCIDFont " + descriptor + " >>",
        "<< /FontName /NoSuchCIDFont " + descriptor + " >>",
    };
    const std::string path = fScratch.File("two-reasons.pdf");
    govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
    std::unique_ptr<GODocument> document(new GODocument(GPathName(path.c_str())));
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    GOFontResource* refused = nullptr;
    {
        GSharedObject<GOPage> page;
        // The first text uses F1, so the refusing replacer is set for WidthCIDFont, and
        // NoSuchCIDFont is left to the FailIfUnsafe rule.
        refused = Texts(document.get(), page)[0]->GetFont();
    }
    GOVUnEmbedFont* fix = new GOVUnEmbedFont(false);
    fix->SetFailIfUnsafe(true);
    fix->SetLevel(3);
    fix->SetReplacer(refused, std::shared_ptr<GOVFontReplacer>(new UnEmbedWidthRefuser()));
    Run(document.get(), fix);
    // Both fonts fail with 4301177 and differ in the reason. The order is that of the sorted
    // strings, although WidthCIDFont is drawn first.
    const std::vector<std::string> expected = {"4301177:NoSuchCIDFont:4301179", "4301177:WidthCIDFont:4301180"};
    EXPECT_EQ(Records(database, document.get()), expected);
}

// The report lines of stored records, in record order: each font name once,
// whichever of the un-embedded outcomes its records have; a failed record
// (level 14) kept its program and names nothing, so a later success of the
// same font still gets its line; a record without a text name gets none.
TEST_F(GOVUnEmbedFontTest, ReportLinesNameEachUnembeddedFontOnce) {
    const GADoc doc = GADoc::GetScratchDoc();
    // A record with a level (none when 0) and a font name (none when null).
    auto record = [&](int32_t level, const char* font) {
        GADict dict(doc, kGADirect);
        // A level of 0 leaves the key out of the dictionary and does not store a zero, so the
        // record reads as one without a level.
        if (level != 0) dict.Put(GName(XAReportRecordCursor::EncodeKey(7)), GANumber(doc, level, kGADirect));
        dict.Put(GName(XAReportRecordCursor::EncodeKey(8)), GANumber(doc, 1, kGADirect));
        if (font) dict.Put(GName("FontName"), GrValueString(GString(font, GUTF8Encoding::Instance())).Write(doc));
        return dict;
    };
    // A name of another kind reads as none.
    GADict numbered = record(0, nullptr);
    numbered.Put(GName("FontName"), GANumber(doc, 7, kGADirect));
    const std::string plain = "301000 Unembedded font ";
    // The first case shows that lines follow the first appearance of a name: Beta, Alpha, Beta
    // gives Beta and then Alpha. In the third, Gamma fails at level 14 and writes nothing, Alpha
    // at level 13 gets its line, Delta and the two records without a text name get none, and the
    // later Gamma without a level is written after Alpha.
    const struct {
        bool variant;
        std::vector<GADict> records;
        std::vector<std::string> lines;
    } cases[] = {
        {false,
         {record(0, "Beta"), record(0, "Alpha"), record(0, "Beta")},
         {plain + "Beta", plain + "Alpha"}},
        {true,
         {record(0, "Alpha"), record(0, "Alpha")},
         {plain + "Alpha that can be emulated for viewing"}},
        {false,
         {record(14, "Gamma"), record(13, "Alpha"), record(14, "Delta"), record(0, nullptr), numbered,
          record(0, "Gamma")},
         {plain + "Alpha", plain + "Gamma"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        UnEmbedLines lines;
        // ExchangeCurrent does not take ownership, so an object on the stack can be current. The
        // previous one must be put back before lines goes out of scope.
        GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&lines);
        // Alpha is reported in all three cases, so the names one fix has already written must not
        // carry over to the next case.
        GOVUnEmbedFont fix(c.variant);
        for (const GADict& each : c.records) {
            XAReportRecordCursor cursor;
            cursor.SetRecord(each, doc);
            // The answer is true for records that write no line as well, such as those of level
            // 14.
            EXPECT_TRUE(fix.WriteRecordReport(cursor));
        }
        GODBInterpreter::ExchangeCurrent(previous);
        EXPECT_EQ(lines.lines, c.lines);
    }
    // Without a current interpreter nothing is written, and it still succeeds.
    GOVUnEmbedFont fix(false);
    XAReportRecordCursor cursor;
    cursor.SetRecord(record(0, "Alpha"), doc);
    EXPECT_TRUE(fix.WriteRecordReport(cursor));
}
