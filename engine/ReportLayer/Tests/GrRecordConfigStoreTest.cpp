/*
 * Tests how report record configurations are built, shared, compared, saved and imported through
 * the store that a report database owns. Each test fills fresh databases through the fixture's
 * helpers, which create context and constants first and then ask the store for the configuration
 * made of those parts. The persistence tests write configurations into a document as dictionaries,
 * or build such dictionaries by hand, and read them back through FromPersisted. The remaining
 * tests cover layered databases, import between stores, and a scope object that temporarily
 * changes a logger's level according to a configuration's category.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GName.h"
#include "GStringTable.h"
#include "GrAllowSignOff.h"
#include "GrDefaultLogging.h"
#include "GrFailureLevelScope.h"
#include "GrRecordConfigStore.h"
#include "GrRecordConfiguration.h"
#include "GrRecordConstants.h"
#include "GrRecordContext.h"
#include "GrReportCategory.h"
#include "GrReportDatabase.h"
#include "GrReportTestSupport.h"
#include "GrValueBuffer.h"
#include "GrValueNumber.h"
#include "GrWarningLevel.h"
#include "GrWriteSupport.h"
#include "OvTestSupport.h"

namespace {

// fDoc and SaveAndReopen are inherited from the base fixture. Googletest constructs a new fixture
// object for each test, so objects put into fDoc by one test do not reach another through the
// fixture.
class GrRecordConfigStoreTest : public grtest::ReportTest {
protected:
    // Makes a new context and new constants on each call, so two calls with the same arguments
    // still hand GetOrCreate different part objects. Tests use this to get configurations that are
    // equal in content but separately built.
    GrRecordConfiguration* Configuration(GrReportDatabase& database, int32_t stringID, int32_t level, bool signOff,
                                         const char* category = nullptr) {
        GrRecordConfigStore& store = database.GetConfigurationStore();
        GrRecordContext* context = store.NewContext();
        context->SetStringID(stringID);
        GrRecordConstants* constants = store.NewConstants();
        // Without a category the constants stay empty, which the tests expect to read back as
        // category 0. The GAutoPtr passes ownership of the new value to the constants.
        if (category)
            constants->SetOwnedValue(GName("Category"), GAutoPtr<GrValue>(new GrValueBuffer(GBuffer(category))));
        return store.GetOrCreate(context, constants, level, signOff);
    }
    // Builds a dictionary in fDoc, direct unless told otherwise. Pass kGAIndirect when the
    // dictionary must be referred to from several places or from itself, because only an indirect
    // object has an object number that references can name.
    GADict Dict(std::initializer_list<std::pair<const char*, GAObject>> entries, int32_t mode = kGADirect) const {
        GADict dict(fDoc, mode);
        for (const auto& entry : entries) dict.Put(GName(entry.first), entry.second);
        return dict;
    }
    GAName Name(const char* text) const { return GAName(fDoc, GBuffer(text), kGADirect); }
    GANumber Num(double value) const { return GANumber(fDoc, value, kGADirect); }
    // A persisted configuration without update configuration.
    GADict PersistedConfiguration(int32_t configID) const {
        // WarningLevel and AllowSignOff are left out on purpose of the minimal form, so a test
        // that needs one adds it. The outer dictionary is indirect so that UpdateConfig entries
        // can link configurations into chains and cycles.
        return Dict({{"Type", Name("Configuration")},
                     {"Context", Dict({{"Type", Name("Context")}, {"StringID", Num(5201010)}}, kGAIndirect)},
                     {"Constants", GADict(fDoc, kGAIndirect)},
                     {"ConfigID", Num(configID)}},
                    kGAIndirect);
    }
};

TEST_F(GrRecordConfigStoreTest, ConfigurationsAreUniquePerParts) {
    GrReportDatabase database;
    GrRecordConfigStore& store = database.GetConfigurationStore();
    GrRecordConfiguration* a = store.CreateConfiguration(3, true);
    GrRecordConfiguration* b = store.CreateConfiguration(3, true);
    EXPECT_NE(a, b);
    EXPECT_NE(a->GetContext(), b->GetContext());
    EXPECT_NE(a->GetConfigID(), b->GetConfigID());
    EXPECT_EQ(a->GetWarningLevel(), b->GetWarningLevel());
    EXPECT_EQ(a->GetAllowSignOff(), b->GetAllowSignOff());
    // GetOrCreate finds an existing configuration by its parts: passing back the very parts of a
    // yields a itself. The overload taking a plain level and flag must arrive at the same object,
    // while changing the level from 3 to 2 must not.
    EXPECT_EQ(store.GetOrCreate(a->GetContext(), a->GetConstants(), a->GetWarningLevel(), nullptr, a->GetAllowSignOff()), a);
    EXPECT_EQ(store.GetOrCreate(a->GetContext(), a->GetConstants(), 3, true), a);
    EXPECT_NE(store.GetOrCreate(a->GetContext(), a->GetConstants(), 2, true), a);
    GrRecordConfiguration* updating =
        store.GetOrCreate(a->GetContext(), a->GetConstants(), a->GetWarningLevel(), b, a->GetAllowSignOff());
    EXPECT_NE(updating, a);
    // With an update configuration never equal to one without.
    EXPECT_FALSE(updating->IsEqual(*a));
    EXPECT_FALSE(a->IsEqual(*updating));
    // Equality goes by content, not identity: a and b have different contexts and config IDs and
    // still compare equal.
    EXPECT_TRUE(a->IsEqual(*b));  // both contexts -1, no constants
    EXPECT_TRUE(store.Contains(a));
    GrReportDatabase other;
    EXPECT_FALSE(other.GetConfigurationStore().Contains(a));

    // The extension ID set on the store is given to contexts created afterwards, so it has to be
    // set before NewContext is called.
    store.SetExtensionID(5201011);
    EXPECT_EQ(store.NewContext()->GetExtensionID(), 5201011);
    store.SetExtensionID(-1);
    EXPECT_EQ(store.NewContext()->GetExtensionID(), -1);
}

TEST_F(GrRecordConfigStoreTest, CategoriesAndLoggedVariables) {
    GrReportDatabase database;
    EXPECT_EQ(Configuration(database, 5201010, 3, false, "Failure")->GetCategory(), GrReportCategory::kFailure);
    // Category names are matched with case, so "failure" gives 0 just like a missing category.
    EXPECT_EQ(Configuration(database, 5201010, 3, false, "failure")->GetCategory(), 0);
    EXPECT_EQ(Configuration(database, 5201010, 3, false)->GetCategory(), 0);
    GrRecordConfiguration* number = Configuration(database, 5201010, 3, false);
    // A constant named Category that holds a number instead of text also counts as no category.
    number->GetConstants()->SetOwnedValue(GName("Category"), GAutoPtr<GrValue>(new GrValueNumber(13)));
    EXPECT_EQ(number->GetCategory(), 0);
    for (int32_t code = 0; code < GrReportCategory::kCodeCount; ++code)
        EXPECT_EQ(GrReportCategory::FromName(GBuffer(GrReportCategory::GetName(code))), code);
    EXPECT_EQ(GrReportCategory::GetName(17), nullptr);
    EXPECT_EQ(GrReportCategory::GetName(-1), nullptr);

    const int32_t id = 5201097;
    // The message text is registered under the ID before the configuration is asked for its logged
    // names, since the placeholders in that text contribute to them.
    GStringTable::GetOrCreateTable(GString("enUS"))->Set(id, GString("%Category% %Size% %Kind%"), nullptr);
    GrRecordConfiguration* configuration = Configuration(database, id, 2, false, "Check");
    const GTable<GName>& logged = configuration->GetLoggedVariableNames();
    // Size comes from a placeholder, while Instances is expected although the text does not
    // mention it. Category has a placeholder but is already held as a constant, and must be
    // absent; Find reports that with a negative index.
    EXPECT_EQ(logged.Count(), 3);
    EXPECT_LT(logged.Find(GName("Category")), 0);
    EXPECT_GE(logged.Find(GName("Size")), 0);
    EXPECT_GE(logged.Find(GName("Instances")), 0);
}

TEST_F(GrRecordConfigStoreTest, WarningLevelsAndSignOff) {
    struct Case {
        GAObject object;
        int32_t level;
    };
    // Anything other than an exactly spelled level name reads as level 0: a name in the wrong
    // case, a number even if it is a valid level, and a null object.
    const std::vector<Case> cases = {{Name("Unknown"), 0}, {Name("Ignore"), 1}, {Name("Caution"), 2},
                                     {Name("Enforce"), 3}, {Name("Default"), 4}, {Name("enforce"), 0},
                                     {Num(3), 0},          {GAObject(), 0}};
    for (const Case& c : cases) EXPECT_EQ(GrWarningLevel(c.object).GetLevel(), c.level);
    for (int32_t level = 0; level < 5; ++level)
        EXPECT_EQ(GrWarningLevel(GrWarningLevel(level).Write(fDoc)).GetLevel(), level);
    // Levels 0 to 4 survive writing and reading, but 9 lies outside that range and comes back as
    // 0.
    EXPECT_EQ(GrWarningLevel(GrWarningLevel(9).Write(fDoc)).GetLevel(), 0);
    // Only a boolean object can allow sign-off; the number 1 is not taken as true.
    EXPECT_FALSE(GrAllowSignOff(Num(1)).GetAllow());
    EXPECT_TRUE(GrAllowSignOff(GABool(fDoc, true, kGADirect)).GetAllow());
    EXPECT_FALSE(GrAllowSignOff(GAObject()).GetAllow());
    EXPECT_TRUE(GrAllowSignOff(GrAllowSignOff(true).Write(fDoc)).GetAllow());
}

TEST_F(GrRecordConfigStoreTest, SavedOnceIntoADocumentAndClonedIntoAnother) {
    GrReportDatabase database;
    GrRecordConfigStore& store = database.GetConfigurationStore();
    GrRecordConfiguration* update = Configuration(database, 5201010, 4, true, "Check");
    // Shares context, constants, level and sign-off with the configuration it updates to, so the
    // update link is the only part that tells the two apart.
    GrRecordConfiguration* configuration = store.GetOrCreate(update->GetContext(), update->GetConstants(),
                                                             store.GetWarningLevel(4), update, store.GetAllowSignOff(true));
    const GAObject first = configuration->Write(fDoc);
    const GAObject second = configuration->Write(fDoc);
    EXPECT_TRUE(first.IsIndirect());
    // Writing twice into one document must return the same indirect object, so that many records
    // can share one stored configuration.
    EXPECT_TRUE(first.IsSameObject(second));
    EXPECT_TRUE(GADict(first).Has(GName("UpdateConfig")));

    // Two records of one document refer to the one object.
    GAArray records(fDoc, kGADirect);
    records.Append(first);
    records.Append(second);
    GADict catalog;
    fDoc.GetCatalog(catalog);
    // Hanging the array on the catalog makes the configuration reachable from the document root,
    // which is how it is found again after reopening.
    catalog.Put(GName("OVRecords"), records);

    GADoc target;
    target.Open();
    const GAObject cloned = configuration->Write(target);
    EXPECT_FALSE(cloned.IsSameObject(first));
    EXPECT_TRUE(GrSameDocument(cloned, target));
    // The written object is remembered per document: the second document gets its own copy, and a
    // repeated write there returns that copy.
    EXPECT_TRUE(configuration->Write(target).IsSameObject(cloned));
    target.Close();

    ovtest::ScratchDir scratch;
    GADoc reopened = SaveAndReopen(fDoc, scratch.File("configs.pdf"));
    GADict readCatalog;
    reopened.GetCatalog(readCatalog);
    GAArray read;
    readCatalog.GetArray(read, GName("OVRecords"));
    GADict a;
    read.GetDict(a, 0);
    GADict b;
    read.GetDict(b, 1);
    EXPECT_EQ(a.GetObjectNumber(), b.GetObjectNumber());

    GrReportDatabase loaded;
    GrRecordConfigStore& loadedStore = loaded.GetConfigurationStore();
    GrRecordConfiguration* one = loadedStore.FromPersisted(a);
    GrRecordConfiguration* two = loadedStore.FromPersisted(b);
    // Both array entries resolve to one object, so reading them must give one configuration in the
    // new database.
    EXPECT_EQ(one, two);
    EXPECT_EQ(one->GetConfigID(), configuration->GetConfigID());
    // Compares pointers: the loaded configuration must use the store's shared object for level 4,
    // not a separate one of equal value.
    EXPECT_EQ(one->GetWarningLevel(), loadedStore.GetWarningLevel(4));
    EXPECT_TRUE(one->GetAllowSignOff()->GetAllow());
    ASSERT_NE(one->GetUpdateConfiguration(), nullptr);
    EXPECT_EQ(one->GetUpdateConfiguration()->GetConfigID(), update->GetConfigID());
    EXPECT_TRUE(one->IsEqual(*configuration));
    EXPECT_EQ(one->GetCategory(), GrReportCategory::kCheck);
    reopened.Close();
}

TEST_F(GrRecordConfigStoreTest, ReadingSelfUpdatingConfigurationsEndsInTheWrongTypeException) {
    GrReportDatabase database;
    GrRecordConfigStore& store = database.GetConfigurationStore();
    GADict self = PersistedConfiguration(1);
    // The dictionary is indirect, so this entry is a reference back to itself and following
    // UpdateConfig would not end by itself.
    self.Put(GName("UpdateConfig"), self);
    EXPECT_THROW(store.FromPersisted(self), GAExWrongObjectType);
    // Reading again shows that the failed first attempt left nothing behind in the store that
    // would let the second one succeed.
    EXPECT_THROW(store.FromPersisted(self), GAExWrongObjectType);

    GADict a = PersistedConfiguration(2);
    GADict b = PersistedConfiguration(3);
    a.Put(GName("UpdateConfig"), b);
    b.Put(GName("UpdateConfig"), a);
    EXPECT_THROW(store.FromPersisted(a), GAExWrongObjectType);

    // A very long chain ends in the depth limit.
    GADict chain = PersistedConfiguration(4);
    // Each round wraps the previous dictionary, giving 1001 linked configurations without a cycle;
    // the outermost has ConfigID 5 + 999 = 1004.
    for (int i = 0; i < 1000; ++i) {
        GADict next = PersistedConfiguration(5 + i);
        next.Put(GName("UpdateConfig"), chain);
        chain = next;
    }
    EXPECT_THROW(store.FromPersisted(chain), GAExWrongObjectType);

    // Damaged entries.
    GADict noContext = PersistedConfiguration(9);
    noContext.Put(GName("Context"), Num(1));
    EXPECT_THROW(store.FromPersisted(noContext), GAExWrongObjectType);
    GADict noID = PersistedConfiguration(9);
    noID.Remove(GName("ConfigID"));
    EXPECT_THROW(store.FromPersisted(noID), GAExWrongObjectType);

    // A sound chain of two reads, and the store is usable afterwards.
    GADict sound = PersistedConfiguration(10);
    sound.Put(GName("UpdateConfig"), PersistedConfiguration(11));
    // The wrong case in "enforce" is not an error here: the configuration is still read, with
    // level 0. The missing AllowSignOff entry likewise reads as false.
    sound.Put(GName("WarningLevel"), Name("enforce"));
    GrRecordConfiguration* read = store.FromPersisted(sound);
    ASSERT_NE(read->GetUpdateConfiguration(), nullptr);
    EXPECT_EQ(read->GetUpdateConfiguration()->GetConfigID(), 11);
    EXPECT_EQ(read->GetWarningLevel()->GetLevel(), 0);
    EXPECT_FALSE(read->GetAllowSignOff()->GetAllow());
}

TEST_F(GrRecordConfigStoreTest, ParentDatabasesAndImport) {
    GrReportDatabase parent;
    GrReportDatabase child;
    GrRecordConfiguration* inParent = Configuration(parent, 5201010, 3, false, "Check");
    child.SetParentDatabase(&parent);
    GrRecordConfiguration* inChild = Configuration(child, 5201010, 3, false, "Check");
    GTable<GrRecordConfiguration*> related;
    ASSERT_TRUE(inChild->GetRelated(related));
    EXPECT_EQ(related[0], inParent);
    GTable<GrRecordConfiguration*> found;
    // FindEqual is given a configuration of another database and lists the child's own match
    // first.
    EXPECT_TRUE(child.GetConfigurationStore().FindEqual(*inParent, found));
    EXPECT_EQ(found[0], inChild);

    // Databases layered in a circle: the search ends.
    GrReportDatabase x;
    GrReportDatabase y;
    x.SetParentDatabase(&y);
    y.SetParentDatabase(&x);
    GTable<GrRecordConfiguration*> none;
    // Neither database holds a configuration yet, so nothing stops the search early and it has to
    // go round the circle and still finish.
    EXPECT_FALSE(x.GetConfigurationStore().FindEqual(*inParent, none));
    Configuration(x, 5201011, 1, true);
    // Locals are destroyed in reverse order, so y goes before x. Clearing this link first keeps x
    // from pointing to a destroyed database.
    x.SetParentDatabase(nullptr);

    // Import: an equal configuration of this store, or a new one; the
    // foreign one becomes related either way.
    GrReportDatabase target;
    GrRecordConfigStore& store = target.GetConfigurationStore();
    EXPECT_EQ(store.Import(nullptr), nullptr);
    GrRecordConfiguration* imported = store.Import(inParent);
    ASSERT_NE(imported, nullptr);
    EXPECT_TRUE(store.Contains(imported));
    EXPECT_TRUE(imported->IsEqual(*inParent));
    // inChild equals what was already imported from inParent, so no second configuration is made.
    // Importing one that already belongs to the store returns it unchanged.
    EXPECT_EQ(store.Import(inChild), imported);
    EXPECT_EQ(store.Import(imported), imported);
    GTable<GrRecordConfiguration*> importedRelated;
    imported->GetRelated(importedRelated);
    // The two are inParent and inChild; importing the store's own configuration adds no relation
    // to itself.
    EXPECT_EQ(importedRelated.Count(), 2);

    // A long update chain imports without recursion.
    GrRecordConfigStore& source = parent.GetConfigurationStore();
    GrRecordConfiguration* chain = nullptr;
    for (int i = 0; i < 3000; ++i) {
        GrRecordContext* context = source.NewContext();
        context->SetStringID(i);
        // Each configuration updates to the one before it, and the string IDs run from 0 to 2999,
        // so the outermost one carries 2999.
        chain = source.GetOrCreate(context, source.NewConstants(), source.GetWarningLevel(2), chain,
                                   source.GetAllowSignOff(false));
    }
    GrRecordConfiguration* importedChain = store.Import(chain);
    ASSERT_NE(importedChain, nullptr);
    EXPECT_TRUE(importedChain->IsEqual(*chain));
    EXPECT_EQ(importedChain->GetContext()->GetStringID(), 2999);
}

// A logger of a fix: warning level 3, failure level 2.
class GrConfigTestLogger : public GrDefaultLogging {
public:
    // The two levels differ so that a switch from one to the other shows in GetLevel.
    GrConfigTestLogger() {
        SetLevel(3);
        SetFailureLevel(2);
    }
    int32_t GetActionID() const override { return 1002; }
    int32_t GetCategory() const override { return 2; }
};

TEST_F(GrRecordConfigStoreTest, TheFailureLevelScope) {
    GrReportDatabase database;
    struct Case {
        const char* category;
        int32_t inside;
    };
    // The second value is the level expected inside the scope: the failure level 2 for the two
    // failure categories, the unchanged 3 for Check and for no category.
    const std::vector<Case> cases = {{"Failure", 2}, {"AnticipatedFailure", 2}, {"Check", 3}, {nullptr, 3}};
    for (const Case& c : cases) {
        GrConfigTestLogger logger;
        GrRecordConfiguration* configuration = Configuration(database, 5201010, 3, false, c.category);
        {
            // The inner block ends the scope's lifetime before the last check, which expects its
            // destructor to have put level 3 back.
            GrFailureLevelScope scope(&logger, configuration);
            EXPECT_EQ(logger.GetLevel(), c.inside) << (c.category ? c.category : "none");
            EXPECT_EQ(scope.IsEngaged(), c.inside == 2);
        }
        EXPECT_EQ(logger.GetLevel(), 3);
    }
    GrConfigTestLogger logger;
    {
        // A null configuration is accepted and leaves the logger's level alone.
        GrFailureLevelScope none(&logger, nullptr);
        EXPECT_FALSE(none.IsEngaged());
        EXPECT_EQ(logger.GetLevel(), 3);
    }
}

}  // namespace
