// The OPI information: one entry per XObject use with an OPI dictionary, in
// the configuration of its versions, with every value of each version; an
// OPI entry that is no dictionary is no OPI; a document without OPI gets
// "No OPI"; entries of the wrong shape end in the defaults or the object
// layer's exception, never a read past an array; and the report line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GOVDocumentTestSupport.h"
#include "GOVInformFactsTestSupport.h"
#include "GOVInformOPI.h"
#include "GOVRegistry.h"
#include "OvTestSupport.h"

namespace {

constexpr int32_t kGOVIOTNone = 4309905, kGOVIOT13 = 4309902, kGOVIOT20 = 4309903, kGOVIOTBoth = 4309904;
constexpr int32_t kGOVIOTNoOPI = 4309870;

class GOVInformOPITest : public govdoctest::DocumentTest {
protected:
    // The fixtures are written once for the suite.
    static void SetUpTestSuite() {
        if (!govdoctest::HavePython("pikepdf")) return;
        sFixtures = new ovtest::ScratchDir();
        if (ovtest::RunTool({govdoctest::kPython,
                             ovtest::SourceFile("engine/VisitorLayer/Tests/Graphics/GOVInformOPIFixtures.py"),
                             sFixtures->Path()}) != 0) {
            delete sFixtures;
            sFixtures = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete sFixtures;
        sFixtures = nullptr;
    }
    void SetUp() override {
        govdoctest::DocumentTest::SetUp();
        if (!sFixtures) GTEST_SKIP() << "needs pikepdf";
    }
    // Runs the visitor over the fixture into a fresh database.
    void Run(const char* name) {
        fRun.reset(new GrReportDatabase());
        fRunScope.reset(new GrReportDatabaseScope(fRun.get()));
        GODocument document{GPathName(sFixtures->File(name).c_str())};
        GOVTable table;
        govinform::RunOverFile(document, table, {new GOVInformOPI()});
    }
    std::vector<govinform::Entry> Entries(int32_t message) {
        return govinform::EntriesOf(*fRun, GOVInformOPI::kIdentity, message);
    }
    void TearDown() override {
        fRunScope.reset();
        fRun.reset();
        govdoctest::DocumentTest::TearDown();
    }
    static ovtest::ScratchDir* sFixtures;
    std::unique_ptr<GrReportDatabase> fRun;
    std::unique_ptr<GrReportDatabaseScope> fRunScope;
};

ovtest::ScratchDir* GOVInformOPITest::sFixtures = nullptr;

}  // namespace

TEST_F(GOVInformOPITest, BothVersionsMakeOneEntryWithTheValuesOfBoth) {
    Run("both.pdf");
    EXPECT_TRUE(Entries(kGOVIOT13).empty());
    EXPECT_TRUE(Entries(kGOVIOT20).empty());
    EXPECT_EQ(govinform::EmptyRecordsOf(*fRun, GOVInformOPI::kIdentity, kGOVIOTNoOPI), 0);
    const std::vector<govinform::Entry> entries = Entries(kGOVIOTBoth);
    ASSERT_EQ(entries.size(), 1u);
    const govinform::Entry expected = {
        {"OPIType", "#4300521"},
        {"FileSpecification", "Disk:hi.tif"},
        {"CropRectangleFor1pt3", "[0 0 100 200]"},
        {"CropFixed", ""},
        {"Position", "(0,0,0,10,10,10,10,0)"},
        {"ColorName", "Gold"},
        {"ColorValues", "(0.1,0.2,0.3,0.4)"},
        {"ColorType", "#4306026"},
        {"ColorTint", "0.5"},
        {"Comments", "kept"},
        {"ImageSamplesPerPixel", "4"},
        {"ImageBitsPerSample", "8"},
        {"IsOverprint", "false"},
        {"Resolution", "300x300"},
        {"PixelSize", "100x200"},
        {"Transparency", "true"},
        {"FileSpecificationFor2pt0", "hi20.tif"},
        {"ProxyPixelSize", "300.5x400.2"},
        {"CropRectangleFor2pt0", "[1 2 3 4]"},
        {"IncludedImageSize", "30x40"},
        {"IncludedImageQuality", "2"},
        {"InksType", "#4306027"},
        {"MainImage", "main.tif"},
        {"IsOverprintFor2pt0", "true"},
    };
    EXPECT_EQ(entries[0], expected);
}

TEST_F(GOVInformOPITest, NeitherVersionGivesTheNoOPITypeOnly) {
    Run("neither.pdf");
    const std::vector<govinform::Entry> entries = Entries(kGOVIOTNone);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], (govinform::Entry{{"OPIType", "#4300518"}}));
    EXPECT_EQ(govinform::EmptyRecordsOf(*fRun, GOVInformOPI::kIdentity, kGOVIOTNoOPI), 0);
}

TEST_F(GOVInformOPITest, AnEntryThatIsNoDictionaryIsNotFound) {
    Run("notdict.pdf");
    for (int32_t message : {kGOVIOTNone, kGOVIOT13, kGOVIOT20, kGOVIOTBoth}) EXPECT_TRUE(Entries(message).empty());
    EXPECT_EQ(govinform::EmptyRecordsOf(*fRun, GOVInformOPI::kIdentity, kGOVIOTNoOPI), 1);
}

// A tint of -1 is no tint, 0.5 is one; a colour without a name gives no
// colour values although it has numbers.
TEST_F(GOVInformOPITest, TintAndUnnamedColour) {
    Run("tints.pdf");
    std::vector<std::string> seen;
    for (const govinform::Entry& e : Entries(kGOVIOT13))
        seen.push_back("tint=" + e.at("ColorTint") + " name=" + e.at("ColorName") + " values=" + e.at("ColorValues") +
                       " type=" + e.at("OPIType"));
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"tint= name= values= type=#4300519",
                                              "tint=0.5 name= values= type=#4300519"}));
}

// Short arrays end in the object layer's exception, handled for the run:
// those XObjects get no entry and the run goes on; an entry of the wrong
// type keeps its default, and a long text is kept whole.
TEST_F(GOVInformOPITest, HostileEntriesEndInDefaultsOrTheWrongTypeException) {
    Run("hostile.pdf");
    const std::vector<govinform::Entry> entries = Entries(kGOVIOT13);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].at("PixelSize"), "");
    EXPECT_EQ(entries[0].at("Comments"), std::string(300000, 'x'));
    EXPECT_TRUE(Entries(kGOVIOT20).empty());
}

TEST_F(GOVInformOPITest, ReportLineCarriesTheValues) {
    GOVInformOPI visitor;
    govinform::ReportEntry entry;
    entry.Put("OPIType", GrValueStringID(4300521));
    entry.Put("FileSpecification", GrValueBuffer(GBuffer("hi.tif")));
    entry.Put("ColorTint", GrValueNumber(0.5));
    entry.Put("PixelSize", GrValueSize(100, 200));
    entry.Put("FileSpecificationFor2pt0", GrValueBuffer(GBuffer("hi20.tif")));
    entry.Put("ProxyPixelSize", GrValueSize(300.5, 400.25));
    entry.Put("InksType", GrValueStringID(4306028));
    entry.Put("Page", GrValueNumber(0));
    govinform::RecordingInterpreter recorder;
    {
        govinform::InterpreterScope scope(&recorder);
        EXPECT_TRUE(visitor.WriteRecordReport(entry.Cursor()));
    }
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"opi v3 p1", "end opi"}));
    ASSERT_EQ(recorder.opi.size(), 1u);
    const XAReportOPIInfo& info = recorder.opi[0];
    EXPECT_EQ(GBufferToStdString(info.file13), "hi.tif");
    EXPECT_EQ(GBufferToStdString(info.file20), "hi20.tif");
    EXPECT_EQ(info.tint, 0.5);
    EXPECT_EQ(info.size[0], 100);
    EXPECT_EQ(info.size20[1], 400.25);
    EXPECT_EQ(info.inks, 2);
    EXPECT_EQ(info.samplesPerPixel, -1);
    EXPECT_EQ(info.transparency, -1);
    ASSERT_NE(GOVRegistry::Find(1212), nullptr);
    GString name;
    GOVRegistry::Find(1212)->GetName(name);
    EXPECT_EQ(govinform::Utf8(name), "Gather OPI information");
}
