// The document handle, the save and security records, and the start and
// stop of the object layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GADocSecuritySettings.h"
#include "GAException.h"
#include "GAObjectCacheRegistry.h"
#include "GDate.h"
#include "ObjectLayerTestSupport.h"

using namespace objtest;

namespace {

// Gives an empty text both when the entry is missing and when it is not a string. It creates the
// Info dictionary on the way, so it cannot be used to check that a document has none.
std::string InfoString(const GADoc& doc, const char* key) {
    GADict info;
    doc.GetOrCreateInfo(info);
    GAObject value;
    info.Get(value, GName(key));
    if (value.GetType() != kGAString) return "";
    GBuffer bytes;
    GAString(value).GetBytes(bytes);
    return Str(bytes);
}

// Gives a date the text form it has in the Info dictionary, so that tests can compare the two as
// strings.
std::string PDFDate(const GDate& date) {
    GBuffer text;
    date.ToPDFString(text);
    return Str(text);
}

}  // namespace

class GADocTest : public ObjectLayerTest {};

TEST_F(GADocTest, OpenOnAnEmptyHandleMakesADocumentWithACreationDate) {
    ASSERT_TRUE(fDoc.IsValid());
    EXPECT_EQ(fDoc.GetType(), kGADoc);
    const std::string created = InfoString(fDoc, "CreationDate");
    ASSERT_FALSE(created.empty());
    GDate date;
    ASSERT_TRUE(fDoc.GetCreationDate(date));
    // The date is read from the entry and written out again. Equal texts show that nothing, such
    // as the time zone, was lost on the way.
    EXPECT_EQ(PDFDate(date), created);
    // On a loaded handle Open only adds a user.
    fDoc.Open();
    // The fixture has opened the document once already, so this second Open makes two users and
    // the Close below leaves one.
    EXPECT_EQ(static_cast<TestDocImp*>(fDoc.GetDocImp())->OpenCount(), 2);
    fDoc.Close();
    EXPECT_EQ(static_cast<TestDocImp*>(fDoc.GetDocImp())->OpenCount(), 1);
}

TEST_F(GADocTest, GetCreationDateNeedsAString) {
    // The implementation is passed in directly, so Open finds a document in place and adds no
    // creation date. That gives the test a document without Info.
    GADoc bare(new TestDocImp());
    bare.Open();
    GDate date;
    EXPECT_FALSE(bare.GetCreationDate(date));  // no Info
    GADict info;
    bare.GetOrCreateInfo(info);
    // The bytes look like a date, but the entry is a name. The type decides before the text is
    // looked at.
    info.Put(GName("CreationDate"), GAName(bare, Bytes("D:20200101"), kGADirect));
    EXPECT_FALSE(bare.GetCreationDate(date));
    info.Put(GName("CreationDate"), GANumber(bare, 20200101, kGADirect));
    EXPECT_FALSE(bare.GetCreationDate(date));
    info.Put(GName("CreationDate"), GAString(bare, Bytes("D:20200304050607Z"), kGADirect));
    ASSERT_TRUE(bare.GetCreationDate(date));
    EXPECT_EQ(date.Year(), 2020);
    EXPECT_EQ(date.Month(), 3);
    // A string that does not parse still answers true.
    info.Put(GName("CreationDate"), GAString(bare, Bytes("yesterday"), kGADirect));
    // True therefore means only that the entry is a string. A caller cannot take it as proof that
    // the date is meaningful.
    EXPECT_TRUE(bare.GetCreationDate(date));
    bare.Close();
}

TEST_F(GADocTest, SaveStampsTheModificationDateUnlessTheCallerSetIt) {
    const GDate chosen(1, 2, 2001, 3, 4, 5, true);
    fDoc.SetModDate(chosen);
    EXPECT_TRUE(fDoc.IsModDateSet());
    // Another handle of the same document keeps its own flag.
    GADoc second(fDoc.GetDocImp());
    // The flag lives in the handle and not in the shared document, so a save through another
    // handle would not know of the chosen date.
    EXPECT_FALSE(second.IsModDateSet());

    const GADocSaveParams params(0);
    fDoc.Save(params);
    // The first save writes the chosen date and clears the flag. The second one finds the flag
    // clear and stamps a date of its own, which is why the texts differ.
    EXPECT_EQ(InfoString(fDoc, "ModDate"), PDFDate(chosen));
    EXPECT_FALSE(fDoc.IsModDateSet());
    fDoc.Save(params);
    const std::string stamped = InfoString(fDoc, "ModDate");
    EXPECT_NE(stamped, PDFDate(chosen));
    EXPECT_EQ(stamped.substr(0, 2), "D:");
    EXPECT_EQ(static_cast<TestDocImp*>(fDoc.GetDocImp())->fSaves, 2);
}

// The answer is the index of the revision whose offset is at most six bytes away in either
// direction, or -1. For the offset 100 that means 94 to 106.
TEST_F(GADocTest, FindRevisionWithinSixBytes) {
    auto* doc = static_cast<TestDocImp*>(fDoc.GetDocImp());
    doc->fRevisionOffsets = {100, 5000};
    EXPECT_EQ(fDoc.FindRevision(100), 0);
    EXPECT_EQ(fDoc.FindRevision(106), 0);
    EXPECT_EQ(fDoc.FindRevision(107), -1);
    EXPECT_EQ(fDoc.FindRevision(94), 0);
    EXPECT_EQ(fDoc.FindRevision(93), -1);
    // 4995 is five bytes before 5000, the second offset, so the index is 1.
    EXPECT_EQ(fDoc.FindRevision(4995), 1);
    // The distance from INT64_MIN to 100 does not fit in an int64_t. A plain subtraction would
    // overflow, and a wrapped result could pass for a small distance.
    EXPECT_EQ(fDoc.FindRevision(INT64_MIN), -1);
    doc->fRevisionOffsets = {INT64_MAX};
    EXPECT_EQ(fDoc.FindRevision(INT64_MIN), -1);
    // Exactly six bytes away at the top of the range. Working out offset + 6 as an upper limit
    // would overflow here.
    EXPECT_EQ(fDoc.FindRevision(INT64_MAX - 6), 0);
}

TEST_F(GADocTest, RevisionOffsetsFailureGivesAnEmptyTable) {
    auto* doc = static_cast<TestDocImp*>(fDoc.GetDocImp());
    doc->fRevisionOffsets = {100, 200};
    GTable<int64_t> offsets;
    fDoc.GetRevisionOffsets(offsets);
    EXPECT_EQ(offsets.Count(), 2);
    doc->fFailRevisionOffsets = true;
    // The table still holds the two offsets of the first call. A failure must empty it, or the
    // caller would go on with old offsets.
    fDoc.GetRevisionOffsets(offsets);
    EXPECT_EQ(offsets.Count(), 0);
    // The failure does not reach the caller here either: without offsets there is simply no match.
    EXPECT_EQ(fDoc.FindRevision(100), -1);
}

TEST_F(GADocTest, ObjectOffsetOfADirectObjectIsZero) {
    EXPECT_EQ(fDoc.GetObjectOffset(GADict(fDoc, kGADirect)), 0);
    const GADict indirect(fDoc, kGAIndirect);
    // The test document reports the object number times 1000 as the offset, which ties the answer
    // to the right object. A direct object has no place of its own to report.
    EXPECT_EQ(fDoc.GetObjectOffset(indirect), static_cast<int64_t>(indirect.GetObjectNumber()) * 1000);
}

TEST_F(GADocTest, ForwardingOperations) {
    fDoc.SetDocOption(1);
    EXPECT_EQ(fDoc.GetDocImp()->GetDocOption(), 1);
    fDoc.SetVersion(1, 7);
    int32_t major = 0;
    int32_t minor = 0;
    fDoc.GetVersion(major, minor);
    // Packs both parts into one number, so 1.7 becomes 17.
    EXPECT_EQ(major * 10 + minor, 17);
    fDoc.SetModified(true);
    EXPECT_TRUE(fDoc.IsModified());
    GADict catalog;
    // GetCatalog fills its argument and also returns a handle to the same object, so calls can be
    // chained.
    EXPECT_TRUE(fDoc.GetCatalog(catalog).IsSameObject(catalog));
    EXPECT_EQ(catalog.GetType(), kGADict);
    EXPECT_TRUE(fDoc.HasInfo());
}

TEST_F(GADocTest, EmptyHandleOperationsThrow) {
    const GADoc empty;
    // Open makes a document when the handle is empty; these calls have nothing to work on and
    // throw instead.
    EXPECT_THROW(empty.Close(), GAExWrongObjectType);
    EXPECT_THROW(empty.GetObjectFactory(), GAExWrongObjectType);
}

TEST_F(GADocTest, OpeningAFileThroughTheFactory) {
    try {
        GADoc doc(GPathName(GString("/no/such/file.pdf")));
        // Reached only if the constructor did not throw. The try block is used in place of
        // EXPECT_THROW because the ID of the exception is checked too.
        FAIL();
    } catch (const GAExLowLevelNative& e) {
        EXPECT_EQ(e.GetID(), 1000127);
    }
}

// IsIncremental weighs the flag together with the security data: a save that sets passwords or
// real security settings is not incremental even if the flag was given.
TEST(GADocSaveParamsTest, IsIncremental) {
    GADocSaveParams params(GADocSaveParams::kIncremental);
    EXPECT_TRUE(params.IsIncremental());
    params.SetSecuritySettings(GADocSecuritySettings(0, 0, 0, 0, 0));
    EXPECT_TRUE(params.IsIncremental());  // present but all zero
    params.SetSecuritySettings(GADocSecuritySettings(1, 2, 3, 4, 5));
    EXPECT_FALSE(params.IsIncremental());

    GADocSaveParams withPassword(GADocSaveParams::kIncremental);
    withPassword.SetUserPassword(GBuffer("u"));
    EXPECT_FALSE(withPassword.IsIncremental());
    GADocSaveParams withOwner(GADocSaveParams::kIncremental);
    withOwner.SetOwnerPassword(GBuffer(""));
    EXPECT_FALSE(withOwner.IsIncremental());

    GADocSaveParams full(0);
    EXPECT_FALSE(full.IsIncremental());
    full.SetIncremental(true);
    EXPECT_EQ(full.GetFlags(), GADocSaveParams::kIncremental);
    full.SetMergeEqualObjects(true);
    // Clearing the flag must touch its own bit only, so the merge flag set just before remains.
    full.SetIncremental(false);
    EXPECT_EQ(full.GetFlags(), GADocSaveParams::kMergeEqualObjects);
}

TEST(GADocSaveParamsTest, CopiesAreDeep) {
    GADocSaveParams params(GADocSaveParams::kLinearized, GPathName(GString("/tmp/out.pdf")), 1, 6);
    std::string secret = "secret";
    GBuffer borrowed;
    // Attach makes the buffer point at the bytes of secret itself. If the params kept that
    // pointer, the later write to secret[0] would change the stored password.
    borrowed.Attach(secret.data(), static_cast<int32_t>(secret.size()));
    params.SetUserPassword(borrowed);
    params.SetOwnerPassword(GBuffer("owner"));
    params.SetSecuritySettings(GADocSecuritySettings(1, 2, 3, 4, 5));
    params.SetNoSecurity(true);
    secret[0] = 'X';  // the params keep their own copy
    ASSERT_NE(params.GetUserPassword(), nullptr);
    EXPECT_EQ(Str(*params.GetUserPassword()), "secret");

    const GADocSaveParams copy(params);
    // The change comes after the copy was made. With a shared buffer the copy would now read
    // "changed".
    params.SetUserPassword(GBuffer("changed"));
    EXPECT_EQ(Str(*copy.GetUserPassword()), "secret");
    EXPECT_EQ(Str(*copy.GetOwnerPassword()), "owner");
    ASSERT_NE(copy.GetSecuritySettings(), nullptr);
    // Stored as level, printing, changes, copying, metadata; given as level,
    // changes, printing, copying, metadata.
    EXPECT_EQ(copy.GetSecuritySettings()->GetLevel(), 1);
    // The five values all differ, so any two fields mixed up in the constructor or the getters
    // would show here.
    EXPECT_EQ(copy.GetSecuritySettings()->GetChanges(), 2);
    EXPECT_EQ(copy.GetSecuritySettings()->GetPrinting(), 3);
    EXPECT_EQ(copy.GetSecuritySettings()->GetCopying(), 4);
    EXPECT_EQ(copy.GetSecuritySettings()->GetMetadata(), 5);
    EXPECT_TRUE(copy.GetNoSecurity());
    int32_t major = 0;
    int32_t minor = 0;
    copy.GetVersion(major, minor);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 6);
    EXPECT_EQ(copy.GetFlags(), GADocSaveParams::kLinearized);

    GADocSaveParams assigned(0);
    assigned = copy;
    EXPECT_EQ(Str(*assigned.GetOwnerPassword()), "owner");
    // Assigning a record without passwords or settings must drop the ones held so far, not just
    // copy what the source has.
    assigned = GADocSaveParams(0);
    EXPECT_EQ(assigned.GetOwnerPassword(), nullptr);
    EXPECT_EQ(assigned.GetSecuritySettings(), nullptr);
}

TEST(GADocSecuritySettingsTest, IsEmpty) {
    EXPECT_TRUE(GADocSecuritySettings(0, 0, 0, 0, 0).IsEmpty());
    // One field other than zero is enough, here the last argument, so the check has to look at all
    // five.
    EXPECT_FALSE(GADocSecuritySettings(0, 0, 0, 0, 1).IsEmpty());
}

TEST(GADocPermissionsTest, Summary) {
    const int32_t all = -1;
    // For revision 2 these four bits give every right, including assembling and filling in forms.
    // From revision 3 on, those two can be granted by bits of their own, 10 and 8.
    const int32_t printModifyCopyAnnotate = (1 << 2) | (1 << 3) | (1 << 4) | (1 << 5);
    const struct {
        // 0 stands for a document that is not encrypted; P then plays no part, as the two rows
        // with P = 0 show.
        int32_t revision;
        int32_t p;
        // A mask of the changes a signature allows. -1 has every bit set and so forbids nothing,
        // while 0 forbids them all.
        int32_t docMDP;
        // Adds 0x100 to the code of an encrypted document, whatever P says: revision 1 with every
        // P bit set gives 0x100 and nothing else.
        bool metadata;
        // -1 means that everything is allowed. -37 is ~36, every bit except 4 and 0x20, the two
        // that the row "modify and assemble" adds up to 36.
        int32_t code;
    } cases[] = {
        {2, printModifyCopyAnnotate, -1, true, 0x1FF},
        {3, all, -1, false, 0xFF},
        {0, 0, 0, true, -37},   // not encrypted, modify not allowed
        {0, 0, -1, true, -1},   // not encrypted: modify needs no P bit
        {1, all, -1, true, 0x100},
        {3, 1 << 2, -1, false, 1},           // print only
        {3, 1 << 3, -1, false, 4},           // modify only: no assembly from revision 3 on
        {3, (1 << 3) | (1 << 10), -1, false, 36},  // modify and assemble
        {3, 1 << 10, -1, false, 0x20},       // assemble without modify
        {3, (1 << 2) | (1 << 3), 0, false, 1},     // DocMDP forbids modify
        {3, all, 0, false, 0x80 | 0x40 | 1 | 2},  // DocMDP forbids every change
        {4, 1 << 8, 2, false, 0x10},         // fill forms needs bit 1 of DocMDP
        {4, 1 << 8, 1, false, 0},
        {4, 1 << 5, 1, false, 0x18},         // annotate needs bit 0 of DocMDP
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GADocImp::SummarizePermissions(c.revision, c.p, c.docMDP, c.metadata), c.code)
            << c.revision << " " << c.p << " " << c.docMDP;
    }
}

// ---------------------------------------------------------------------------

namespace {

// The hooks below capture nothing, so they share this one log. It outlives each test, which is why
// a test that reads it clears it first.
std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}

// Read when the hook runs and not when the hooks are made, so a test can choose the outcome just
// before the start. It must be set back to true afterwards.
bool gFileLayerStarts = true;

// Each hook records its name, so a test can compare both which steps ran and in what order.
GAObjectLayerHooks LoggingHooks() {
    GAObjectLayerHooks hooks;
    hooks.startFileLayer = [] {
        HookLog().push_back("start file layer");
        return gFileLayerStarts;
    };
    hooks.stopFileLayer = [] { HookLog().push_back("stop file layer"); };
    hooks.createKeywordTable = [] { HookLog().push_back("create keywords"); };
    hooks.deleteKeywordTable = [] { HookLog().push_back("delete keywords"); };
    hooks.installParser = [] { HookLog().push_back("install parser"); };
    hooks.removeParser = [] { HookLog().push_back("remove parser"); };
    // The return type is spelled out so that the lambda gives the base pointer; otherwise it would
    // be deduced as TestDocFactory*.
    hooks.makeDocFactory = []() -> GADocFactory* {
        HookLog().push_back("make doc factory");
        return new TestDocFactory();
    };
    hooks.installMergeStrategy = [] { HookLog().push_back("install merge"); };
    hooks.removeMergeStrategy = [] { HookLog().push_back("remove merge"); };
    return hooks;
}

}  // namespace

TEST(GAObjectLayerTest, NestedStartAndStop) {
    HookLog().clear();
    gFileLayerStarts = true;
    // The hooks have to be in place before the start, since that is when the layer calls them.
    SetObjectLayerHooks(LoggingHooks());
    ASSERT_TRUE(InitializeObjectLayer());
    GADocFactory* factory = GetDocFactory();
    ASSERT_NE(factory, nullptr);
    ASSERT_NE(GetNullObject(), nullptr);
    ASSERT_NE(GetObjectCacheRegistry(), nullptr);
    // This handle is still held at the last stop. GetScratchDoc must give an empty handle then all
    // the same.
    const GADoc scratch = GADoc::GetScratchDoc();
    ASSERT_TRUE(scratch.IsValid());
    EXPECT_TRUE(scratch.HasInfo());
    EXPECT_EQ((HookLog()), (std::vector<std::string>{"start file layer", "create keywords", "install parser",
                                                      "make doc factory", "install merge"}));

    ASSERT_TRUE(InitializeObjectLayer());  // nested: nothing new
    EXPECT_EQ(GetDocFactory(), factory);
    TerminateObjectLayer();
    EXPECT_EQ(GetDocFactory(), factory);
    EXPECT_TRUE(GADoc::GetScratchDoc().IsValid());
    // Five entries come from the first start. The nested start and stop add one file layer entry
    // each and run none of the other hooks.
    EXPECT_EQ(HookLog().size(), 7u);  // a start and a stop of the file layer counter

    HookLog().clear();
    TerminateObjectLayer();
    EXPECT_EQ(GetDocFactory(), nullptr);
    EXPECT_EQ(GetObjectCacheRegistry(), nullptr);
    EXPECT_EQ(GetNullObject(), nullptr);
    EXPECT_FALSE(GADoc::GetScratchDoc().IsValid());
    // The last stop undoes the start in reverse order, with the file layer last because it came
    // first. The factory has no hook for its removal and leaves no entry.
    EXPECT_EQ((HookLog()), (std::vector<std::string>{"remove merge", "remove parser", "delete keywords",
                                                      "stop file layer"}));
    // The hooks are global, so the logging ones must not stay behind for the next test.
    SetObjectLayerHooks(GAObjectLayerHooks());
}

TEST(GAObjectLayerTest, ScratchDocumentIsClosedAndFreedAtTheLastStop) {
    InstallTestHooks();
    // Counted relative to this value, because documents from elsewhere may be alive.
    const int32_t live = TestDocImp::LiveCount();
    ASSERT_TRUE(InitializeObjectLayer());
    // The start itself makes one document, the scratch document, and the last stop must free it.
    EXPECT_EQ(TestDocImp::LiveCount(), live + 1);
    TerminateObjectLayer();
    EXPECT_EQ(TestDocImp::LiveCount(), live);
    SetObjectLayerHooks(GAObjectLayerHooks());
}

TEST(GAObjectLayerTest, FailingFileLayerStopsTheStart) {
    HookLog().clear();
    gFileLayerStarts = false;
    SetObjectLayerHooks(LoggingHooks());
    EXPECT_FALSE(InitializeObjectLayer());
    EXPECT_EQ(GetDocFactory(), nullptr);
    // Nothing runs after the failed step, not even the hook that stops the file layer. The failed
    // start does not count, so the test calls no TerminateObjectLayer for it.
    EXPECT_EQ((HookLog()), (std::vector<std::string>{"start file layer"}));
    gFileLayerStarts = true;
    SetObjectLayerHooks(GAObjectLayerHooks());
}

TEST(GAObjectLayerTest, WithoutADocumentFactoryThereIsNoDocument) {
    SetObjectLayerHooks(GAObjectLayerHooks());
    // The start succeeds without any hooks. Only the things that need a document factory are
    // unavailable.
    ASSERT_TRUE(InitializeObjectLayer());
    EXPECT_FALSE(GADoc::GetScratchDoc().IsValid());
    GADoc doc;
    try {
        doc.Open();
        FAIL();
    } catch (const GAExLowLevelNative& e) {
        // The same ID as for a file that cannot be opened, so the ID alone does not tell the two
        // causes apart.
        EXPECT_EQ(e.GetID(), 1000127);
    }
    EXPECT_THROW(GADoc(GPathName(GString("/tmp/x.pdf"))), GAExLowLevelNative);
    TerminateObjectLayer();
}

TEST(GAObjectLayerTest, StopWithoutStartChangesNothing) {
    // There is no start to undo. The start further down must still act as a first start and make
    // the factory, which a counter pushed below zero would prevent.
    TerminateObjectLayer();
    EXPECT_EQ(GetDocFactory(), nullptr);
    InstallTestHooks();
    ASSERT_TRUE(InitializeObjectLayer());
    EXPECT_NE(GetDocFactory(), nullptr);
    TerminateObjectLayer();
    SetObjectLayerHooks(GAObjectLayerHooks());
}
