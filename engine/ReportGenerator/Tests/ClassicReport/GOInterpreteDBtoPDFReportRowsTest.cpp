// The errors and warnings section of the classic PDF report over fixture
// first-format report databases: the engine's record types, records of the
// built visitors and types no visitor reads. The section file is read back
// with iconv and the Python reader of the cells.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GANumber.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOInterpreteDBtoPDFReport.h"
#include "GOLexerTestSupport.h"
#include "GOSectionFileReader.h"
#include "GOVChangeBinding.h"
#include "GOVCheckBinding.h"
#include "GOVCheckContentCompression.h"
#include "GOVInformPages.h"
#include "GOVLayer.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"
#include "XAReportDatabase.h"

namespace {

typedef GOInterpreteDBtoPDFReport Report;

std::string GOPRRText(const GString& s) { return s.ToStdString(GUTF8Encoding::Instance()); }
std::string GOPRRString(int32_t id) { return GOPRRText(GStringTable::GetString(id)); }

class GOInterpreteDBtoPDFReportRowsTest : public golexertest::LexerTest {
protected:
    void SetUp() override {
        LexerTest::SetUp();
        ASSERT_TRUE(GOVLayerStart());
        ASSERT_TRUE(gosectionfile::HaveReaderTools());
        fDatabase.reset(new XAReportDatabase(fDoc, false, XAReportDatabase::kReadOnly));
        for (int32_t i = 0; i < Report::kSectionCount; ++i) {
            fPaths.Append(GPathName(GString(fScratch.File("s" + std::to_string(i)), GUTF8Encoding::Instance())));
        }
        fReport.reset(new Report());
        fReport->OpenSectionFiles(fPaths, 0, nullptr);
    }
    void TearDown() override {
        GODBInterpreter::ExchangeCurrent(nullptr);
        fReport.reset();
        fDatabase.reset();
        GOVLayerStop();
        LexerTest::TearDown();
    }

    GANumber Number(double v) const { return GANumber(fDoc, v, kGADirect); }
    GAArray Tagged(const char* tag, std::initializer_list<double> numbers) const {
        GAArray array(fDoc, kGADirect);
        array.Append(GAName(fDoc, GBuffer(tag), kGADirect));
        for (double n : numbers) array.Append(Number(n));
        return array;
    }
    GADict Record(std::initializer_list<std::pair<int32_t, double>> fields) const {
        GADict record(fDoc, kGADirect);
        for (const auto& f : fields) record.Put(XAReportDatabase::EncodeKey(f.first), Number(f.second));
        return record;
    }
    void Put(int32_t type, std::initializer_list<GADict> records) {
        GAArray array(fDoc, kGADirect);
        for (const GADict& r : records) array.Append(r);
        fDatabase->GetRoot().Put(XAReportDatabase::EncodeKey(type), array);
    }
    std::vector<int32_t> Types() const {
        GTable<int32_t> ids;
        fDatabase->GetRecordIDs(ids);
        return std::vector<int32_t>(ids.Data(), ids.Data() + ids.Count());
    }

    // Interprets the database and answers the rows of the errors section
    // (the lines after its caption row).
    gosectionfile::Lines Interpret(bool& noError) {
        noError = fReport->InterpretRecords(*fDatabase);
        fReport->CloseSectionFiles();
        const gosectionfile::Lines lines = gosectionfile::ReadSectionFile(GOPRRText(fPaths[0].GetString()), fScratch);
        EXPECT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[3], "|Severity|Description|");
        return gosectionfile::Lines(lines.begin() + 4, lines.end());
    }
    static std::string Row(std::initializer_list<std::string> cells) {
        std::string row = "|";
        for (const std::string& c : cells) row += c + "|";
        return row;
    }
    static std::string Action(int32_t type, int32_t index) {
        return "2147483601 1 " + std::to_string(type) + " " + std::to_string(index) + "|Wayhold";
    }

    ovtest::ScratchDir fScratch;
    GTable<GPathName> fPaths;
    std::unique_ptr<XAReportDatabase> fDatabase;
    std::unique_ptr<Report> fReport;
};

}  // namespace

TEST_F(GOInterpreteDBtoPDFReportRowsTest, NoRecordTypesGiveTheNoErrorsRow) {
    bool noError = false;
    EXPECT_EQ(Interpret(noError), (gosectionfile::Lines{"", "||No Errors or Warnings|"}));
    EXPECT_TRUE(noError);
}

TEST_F(GOInterpreteDBtoPDFReportRowsTest, TheEngineTypesGiveTheirRows) {
    Put(0, {Record({{17, 2}})});
    Put(1, {Record({})});
    Put(7, {Record({{8, 1}})});
    Put(9, {Record({{8, 3}})});
    GADict onPage = Record({});
    onPage.Put(XAReportDatabase::EncodeKey(11), Tagged("1", {4, 0, 0, 0, 10.5, 20, 30, 40.9}));
    Put(3, {onPage, Record({{7, 13}, {8, 2}, {17, GOVCheckContentCompression::kIdentity}})});
    bool noError = true;
    const gosectionfile::Lines rows = Interpret(noError);
    EXPECT_FALSE(noError);
    GString action;
    GOVCheckContentCompression().GetName(action);
    const std::vector<int32_t> types = Types();
    gosectionfile::Lines errors;
    gosectionfile::Lines warnings;
    for (int32_t type : types) {
        if (type == 0) errors.push_back(Row({"Error", "Critical PDF failure on page 3"}));
        if (type == 1) errors.push_back(Row({"Error", "Not allowed to edit the page content", Action(1, 0)}));
        if (type == 3) {
            errors.push_back(Row({"Error", "Failure (General Exception) occurred on page 5",
                                  "2147483600 1 5 10 20 30 40", Action(3, 0)}));
            warnings.push_back(Row({"Warning", "Failure (General Exception) occurred during " + GOPRRText(action) +
                                                   " (2x)",
                                    Action(3, 1)}));
        }
        if (type == 7) warnings.push_back(Row({"Warning", GOPRRString(308301), Action(7, 0)}));
        if (type == 9) warnings.push_back(Row({"Warning", GOPRRString(308302) + " (3x)", Action(9, 0)}));
    }
    gosectionfile::Lines expected = errors;
    expected.insert(expected.end(), warnings.begin(), warnings.end());
    EXPECT_EQ(rows, expected);
}

TEST_F(GOInterpreteDBtoPDFReportRowsTest, UnsupportedObjectsWarnOnOddTypesAndFailOnEvenOnes) {
    for (const bool withEven : {false, true}) {
        fDatabase.reset(new XAReportDatabase(fDoc, false, XAReportDatabase::kReadOnly));
        fReport.reset(new Report());
        fReport->OpenSectionFiles(fPaths, 0, nullptr);
        for (int32_t type = 7; type <= 18; ++type) {
            if (withEven || type % 2 == 1) Put(type, {Record({})});
        }
        gosectionfile::Lines errors;
        gosectionfile::Lines warnings;
        for (int32_t type : Types()) {
            const std::string text = GOPRRString(308301 + (type - 7) / 2);
            (type % 2 == 0 ? errors : warnings).push_back(Row({type % 2 == 0 ? "Error" : "Warning", text,
                                                               Action(type, 0)}));
        }
        errors.insert(errors.end(), warnings.begin(), warnings.end());
        bool noError = withEven;
        EXPECT_EQ(Interpret(noError), errors) << withEven;
        EXPECT_EQ(noError, !withEven);
    }
}

TEST_F(GOInterpreteDBtoPDFReportRowsTest, ErrorsComeBeforeWarningsBeforeFixesWhateverTheTypeOrder) {
    constexpr int32_t kWarnings = GOVCheckContentCompression::kIdentity;
    constexpr int32_t kError = GOVCheckBinding::kIdentity;
    Put(GOVChangeBinding::kIdentity, {Record({{9, 2}})});
    Put(kWarnings, {Record({{7, 13}}), Record({{7, 13}})});
    Put(kError, {Record({{7, 14}, {16, 1}})});
    ASSERT_NE(Types().front(), kError);
    bool noError = true;
    const gosectionfile::Lines rows = Interpret(noError);
    EXPECT_FALSE(noError);
    GString binding = GStringTable::GetString(405103);
    binding.ReplaceAll(0, GString("%1"), GStringTable::GetString(405092));
    GString fixed = GStringTable::GetString(308150);
    fixed.ReplaceAll(0, GString("%1"), GStringTable::GetString(472156));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].rfind(Row({"Error", GOPRRText(binding)}), 0), 0u) << rows[0];
    // The record index of each row is the record's place in its type.
    EXPECT_EQ(rows[1].rfind(Row({"Warning", GOPRRString(308173), Action(kWarnings, 0)}), 0), 0u) << rows[1];
    EXPECT_EQ(rows[2].rfind(Row({"Warning", GOPRRString(308173), Action(kWarnings, 1)}), 0), 0u) << rows[2];
    EXPECT_EQ(rows[3].rfind(Row({"Fixed", GOPRRText(fixed)}), 0), 0u) << rows[3];
}

TEST_F(GOInterpreteDBtoPDFReportRowsTest, MessageOperationsCountAndLinkTheirRows) {
    const GODBInterpreter::Box box(1, 2, 3, 4);
    fReport->WriteLine(GODBInterpreter::kSeverityFixed, GString("once"), 1, 0);
    fReport->WriteLine(GODBInterpreter::kSeverityFixed, GString("thrice"), 3, 0);
    fReport->WriteMessage(GODBInterpreter::kSeverityWarning, GString("plain"), 0);
    fReport->WriteObjectLine(GODBInterpreter::kSeverityError, GString("at"), 1, 2, box, 0);
    fReport->WriteCountedObjectLine(GODBInterpreter::kSeverityError, GString("at"), 2, 1, 2, box, 0);
    fReport->WriteCountedMessage(GODBInterpreter::kSeverityWarning, GString("counted"), 4, 0);
    fReport->WriteCountedObjectLineNoPage(GODBInterpreter::kSeverityWarning, GString("object"), 1, 1, 5, box, 0);
    fReport->WritePairLine(GODBInterpreter::kSeverityError, GString("a\"b"), GString("C:\\x"), 0);
    fReport->WriteCountedPairLine(GODBInterpreter::kSeverityError, GString("text"), GString("detail"), 0, 0);
    fReport->WriteCountedPairLine(GODBInterpreter::kSeverityError, GString("text"), GString("detail"), 1, 0);
    bool noError = false;
    EXPECT_EQ(Interpret(noError), (gosectionfile::Lines{
                                      Row({"Error", "at", "2147483600 1 2 1 2 3 4", Action(-1, -1)}),
                                      Row({"Error", "at (2x)", "2147483600 1 2 1 2 3 4", Action(-1, -1)}),
                                      Row({"Error", "a\"b C:\\x", Action(-1, -1)}),
                                      Row({"Error", "text detail (0x)", Action(-1, -1)}),
                                      Row({"Error", "text detail", Action(-1, -1)}),
                                      Row({"Warning", "plain"}),
                                      Row({"Warning", "counted (4x)"}),
                                      Row({"Warning", "object", "2147483600 1 5 1 2 3 4"}),
                                      Row({"Fixed", "once", Action(-1, -1)}),
                                      Row({"Fixed", "thrice (3x)", Action(-1, -1)}),
                                  }));
    EXPECT_TRUE(noError);
}

TEST_F(GOInterpreteDBtoPDFReportRowsTest, ARowOfAnotherSeverityIsDroppedAndLeavesTheSectionEmpty) {
    fReport->WriteMessage(301003, GString("not listed"), 0);
    fReport->WriteLine(0, GString("not listed"), 2, 0);
    bool noError = false;
    EXPECT_EQ(Interpret(noError), (gosectionfile::Lines{"", "||No Errors or Warnings|"}));
}

TEST_F(GOInterpreteDBtoPDFReportRowsTest, ATypeNoVisitorReadsGivesTheTwoUnknownActionRows) {
    // Not a visitor, and a visitor's records in a newer format.
    Put(999999, {Record({{7, 14}})});
    GADict newer = Record({{7, 13}});
    GAArray formats(fDoc, kGADirect);
    formats.Append(Number(99));
    newer.Put(XAReportDatabase::EncodeKey(29), formats);
    Put(GOVCheckContentCompression::kIdentity, {newer});
    bool noError = true;
    const std::string app = "UnknownApp";
    const gosectionfile::Lines rows = Interpret(noError);
    EXPECT_FALSE(noError);
    EXPECT_EQ(rows, (gosectionfile::Lines{
                        Row({"Error", "The original report contains an Action that is unknown to this version of " + app}),
                        Row({"", "Please use the latest version of " + app}),
                        Row({"Warning", "The original report contains an Action that is unknown to this version of " + app}),
                        Row({"", "Please use the latest version of " + app})}));
}

TEST_F(GOInterpreteDBtoPDFReportRowsTest, TheSingleErrorIsTheLastErrorWithoutActionLink) {
    Put(7, {Record({})});
    fDatabase->GetRoot().Put(GName("ZQRN:Palvenne_SingleErrorString"), Number(301008));
    bool noError = true;
    EXPECT_EQ(Interpret(noError), (gosectionfile::Lines{Row({"Error", GOPRRString(301008)}),
                                                        Row({"Warning", GOPRRString(308301), Action(7, 0)})}));
}

TEST_F(GOInterpreteDBtoPDFReportRowsTest, EmptyInformationSectionsSayNoneAndMaskedOnesAreDropped) {
    bool noError = false;
    Interpret(noError);
    const std::vector<gosectionfile::Lines> files = gosectionfile::ReadSectionFiles(
        {GOPRRText(fPaths[3].GetString()), GOPRRText(fPaths[4].GetString()), GOPRRText(fPaths[5].GetString()),
         GOPRRText(fPaths[6].GetString())},
        fScratch);
    EXPECT_EQ(gosectionfile::Lines(files[0].begin() + 4, files[0].end()),
              (gosectionfile::Lines{"", "||No Fonts||||"}));
    EXPECT_EQ(gosectionfile::Lines(files[1].begin() + 4, files[1].end()), (gosectionfile::Lines{"", "||No Colors|"}));
    EXPECT_EQ(gosectionfile::Lines(files[2].begin() + 4, files[2].end()),
              (gosectionfile::Lines{"", "||No Images|" + std::string(10, '|')}));
    EXPECT_EQ(gosectionfile::Lines(files[3].begin() + 4, files[3].end()), (gosectionfile::Lines{"", "||No OPI|"}));

    // With the mask of no profile the same sections go.
    fReport.reset(new Report());
    fReport->OpenSectionFiles(fPaths, -1, nullptr);
    fReport->InterpretRecords(*fDatabase);
    fReport->CloseSectionFiles();
    EXPECT_EQ(fReport->GetSectionPaths().Count(), 2);
}

TEST_F(GOInterpreteDBtoPDFReportRowsTest, InformationVisitorsWriteTheirSectionsAndNoMessageRows) {
    GADict pages = Record({{GOVInformPages::kFieldCount, 9}});
    pages.Put(XAReportDatabase::EncodeKey(GOVInformPages::kFieldPages), Tagged("0", {1, 3, 7, 1}));
    Put(GOVInformPages::kIdentity, {pages});
    bool noError = false;
    EXPECT_EQ(Interpret(noError), (gosectionfile::Lines{"", "||No Errors or Warnings|"}));
    EXPECT_TRUE(noError);
    const gosectionfile::Lines info = gosectionfile::ReadSectionFile(GOPRRText(fPaths[1].GetString()), fScratch);
    EXPECT_EQ(gosectionfile::Lines(info.begin() + 4, info.end()),
              (gosectionfile::Lines{"|Pages|9|", "|Page Range|1 - 3, 7|"}));
}
