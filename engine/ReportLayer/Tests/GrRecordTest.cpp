/*
 * Follows findings through a record: logging, clean-up, sign-off, saving and reading back. A
 * message number gives a configuration, a collection holds one record for a configuration, and the
 * record files values under a variable name together with an object identifier. Normalising or
 * freezing then decides which objects remain, and Write turns the result into dictionaries that a
 * collection can be built from. Configurations live in the store of a database, so the database
 * has to outlast the collections and records that point to them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GName.h"
#include "GStringTable.h"
#include "GrAnnotationID.h"
#include "GrAnyObjectID.h"
#include "GrAreaID.h"
#include "GrFactory.h"
#include "GrPageID.h"
#include "GrRecord.h"
#include "GrRecordCollection.h"
#include "GrRecordConfigStore.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "GrRecordObject.h"
#include "GrReportDatabase.h"
#include "GrReportItem.h"
#include "GrReportTestSupport.h"
#include "GrUniqueObjectID.h"
#include "GUTF8Encoding.h"
#include "GrValueGroup.h"
#include "GrValueNumber.h"
#include "GrValueString.h"
#include "OvTestSupport.h"

namespace {

// Message 5201096 needs "Size" besides the automatic "Instances".
class GrRecordTest : public grtest::ReportTest {
protected:
    // The base class is set up first. The message text goes into the string table before the
    // configuration is made, because the context takes its variable names from that text.
    void SetUp() override {
        grtest::ReportTest::SetUp();
        GStringTable::GetOrCreateTable(GString("enUS"))->Set(kMessage, GString("Too small: %Size%"), nullptr);
        fConfiguration = Configuration(fDatabase, kMessage);
    }
    // Gives a separate configuration on repeated calls, even for the same message: the order test
    // below gets forty of them from forty calls. Code that wants the same record again must
    // therefore keep the pointer and not call this twice.
    static GrRecordConfiguration* Configuration(GrReportDatabase& database, int32_t message) {
        GrRecordConfigStore& store = database.GetConfigurationStore();
        GrRecordContext* context = store.NewContext();
        context->SetStringID(message);
        return store.GetOrCreate(context, store.NewConstants(), 3, true);
    }
    static GAutoPtr<GrValue> Num(double x) { return GAutoPtr<GrValue>(new GrValueNumber(x)); }
    static GAutoPtr<GrObjectID> Any(int32_t index) { return GAutoPtr<GrObjectID>(new GrAnyObjectID(index)); }
    // Logs object `index` under both variables.
    static void Hit(GrRecord& record, int32_t index, double size) {
        record.AddValue(GName("Size"), Num(size), Any(index));
        record.AddValue(GName("Instances"), Num(1), Any(index));
    }
    // Adds up the entries under the variables, not the objects: one object logged under Size and
    // Instances counts as two, and a repeated entry counts again until duplicates are dropped.
    static int32_t Count(const GrRecord& record) {
        int32_t count = 0;
        const GDict<GName, GrRecord::ValueTable*>& variables = record.GetVariables();
        for (int32_t i = variables.FirstEntry(); i >= 0; i = variables.NextEntry(i)) {
            const GrRecord::ValueTable* table = variables.ValueAt(i);
            for (int32_t k = table->FirstEntry(); k >= 0; k = table->NextEntry(k)) count += table->ValueAt(k)->Count();
        }
        return count;
    }
    // GetObjects hands out bare pointers that the caller must delete, so they are wrapped at once.
    // The order of the result is not something the tests rely on.
    static std::vector<std::unique_ptr<GrRecordObject>> Objects(const GrRecord& record) {
        GTable<GrRecordObject*> out;
        record.GetObjects(out);
        std::vector<std::unique_ptr<GrRecordObject>> objects;
        for (int32_t i = 0; i < out.Count(); ++i) objects.emplace_back(out[i]);
        return objects;
    }

    static constexpr int32_t kMessage = 5201096;
    GrReportDatabase fDatabase;
    // Belongs to the store of fDatabase and is not deleted here.
    GrRecordConfiguration* fConfiguration = nullptr;
};

TEST_F(GrRecordTest, AnObjectLoggedTwiceRemainsOnceAfterNormalising) {
    GrRecordCollection collection(&fDatabase);
    GrRecord* record = collection.GetOrCreateRecord(fConfiguration);
    EXPECT_EQ(collection.GetOrCreateRecord(fConfiguration), record);
    const GRectBase<double> box(1, 2, 3, 4);
    record->AddValueWithBox(GName("Size"), Num(5), Any(7), box);
    record->AddValueWithBox(GName("Size"), Num(5), Any(7), GRectBase<double>(9, 9, 9, 9));
    record->AddValue(GName("Instances"), Num(1), Any(7));
    // Two entries under Size and one under Instances. The different boxes do not make the two Size
    // entries different objects.
    EXPECT_EQ(Count(*record), 3);
    GRectBase<double> first;
    EXPECT_TRUE(record->HasBox(GrAnyObjectID(7)));
    // Normalising drops the repeated Size entry, so 3 becomes 2, one for each variable. It also
    // gives up the boxes kept by object, so HasBox turns false although object 7 is still there;
    // questions about boxes have to come before this call.
    collection.NormaliseAll();
    EXPECT_EQ(Count(*record), 2);
    EXPECT_FALSE(record->HasBox(GrAnyObjectID(7)));
    EXPECT_EQ(Objects(*record).size(), 1u);
}

TEST_F(GrRecordTest, ObjectsLackingAVariableAreDropped) {
    GrRecordCollection collection(&fDatabase);
    GrRecord* record = collection.GetOrCreateRecord(fConfiguration);
    Hit(*record, 1, 10);
    record->AddValue(GName("Instances"), Num(1), Any(2));  // no "Size"
    // Calls the single step that NormaliseAll is also expected to include. Object 2 has no Size
    // and goes, together with its Instances entry; object 1 has both and keeps its value of 10.
    record->DropIncompleteIDs();
    const auto objects = Objects(*record);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_TRUE(objects[0]->GetID().IsEqual(GrAnyObjectID(1)));
    EXPECT_EQ(static_cast<const GrValueNumber*>(objects[0]->GetValue(GName("Size")))->GetValue(), 10);
}

// A variable that lists all its values may have none for an object: the
// object stays, and its item shows the missing value; a one-value
// variable still has to be there.
TEST_F(GrRecordTest, ObjectsLackingOnlyAnAllValuesVariableStay) {
    constexpr int32_t kListMessage = 5201193;  // known to no table but the one made here
    GStringTable::GetOrCreateTable(GString("enUS"))->Set(kListMessage, GString("Too small: %Size% in %[]Where%"), nullptr);
    GrRecordConfiguration* configuration = Configuration(fDatabase, kListMessage);
    GrRecordCollection collection(&fDatabase);
    GrRecord* record = collection.GetOrCreateRecord(configuration);
    Hit(*record, 1, 10);
    record->AddValue(GName("Where"), GAutoPtr<GrValue>(new GrValueString(GString("here"))), Any(1));
    Hit(*record, 2, 20);  // no "Where"
    record->AddValue(GName("Where"), GAutoPtr<GrValue>(new GrValueString(GString("there"))), Any(3));
    record->AddValue(GName("Instances"), Num(1), Any(3));  // no "Size"
    // Object 1 has the three variables. Object 2 lacks Where, which is written with [] and may be
    // empty, so it stays. Object 3 has Where but no Size and is dropped.
    collection.NormaliseAll();
    const auto objects = Objects(*record);
    ASSERT_EQ(objects.size(), 2u);
    std::vector<int32_t> sizes;
    for (const auto& object : objects) {
        EXPECT_FALSE(object->GetID().IsEqual(GrAnyObjectID(3)));
        sizes.push_back(static_cast<int32_t>(static_cast<const GrValueNumber*>(object->GetValue(GName("Size")))->GetValue()));
    }
    // Sorted because the objects may come in another order than they were logged.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int32_t>{10, 20}));
    // Looks for object 2 by its identifier. The sizes compared above have already shown that it is
    // present, so the loop cannot pass by finding nothing.
    for (const auto& object : objects) {
        if (!object->GetID().IsEqual(GrAnyObjectID(2))) continue;
        // The object answers with null for the variable it lacks; the item turns that into the
        // missing-value text in place of "%[]Where%".
        EXPECT_EQ(object->GetValue(GName("Where")), nullptr);
        GrReportItem item(*configuration, GRectBase<double>());
        ASSERT_TRUE(item.TryAddEntry(*object, 0));
        GString text;
        item.BuildText(text, -1);
        EXPECT_EQ(text.ToStdString(GUTF8Encoding::Instance()), std::string("Too small: 20 in ") + GrValueGroup::kMissingValue);
    }
}

TEST_F(GrRecordTest, IdentifiersEqualWithinTheToleranceAreFoundAsDuplicates) {
    GrRecordCollection collection(&fDatabase);
    GrRecord* record = collection.GetOrCreateRecord(fConfiguration);
    // Equal within the tolerance, with different hashes.
    const GrAreaID a(GTable<GRectBase<double>>(), 4);
    GTable<GRectBase<double>> near;
    near.Append(GRectBase<double>(1.000001, 0, 5, 5));
    GTable<GRectBase<double>> exact;
    exact.Append(GRectBase<double>(1, 0, 5, 5));
    // Guards the set-up: the left edges differ by 0.000001, and if the hashes were equal the pair
    // would not show that duplicates are found across different hashes.
    ASSERT_NE(GrAreaID(near, 4).Hash(), GrAreaID(exact, 4).Hash());
    for (const auto* rects : {&near, &exact}) {
        record->AddValue(GName("Size"), Num(1), GAutoPtr<GrObjectID>(new GrAreaID(*rects, 4)));
        record->AddValue(GName("Instances"), Num(1), GAutoPtr<GrObjectID>(new GrAreaID(*rects, 4)));
    }
    // Annotation identifiers read back are told apart by their index, not
    // by their boxes: two of the same index with other boxes are one, three
    // of one box with other indexes are three.
    const struct {
        int32_t index;
        double right;
    } annotations[] = {{0, 10.0}, {0, 20.0}, {1, 10.0}, {2, 10.0}};
    for (const auto& a : annotations) {
        GrAnnotationID annotation;
        // A written identifier serves as a template: its Rect and Index are replaced before the
        // factory reads it, which is how an annotation identifier with a chosen index is made
        // without a real annotation.
        GADict persisted(annotation.Write(fDoc));
        GAArray rect(fDoc, kGADirect);
        for (double v : {0.0, 0.0, a.right, 5.0}) rect.Append(GANumber(fDoc, v, kGADirect));
        persisted.Put(GName("Rect"), rect);
        persisted.Put(GName("Index"), GANumber(fDoc, a.index, kGADirect));
        // The dictionary is read twice because each AddValue takes over its own identifier.
        record->AddValue(GName("Size"), Num(2), GrFactory::GetInstance().ReadObjectID(persisted));
        record->AddValue(GName("Instances"), Num(1), GrFactory::GetInstance().ReadObjectID(persisted));
    }
    // Before this there are six identifiers under each variable, two areas and four annotations,
    // so twelve entries. The areas fall together, and so do the two annotations with index 0,
    // which leaves four under each.
    record->DropDuplicateIDs();
    EXPECT_EQ(Count(*record), 8);  // per variable: one area, three annotations
    EXPECT_EQ(Objects(*record).size(), 4u);
}

TEST_F(GrRecordTest, SignOffAndRestore) {
    GrRecordCollection collection(&fDatabase);
    GrRecord* record = collection.GetOrCreateRecord(fConfiguration);
    Hit(*record, 1, 10);
    Hit(*record, 2, 20);
    // Signing off and restoring before the freeze leaves nothing.
    record->SetLoggedState(Any(1), false);
    record->SetLoggedState(Any(1), true);
    bool state = false;
    EXPECT_FALSE(record->GetPendingState(GrAnyObjectID(1), state));
    record->Freeze();
    EXPECT_EQ(record->GetStateCount(), 0);
    EXPECT_EQ(Objects(*record).size(), 2u);

    // Signing off removes the object at the freeze; the state stays only
    // while it removes nothing.
    record->SetLoggedState(Any(2), false);
    // Object 99 was not logged in this record, so its sign-off has nothing to remove and is kept
    // as a state. Object 2 is removed, and its state goes with it.
    record->SetLoggedState(Any(99), false);
    record->Freeze();
    EXPECT_EQ(Objects(*record).size(), 1u);
    EXPECT_FALSE(record->GetState(GrAnyObjectID(2), state));
    ASSERT_TRUE(record->GetState(GrAnyObjectID(99), state));
    EXPECT_FALSE(state);
    const GADict written(record->Write(fDoc));
    GAArray unlogged;
    written.GetArray(unlogged, GName("UnLoggedIDs"));
    // The one identifier is 99. Object 2 needs no entry, since its values are no longer in the
    // record.
    EXPECT_EQ(unlogged.GetCount(), 1);
    EXPECT_FALSE(written.Has(GName("ReLoggedIDs")));
}

TEST_F(GrRecordTest, RestoringAnObjectSignedOffInALinkedRecord) {
    // The main database holds two findings; a report read back has object
    // 5 signed off there.
    GrReportDatabase main;
    GrRecordConfiguration* mainConfiguration = Configuration(main, kMessage);
    GAArray persisted(fDoc, kGADirect);
    {
        // The scope ends this collection before the stored form is read, so the record examined
        // below comes from the dictionary alone.
        GrRecordCollection written(&main);
        GrRecord* record = written.GetOrCreateRecord(mainConfiguration);
        Hit(*record, 5, 50);
        Hit(*record, 6, 60);
        const GADict dict(record->Write(fDoc));
        GAArray unlogged(fDoc, kGADirect);
        unlogged.Append(GrAnyObjectID(5).Write(fDoc));
        // The sign-off is added to the dictionary by hand, since a record that signs off its own
        // object would drop the values at the freeze and store no state for it.
        dict.Put(GName("UnLoggedIDs"), unlogged);
        persisted.Append(dict);
    }
    GrRecordCollection mainCollection(persisted, &main);
    ASSERT_EQ(mainCollection.GetRecordCount(), 1);
    // The record is looked up by pointer. This works because the stored configuration, read into
    // the same database, leads back to the one already in its store.
    GrRecord* mainRecord = mainCollection.FindRecord(mainConfiguration);
    ASSERT_NE(mainRecord, nullptr);
    auto mainObjects = Objects(*mainRecord);
    ASSERT_EQ(mainObjects.size(), 1u);
    EXPECT_TRUE(mainObjects[0]->GetID().IsEqual(GrAnyObjectID(6)));

    // The sign-off database over it restores object 5.
    GrReportDatabase signOff;
    signOff.SetParentDatabase(&main);
    GrRecordCollection collection(&signOff);
    // Both parents are set before the record is made, because the links to the parent's records
    // are expected as soon as GetOrCreateRecord returns.
    collection.SetParentCollection(&mainCollection);
    GrRecord* record = collection.GetOrCreateRecord(Configuration(signOff, kMessage));
    ASSERT_EQ(record->GetLinkedRecords().Count(), 1);
    EXPECT_EQ(record->GetLinkedRecords()[0], mainRecord);
    record->SetLoggedState(Any(5), true);
    record->Freeze();
    bool relogged = false;
    ASSERT_TRUE(record->GetState(GrAnyObjectID(5), relogged));
    EXPECT_TRUE(relogged);
    // Object 6 comes through the linked record and object 5 is back by the restored state; this
    // record has no values of its own.
    EXPECT_EQ(Objects(*record).size(), 2u);
    const GADict written(record->Write(fDoc));
    GAArray restored;
    written.GetArray(restored, GName("ReLoggedIDs"));
    EXPECT_EQ(restored.GetCount(), 1);
    // With nothing logged here, the restored identifier is what makes the record worth writing.
    EXPECT_FALSE(written.Has(GName("LoggedVariables")));

    GTable<GrRecordConfiguration*> configurations;
    collection.GetConfigurations(configurations);
    // One configuration from this collection and one from its parent.
    EXPECT_EQ(configurations.Count(), 2);
}

TEST_F(GrRecordTest, EmptyRecordsAreLeftOutAndRecordsSurviveASavedDocument) {
    GrRecordCollection collection(&fDatabase);
    GrRecord* record = collection.GetOrCreateRecord(fConfiguration);
    record->AddValueWithBox(GName("Size"), Num(12.5), Any(1), GRectBase<double>(10, 20, 30, 40));
    record->AddValue(GName("Instances"), Num(1), Any(1));
    // An identifier built from a page identifier, which it is given as a bare pointer, so that a
    // nested kind goes through saving as well as the plain index.
    record->AddValueWithBox(GName("Size"), Num(7), GAutoPtr<GrObjectID>(new GrUniqueObjectID(true, new GrPageID(), 3)),
                            GRectBase<double>(0, 0, 1, 1));
    record->AddValue(GName("Instances"), Num(1), GAutoPtr<GrObjectID>(new GrUniqueObjectID(true, new GrPageID(), 3)));
    GrRecordConfiguration* other = Configuration(fDatabase, 5201010);
    GrRecord* empty = collection.GetOrCreateRecord(other);
    // A record without values or states writes as null, and the collection leaves it out: two
    // records, one array entry.
    EXPECT_EQ(empty->Write(fDoc).GetType(), kGANull);

    const GAArray written(collection.Write(fDoc));
    ASSERT_EQ(written.GetCount(), 1);
    GADict catalog;
    fDoc.GetCatalog(catalog);
    catalog.Put(GName("OVRecords"), written);
    // The page tree is there for the check by qpdf, which looks at the file as a whole. That check
    // is skipped where the tool is not installed.
    AddEmptyPageTree(fDoc);
    ovtest::ScratchDir scratch;
    GADoc reopened = SaveAndReopen(fDoc, scratch.File("records.pdf"));
    if (ovtest::HaveTool("qpdf")) {
        std::string check;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", scratch.File("records.pdf")}, check), 0) << check;
    }
    GADict readCatalog;
    reopened.GetCatalog(readCatalog);
    GAArray records;
    readCatalog.GetArray(records, GName("OVRecords"));

    // A fresh database has to build the configuration from the file, so it is compared by content
    // and not by pointer.
    GrReportDatabase loaded;
    GrRecordCollection back(records, &loaded);
    GTable<GrRecord*> readRecords;
    back.GetRecords(readRecords);
    ASSERT_EQ(readRecords.Count(), 1);
    GrRecord* read = readRecords[0];
    EXPECT_TRUE(read->GetConfiguration()->IsEqual(*fConfiguration));
    // Two objects under two variables each.
    EXPECT_EQ(Count(*read), 4);
    GRectBase<double> first;
    read->GetFirstObjectBBox(first);
    EXPECT_TRUE(first.IsEqual(GRectBase<double>(10, 20, 30, 40)));
    // A later hit does not move the first box.
    read->AddValueWithBox(GName("Size"), Num(1), Any(9), GRectBase<double>(5, 5, 6, 6));
    read->GetFirstObjectBBox(first);
    EXPECT_TRUE(first.IsEqual(GRectBase<double>(10, 20, 30, 40)));
    const auto objects = Objects(*read);
    // Object 9 was added after reading and has no Instances, yet it is listed: incomplete objects
    // go when they are dropped explicitly or by normalising, not when they are listed.
    EXPECT_EQ(objects.size(), 3u);
    GTable<GrRecordConfiguration*> listed;
    GrRecordCollection::ReadConfigurationList(records, loaded.GetConfigurationStore(), listed);
    ASSERT_EQ(listed.Count(), 1);
    // Reading the list against a store that already holds the configuration returns that same one
    // and makes no second.
    EXPECT_EQ(listed[0], read->GetConfiguration());

    // A record without "FirstObjectBBox" reads the zero box and does not
    // write one.
    // The configuration of a document saved since is not written again here:
    // a fresh database writes its own.
    GrReportDatabase plainDatabase;
    GrRecordCollection noBox(&plainDatabase);
    GrRecord* plain = noBox.GetOrCreateRecord(Configuration(plainDatabase, kMessage));
    Hit(*plain, 3, 1);
    const GADict plainDict(plain->Write(fDoc));
    EXPECT_FALSE(plainDict.Has(GName("FirstObjectBBox")));
    GAArray one(fDoc, kGADirect);
    one.Append(plainDict);
    GrRecordCollection plainBack(one, &plainDatabase);
    GTable<GrRecord*> plainRecords;
    plainBack.GetRecords(plainRecords);
    // For a record that was read back the first box is settled, even if none was stored, so this
    // hit with a box must not fill it in.
    plainRecords[0]->AddValueWithBox(GName("Size"), Num(1), Any(4), GRectBase<double>(5, 5, 6, 6));
    plainRecords[0]->GetFirstObjectBBox(first);
    EXPECT_TRUE(first.IsEmpty());
    EXPECT_FALSE(GADict(plainRecords[0]->Write(fDoc)).Has(GName("FirstObjectBBox")));
    reopened.Close();
}

TEST_F(GrRecordTest, DamagedRecordsEndInTheWrongTypeException) {
    GADict noConfiguration(fDoc, kGAIndirect);
    GADict badIDs(fDoc, kGAIndirect);
    {
        GrRecordCollection collection(&fDatabase);
        GrRecord* record = collection.GetOrCreateRecord(fConfiguration);
        Hit(*record, 1, 1);
        // Starts from a sound record, so that the one damaged entry is the sole reason for the
        // exception.
        badIDs = GADict(record->Write(fDoc));
    }
    GADict logged;
    badIDs.GetDict(logged, GName("LoggedVariables"));
    GAArray values;
    logged.GetArray(values, GName("Size"));
    GADict entry;
    values.GetDict(entry, 0);
    // The handles lead to the dictionaries inside badIDs, so this changes the record itself. A
    // number now stands where the identifiers of the first Size entry belong.
    entry.Put(GName("IDs"), GANumber(fDoc, 3, kGADirect));
    // The first dictionary is empty and lacks its configuration, the second has unusable
    // identifiers. Each is read in an array of its own, so one failure cannot hide the other.
    for (const GADict& dict : {noConfiguration, badIDs}) {
        GAArray array(fDoc, kGADirect);
        array.Append(dict);
        EXPECT_THROW(GrRecordCollection(array, &fDatabase), GAExWrongObjectType);
    }
    GAArray notADict(fDoc, kGADirect);
    notADict.Append(GANumber(fDoc, 1, kGADirect));
    EXPECT_THROW(GrRecordCollection(notADict, &fDatabase), GAExWrongObjectType);
}

// Records are written and listed in the order they were made, and read
// back in the written order: what the table of records keys them by (the
// configurations' addresses) differs from run to run, the stored order must
// not.
TEST_F(GrRecordTest, RecordsKeepTheOrderTheyWereMadeIn) {
    GrRecordCollection collection(&fDatabase);
    std::vector<int32_t> made;
    for (int32_t i = 0; i < 40; ++i) {
        GrRecordConfiguration* configuration = Configuration(fDatabase, kMessage);
        // The hit keeps the record from being empty; without it the record would be left out of
        // the written array and the count of 40 would not be reached.
        Hit(*collection.GetOrCreateRecord(configuration), i, i);
        made.push_back(configuration->GetConfigID());
    }
    const auto ids = [](const GrRecordCollection& records) {
        GTable<GrRecord*> listed;
        records.GetRecords(listed);
        std::vector<int32_t> out;
        for (int32_t i = 0; i < listed.Count(); ++i) out.push_back(listed[i]->GetConfiguration()->GetConfigID());
        return out;
    };
    EXPECT_EQ(ids(collection), made);
    GTable<GrRecordConfiguration*> configurations;
    collection.GetConfigurations(configurations);
    ASSERT_EQ(configurations.Count(), 40);
    for (int32_t i = 0; i < 40; ++i) EXPECT_EQ(configurations[i]->GetConfigID(), made[static_cast<size_t>(i)]);

    const GAArray written(collection.Write(fDoc));
    ASSERT_EQ(written.GetCount(), 40);
    std::vector<int32_t> writtenIDs;
    // Reads the numbers straight from the stored dictionaries, so a wrong order in writing cannot
    // be made good unnoticed by the reading side.
    for (int32_t i = 0; i < written.GetCount(); ++i) {
        GADict record;
        written.GetDict(record, i);
        GADict configuration;
        record.GetDict(configuration, GName("Configuration"));
        GAObject id;
        configuration.Get(id, GName("ConfigID"));
        writtenIDs.push_back(static_cast<int32_t>(GANumber(id).GetValue()));
    }
    EXPECT_EQ(writtenIDs, made);

    GrReportDatabase loaded;
    // The fresh database takes the configuration numbers from the file, so the same list of
    // numbers can be expected as for the first collection.
    GrRecordCollection back(written, &loaded);
    EXPECT_EQ(ids(back), made);
}

}  // namespace
