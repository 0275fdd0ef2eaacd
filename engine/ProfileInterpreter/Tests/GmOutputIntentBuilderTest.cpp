// What the output-intent and default-colour settings of a profile build, as
// run-table dumps written from the settings by hand.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "GADocSaveParams.h"
#include "GException.h"
#include "GICCProfileReader.h"
#include "GODocument.h"
#include "GOVTable.h"
#include "GPathName.h"
#include "OvTestSupport.h"
#include "GOVChangePDFXOutputIntent.h"
#include "GmCategoryBuilders.h"
#include "GmInterpreterTestSupport.h"
#include "GmVisitorList.h"

namespace {

using gmitest::Lines;
using gmitest::Settings;

class GmOutputIntentBuilderTest : public gmitest::InterpreterTest {
protected:
    std::string Dump(const Settings& settings, int32_t& result) { return Build(&Profile(settings), result); }
    std::string Dump(const Settings& settings) {
        int32_t result = -1;
        return Dump(settings, result);
    }
    // The dump without its line numbers: other categories switched on by
    // the same switches add their own lines around these.
    static std::string Unnumbered(const std::string& dump) {
        std::string out;
        size_t start = 0;
        while (start < dump.size()) {
            const size_t end = dump.find('\n', start);
            const size_t space = dump.find(' ', start);
            out += dump.substr(space + 1, end - space);
            start = end + 1;
        }
        return out;
    }
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The profile with the settings and the ICC profile files attached to
    // their keys; skips the test when a file is not installed.
    GmProfile* WithProfiles(const Settings& settings, const std::map<int32_t, std::string>& files) {
        GmProfile& profile = Profile(settings);
        for (const auto& file : files) {
            const std::string bytes = Bytes(file.second);
            if (bytes.empty()) return nullptr;
            gmitest::AttachData(profile, file.first, bytes);
        }
        return &profile;
    }
};

const char* const kGmtCMYK = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
const char* const kGmtRGB = "/usr/share/color/icc/sRGB.icc";
const char* const kGmtGray = "/usr/share/color/icc/Gray.icc";
const char* const kGmtCMYKName = "\"Artifex CMYK SWOP Profile\"";

const char* const kGmtICCColour = "GOVSelectByColorSpace 2104 (6, 6, 6) level=1 signoff=0";

// The level is the higher of the two requests; sign-off needs both.
TEST_F(GmOutputIntentBuilderTest, DefaultColourCheckTakesTheHigherLevelAndBothSignOffs) {
    const struct {
        Settings settings;
        const char* check;  // nullptr: nothing built
    } rows[] = {
        {{{11003, "1"}, {35001, "1"}}, nullptr},
        {{{1008, "1"}, {1010, "1"}}, nullptr},
        {{{1008, "1"}, {11003, "1"}, {11103, "0"}, {1010, "1"}, {35001, "1"}, {35002, "1"}}, "level=3 signoff=0"},
        {{{1008, "1"}, {11003, "1"}, {11103, "1"}, {1010, "1"}, {35001, "1"}, {35002, "0"}}, "level=3 signoff=0"},
        {{{1008, "1"}, {11003, "1"}, {11103, "1"}, {100040, "1"}, {1010, "1"}, {35001, "1"}, {100151, "1"}},
         "level=3 signoff=1"},
        {{{1008, "1"}, {11003, "1"}, {100040, "1"}, {1010, "1"}, {35001, "1"}}, "level=2 signoff=0"},
        {{{1008, "1"}, {11003, "1"}, {100040, "1"}}, "level=2 signoff=1"},
        {{{1010, "1"}, {35001, "1"}, {35002, "1"}, {100151, "1"}}, "level=3 signoff=0"},
        {{{1008, "1"}, {11003, "1"}, {11103, "2"}}, nullptr},
        {{{1008, "1"}, {11003, "1"}, {11103, "2"}, {1010, "1"}, {35001, "1"}}, "level=2 signoff=0"},
        {{{1008, "1"}, {11003, "1"}, {100040, "1"}, {38100, "1"}}, "level=2 signoff=0"},
    };
    int32_t n = 0;
    for (const auto& row : rows) {
        int32_t result = -1;
        const std::string dump = Unnumbered(Dump(row.settings, result));
        if (!row.check)
            EXPECT_EQ(dump.find("DefaultColors"), std::string::npos) << n;
        else
            EXPECT_NE(dump.find(std::string(kGmtICCColour) + "\nGOVCheckDefaultColors 3202 () " + row.check + "\n"),
                      std::string::npos)
                << n << dump;
        EXPECT_EQ(result, 0);
        ++n;
    }
}

// The expected characterization is checked even when fixes are off.
TEST_F(GmOutputIntentBuilderTest, TheCheckCarriesTheExpectedCharacterization) {
    const Settings base{{1029, "1"}, {31001, "1"}, {39003, "3"}, {31008, "1"}, {35004, "FOGRA39"},
                        {35005, "http://www.color.org"}, {35006, "Coated"}, {35007, "Other"}, {31202, "1"},
                        {2000, "1"}};
    const std::string values = "(3, 1, 0, \"FOGRA39\", \"http://www.color.org\", \"Coated\", none)";
    int32_t result = -1;
    EXPECT_EQ(Dump(base, result), Lines({"GOVSelectPDFXOutputIntent 3175 " + values + " level=1 signoff=0",
                                         "GOVCheckPDFXOutputIntent 3174 " + values + " level=2 signoff=0"}));
    EXPECT_EQ(result, 0);
    // Under PDF/X compliance nothing of this builder: the compliance
    // builders check the intent with their own values.
    Settings compliance = base;
    compliance[1028] = "1";
    compliance[37000] = "1";
    EXPECT_EQ(Unnumbered(Dump(compliance)).find(values), std::string::npos);
    Settings off = base;
    off[1029] = "0";
    EXPECT_EQ(Dump(off), "");
}

// The fix maker's rules, one row per combination the builder meets.
TEST_F(GmOutputIntentBuilderTest, TheFixWritesWhatItsConditionsAsk) {
    const struct {
        Settings settings;
        const char* select;  // the selection's values
        const char* fix;     // the fix's values
    } rows[] = {
        // A named characterization: written, and the profile removed.
        {{{31008, "1"}, {31202, "1"}}, "(0, 1, 0, \"ID\", \"REG\", \"COND\", none)",
         "(0, 1, 1, \"ID\", \"REG\", \"COND\", 0, none)"},
        // Any characterization: texts empty, the profile part keeps its value.
        {{{31008, "1"}, {31009, "1"}, {31202, "1"}}, "(0, 1, 0, \"\", \"\", \"\", none)",
         "(0, 1, 0, \"\", \"\", \"\", 0, none)"},
        // Not required but fixed: the characterization to write, no profile.
        {{{31202, "1"}}, "(0, 0, 0, \"W-ID\", \"W-REG\", \"W-COND\", none)",
         "(0, 1, 1, \"W-ID\", \"W-REG\", \"W-COND\", 0, none)"},
        // The profile alone, with an empty characterization.
        {{{31200, "1"}}, "(0, 0, 0, \"\", \"\", \"\", PROFILE)", "(0, 1, 1, \"\", \"\", \"\", 0, PROFILE)"},
        // A required, named profile with a named characterization: both.
        {{{31006, "1"}, {31008, "1"}, {31200, "1"}, {31202, "1"}}, "(0, 1, 1, \"ID\", \"REG\", \"COND\", PROFILE)",
         "(0, 1, 1, \"ID\", \"REG\", \"COND\", 0, PROFILE)"},
        // Any profile required: none loaded, and the fix writes none.
        {{{31006, "1"}, {31007, "1"}, {31200, "1"}}, "(0, 0, 1, \"\", \"\", \"\", none)",
         "(0, 0, 1, \"\", \"\", \"\", 0, none)"},
    };
    int32_t n = 0;
    for (const auto& row : rows) {
        Settings settings = row.settings;
        for (const auto& key : Settings{{1029, "1"}, {31001, "1"}, {35004, "ID"}, {35005, "REG"}, {35006, "COND"},
                                        {35007, "W-ID"}, {35008, "W-REG"}, {35009, "W-COND"}, {31201, "CMYK"},
                                        {2001, "1"}})
            settings.insert(key);
        GmProfile* profile = WithProfiles(settings, {{31201, kGmtCMYK}});
        if (!profile) GTEST_SKIP() << "needs ghostscript's CMYK profile";
        auto fill = [](std::string text) {
            const size_t at = text.find("PROFILE");
            if (at != std::string::npos) text.replace(at, 7, kGmtCMYKName);
            return text;
        };
        const std::string select = "GOVSelectPDFXOutputIntent 3175 " + fill(row.select) + " level=1 signoff=0";
        EXPECT_EQ(Build(profile), Lines({select, "GOVChangePDFXOutputIntent 3173 " + fill(row.fix) + " level=2 signoff=0",
                                         select, "GOVCheckPDFXOutputIntent 3174 " + fill(row.select) + " level=2 signoff=0"}))
            << n;
        ++n;
    }
    EXPECT_TRUE(TempFiles("pdfxProfile_").empty());
}

// The fix is handed an ICC-based space over the stored profile's bytes,
// with the profile's component count.
TEST_F(GmOutputIntentBuilderTest, TheFixHoldsTheStoredProfile) {
    GmProfile* profile = WithProfiles({{31001, "1"}, {31200, "1"}, {31201, "CMYK"}}, {{31201, kGmtCMYK}});
    if (!profile) GTEST_SKIP() << "needs ghostscript's CMYK profile";
    GmVisitorList checks, fixes;
    GmCategoryBuilders::BuildOutputIntent(*profile, checks, fixes);
    ASSERT_EQ(fixes.Count(), 2);
    const auto* fix = dynamic_cast<const GOVChangePDFXOutputIntent*>(fixes.At(1));
    ASSERT_TRUE(fix);
    std::unique_ptr<GICCProfileReader> reader(fix->GetProfile());
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->GetColorSpaceKind(), 4);
    EXPECT_EQ(GBufferToStdString(reader->GetData()), Bytes(kGmtCMYK));
    EXPECT_TRUE(TempFiles("pdfxProfile_").empty());
}

// The fix a profile builds, run on a corpus file, embeds the stored CMYK
// profile as the output intent's profile: qpdf shows its bytes and N 4.
TEST_F(GmOutputIntentBuilderTest, TheFixEmbedsTheStoredProfileInACorpusFile) {
    const std::string source = ovtest::CorpusDir() + "/160F-2019.pdf";
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    GmProfile* profile = WithProfiles({{31001, "1"}, {39003, "0"}, {31200, "1"}, {31201, "CMYK"}}, {{31201, kGmtCMYK}});
    if (!profile) GTEST_SKIP() << "needs ghostscript's CMYK profile";
    GmVisitorList checks, fixes, run;
    GmCategoryBuilders::BuildOutputIntent(*profile, checks, fixes);
    ASSERT_EQ(fixes.Count(), 2);
    // The selection before it is only declared: the fix runs on everything.
    run.Append(GmProfileBuild::NewSelectAll());
    run.Append(fixes.At(1)->Clone());
    GOVTable table;
    run.HandTo(table);
    std::unique_ptr<GODocument> document(new GODocument(GPathName(source.c_str())));
    gmitest::RunRecorded(table, *document);
    const std::string saved = File("intent.pdf");
    document->Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);

    std::string json;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json", "--json-key=qpdf", saved}, json), 0);
    const size_t key = json.find("\"/DestOutputProfile\": \"");
    ASSERT_NE(key, std::string::npos);
    const size_t start = key + std::string("\"/DestOutputProfile\": \"").size();
    const std::string reference = json.substr(start, json.find(' ', start) - start);
    std::string dictionary, bytes;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--show-object=" + reference, saved}, dictionary), 0);
    EXPECT_NE(dictionary.find("/N 4"), std::string::npos) << dictionary;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--show-object=" + reference, "--filtered-stream-data", saved}, bytes), 0);
    EXPECT_TRUE(bytes == Bytes(kGmtCMYK)) << bytes.size();
    EXPECT_TRUE(TempFiles("pdfxProfile_").empty());
}

// Each default space takes only a profile of its own colour model.
TEST_F(GmOutputIntentBuilderTest, DefaultSpacesTakeOnlyMatchingProfiles) {
    GmProfile* profile =
        WithProfiles({{1029, "1"}, {31011, "1"}, {31203, "1"}, {31204, "G"}, {31205, "R"}, {31206, "C"}, {31111, "1"}},
                     {{31204, kGmtGray}, {31205, kGmtRGB}, {31206, kGmtCMYK}});
    if (!profile) GTEST_SKIP() << "needs the installed ICC profiles";
    EXPECT_EQ(Build(profile),
              Lines({gmitest::kSelectAll, "GOVChangeDefaultColors 3200 (\"Gray\", \"sRGB\", " + std::string(kGmtCMYKName) +
                                              ") level=1 signoff=0",
                     "GOVSelectDefaultColors 3201 (0) level=1 signoff=0", "GOVCheckDefaultColors 3202 (0) level=2 signoff=0"}));
    // Swapped slots: nothing is taken.
    GmProfile* swapped = WithProfiles({{1029, "1"}, {31011, "1"}, {31203, "1"}, {31204, "C"}, {31205, "G"}, {31206, "R"}},
                                      {{31204, kGmtCMYK}, {31205, kGmtGray}, {31206, kGmtRGB}});
    ASSERT_TRUE(swapped);
    EXPECT_NE(Build(swapped).find("GOVChangeDefaultColors 3200 (none, none, none)"), std::string::npos);
    // Fixes off: the check alone.
    GmProfile* off = WithProfiles({{1029, "1"}, {31011, "1"}, {31203, "1"}, {2000, "1"}}, {});
    EXPECT_EQ(Build(off), Lines({"GOVSelectDefaultColors 3201 (0) level=1 signoff=0",
                                 "GOVCheckDefaultColors 3202 (0) level=2 signoff=0"}));
    EXPECT_TRUE(TempFiles("pdfxProfile_").empty());
}

}  // namespace
