// The section files of the text report: their bytes, their headers, the
// information rows, the workflow section and which files the closing keeps.
// Files are read back with iconv and a Python reader of the cells.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GException.h"
#include "GFileSystem.h"
#include "GOInterpreteDBtoPDFReport.h"
#include "GOSectionFileReader.h"
#include "GOLexerTestSupport.h"
#include "GOVLayer.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"
#include "ReportCertifyStatus.h"

namespace {

typedef GOInterpreteDBtoPDFReport Report;

// Indexed by section number: the tests compare these names with the report's path list position by
// position, so the order must follow the section constants. Index 4, for instance, is the colour
// file, which the last test replaces by its number.
const char* const kGOPRTNames[Report::kSectionCount] = {"xchgError",     "xchgFileInfo",  "xchgCWFInfo",
                                                         "xchgFontInfo",  "xchgColorInfo", "xchgImageInfo",
                                                         "xchgOpiInfo",   "xchgCrInfo"};

std::string GOPRTText(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

std::string GOPRTPath(const GPathName& path) { return GOPRTText(path.GetString()); }

// The UTF-16LE bytes, with the mark, of an ASCII text.
std::string GOPRTUnits(const std::string& text) {
    // The mark holds no NUL, so the conversion from a literal keeps both bytes. The zero high
    // bytes below are added as single chars, because a literal would end at them. "2 0" becomes FF
    // FE 32 00 20 00 30 00.
    std::string out = "\xFF\xFE";
    for (char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

// Gives each test a running layer, a fresh report and one scratch path per section, without
// opening anything: a test calls Open, writes rows, closes and then reads. Closing has to come
// before reading, and the files must be read while the report lives, because its destructor
// deletes those still listed.
class GOInterpreteDBtoPDFReportTest : public golexertest::LexerTest {
protected:
    void SetUp() override {
        LexerTest::SetUp();
        ASSERT_TRUE(GOVLayerStart());
        fReport.reset(new Report());
        for (int32_t i = 0; i < Report::kSectionCount; ++i) {
            fPaths.Append(GPathName(GString(fScratch.File(kGOPRTNames[i]), GUTF8Encoding::Instance())));
        }
    }
    void TearDown() override {
        // The report goes first, while the layer that was started before it is still running.
        fReport.reset();
        GOVLayerStop();
        LexerTest::TearDown();
    }

    // Mask 0 keeps the font, colour, image and OPI files through the closing even when they have
    // no rows, so a test can read them back without asking for them. The other two optional
    // sections do not depend on it.
    void Open(int32_t mask = 0, ReportCertifyStatus* status = nullptr) {
        fReport->OpenSectionFiles(fPaths, mask, status);
    }
    std::string File(int32_t section) const { return GOPRTPath(fPaths[section]); }
    gosectionfile::Lines Read(int32_t section) const { return gosectionfile::ReadSectionFile(File(section), fScratch); }
    // The lines after the four header lines.
    gosectionfile::Lines Rows(int32_t section) const {
        gosectionfile::Lines lines = Read(section);
        // A file that is too short, or one a tool failed on, gives no rows; without this the
        // iterator would start past the end.
        if (lines.size() < 4) return {};
        return gosectionfile::Lines(lines.begin() + 4, lines.end());
    }
    std::vector<std::string> Remaining() const {
        std::vector<std::string> names;
        // The list shrinks when the section files are closed, so this tells what was kept only
        // after CloseSectionFiles.
        const GTable<GPathName>& paths = fReport->GetSectionPaths();
        for (int32_t i = 0; i < paths.Count(); ++i) names.push_back(GOPRTText(paths[i].GetLeafName()));
        return names;
    }

    ovtest::ScratchDir fScratch;
    GTable<GPathName> fPaths;
    std::unique_ptr<Report> fReport;
};

}  // namespace

// A line break in any form becomes one \n escape: the pairs CR LF and LF CR count once and a lone
// CR counts too, so the third case has two escapes, not three. Quotes, backslashes and tabs are
// escaped as well, since a bare quote or tab would be taken for the end of a cell. An empty text
// still makes a cell.
TEST_F(GOInterpreteDBtoPDFReportTest, EscapedCellsQuoteTheTextAndEndInATab) {
    const struct {
        const char* text;
        const char* cell;
    } cases[] = {{"a\"b", "\"a\\\"b\"\t"},
                 {"x\r\ny", "\"x\\ny\"\t"},
                 {"x\n\ry\rz", "\"x\\ny\\nz\"\t"},
                 {"C:\\dir\tname", "\"C:\\\\dir\\tname\"\t"},
                 {"", "\"\"\t"}};
    for (const auto& c : cases) {
        GString row;
        Report::AppendCell(row, GString(c.text));
        EXPECT_EQ(GOPRTText(row), c.cell) << c.text;
    }
    GString row;
    Report::AppendCountedMessageCells(row, GString("Error"), GString("Too big"), 3);
    // Link coordinates are cut towards zero, not rounded or floored: 10.9 gives 10, 40.99 gives 40
    // and -20.7 gives -20, where a floor would give -21.
    Report::AppendObjectLinkCell(row, 1, 4, GODBInterpreter::Box(10.9, -20.7, 30.2, 40.99));
    EXPECT_EQ(GOPRTText(row), "\"Error\"\t\"Too big (3x)\"\t\"2147483600 1 4 10 -20 30 40\"\t");
}

TEST_F(GOInterpreteDBtoPDFReportTest, TheHeadersOfEverySectionAreWrittenByteForByte) {
    Open(0);
    fReport->CloseSectionFiles();
    // Compared as raw bytes, so that the mark, the two-byte units, the CR LF ends and the tab
    // after the last cell are checked without the reader tools.
    EXPECT_EQ(ovtest::ReadFileBytes(File(Report::kSectionErrors)),
              GOPRTUnits("enUS\r\nErrors & Warnings\r\n2 0 80\r\n\"Severity\"\t\"Description\"\t\r\n"));
    ASSERT_TRUE(gosectionfile::HaveReaderTools());
    // Sections 2 and 7 are left out because the closing drops them here: there is no certify
    // status and no layer row. Passing all five files at once starts the Python reader a single
    // time.
    const std::vector<gosectionfile::Lines> files = gosectionfile::ReadSectionFiles(
        {File(1), File(3), File(4), File(5), File(6)}, fScratch);
    // The third line of a header is the number of columns followed by that many positions: "5 0
    // 190 250 325 400" goes with five font headings, and the image line has 12 and then twelve
    // positions. A new column must change both the count and the headings.
    const std::vector<gosectionfile::Lines> expected = {
        {"enUS", "General File Information", "2 0 160", "|Item|Value|"},
        {"enUS", "Font Information", "5 0 190 250 325 400",
         "|PostScript font name|Type|Encoding|Embedded As|Subset|"},
        {"enUS", "Color Information", "2 0 140", "|Item|Value|"},
        {"enUS", "Image Information", "12 0 65 144 229 328 358 390 406 422 438 454 470",
         "|Type|Color Space|Size (pixels)|Resolution (dpi)|!Page|!Angle (degrees)|!Skew|!Flipped|!Custom "
         "Transfer|!Custom Halftone|!Custom BG|!Custom UCR|"},
        {"enUS", "OPI Information", "2 0 140", "|Item|Value|"}};
    EXPECT_EQ(files, expected);
}

TEST_F(GOInterpreteDBtoPDFReportTest, InformationRowsReadBackCellByCell) {
    Open(0);
    const double numbers[] = {0.5, 1.0, 2.25};
    // Numbers lose their trailing zeros, so 1.0 reads back as 1, and the whole array shares one
    // cell. Further down, 0.126 with two places is rounded to 0.13, unlike the link coordinates,
    // which are cut.
    fReport->ReportColorNumbers(304002, numbers, 3, 2);
    fReport->AddColorText(304003, GString("a\"b"));
    fReport->AddColorReal(304002, 0.126, 2);
    // Writes the empty line expected between the two groups of colour rows.
    fReport->EndColorLine();
    fReport->AddColorPlaced(304002, 304003, 1, 2, GODBInterpreter::Box(1.5, 2.5, 3.5, 4.5));
    // Pixel sizes are cut (12.7 by 8.2 gives 12x8) while the resolution keeps its fraction
    // (144.5). The six booleans are not in the order of the cells: false, true, false, true,
    // false, true reads back as + - - + - +. The fourth argument, 2 here, causes the continuation
    // row that starts with "..."; the next image passes 0 and has none.
    fReport->ReportImage(305002, 305002, 1, 2, 12.7, 8.2, 72, 144.5, 90.04, false, true, false, true, false, true,
                         1, 3, GODBInterpreter::Box(0, 0, 100.6, 50));
    // The interface's shape: the six properties as bits in the cells' order.
    fReport->AddImageLine(305002, 305002, 1, 0, 300, 200, 300, 300, 0, 0x11, 1, 1, GODBInterpreter::Box());
    GRangeSet ranges;
    ranges.AddRange(1, 3);
    ranges.AddValue(7);
    fReport->AddPageRanges(GString("Page Range"), ranges);
    fReport->AddNumberFact(GString("Pages"), 7);
    fReport->AddFact(302002, 300501);
    // A count of zero is refused before anything is written: the colour rows expected below end
    // with the placed one.
    EXPECT_THROW(fReport->ReportColorNumbers(304002, numbers, 0, 2), GException);
    fReport->CloseSectionFiles();

    ASSERT_TRUE(gosectionfile::HaveReaderTools());
    const std::vector<gosectionfile::Lines> files =
        gosectionfile::ReadSectionFiles({File(Report::kSectionColors), File(Report::kSectionImages),
                                         File(Report::kSectionFileInfo)},
                                        fScratch);
    const gosectionfile::Lines colours(files[0].begin() + 4, files[0].end());
    EXPECT_EQ(colours, (gosectionfile::Lines{"|Item|[0.5, 1, 2.25]|", "|Value|a\"b|", "|Item|0.13|", "",
                                              "|Item|Value|2147483600 1 2 1 2 3 4|"}));
    const gosectionfile::Lines images(files[1].begin() + 4, files[1].end());
    // The continuation row fills all twelve columns, ten of them empty, and carries no link. In
    // the last row 0x11 has bits 0 and 4 set, which puts the plus signs in the first and the fifth
    // property cell.
    EXPECT_EQ(images, (gosectionfile::Lines{"|Type|Color Space|12x8|72x144.5|3|90|+|-|-|+|-|+|2147483600 1 3 0 0 100 50|",
                                             "||... Size (pixels)|" + std::string(10, '|'),
                                             "|Type|Color Space|300x200|300x300|1|0|+|-|-|-|+|-|2147483600 1 1 0 0 0 0|"}));
    const gosectionfile::Lines info(files[2].begin() + 4, files[2].end());
    EXPECT_EQ(info, (gosectionfile::Lines{"|Page Range|1 - 3, 7|", "|Pages|7|", "|Item|binary|"}));
    // The quote of the colour text is escaped in the file.
    const std::string bytes = ovtest::ReadFileBytes(File(Report::kSectionColors));
    // The reader has already removed the escapes, so only the bytes can show the backslash.
    // substr(2) drops the mark, which stands at the start of the file and not before a cell.
    EXPECT_NE(bytes.find(GOPRTUnits("\"a\\\"b\"\t").substr(2)), std::string::npos);
}

// An unescaped quote would close the name's cell early, and the cells and the link behind it would
// shift or fail to parse. The font name also has a backslash, which must come back single.
TEST_F(GOInterpreteDBtoPDFReportTest, AQuoteInAFontNameKeepsTheCellsAndTheLinkAfterIt) {
    Open(0);
    fReport->ReportFont(GString("My\"Font\\Bold"), 303003, 303004, 303002, 1, 4, 1, 2,
                        GODBInterpreter::Box(5, 6, 7, 8));
    // Here the encoding arrives as bytes and is shown as it is, where the call above passes a text
    // number that is looked up.
    fReport->ReportFontWithEncodingName(GString("Plain"), 303003, GBuffer("WinAnsiEncoding"), 303002, 1, 4, 1, 3,
                                        GODBInterpreter::Box(1, 2, 3, 4));
    fReport->AddLayerText(307002, GString("layer \"one\""));
    fReport->CloseSectionFiles();
    ASSERT_TRUE(gosectionfile::HaveReaderTools());
    EXPECT_EQ(Rows(Report::kSectionFonts),
              (gosectionfile::Lines{"|My\"Font\\Bold|Type|Encoding|Type|Subset|2147483600 1 2 5 6 7 8|",
                                    "|Plain|Type|WinAnsiEncoding|Type|Subset|2147483600 1 3 1 2 3 4|"}));
    EXPECT_EQ(Rows(Report::kSectionLayers), (gosectionfile::Lines{"|Item|layer \"one\"|"}));
}

// A set mask bit lets the closing drop a section that has no rows; a row keeps it whatever the
// mask says. Mask 9 has bits 0 and 3 set and drops the empty font and OPI files, while the clear
// bits 1 and 2 keep colour and image. The layer section needs a row even with mask 0, and the
// workflow section needs a certified document.
TEST_F(GOInterpreteDBtoPDFReportTest, TheClosingDropsTheSectionsThatAreNotShown) {
    struct Case {
        const char* name;
        int32_t mask;
        bool fontRow;
        bool layerRow;
        bool certified;
        std::vector<std::string> kept;
    };
    const std::vector<Case> cases = {
        {"no profile", -1, false, false, false, {"xchgError", "xchgFileInfo"}},
        {"version-1 profile", 0, false, false, false,
         {"xchgError", "xchgFileInfo", "xchgFontInfo", "xchgColorInfo", "xchgImageInfo", "xchgOpiInfo"}},
        {"fonts shown", -1, true, false, false, {"xchgError", "xchgFileInfo", "xchgFontInfo"}},
        {"fonts and OPI not asked for", 9, false, false, false,
         {"xchgError", "xchgFileInfo", "xchgColorInfo", "xchgImageInfo"}},
        {"layer rows", 0, false, true, false,
         {"xchgError", "xchgFileInfo", "xchgFontInfo", "xchgColorInfo", "xchgImageInfo", "xchgOpiInfo",
          "xchgCrInfo"}},
        {"workflow asked for", -1, false, false, true, {"xchgError", "xchgFileInfo", "xchgCWFInfo"}},
    };
    for (const Case& c : cases) {
        // All cases use the same paths. The former report is destroyed here, before Open, because
        // its destructor deletes the files it still lists and would otherwise take the new ones.
        fReport.reset(new Report());
        ReportCertifyStatus status;
        status.incomingCertified = c.certified;
        Open(c.mask, &status);
        if (c.fontRow) fReport->ReportFont(GString("F"), 303003, 303004, 303002, 1, 4, 1, 1, GODBInterpreter::Box());
        if (c.layerRow) fReport->AddLayerFact(307002, 307003);
        fReport->CloseSectionFiles();
        EXPECT_EQ(Remaining(), c.kept) << c.name;
        // Dropping a section must also remove its file, so the disk is checked besides the list.
        for (int32_t i = 0; i < Report::kSectionCount; ++i) {
            const bool kept = std::find(c.kept.begin(), c.kept.end(), kGOPRTNames[i]) != c.kept.end();
            EXPECT_EQ(GFileSystem::FileExists(fPaths[i]), kept) << c.name << " " << kGOPRTNames[i];
        }
    }
    // What stays listed goes with the interpreter.
    fReport.reset();
    for (int32_t i = 0; i < Report::kSectionCount; ++i) EXPECT_FALSE(GFileSystem::FileExists(fPaths[i]));
}

TEST_F(GOInterpreteDBtoPDFReportTest, TheWorkflowSectionTellsBothDocuments) {
    ReportCertifyStatus status;
    // The status is filled before it is handed to Open, since WriteWorkflowSection takes no
    // argument of its own. The quotes in the profile name check that this section escapes its
    // cells too.
    status.incomingCertified = true;
    status.incomingProfileName = GString("Strict \"A\"");
    status.incomingProfileAuthor = GString("Ann");
    status.incomingProfileCompany = GString("Print Co");
    status.incomingDocumentStatus = GString("Vudurudized successfully");
    status.incomingProfileComparison = GString("Match");
    status.sessionActions.Append(GString("Converted colours"));
    status.sessionActions.Append(GString("Added bleed"));
    status.outgoingCertified = true;
    status.SetOutgoingState(2);
    status.outgoingProfileName = GString("Strict");
    status.outgoingProfileAuthor = GString("Ann");
    status.outgoingProfileCompany = GString("Print Co");
    status.outgoingDocumentStatus = GString("Vudurudized with errors");
    status.outgoingProfileComparison = GString("Stricter");
    Open(-1, &status);
    fReport->WriteWorkflowSection();
    fReport->CloseSectionFiles();
    ASSERT_TRUE(gosectionfile::HaveReaderTools());
    // The parts come in a fixed order: incoming document, actions, outgoing document. Titles stand
    // in the first column and details in the second and third, and empty lines separate the
    // blocks. Each session action takes a row of its own, in the order it was appended.
    EXPECT_EQ(Read(Report::kSectionWorkflow),
              (gosectionfile::Lines{"enUS", "Varnet PDF Workflow Information", "3 0 20 160", "||Item|Value|",
                                    "|Status Incoming Document|||",
                                    "||Vudurudiz Profile name:|Strict \"A\"|", "||Author:|Ann|",
                                    "||Company:|Print Co|", "", "||Document Status|Vudurudized successfully|",
                                    "||Vudurudiz Profile Status|Match|", "", "", "|Action:|||",
                                    "||Converted colours||", "||Added bleed||", "", "",
                                    "|Status Outgoing Document|||", "||Vudurudiz Profile name:|Strict|",
                                    "||Author:|Ann|", "||Company:|Print Co|", "",
                                    "||Document Status|Vudurudized with errors|",
                                    "||Vudurudiz Profile Status|Stricter|"}));

    // Neither document certified, no outgoing document.
    fReport.reset(new Report());
    ReportCertifyStatus plain;
    // The outgoing flag alone does not make an outgoing document: no outgoing state is set here,
    // and the section says that none was generated. With the actions empty, their title is still
    // written.
    plain.outgoingCertified = true;
    Open(-1, &plain);
    fReport->WriteWorkflowSection();
    fReport->CloseSectionFiles();
    const gosectionfile::Lines lines = Read(Report::kSectionWorkflow);
    EXPECT_EQ(gosectionfile::Lines(lines.begin() + 4, lines.end()),
              (gosectionfile::Lines{"|Status Incoming Document|||", "||Not Certified||", "", "", "|Action:|||", "",
                                    "", "|Status Outgoing Document|||", "||No outgoing document was generated||"}));
}

TEST_F(GOInterpreteDBtoPDFReportTest, TemporarySectionFilesArePrivateAndGoneOnEveryPath) {
    GPathName folder;
    GFileSystem::GetTemporaryFolder(folder);
    GTable<GPathName> paths;
    // This creates the files and does not merely choose names, as the stat below shows. The
    // caller's table gets one path per section in section order.
    Report::MakeTemporarySectionPaths(paths);
    ASSERT_EQ(paths.Count(), Report::kSectionCount);
    for (int32_t i = 0; i < paths.Count(); ++i) {
        const std::string path = GOPRTPath(paths[i]);
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix: the temporary folder, the section name and an underscore.
        EXPECT_EQ(path.rfind(GOPRTPath(folder) + "/" + kGOPRTNames[i] + "_", 0), 0u) << path;
        struct stat info;
        ASSERT_EQ(::stat(path.c_str(), &info), 0) << path;
        // The mask leaves only the permission bits; 0600 lets the owner read and write and shuts
        // out everyone else.
        EXPECT_EQ(info.st_mode & 0777, 0600u) << path;
    }
    // A second set while the first exists takes other names.
    GTable<GPathName> second;
    Report::MakeTemporarySectionPaths(second);
    for (int32_t i = 0; i < paths.Count(); ++i) EXPECT_NE(GOPRTPath(paths[i]), GOPRTPath(second[i]));

    // The closing removes the sections not shown and the destructor removes the rest, so together
    // they must leave none of the eight.
    fReport->OpenSectionFiles(paths, 0, nullptr);
    fReport->CloseSectionFiles();
    fReport.reset();
    for (int32_t i = 0; i < paths.Count(); ++i) EXPECT_FALSE(GFileSystem::FileExists(paths[i]));

    // A writer that cannot be opened: the files listed go with the interpreter.
    fReport.reset(new Report());
    GTable<GPathName> broken = second;
    const std::string blocker = fScratch.File("blocker");
    // A plain file cannot have entries below it, so a path through it fails to open whatever
    // rights the test runs with.
    ASSERT_TRUE(ovtest::RunTool({"touch", blocker}) == 0);
    // Deleted by hand because the broken list no longer names it: no report would remove it, and
    // the last loop expects the whole second set to be gone.
    GFileSystem::DeleteFile(second[4]);
    broken[4] = GPathName(GString(blocker + "/inside/xchgColorInfo", GUTF8Encoding::Instance()));
    // The failure comes at index 4, with files both before and after it in the list. All of them
    // already exist on disk, so the destructor must also delete those whose writers were never
    // reached.
    EXPECT_THROW(fReport->OpenSectionFiles(broken, 0, nullptr), GException);
    fReport.reset();
    for (int32_t i = 0; i < second.Count(); ++i) EXPECT_FALSE(GFileSystem::FileExists(second[i])) << i;
}
