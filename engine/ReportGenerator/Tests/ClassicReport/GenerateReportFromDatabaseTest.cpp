// The classic report driver and its run over fixture first-format report
// databases: the section mask of each kind of profile, what the saved report
// stores, the result codes, which section files stay, the general file
// information rows, and the old report kept whole when no new one is made.
#include <gtest/gtest.h>

#include <dirent.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GANumber.h"
#include "GException.h"
#include "GFileSystem.h"
#include "GODBInterpreter.h"
#include "GOInterpreteDBtoPDFReport.h"
#include "GOSectionFileReader.h"
#include "GPlatformEncoding.h"
#include "GStringTable.h"
#include "GenerateReportFromDatabase.h"
#include "GflFlavorData.h"
#include "GmProfile.h"
#include "ReportCertifyStatus.h"
#include "ReportTestSupport.h"
#include "XAReportDatabase.h"
#include "XAReportFileInfo.h"

namespace {

typedef GOInterpreteDBtoPDFReport PDFRun;

// The product texts a start-up would fill; none while these tests run.
void ClearProductTexts() {
    // Left set, the flavour data of one test would change the Creator text and the drawn lines of
    // the next.
    GflFlavorData::SetFlavorData(nullptr);
    GStringTableLanguage* neutral = GStringTable::GetOrCreateTable(GString("Neutral"));
    // Eleven ids, both ends included, are set to the empty string instead of being removed, so the
    // table itself stays.
    for (int32_t id = 2000000; id <= 2000010; ++id) neutral->Set(id, GString(), GPlatformEncoding::Default());
}

// Lists by name what section files lie in the temporary folder now; two calls around a run show
// whether it left one behind. The set makes the comparison independent of the order in which
// readdir returns entries. A folder that cannot be opened gives an empty set.
std::set<std::string> TemporarySectionFiles() {
    GPathName folder;
    GFileSystem::GetTemporaryFolder(folder);
    std::set<std::string> names;
    if (DIR* dir = ::opendir(reporttest::Text(folder.GetString()).c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            // Searching from the end with start position 0 can match only at the front, so this is
            // a prefix test: "xchgError" counts, "my-xchg" does not.
            if (name.rfind("xchg", 0) == 0) names.insert(name);
        }
        ::closedir(dir);
    }
    return names;
}

// Holds a report database over the document of the base fixture, a current interpreter and file
// information with known values. A test changes fields of fInfo or adds profiles and records, then
// calls Generate, which reads all of these at that moment.
class GenerateReportFromDatabaseTest : public reporttest::ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        // GoogleTest still calls TearDown after a skipped SetUp, so TearDown has to work with
        // fDatabase null and no interpreter installed.
        if (IsSkipped()) return;
        ClearProductTexts();
        fDatabase.reset(new XAReportDatabase(fDoc, false, XAReportDatabase::kReadOnly));
        // The driver takes its interpreter from this process-wide place and not as an argument, so
        // it must be installed before Generate is called.
        GODBInterpreter::SetCurrent(new PDFRun());
        fReportPath = File("out/report.pdf");
        // The document lies in "jobs" and the report in "out", two sibling folders, so a path from
        // one to the other is not just a file name.
        fInfo.path = GString(File("jobs/checked.pdf"), GUTF8Encoding::Instance());
        fInfo.majorVersion = 1;
        fInfo.minorVersion = 6;
        fInfo.creationDate = GString("D:20240102030405Z");
        fInfo.producer = GString("Distiller");
        fInfo.encryption = 1;
        // All bits set, so every permission is granted; the row test uses 0 for the opposite.
        fInfo.permissions = -1;
        fInfo.trapped = 2;
        fInfo.leftToRight = true;
    }
    // Undoes SetUp backwards: the database works on the document of the base fixture and so goes
    // before ReportTest::TearDown. The product texts are cleared again because they are
    // process-wide.
    void TearDown() override {
        GODBInterpreter::SetCurrent(nullptr);
        fDatabase.reset();
        ClearProductTexts();
        ReportTest::TearDown();
    }

    // An empty sectionFolder is passed on as an empty path, and the driver then uses the temporary
    // folder and removes its section files. With a folder given, the files stay there for the test
    // to read.
    int32_t Generate(GmProfile* profile, const std::string& sectionFolder = "") {
        return GenerateReportFromDatabase(reporttest::Path(fReportPath), *fDatabase, profile,
                                          sectionFolder.empty() ? GPathName() : reporttest::Path(sectionFolder),
                                          fInfo, nullptr);
    }
    // A profile of a document of its own, of the given version.
    GmProfile* Profile(int32_t major) {
        fProfileDocs.emplace_back();
        fProfileDocs.back().Open();
        fProfiles.emplace_back(new GmProfile(fProfileDocs.back()));
        // The vector owns the profile through a unique_ptr, so this pointer stays valid when later
        // calls make the vector grow.
        GmProfile* profile = fProfiles.back().get();
        profile->SetVersion(major, 0);
        profile->SetName(GString("Prepress"));
        return profile;
    }
    // Stores an array with one empty dictionary under the encoded key 8. The content does not
    // matter: one record is enough to change the result from kReportWritten to
    // kReportWrittenWithErrors. It goes straight into the root dictionary, although the database
    // object was opened read-only.
    void PutError() {
        GAArray records(fDoc, kGADirect);
        records.Append(GADict(fDoc, kGADirect));
        fDatabase->GetRoot().Put(XAReportDatabase::EncodeKey(8), records);
    }
    // A section with a title line gets one outline entry, so the titles in order tell which
    // sections were composed into the report.
    std::vector<std::string> Titles(const ovtest::Json& report) const {
        std::vector<std::string> titles;
        for (const ovtest::Json& o : report.At("outlines").items) titles.push_back(o.At("title").text);
        return titles;
    }

    std::unique_ptr<XAReportDatabase> fDatabase;
    std::string fReportPath;
    XAReportFileInfo fInfo;
    // Members are destroyed in reverse order of declaration, so the profiles below go before the
    // documents they were made from. Keep this order.
    std::vector<GADoc> fProfileDocs;
    std::vector<std::unique_ptr<GmProfile>> fProfiles;
};

}  // namespace

namespace {

// Section files go into the user's temporary folder, which other test
// programs running at the same time share: this test counts those of a
// temporary folder of its own.
class OwnTemporaryFolder {
public:
    // fFolder is declared before fEnv, so its path exists when TMPDIR is set, and fEnv is
    // destroyed before the folder is.
    OwnTemporaryFolder() : fEnv("TMPDIR", fFolder.Path()) {}

private:
    ovtest::ScratchDir fFolder;
    ovtest::ScopedEnv fEnv;
};

}  // namespace

TEST_F(GenerateReportFromDatabaseTest, NoProfileKeepsTheShownSectionsAndStoresAnEmptyJobProfile) {
    const OwnTemporaryFolder temporary;
    // Taken after TMPDIR has been redirected; listed earlier, it would describe the shared folder
    // and the comparison below would mean nothing.
    const std::set<std::string> before = TemporarySectionFiles();
    ASSERT_EQ(Generate(nullptr), kReportWritten);
    EXPECT_EQ(TemporarySectionFiles(), before);
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", fReportPath}), 0);
    const ovtest::Json report = reporttest::Describe(fReportPath);
    // Mask -1: the empty information sections go.
    EXPECT_EQ(Titles(report), (std::vector<std::string>{"Errors & Warnings", "General File Information"}));
    const ovtest::Json& stored = report.At("private");
    // Without a profile the key is still written, with an empty value; the second key is left out
    // altogether.
    EXPECT_TRUE(stored.At("/JobProfile").items.empty());
    EXPECT_FALSE(stored.Find("/JobProfile2"));
    EXPECT_TRUE(stored.Find("/ReportDatabase"));
    EXPECT_TRUE(stored.Find("/FileInfo"));
    // This name and version stand in when no flavour data is set, which is the state SetUp leaves.
    EXPECT_EQ(report.At("info").At("/Creator").text, "UnknownApp 0.0");
    EXPECT_EQ(report.At("info").At("/Producer").text, "UnknownApp 0.0");
    // Only the composed report is left beside it.
    const std::string folder = File("out");
    std::vector<std::string> left;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            // Skips "." and ".." and with them any other hidden name.
            if (entry->d_name[0] != '.') left.push_back(entry->d_name);
        }
        ::closedir(dir);
    }
    EXPECT_EQ(left, (std::vector<std::string>{"report.pdf"}));
}

TEST_F(GenerateReportFromDatabaseTest, TheProfileVersionChoosesMaskAndKey) {
    EXPECT_EQ(ReportSectionMask(nullptr), -1);
    GmProfile* first = Profile(1);
    // A version 1 profile has no settings here and still gives 0, while a version 2 profile
    // without settings gives 15: the settings count only from version 2 on.
    EXPECT_EQ(ReportSectionMask(first), 0);
    GmProfile* second = Profile(2);
    // A set bit leaves an empty information section out. Three settings are "1" and 2004 is "0",
    // which alone contributes its bit, so the mask is 2 and the second report below lacks Color
    // Information.
    for (int32_t setting : {2002, 2003, 2005}) second->SetSettingText(setting, GString("1"));
    second->SetSettingText(2004, GString("0"));
    EXPECT_EQ(ReportSectionMask(second), 2);
    // Settings that are missing ask for nothing.
    EXPECT_EQ(ReportSectionMask(Profile(2)), 15);

    ASSERT_EQ(Generate(first), kReportWritten);
    ovtest::Json report = reporttest::Describe(fReportPath);
    EXPECT_EQ(Titles(report), (std::vector<std::string>{"Errors & Warnings", "General File Information",
                                                        "Font Information", "Color Information",
                                                        "Image Information", "OPI Information"}));
    EXPECT_FALSE(report.At("private").At("/JobProfile").items.empty());
    EXPECT_FALSE(report.At("private").Find("/JobProfile2"));

    // The second report gets a fresh interpreter, so nothing the first run gathered can reach it.
    GODBInterpreter::SetCurrent(new PDFRun());
    // Added only now, because the first run had to end in kReportWritten without errors.
    PutError();
    ASSERT_EQ(Generate(second), kReportWrittenWithErrors);
    report = reporttest::Describe(fReportPath);
    EXPECT_EQ(Titles(report), (std::vector<std::string>{"Errors & Warnings", "General File Information",
                                                        "Font Information", "Image Information",
                                                        "OPI Information"}));
    // A version 2 profile is stored under the second key, and the first key stays present but
    // empty.
    EXPECT_TRUE(report.At("private").At("/JobProfile").items.empty());
    EXPECT_FALSE(report.At("private").At("/JobProfile2").items.empty());
}

TEST_F(GenerateReportFromDatabaseTest, AGivenSectionFolderKeepsTheTextReport) {
    const std::string folder = File("text");
    ASSERT_EQ(Generate(nullptr, folder), kReportWritten);
    for (const char* name : {"xchgError", "xchgFileInfo"}) {
        EXPECT_TRUE(GFileSystem::FileExists(reporttest::Path(folder + "/" + name))) << name;
    }
    // The sections not shown are not part of it.
    for (const char* name : {"xchgCWFInfo", "xchgFontInfo", "xchgColorInfo", "xchgImageInfo", "xchgOpiInfo",
                             "xchgCrInfo"}) {
        EXPECT_FALSE(GFileSystem::FileExists(reporttest::Path(folder + "/" + name))) << name;
    }
    ASSERT_TRUE(gosectionfile::HaveReaderTools());
    const gosectionfile::Lines info = gosectionfile::ReadSectionFile(folder + "/xchgFileInfo", fScratch);
    ASSERT_GE(info.size(), 8u);
    // This is the first row because fInfo.profileName is empty; a name would put a profile row and
    // a blank line before it.
    EXPECT_EQ(info[4], "|Document Name|checked.pdf|");
    EXPECT_EQ(info[5], "|PDF Version|1.6|");
    // Only the start is compared, which shows that the trailing Z of the PDF date was read as UTC.
    EXPECT_EQ(info[6].rfind("|Creation Date|UTC: ", 0), 0u) << info[6];
    // A text that is empty in the file information is shown as "-", and its row is kept.
    EXPECT_EQ(info[7], "|Modification Date|-|");
    EXPECT_EQ(info[8], "|Producer|Distiller|");
    EXPECT_EQ(info[9], "|Creator|-|");
}

TEST_F(GenerateReportFromDatabaseTest, TheGeneralFileInformationRows) {
    fInfo.profileName = GString("Prepress");
    // A major version of -1 drops the PDF Version row entirely, unlike an empty text, which keeps
    // its row with "-".
    fInfo.majorVersion = -1;
    fInfo.creationDate = GString();
    // Encryption 4 has no name of its own and is shown as "unknown".
    fInfo.encryption = 4;
    // With no bit set, every permission row reads "not allowed".
    fInfo.permissions = 0;
    // Of the small codes set here, trapped 3 becomes "no" and thumbnails 1 becomes "for some
    // pages".
    fInfo.trapped = 3;
    fInfo.thumbnails = 1;
    fInfo.trappingMarks = 2;
    fInfo.repaired = true;
    const std::string folder = File("text");
    ASSERT_EQ(Generate(nullptr, folder), kReportWritten);
    const gosectionfile::Lines info = gosectionfile::ReadSectionFile(folder + "/xchgFileInfo", fScratch);
    // Skips the four header lines, so the comparison covers exactly the rows, including the blank
    // lines between the groups and the one at the end.
    const gosectionfile::Lines rows(info.begin() + 4, info.end());
    EXPECT_EQ(rows, (gosectionfile::Lines{"|Vudurudiz Profile|Prepress|",
                                          "",
                                          "|Document Name|checked.pdf|",
                                          "|Creation Date|-|",
                                          "|Modification Date|-|",
                                          "|Producer|Distiller|",
                                          "|Creator|-|",
                                          "|Author|-|",
                                          "|Title|-|",
                                          "|Subject|-|",
                                          "|Keywords|-|",
                                          "",
                                          "|Trapped|no|",
                                          "|Trapping Information Present|Heidelberg Trapping|",
                                          "|Repaired on Open|yes|",
                                          "|Optimized for Fast Web View|no|",
                                          "|Thumbnails Present|for some pages|",
                                          "|Binding|left|",
                                          "|Job Ticket Present|no|",
                                          "",
                                          "|Encryption Type|unknown|",
                                          "|Content Access for Disabled Users|not allowed|",
                                          "|Content Copying or Extraction|not allowed|",
                                          "|Adding or Modifying Annotations|not allowed|",
                                          "|Creating or Modifying Form Fields|not allowed|",
                                          "|Form Field Fill-in or Signing|not allowed|",
                                          "|Document Assembly|not allowed|",
                                          "|Other Document Modifications|not allowed|",
                                          "|Printing|not allowed|",
                                          ""}));
}

TEST_F(GenerateReportFromDatabaseTest, TheProductTextsAndTheReleaseStageAreDrawn) {
    GflFlavorData::SetFlavorData(new GflFlavorData("Ostrix Vudurudiz", "Ostrix Vudurudiz", "Ostrix Vudurudiz12.0",
                                                   "com.palvenne.engine", "OV", 12, 0, 2, 1, 48, 1,
                                                   GString("Licensed to the press room")));
    ASSERT_EQ(Generate(nullptr), kReportWritten);
    const ovtest::Json report = reporttest::Describe(fReportPath);
    EXPECT_EQ(report.At("info").At("/Creator").text, "Ostrix Vudurudiz 12 Beta 1");
    const ovtest::Json& page = report.At("pages").items[0];
    EXPECT_TRUE(reporttest::FindText(page, "Licensed to the press room"));
    const ovtest::Json* stage = reporttest::FindText(page, "Beta Version");
    ASSERT_TRUE(stage);
    // The matrix turns the text a quarter clockwise at 54 points, so it runs down the page from
    // (475, 708). Without the extra licence line it would start at 720; that line moves the top of
    // the page down by 12.
    EXPECT_EQ(reporttest::Numbers(stage->At("m")), (std::vector<double>{0, -54, 54, 0, 475, 708}));
    // A render shows the violet of the release stage where it is drawn.
    if (!ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm is needed";
    const std::string image = File("page");
    // At 72 dpi one pixel is one point. The crop covers x 470 to 530 and 80 to 680 from the top;
    // the text starts 792 - 708 = 84 points from the top, just inside it.
    ASSERT_EQ(ovtest::RunTool({"pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-x", "470", "-y", "80", "-W", "60",
                               "-H", "600", "-singlefile", fReportPath, image}),
              0);
    const std::string ppm = ovtest::ReadFileBytes(image + ".ppm");
    ASSERT_GT(ppm.size(), 20u);
    size_t at = 0;
    // A PPM header has four fields, each ended by one white space: P6, width, height and maximum.
    // After "P6\n60 600\n255\n" the index is 14, the first byte of the pixels.
    for (int fields = 0; fields < 4; ++at) {
        if (ppm[at] == '\n' || ppm[at] == ' ') ++fields;
    }
    int violet = 0;
    for (size_t p = at; p + 2 < ppm.size(); p += 3) {
        // char may be signed, and 153 would then read as a negative number without the cast.
        const int r = static_cast<uint8_t>(ppm[p]), g = static_cast<uint8_t>(ppm[p + 1]),
                  b = static_cast<uint8_t>(ppm[p + 2]);
        // The fill colour 0.4 0 0.6 is 102, 0, 153 in bytes. The ranges around it allow for
        // rounding but leave out the pale pixels at the edges of the letters.
        if (r > 80 && r < 125 && g < 20 && b > 130 && b < 175) ++violet;
    }
    EXPECT_GT(violet, 200);
}

TEST_F(GenerateReportFromDatabaseTest, AFailedCompositionWritesNothingAndKeepsTheOldReport) {
    // A ninth section path has no writer: its file is missing when the pages
    // are composed.
    const std::string old = File("old.pdf");
    reporttest::WriteSectionFile(old, {"old"});
    // The bytes are kept before the run, so that even a rewrite of the same length would be
    // noticed.
    const std::string before = ovtest::ReadFileBytes(old);
    GTable<GPathName> sections;
    for (int32_t i = 0; i < 9; ++i) sections.Append(reporttest::Path(File("s" + std::to_string(i))));
    PDFRun run;
    EXPECT_EQ(run.WritePDFReport(*fDatabase, reporttest::Path(old), fInfo, sections, 0, nullptr),
              PDFRun::kRunNotComposed);
    EXPECT_EQ(ovtest::ReadFileBytes(old), before);
    // The failed run also removes the section files it had written before the composition stopped.
    for (int32_t i = 0; i < 9; ++i) EXPECT_FALSE(GFileSystem::FileExists(sections[i])) << i;
    // The document path of the file information, from the report's folder.
    EXPECT_EQ(reporttest::Text(fInfo.relativePath), "jobs/checked.pdf");
}

TEST_F(GenerateReportFromDatabaseTest, TheDriverNeedsTheClassicReportInterpreter) {
    // Takes away the interpreter that SetUp installed, so the driver finds none and has to throw
    // before any report is written.
    GODBInterpreter::SetCurrent(nullptr);
    EXPECT_THROW(Generate(nullptr), GException);
    EXPECT_FALSE(GFileSystem::FileExistsNoThrow(reporttest::Path(fReportPath)));
}
