// The visitor base's fixed-record report line and its default record report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GADict.h"
#include "GANumber.h"
#include "GName.h"
#include "GODBInterpreter.h"
#include "GOLexerTestSupport.h"
#include "GOVisitorTestSupport.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "XAReportRecordCursor.h"

using govtest::GOVTestAction;

namespace {

std::string GOVBRText(const GString& s) { return s.ToStdString(GUTF8Encoding::Instance()); }

// Records the lines written to it.
class GOVBRInterpreter : public GODBInterpreter {
public:
    void SetPage(int32_t) override {}
    void WriteLine(int32_t severity, const GString& text, int32_t count, int32_t mode) override {
        lines.push_back(std::to_string(severity) + " " + GOVBRText(text) + " x" + std::to_string(count) + " m" +
                        std::to_string(mode));
    }
    void WriteMessage(int32_t severity, const GString& text, int32_t mode) override {
        lines.push_back(std::to_string(severity) + " " + GOVBRText(text) + " m" + std::to_string(mode));
    }
    std::vector<std::string> lines;
};


class GOVisitorBaseRecordTest : public golexertest::LexerTest {
protected:
    void SetUp() override {
        LexerTest::SetUp();
        static const GStringTableItem texts[] = {{301000, "Fixed"}, {494999, "Removed the thing"}};
        GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", texts, 2);
        fPrevious = GODBInterpreter::ExchangeCurrent(&fInterpreter);
    }
    void TearDown() override {
        GODBInterpreter::ExchangeCurrent(fPrevious);
        LexerTest::TearDown();
    }
    GOVBRInterpreter fInterpreter;
    GODBInterpreter* fPrevious = nullptr;
};

}  // namespace

TEST_F(GOVisitorBaseRecordTest, AFixedRecordWritesItsCountOnlyAboveOne) {
    const struct {
        int32_t count;  // -1: no count field
        const char* line;
    } cases[] = {{-1, "301000 Removed the thing m0"}, {1, "301000 Removed the thing m0"},
                 {3, "301000 Removed the thing x3 m0"}};
    for (const auto& c : cases) {
        GADict record(fDoc, 0);
        if (c.count >= 0) record.Put(GName("8"), GANumber(fDoc, c.count, 0));
        XAReportRecordCursor cursor;
        cursor.SetRecord(record, fDoc);
        GOVTestAction action;
        fInterpreter.lines.clear();
        EXPECT_TRUE(action.WriteFixedRecord(cursor, 494999));
        EXPECT_EQ(fInterpreter.lines, std::vector<std::string>{c.line}) << c.count;
        // The default report of a record writes nothing.
        EXPECT_TRUE(action.WriteRecordReport(cursor));
        EXPECT_EQ(fInterpreter.lines.size(), 1u);
    }
    // Without a current interpreter nothing is written and the call succeeds.
    GODBInterpreter::ExchangeCurrent(nullptr);
    XAReportRecordCursor cursor;
    GOVTestAction action;
    EXPECT_TRUE(action.WriteFixedRecord(cursor, 494999));
}
