// The walkers' questions about the records of a type: whether a reader of a
// format reads all of them, and their worst kind; and that a record cursor
// tells only a current interpreter where it stands.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GANumber.h"
#include "GODBInterpreter.h"
#include "GODBWalkerRoutines.h"
#include "GOLexerTestSupport.h"
#include "GOVLayer.h"
#include "XARecordCursor.h"
#include "XAReportDatabase.h"

namespace {

// An engine record type: the front end reads every record of it.
constexpr int32_t kGODBWRType = 5;

class GODBWRRecorder : public GODBInterpreter {
public:
    void WriteLine(int32_t, const GString&, int32_t, int32_t) override {}
    void WriteMessage(int32_t, const GString&, int32_t) override {}
    void RecordChanged(int32_t position) override { changes.push_back(position); }
    std::vector<int32_t> changes;
};

// Makes the recorder current for the test; none afterwards.
class GODBWRCurrent {
public:
    explicit GODBWRCurrent(GODBInterpreter* interpreter) { GODBInterpreter::ExchangeCurrent(interpreter); }
    ~GODBWRCurrent() { GODBInterpreter::ExchangeCurrent(nullptr); }
};

struct GODBWRRecord {
    bool hasFormats;
    std::vector<int32_t> formats;
    bool hasKind;
    int32_t kind;
};

class GODBWalkerRoutinesTest : public golexertest::LexerTest {
protected:
    void SetUp() override {
        LexerTest::SetUp();
        ASSERT_TRUE(GOVLayerStart());
    }
    void TearDown() override {
        GOVLayerStop();
        LexerTest::TearDown();
    }

    // The records of the type, as the front end's dictionaries: field 29
    // holds the format numbers, field 7 the kind.
    void Put(XAReportDatabase& database, const std::vector<GODBWRRecord>& records) {
        GAArray array(fDoc, kGADirect);
        for (const GODBWRRecord& r : records) {
            GADict record(fDoc, kGADirect);
            if (r.hasFormats) {
                GAArray formats(fDoc, kGADirect);
                for (int32_t f : r.formats) formats.Append(GANumber(fDoc, f, kGADirect));
                record.Put(XAReportDatabase::EncodeKey(29), formats);
            }
            if (r.hasKind) record.Put(XAReportDatabase::EncodeKey(7), GANumber(fDoc, r.kind, kGADirect));
            array.Append(record);
        }
        database.GetRoot().Put(XAReportDatabase::EncodeKey(kGODBWRType), array);
    }
    static GODBWRRecord Formats(std::initializer_list<int32_t> formats) { return {true, formats, false, 0}; }
    static GODBWRRecord NoFormats() { return {false, {}, false, 0}; }
    static GODBWRRecord Kind(int32_t kind) { return {false, {}, true, kind}; }
};

}  // namespace

TEST_F(GODBWalkerRoutinesTest, ARecordIsReadableWhenAFormatUpToTheNewestIsAbove0) {
    const struct {
        std::vector<GODBWRRecord> records;
        int32_t newest;
        bool readable;
    } rows[] = {
        {{Formats({1, 3})}, 2, true},   // 1 is found from the end
        {{Formats({3, 4})}, 2, false},  // nothing up to 2
        {{Formats({0, 3})}, 2, false},  // 0 is found, and 0 reads nothing
        {{NoFormats()}, 1, true},
        {{NoFormats()}, 7, true},
        {{NoFormats()}, 0, false},
        {{}, 2, true},  // an empty type
        {{Formats({1}), Formats({2}), NoFormats()}, 2, true},
        {{Formats({3}), Formats({1})}, 2, false},
    };
    for (const auto& row : rows) {
        XAReportDatabase database(fDoc, false, XAReportDatabase::kReadOnly);
        Put(database, row.records);
        XARecordCursor cursor(database, kGODBWRType);
        EXPECT_EQ(IsRecordFormatReadable(cursor, kGODBWRType, row.newest), row.readable)
            << row.records.size() << " records, newest " << row.newest;
    }
    // A type the database does not hold at all.
    XAReportDatabase database(fDoc, false, XAReportDatabase::kReadOnly);
    XARecordCursor cursor(database, kGODBWRType);
    EXPECT_TRUE(IsRecordFormatReadable(cursor, kGODBWRType, 2));
}

TEST_F(GODBWalkerRoutinesTest, EveryRecordIsLookedAtAlsoAfterAnUnreadableOne) {
    XAReportDatabase database(fDoc, false, XAReportDatabase::kReadOnly);
    // The selection of a reader of version 1 would hold only the second.
    Put(database, {Formats({3, 4}), Formats({1}), Formats({5})});
    XARecordCursor cursor(database, kGODBWRType);
    GODBWRRecorder recorder;
    GODBWRCurrent current(&recorder);
    EXPECT_FALSE(IsRecordFormatReadable(cursor, kGODBWRType, 2));
    EXPECT_EQ(recorder.changes, (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(GODBWalkerRoutinesTest, TheWorstKindRanksFailuresWarningsThenTheLesserKind) {
    const struct {
        std::vector<GODBWRRecord> records;
        int32_t worst;
        std::vector<int32_t> selections;  // what the cursor told, the final return to 0 included
    } rows[] = {
        {{Kind(15), Kind(13)}, 3, {0, 1, 0}},
        {{Kind(15)}, 1, {0, 0}},
        {{Kind(13), Kind(14), Kind(15)}, 4, {0, 1, 0}},  // the scan ends at the failure
        {{Kind(13), Kind(15)}, 3, {0, 1, 0}},            // the lesser kind does not lower it
        {{NoFormats(), Kind(12)}, 0, {0, 1, 0}},          // no kind, another kind
        {{}, 0, {0}},
    };
    for (const auto& row : rows) {
        XAReportDatabase database(fDoc, false, XAReportDatabase::kReadOnly);
        Put(database, row.records);
        XARecordCursor cursor(database, kGODBWRType);
        GODBWRRecorder recorder;
        GODBWRCurrent current(&recorder);
        EXPECT_EQ(WorstRecordKind(cursor, kGODBWRType), row.worst) << row.records.size() << " records";
        EXPECT_EQ(recorder.changes, row.selections) << row.worst;
        EXPECT_EQ(cursor.GetArrayPosition(), row.records.empty() ? -1 : 0);
    }
}

TEST_F(GODBWalkerRoutinesTest, ACursorTellsOnlyTheCurrentInterpreter) {
    XAReportDatabase database(fDoc, false, XAReportDatabase::kReadOnly);
    Put(database, {Kind(13), Kind(14)});
    GODBWRRecorder recorder;
    ASSERT_EQ(GODBInterpreter::Current(), nullptr);
    {
        XARecordCursor cursor(database, kGODBWRType, 1);
        cursor.Select(kGODBWRType, 0);
        EXPECT_EQ(WorstRecordKind(cursor, kGODBWRType), 4);
        EXPECT_TRUE(IsRecordFormatReadable(cursor, kGODBWRType, 1));
    }
    EXPECT_TRUE(recorder.changes.empty());
    GODBWRCurrent current(&recorder);
    XARecordCursor cursor(database, kGODBWRType, 1);
    EXPECT_EQ(recorder.changes, std::vector<int32_t>{1});
}
