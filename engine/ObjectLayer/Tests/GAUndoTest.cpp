// Undo records of document object edits, the undo manager's checkpoints and
// the messages around undo and redo.
#include <gtest/gtest.h>

#include <vector>

#include "GAUndoArrayInsert.h"
#include "GAUndoInfo.h"
#include "GAUndoManager.h"
#include "GAUndoObjectCreate.h"
#include "GAUndoSuspender.h"
#include "GException.h"
#include "ObjectLayerTestSupport.h"

using namespace objtest;

namespace {

const uint32_t kBack = static_cast<uint32_t>(-1);

// Counts its replays and its destruction; may be told to fail.
class ProbeRecord : public GAUndoInfo {
public:
    explicit ProbeRecord(std::vector<int>* log, int tag, bool fail = false) : fLog(log), fTag(tag), fFail(fail) {}
    ~ProbeRecord() override { fLog->push_back(-1000 - fTag); }
    void Undo() override {
        if (fFail) throw GSimpleException(2450);
        fLog->push_back(-fTag);
    }
    void Redo() override { fLog->push_back(fTag); }

private:
    std::vector<int>* fLog;
    int fTag;
    bool fFail;
};

}  // namespace

class GAUndoTest : public ObjectLayerTest {
protected:
    GAUndoManager& Undo() { return fDoc.GetUndoManager(); }
    GANumber Num(double v) { return GANumber(fDoc, v, kGADirect); }

    // Outlives the records, which the document deletes at the fixture's end.
    std::vector<int> log;
};

TEST_F(GAUndoTest, EditsBeforeTheFirstCheckpointAreNotKept) {
    DocSignalLog signals;
    const GAArray array(fDoc, kGAIndirect);
    array.Append(Num(1));
    EXPECT_EQ(Undo().GetRecordCount(), 0);
    Undo().AddUndoInfo(new ProbeRecord(&log, 1));
    EXPECT_EQ(log, (std::vector<int>{-1001}));  // deleted at once
    Undo().Undo(kBack);
    EXPECT_TRUE(signals.ids.empty());
    EXPECT_EQ(array.GetCount(), 1);
}

TEST_F(GAUndoTest, CheckpointIdsCountFromOne) {
    EXPECT_EQ(Undo().AddCheckpoint(), 1u);
    EXPECT_EQ(Undo().AddCheckpoint(), 2u);
    EXPECT_EQ(Undo().AddCheckpoint(), 3u);
    Undo().Reset();
    EXPECT_EQ(Undo().GetCheckpointCount(), 0);
    EXPECT_EQ(Undo().AddCheckpoint(), 1u);
}

TEST_F(GAUndoTest, PutPastTheEndRecordsOneInsertPerAppend) {
    const GAArray array(fDoc, kGADirect);
    const uint32_t before = Undo().AddCheckpoint();
    array.Put(5, Num(9));
    EXPECT_EQ(array.GetCount(), 6);
    EXPECT_EQ(Undo().GetRecordCount(), 6);
    Undo().AddCheckpoint();
    const uint32_t after = Undo().AddCheckpoint();
    Undo().Undo(before);
    EXPECT_EQ(array.GetCount(), 0);
    Undo().Redo(after);
    EXPECT_EQ(Numbers(array), (std::vector<double>{-1, -1, -1, -1, -1, 9}));
}

TEST_F(GAUndoTest, InMemoryEditsAreNeverRecorded) {
    Undo().AddCheckpoint();
    const GAArray array(fDoc, kGAInline);
    const GADict dict(fDoc, kGAInline);
    const GAString string(fDoc, Bytes("s"), kGAInline);
    array.Put(3, Num(1));
    array.Insert(0, Num(2));
    array.RemoveAt(0);
    array.Clear();
    dict.Put(GName("A"), Num(1));
    dict.Remove(GName("A"));
    dict.Clear();
    string.SetHex(true);
    EXPECT_EQ(Undo().GetRecordCount(), 0);
}

TEST_F(GAUndoTest, ArrayEditsUndoAndRedo) {
    const GAArray array(fDoc, kGAIndirect);
    const GANumber one = Num(1);
    const GANumber two = Num(2);
    const GANumber three = Num(3);
    array.Append(one);
    array.Append(two);
    const uint32_t start = Undo().AddCheckpoint();
    array.Insert(0, three);     // 3 1 2
    array.Put(1, two);          // 3 2 2
    array.RemoveAt(2);          // 3 2
    array.RemoveAt(2);          // nothing, nothing recorded
    array.Remove(three);        // 2
    array.Remove(Num(7));       // not there: nothing recorded
    EXPECT_EQ(Undo().GetRecordCount(), 4);
    EXPECT_EQ(Numbers(array), (std::vector<double>{2}));
    Undo().AddCheckpoint();
    const uint32_t end = Undo().AddCheckpoint();
    Undo().Undo(start);
    EXPECT_EQ(Numbers(array), (std::vector<double>{1, 2}));
    GAObject element;
    array.Get(element, 0);
    EXPECT_TRUE(element.IsSameObject(one));
    Undo().Redo(end);
    EXPECT_EQ(Numbers(array), (std::vector<double>{2}));
    EXPECT_EQ(Undo().GetPosition(), -1);
}

TEST_F(GAUndoTest, ClearIsUndoneInOrder) {
    const GAArray array(fDoc, kGADirect);
    for (int i = 0; i < 4; ++i) array.Append(Num(i));
    const GADict dict(fDoc, kGADirect);
    dict.Put(GName("A"), Num(1));
    dict.Put(GName("B"), Num(2));
    const uint32_t start = Undo().AddCheckpoint();
    array.Clear();
    dict.Clear();
    EXPECT_EQ(Undo().GetRecordCount(), 6);
    Undo().AddCheckpoint();
    const uint32_t end = Undo().AddCheckpoint();
    Undo().Undo(start);
    EXPECT_EQ(Numbers(array), (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(dict.GetCount(), 2);
    GANumber b;
    dict.GetNumber(b, GName("B"));
    EXPECT_EQ(b.GetValue(), 2);
    Undo().Redo(end);
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_EQ(dict.GetCount(), 0);
}

TEST_F(GAUndoTest, DictionaryEdits) {
    const GADict dict(fDoc, kGAIndirect);
    const GANumber old = Num(1);
    dict.Put(GName("Kept"), old);
    const uint32_t start = Undo().AddCheckpoint();
    dict.Put(GName("New"), Num(2));      // absent before
    dict.Put(GName("Kept"), Num(3));     // present before
    dict.Remove(GName("Absent"));        // records nothing
    EXPECT_EQ(Undo().GetRecordCount(), 2);
    Undo().Undo(kBack);
    EXPECT_EQ(Undo().GetPosition(), 0);
    // The absent key is removed again, not set to null.
    EXPECT_FALSE(dict.Has(GName("New")));
    GAObject value;
    dict.Get(value, GName("Kept"));
    EXPECT_TRUE(value.IsSameObject(old));
    Undo().Redo(kBack);
    EXPECT_TRUE(dict.Has(GName("New")));
    EXPECT_EQ(Undo().GetPosition(), -1);

    const uint32_t removal = Undo().AddCheckpoint();
    dict.Remove(GName("Kept"));
    EXPECT_FALSE(dict.Has(GName("Kept")));
    Undo().Undo(removal);
    EXPECT_TRUE(dict.Has(GName("Kept")));
    (void)start;
}

TEST_F(GAUndoTest, HexFlagIsRecordedOnlyWhenItChanges) {
    const GAString string(fDoc, Bytes("s"), kGADirect);
    Undo().AddCheckpoint();
    string.SetHex(false);  // no change
    EXPECT_EQ(Undo().GetRecordCount(), 0);
    string.SetHex(true);
    string.SetHex(true);  // already hexadecimal
    EXPECT_EQ(Undo().GetRecordCount(), 1);
    Undo().Undo(kBack);
    EXPECT_FALSE(string.IsHex());
    Undo().Redo(kBack);
    EXPECT_TRUE(string.IsHex());
}

TEST_F(GAUndoTest, UndoAndRedoAnnounceThemselves) {
    DocSignalLog signals;
    const GAArray array(fDoc, kGADirect);
    const uint32_t before = Undo().AddCheckpoint();
    array.Append(Num(1));
    Undo().AddCheckpoint();
    const uint32_t after = Undo().AddCheckpoint();
    Undo().Undo(before);
    Undo().Redo(after);
    EXPECT_EQ(signals.ids, (std::vector<int32_t>{700, 701, 702, 703}));
    // Recording is already suspended at 700, not yet at 702.
    EXPECT_EQ(signals.suspendedAt, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Undo().IsSuspended());
}

TEST_F(GAUndoTest, StepwiseUndoAndRedoWithFiveCheckpoints) {
    DocSignalLog signals;
    const GAArray array(fDoc, kGADirect);
    for (int i = 0; i < 5; ++i) {
        Undo().AddCheckpoint();
        array.Append(Num(i));
    }
    Undo().Undo(kBack);  // to the last checkpoint
    EXPECT_EQ(Undo().GetPosition(), 4);
    EXPECT_EQ(Numbers(array), (std::vector<double>{0, 1, 2, 3}));
    Undo().Redo(kBack);  // redoes everything
    EXPECT_EQ(Undo().GetPosition(), -1);
    EXPECT_EQ(array.GetCount(), 5);

    Undo().Undo(kBack);
    Undo().Undo(kBack);
    EXPECT_EQ(Undo().GetPosition(), 3);
    EXPECT_EQ(Numbers(array), (std::vector<double>{0, 1, 2}));
    signals.ids.clear();
    Undo().Redo(kBack);  // the position itself, not the last checkpoint: nothing redone
    EXPECT_EQ(Numbers(array), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(Undo().GetPosition(), 3);
    EXPECT_EQ(signals.ids, (std::vector<int32_t>{702, 703}));
    // Redo to a checkpoint behind the position does nothing at all.
    signals.ids.clear();
    Undo().Redo(Undo().GetCheckpointId(1));
    EXPECT_TRUE(signals.ids.empty());
    // Undo all the way; then nothing more to undo.
    Undo().Undo(Undo().GetCheckpointId(0));
    EXPECT_EQ(array.GetCount(), 0);
    signals.ids.clear();
    Undo().Undo(kBack);
    EXPECT_TRUE(signals.ids.empty());
}

TEST_F(GAUndoTest, AnEditAfterUndoDiscardsTheRedo) {
    DocSignalLog signals;
    const GAArray array(fDoc, kGADirect);
    uint32_t ids[3];
    for (int i = 0; i < 3; ++i) {
        ids[i] = Undo().AddCheckpoint();
        array.Append(Num(i));
    }
    Undo().Undo(ids[1]);
    EXPECT_EQ(Undo().GetRecordCount(), 3);
    signals.ids.clear();
    array.Append(Num(9));
    EXPECT_EQ(signals.ids, (std::vector<int32_t>{743}));
    EXPECT_EQ(signals.droppedCheckpoints, (std::vector<uint32_t>{ids[2]}));
    EXPECT_EQ(Undo().GetPosition(), -1);
    EXPECT_EQ(Undo().GetCheckpointCount(), 2);
    EXPECT_EQ(Undo().GetRecordCount(), 2);  // the first edit and the new one
    signals.ids.clear();
    Undo().Redo(kBack);  // nothing is undone any more
    EXPECT_TRUE(signals.ids.empty());
    EXPECT_EQ(Numbers(array), (std::vector<double>{0, 9}));
}

TEST_F(GAUndoTest, ThirtyFirstCheckpointDropsTheOldest) {
    DocSignalLog signals;
    for (int i = 1; i <= 30; ++i) {
        EXPECT_EQ(Undo().AddCheckpoint(), static_cast<uint32_t>(i));
        Undo().AddUndoInfo(new ProbeRecord(&log, i));
        Undo().AddUndoInfo(new ProbeRecord(&log, 100 + i));
    }
    EXPECT_TRUE(signals.ids.empty());
    EXPECT_EQ(Undo().AddCheckpoint(), 31u);
    EXPECT_EQ(signals.ids, (std::vector<int32_t>{743}));
    EXPECT_EQ(signals.droppedCheckpoints, (std::vector<uint32_t>{1}));
    EXPECT_EQ(log, (std::vector<int>{-1101, -1001}));  // the first checkpoint's records, newest first
    EXPECT_EQ(Undo().GetCheckpointCount(), 30);
    EXPECT_EQ(Undo().GetCheckpointId(0), 2u);
    EXPECT_EQ(Undo().GetRecordCount(), 58);
    log.clear();
    Undo().Undo(2);  // the starts moved with the dropped records
    EXPECT_EQ(log.size(), 58u);
    EXPECT_EQ(log.back(), -2);
}

TEST_F(GAUndoTest, UndoInsideASuspenderStillReplays) {
    const GAArray array(fDoc, kGADirect);
    Undo().AddCheckpoint();
    array.Append(Num(1));
    {
        GAUndoSuspender outer(fDoc);
        {
            GAUndoSuspender inner(fDoc);
            EXPECT_TRUE(Undo().IsSuspended());
        }
        EXPECT_TRUE(Undo().IsSuspended());
        array.Append(Num(2));  // not recorded
        EXPECT_EQ(Undo().GetRecordCount(), 1);
        Undo().Undo(kBack);
        EXPECT_TRUE(Undo().IsSuspended());
    }
    EXPECT_FALSE(Undo().IsSuspended());
    EXPECT_EQ(Numbers(array), (std::vector<double>{2}));
}

TEST_F(GAUndoTest, FailingRecordLeavesThePositionAndRestoresTheFlag) {
    Undo().AddCheckpoint();
    Undo().AddUndoInfo(new ProbeRecord(&log, 1, true));
    Undo().AddUndoInfo(new ProbeRecord(&log, 2));
    EXPECT_THROW(Undo().Undo(kBack), GSimpleException);
    EXPECT_EQ(Undo().GetPosition(), -1);
    EXPECT_FALSE(Undo().IsSuspended());
    EXPECT_EQ(log, (std::vector<int>{-2}));  // what was replayed stays replayed
}

TEST_F(GAUndoTest, RecordsKeepWhatTheyEditAlive) {
    GAObjectImp* imp = nullptr;
    Undo().AddCheckpoint();
    {
        const GAArray array(fDoc, kGADirect);
        imp = array.GetObjectImp();
        array.Append(Num(1));
        EXPECT_EQ(imp->GetRefCount(), 2);
    }
    EXPECT_EQ(imp->GetRefCount(), 1);
    Undo().Reset();  // deletes the record and with it the last reference
}

TEST_F(GAUndoTest, InsertRecordKeepsAnIndexInsideTheArray) {
    const GAArray array(fDoc, kGADirect);
    array.Append(Num(1));
    const GAUndoArrayInsert record(array, 5, Num(2));
    EXPECT_EQ(record.GetIndex(), 0);
}

TEST_F(GAUndoTest, ObjectCreationRecordOnlyFlags) {
    const GADict dict(fDoc, kGAIndirect);
    GAUndoObjectCreate record(dict);
    EXPECT_FALSE(record.IsUndone());
    record.Undo();
    EXPECT_TRUE(record.IsUndone());
    record.Redo();
    EXPECT_FALSE(record.IsUndone());
    EXPECT_TRUE(record.GetObject().IsSameObject(dict));
}

TEST_F(GAUndoTest, HistoryGoesWithTheUnload) {
    GADoc doc;
    doc.Open();
    const GAArray array(doc, kGADirect);
    doc.GetUndoManager().AddCheckpoint();
    array.Append(GANumber(doc, 1, kGADirect));
    EXPECT_EQ(doc.GetUndoManager().GetRecordCount(), 1);
    doc.Close();
    EXPECT_EQ(doc.GetUndoManager().GetRecordCount(), 0);
    EXPECT_EQ(doc.GetUndoManager().GetCheckpointCount(), 0);
}
