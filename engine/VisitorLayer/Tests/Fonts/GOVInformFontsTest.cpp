// The font information over a document that pikepdf wrote with fonts of
// each kind and encoding (pdffonts reads the same file): one record per
// distinct font, the host's callback, and the font tables' life across a
// run.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GOCallbackCheckFonts.h"
#include "GODocument.h"
#include "GOFontResource.h"
#include "GOPage.h"
#include "GOResourceManager.h"
#include "GOVInformFonts.h"
#include "GOVInformTestSupport.h"
#include "GPathName.h"

using govdoctest::DocumentTest;
using govinformtest::Entries;

namespace {

// Offers one font of one kind and notes what it was asked.
class GOVInformFontsCallback : public GOCallbackCheckFonts {
public:
    int32_t operator()(const std::string& fontName, int32_t kind) override {
        asked.push_back(fontName + "/" + std::to_string(kind));
        return fontName == "Courier" && kind == kType1 ? 0 : 1;
    }
    std::vector<std::string> asked;
};

}  // namespace

class GOVInformFontsTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        fDir = govinformtest::FixtureDir();
        if (fDir.empty()) GTEST_SKIP() << "needs pikepdf";
        fDocument.reset(new GODocument{GPathName((fDir + "fonts.pdf").c_str())});
    }
    void TearDown() override {
        GOCallbackCheckFonts::Set(nullptr);
        fDocument.reset();
        DocumentTest::TearDown();
    }
    // Each record as "name|type|embedded|subset|encoding|encoding name|
    // callback|OpenType|base type", sorted.
    static std::vector<std::string> Rows(GOVInformFonts& fonts) {
        std::vector<std::string> rows;
        for (const govinformtest::Record& entry : Entries(fonts.GetConfiguration())) {
            std::string row;
            for (const char* key : {"FontName", "FontType", "IsEmbedded", "IsSubset", "EncodingType", "EncodingName",
                                    "CallbackIsAvailable", "IsOpenTypeEmbedded", "BaseFontType"}) {
                auto it = entry.values.find(key);
                row += (row.empty() ? "" : "|") + (it == entry.values.end() ? std::string("absent") : it->second);
            }
            rows.push_back(row);
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    std::string fDir;
    std::unique_ptr<GODocument> fDocument;
};

// Helvetica twice (one font and a copy of its dictionary), ABCDEF+DejaVuSans
// and DejaVuSans, DejaVuSymbolic (TrueType, no Encoding), Courier (Type 1,
// no Encoding), composite fonts under UniJIS-UCS2-H and Identity-H, the
// Type 3 font Squares and Times on MacRoman.
TEST_F(GOVInformFontsTest, OneRecordPerDistinctFont) {
    GOVInformFonts fonts;
    govinformtest::Run(fonts, *fDocument);
    EXPECT_EQ(Rows(fonts), std::vector<std::string>({
                               "Courier|#4303008|no|no|#4303013||no|no|#4303008",
                               "DejaVuCID-Identity-H|#4309204|yes|no|#4303025|Identity-H|no|no|#4303012",
                               "DejaVuCID-UniJIS-UCS2-H|#4309204|yes|no|#4303018|UniJIS-UCS2-H|no|no|#4303012",
                               "DejaVuSans|#4303012|yes|no|#4303016||no|no|#4303012",
                               "DejaVuSans|#4303012|yes|yes|#4303016||no|no|#4303012",
                               "DejaVuSymbolic|#4303012|no|no|#4303019||no|no|#4303012",
                               "Helvetica|#4303008|no|no|#4303016||no|no|#4303008",
                               "Squares|#4303009|yes|no|#4303018||no|no|#4303009",
                               "Times|#4303008|no|no|#4303014||no|no|#4303008",
                           }));
    int32_t records = 0, values = 0;
    govinformtest::CountMessageRecords("No fonts", records, values);
    EXPECT_EQ(records, 0);
    // The run's end empties the tables.
    EXPECT_EQ(GOVInformFonts::CountReportedFonts(), 0);
}

TEST_F(GOVInformFontsTest, TheCallbackIsAskedByNameAndKind) {
    GOVInformFontsCallback callback;
    GOCallbackCheckFonts::Set(&callback);
    GOVInformFonts fonts;
    govinformtest::Run(fonts, *fDocument);
    std::vector<std::string> rows = Rows(fonts);
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0], "Courier|#4303008|no|no|#4303013||yes|no|#4303008");
    // The callback field of every other font says no.
    for (size_t i = 1; i < rows.size(); ++i) {
        size_t at = 0;
        for (int field = 0; field < 6; ++field) at = rows[i].find('|', at) + 1;
        EXPECT_EQ(rows[i].compare(at, 3, "no|"), 0) << rows[i];
    }
    std::sort(callback.asked.begin(), callback.asked.end());
    EXPECT_EQ(callback.asked, std::vector<std::string>({"Courier/0", "DejaVuCID-Identity-H/2",
                                                        "DejaVuCID-UniJIS-UCS2-H/2", "DejaVuSans/4", "DejaVuSans/4",
                                                        "DejaVuSymbolic/4", "Helvetica/0", "Squares/1", "Times/0"}));
}

// A copy made while the run goes on (a chain's clone, a temporary) leaves
// the fonts described so far in place, so no font reports twice.
TEST_F(GOVInformFontsTest, CopiesDuringARunKeepTheFontTables) {
    GOVInformFonts fonts;
    fonts.PrepareRun();
    govdoctest::RunVisitorOverPages(fonts, *fDocument);
    EXPECT_EQ(GOVInformFonts::CountReportedFonts(), 9);
    { std::unique_ptr<GOVisitorBase> copy(fonts.Clone()); }
    EXPECT_EQ(GOVInformFonts::CountReportedFonts(), 9);
    govdoctest::RunVisitorOverPages(fonts, *fDocument);
    EXPECT_EQ(Rows(fonts).size(), 9u);
    fonts.FinishRun();
    EXPECT_EQ(GOVInformFonts::CountReportedFonts(), 0);
    // A new run describes them again.
    fonts.PrepareRun();
    EXPECT_EQ(GOVInformFonts::CountReportedFonts(), 0);
    fonts.FinishRun();
}

TEST_F(GOVInformFontsTest, NamesLoseOneSubsetTagAndTypesHaveTheirWords) {
    const struct {
        const char* name;
        const char* reported;
    } names[] = {{"ABCDEF+Font", "Font"}, {"ABCDEF+GHIJKL+Font", "GHIJKL+Font"}, {"ABCDEF+", "ABCDEF+"},
                 {"Font", "Font"},        {"ABCDE+Font", "ABCDE+Font"}};
    for (const auto& row : names) EXPECT_EQ(GOVInformFonts::WithoutSubsetTag(row.name), row.reported) << row.name;
    const int32_t types[][3] = {{1, 1, 4303008}, {2, 2, 4303009}, {3, 1, 4309205}, {3, 5, 4309204},
                                {3, 0, 4303010}, {4, 4, 4303011}, {5, 5, 4303012}, {0, 0, 0}};
    for (const auto& row : types) EXPECT_EQ(GOVInformFonts::GetFontTypeText(row[0], row[1]), row[2]) << row[0];
}

TEST_F(GOVInformFontsTest, NoTextWritesNoFonts) {
    GODocument plain{GPathName((fDir + "plain.pdf").c_str())};
    GOVInformFonts fonts;
    govinformtest::Run(fonts, plain);
    int32_t records = 0, values = 0;
    govinformtest::CountMessageRecords("No fonts", records, values);
    EXPECT_EQ(records, 1);
    EXPECT_EQ(values, 0);
    govdoctest::ExpectPrototype(GOVInformFonts::kIdentity, "Gather font information", UINT32_MAX);
}

// One row per record: name, type, base 0, encoding, embedding and subset
// words, read back from what the run recorded.
TEST_F(GOVInformFontsTest, TheSectionWritesOneFontLinePerRecord) {
    GOVInformFonts fonts;
    govinformtest::Run(fonts, *fDocument);
    EXPECT_EQ(govinformtest::Section(fonts, fonts.GetConfiguration()),
              std::vector<std::string>({
                  "font Courier 303008 0 303013 302032 302032 0 p1",
                  "font DejaVuCID-Identity-H 309204 0 303025 303012 4503 0 p1",
                  "font DejaVuCID-UniJIS-UCS2-H 309204 0 303018 303012 4503 0 p1",
                  "font DejaVuSans 303012 0 303016 303012 4502 0 p1",
                  "font DejaVuSans 303012 0 303016 303012 4503 0 p1",
                  "font DejaVuSymbolic 303012 0 303019 302032 302032 0 p1",
                  "font Helvetica 303008 0 303016 302032 302032 0 p1",
                  "font Squares 303009 0 303018 303009 302032 0 p1",
                  "font Times 303008 0 303014 302032 302032 0 p1",
              }));
    // Without OpenType values the embedding reads yes, RIP or no.
    GrValueBool yes(true), no(false);
    EXPECT_EQ(GOVInformFonts::GetEmbeddingText({{"IsEmbedded", &yes}}), 4502);
    EXPECT_EQ(GOVInformFonts::GetEmbeddingText({{"IsEmbedded", &no}, {"CallbackIsAvailable", &yes}}), 4522);
    EXPECT_EQ(GOVInformFonts::GetEmbeddingText({{"IsEmbedded", &no}}), 4503);
    EXPECT_EQ(GOVInformFonts::GetEmbeddingText({{"IsEmbedded", &yes}, {"IsOpenTypeEmbedded", &yes}}), 309203);
}

// A font the engine subset itself counts as subset and embedded, and so is
// another font than the same dictionary without the flag.
TEST_F(GOVInformFontsTest, TheOwnSubsetFlagMakesASubsetEmbeddedFont) {
    GSharedObject<GOPage> page = fDocument->GetPage(0);
    GSharedObject<GOFontResource> font(dynamic_cast<GOFontResource*>(page->GetResourceManager()->GetFont(GBuffer("F6"))));
    ASSERT_NE(font.Get(), nullptr);
    GOVInformFonts::FontDescription plain, own;
    GOVInformFonts::Describe(font.Get(), plain);
    EXPECT_FALSE(plain.isSubset);
    EXPECT_FALSE(plain.isEmbedded);
    font->SetOwnSubsetFlag(true);
    GOVInformFonts::Describe(font.Get(), own);
    font->SetOwnSubsetFlag(false);
    EXPECT_EQ(own.name, "Courier");
    EXPECT_TRUE(own.isSubset);
    EXPECT_TRUE(own.isEmbedded);
    EXPECT_FALSE(own == plain);
}
