// The object factory's caches over real documents of the file layer: the
// cache pattern, the font recency list, forgetting documents, releasing
// unused resources, equivalent resources and the purge of the scratch
// document with its deferral.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GEmptyMessage.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GODeviceRGBSpace.h"
#include "GOExtGStateResource.h"
#include "GOFontResource.h"
#include "GADocDidSaveMessage.h"
#include "GADocSignals.h"
#include "GOBookmark.h"
#include "GODPartNode.h"
#include "GOFunctionIdentity.h"
#include "GOHalftone.h"
#include "GOImageResource.h"
#include "GOInteractiveFormManager.h"
#include "GOSoftMaskDict.h"
#include "GOXMPMetadata.h"
#include "GONativeObjectImpFactory.h"
#include "GOObjectFactory.h"
#include "GOPropertiesResource.h"
#include "GSharedObject.h"
#include "GSignal.h"
#include "ObjectModelTestSupport.h"

namespace {

// An ExtGState resource is the usual cache entry here because ReleaseUnusedResources may drop it,
// unlike fonts and colour spaces.
typedef omtest::Concrete<GOExtGStateResource> FactoryTestGState;

// A function over no object of its own: the cache's key is what counts.
class FactoryTestFunction : public GOFunctionIdentity {
public:
    FactoryTestFunction() : GOFunctionIdentity(GAObject()) {}
};

// Counts how often it was told to let go of its font data.
class FactoryTestFont : public omtest::Concrete<GOFontResource> {
public:
    // `counter`, when given, counts the releases too (it outlives the font).
    explicit FactoryTestFont(const GAObject& object, int32_t* counter = nullptr) : Concrete(object), fCounter(counter) {}
    // Only counts and does not call the base class, so a test sees each request to let go without
    // real font data being involved.
    void ReleaseFontData() override {
        ++released;
        if (fCounter) ++*fCounter;
    }
    // Readable only while the font lives. A test that lets the factory delete the font passes
    // `counter` and reads that instead.
    int32_t released = 0;

private:
    int32_t* fCounter;
};

// Goes through the signal registered under `id`, so the factory is reached as a listener and not
// by a direct call. This is how the purge and low-memory requests arrive.
void FactoryTestSend(int32_t id) {
    GEmptyMessage message;
    GSignal<GEmptyMessage>::Get(id)->Send(message);
}

// Each call makes a new object, so two dictionaries with the same value are still separate cache
// keys. Mode 1 gives an indirect object and mode 0 a direct one; `value` decides whether two
// dictionaries count as equivalent.
GADict FactoryTestDict(const GADoc& doc, int32_t mode = 1, double value = 1) {
    GADict dict(doc, mode);
    dict.Put(GName("V"), GANumber(doc, value, 0));
    return dict;
}

class GOObjectFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(InitializeObjectLayer());
        // SetInstance takes ownership of the factory: the tests never delete it themselves, and
        // setting another instance or null ends it.
        GOObjectFactory::SetInstance(new GOObjectFactory());
        fFactory = GOObjectFactory::GetInstance();
        fA.Open();
        fB.Open();
    }
    void TearDown() override {
        // The factory goes first, since its caches hold objects of the documents closed below, and
        // the object layer ends only after the document handles are reset. One test has already
        // set null by now, so doing it twice has to work.
        GOObjectFactory::SetInstance(nullptr);
        fA.Close();
        fB.Close();
        fA.Reset();
        fB.Reset();
        TerminateObjectLayer();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    // The resource the factory caches for `object`, made as an ExtGState.
    GOResource* GState(const GAObject& object) {
        // The result is borrowed: the cache holds the reference. A test that needs the resource
        // after a purge or after forgetting a document must wrap it in a GSharedObject.
        return fFactory->CreateCachedResource(object, [](const GAObject& o) { return new FactoryTestGState(o); });
    }

    // Borrowed from the static instance, so it dangles once SetInstance replaces the factory.
    GOObjectFactory* fFactory = nullptr;
    GADoc fA;
    GADoc fB;
};

}  // namespace

TEST_F(GOObjectFactoryTest, OneResourcePerObjectAndNullIsNotCached) {
    const GADict dict = FactoryTestDict(fA);
    // A null result is handed back but leaves no entry, so the GState call below still runs its
    // own creator for the same key.
    EXPECT_EQ(fFactory->CreateCachedResource(dict, [](const GAObject&) -> GOResource* { return nullptr; }), nullptr);
    EXPECT_EQ(fFactory->GetResourceCount(), 0);
    GOResource* first = GState(dict);
    ASSERT_NE(first, nullptr);
    // Found in the cache, whatever the creator would do.
    EXPECT_EQ(fFactory->CreateCachedResource(dict, [](const GAObject&) -> GOResource* {
        ADD_FAILURE() << "built again";
        return nullptr;
    }), first);
    EXPECT_EQ(fFactory->GetResourceCount(), 1);
    // The cache held the only reference, so `first` dangles from here on. That is why `second` is
    // checked only for being non-null: a new resource could get the same address.
    fFactory->ForgetDocument(fA);
    EXPECT_EQ(fFactory->FindCachedResource(dict), nullptr);
    GOResource* second = GState(dict);
    EXPECT_NE(second, nullptr);
}

TEST_F(GOObjectFactoryTest, ACreatorThatThrowsLeavesTheCacheUnchanged) {
    const GADict dict = FactoryTestDict(fA);
    // The exception must pass through to the caller and leave no half-made entry under the key.
    EXPECT_THROW(fFactory->CreateCachedResource(dict, [](const GAObject&) -> GOResource* { throw GAExWrongObjectType(); }),
                 GAExWrongObjectType);
    EXPECT_EQ(fFactory->GetResourceCount(), 0);
}

TEST_F(GOObjectFactoryTest, TheFiftyFirstLoadedFontReleasesTheLeastRecent) {
    std::vector<GSharedObject<FactoryTestFont>> fonts;
    // The vector keeps all 52 fonts alive, so that `released` can still be read after the list has
    // let a font go. None of them is put in the resource cache.
    for (int32_t i = 0; i < 52; ++i) fonts.push_back(new FactoryTestFont(FactoryTestDict(fA)));
    // Touches fonts 0 to 50. The list holds 50, so the 51st touch pushes out font 0, the oldest.
    for (int32_t i = 0; i < 51; ++i) fFactory->TouchFontResource(fonts[i].Get());
    EXPECT_EQ(fFactory->GetFontRecencyCount(), 50);
    EXPECT_EQ(fonts[0]->released, 1);
    EXPECT_FALSE(fFactory->IsInFontRecencyList(fonts[0].Get()));
    for (int32_t i = 1; i < 51; ++i) EXPECT_TRUE(fFactory->IsInFontRecencyList(fonts[i].Get())) << i;
    // Touching a font again makes it the most recent: the next to go is the
    // one after it.
    fFactory->TouchFontResource(fonts[1].Get());
    // From oldest to newest the list is now 2, 3, ..., 50, 1. Adding font 51 to the full list
    // therefore drops font 2 and spares font 1.
    fFactory->TouchFontResource(fonts[51].Get());
    EXPECT_EQ(fonts[1]->released, 0);
    EXPECT_EQ(fonts[2]->released, 1);
    EXPECT_EQ(fFactory->GetFontRecencyCount(), 50);
    // Removing one releases its data; other resources are ignored.
    fFactory->RemoveFromFontRecencyList(fonts[3].Get());
    EXPECT_EQ(fonts[3]->released, 1);
    EXPECT_EQ(fFactory->GetFontRecencyCount(), 49);
    GSharedObject<GOResource> gstate(new FactoryTestGState(FactoryTestDict(fA)));
    fFactory->RemoveFromFontRecencyList(gstate.Get());
    EXPECT_FALSE(fFactory->IsInFontRecencyList(gstate.Get()));
    EXPECT_EQ(fFactory->GetFontRecencyCount(), 49);
}

// Two documents times two kinds of holding: `a` and `b` are held by the cache alone, `aHeld` and
// `bHeld` by the test as well. Forgetting fA drops everything of fA, and of fB only what nobody
// else holds.
TEST_F(GOObjectFactoryTest, ForgettingADocumentAlsoDropsSinglyHeldResourcesOfOthers) {
    const GADict a = FactoryTestDict(fA);
    const GADict b = FactoryTestDict(fB);
    const GADict bHeld = FactoryTestDict(fB);
    const GADict aHeld = FactoryTestDict(fA);
    GState(a);
    GState(b);
    GSharedObject<GOResource> keepB(GState(bHeld));
    GSharedObject<GOResource> keepA(GState(aHeld));
    // The test keeps no reference of its own, so the font goes with the factory's references and
    // `font` must not be used after ForgetDocument.
    FactoryTestFont* font = new FactoryTestFont(FactoryTestDict(fA));
    fFactory->RegisterResource(font);
    fFactory->TouchFontResource(font);
    fFactory->ForgetDocument(fA);
    EXPECT_EQ(fFactory->FindCachedResource(a), nullptr);
    EXPECT_EQ(fFactory->FindCachedResource(b), nullptr);
    EXPECT_EQ(fFactory->FindCachedResource(aHeld), nullptr);
    EXPECT_EQ(fFactory->FindCachedResource(bHeld), keepB.Get());
    EXPECT_EQ(fFactory->GetFontRecencyCount(), 0);
    // Five resources were cached; `a`, `b`, `aHeld` and the font are gone, which leaves `bHeld`.
    EXPECT_EQ(fFactory->GetResourceCount(), 1);
    // A resource held elsewhere lives on outside the cache.
    EXPECT_EQ(keepA->GetRefCount(), 1);
}

TEST_F(GOObjectFactoryTest, ForgettingADocumentReleasesItsFonts) {
    GSharedObject<FactoryTestFont> font(new FactoryTestFont(FactoryTestDict(fA)));
    GSharedObject<FactoryTestFont> other(new FactoryTestFont(FactoryTestDict(fB)));
    // The fonts are touched but not cached, so ForgetDocument has to find them through the recency
    // list itself and compare their documents.
    fFactory->TouchFontResource(font.Get());
    fFactory->TouchFontResource(other.Get());
    fFactory->ForgetDocument(fA);
    EXPECT_EQ(font->released, 1);
    EXPECT_EQ(other->released, 0);
    EXPECT_TRUE(fFactory->IsInFontRecencyList(other.Get()));
}

TEST_F(GOObjectFactoryTest, RegisteringAndRekeying) {
    const GADict first = FactoryTestDict(fA);
    const GADict second = FactoryTestDict(fA);
    // With nothing cached under the old key, rekeying does nothing and creates no entry.
    fFactory->RekeyResource(first, second);
    EXPECT_EQ(fFactory->GetResourceCount(), 0);
    GSharedObject<GOResource> made(GState(first));
    GSharedObject<GOResource> replacement(new FactoryTestGState(first));
    // Registering under a key already in use replaces the entry. `made` keeps the displaced
    // resource alive.
    fFactory->RegisterResource(replacement.Get());
    EXPECT_EQ(fFactory->FindCachedResource(first), replacement.Get());
    fFactory->RekeyResource(first, second);
    EXPECT_EQ(fFactory->FindCachedResource(first), nullptr);
    EXPECT_EQ(fFactory->FindCachedResource(second), replacement.Get());
    // The entry was moved, not copied: one resource under one key.
    EXPECT_EQ(fFactory->GetResourceCount(), 1);
}

TEST_F(GOObjectFactoryTest, ReleasingUnusedResourcesKeepsFontsAndColorSpaces) {
    struct Row {
        const char* kind;
        bool dropped;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        GOResource* (*make)(const GAObject&);
    };
    const std::vector<Row> rows = {
        {"ExtGState", true, [](const GAObject& o) -> GOResource* { return new FactoryTestGState(o); }},
        {"Properties", true,
         [](const GAObject& o) -> GOResource* { return new omtest::Concrete<GOPropertiesResource>(o); }},
        {"Image", true, [](const GAObject& o) -> GOResource* { return new omtest::Concrete<GOImageResource>(o); }},
        {"Font", false, [](const GAObject& o) -> GOResource* { return new FactoryTestFont(o); }},
        {"DeviceRGB", false, [](const GAObject& o) -> GOResource* { return new omtest::Concrete<GODeviceRGBSpace>(o); }},
    };
    std::vector<GADict> objects;
    for (const Row& row : rows) {
        // These handles on the dictionaries do not save the resources: here only references to the
        // resource itself count as use. The purge of the scratch document differs, as there a
        // further handle on the object is enough.
        objects.push_back(FactoryTestDict(fA));
        fFactory->CreateCachedResource(objects.back(), row.make);
    }
    const GADict held = FactoryTestDict(fA);
    GSharedObject<GOResource> keep(GState(held));
    const GADict ofB = FactoryTestDict(fB);
    // Held by the cache alone, yet it stays, because releasing unused resources is limited to the
    // document given. ForgetDocument would drop it.
    GState(ofB);
    fFactory->ReleaseUnusedResources(fA);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(fFactory->FindCachedResource(objects[i]) == nullptr, rows[i].dropped) << rows[i].kind;
    EXPECT_EQ(fFactory->FindCachedResource(held), keep.Get());
    EXPECT_NE(fFactory->FindCachedResource(ofB), nullptr);
}

TEST_F(GOObjectFactoryTest, EquivalentResourcesOfTheTarget) {
    GOResource* source = GState(FactoryTestDict(fA, 1, 7));
    // When the source already belongs to the target document, it is its own equivalent.
    EXPECT_EQ(fFactory->FindEquivalentResource(source, fA), source);
    EXPECT_EQ(fFactory->FindEquivalentResource(source, fB), nullptr);
    GState(FactoryTestDict(fB, 1, 8));
    EXPECT_EQ(fFactory->FindEquivalentResource(source, fB), nullptr);
    // Equivalence goes by content: this is another object in another document, but its "V" is 7
    // like the source's, while the 8 above did not match.
    GOResource* equal = GState(FactoryTestDict(fB, 1, 7));
    EXPECT_EQ(fFactory->FindEquivalentResource(source, fB), equal);
    EXPECT_EQ(fFactory->FindEquivalentResource(nullptr, fB), nullptr);
}

// The rule "reference count exactly 3" against the object layer's real
// holders: an indirect object of the scratch document is held by its
// document, the cache's key and the resource; one more handle anywhere
// keeps the resource.
TEST_F(GOObjectFactoryTest, ThePurgeDropsScratchResourcesThatNobodyUses) {
    const GADoc scratch = GADoc::GetScratchDoc();
    {
        // The dictionary is passed as a temporary so that no handle on it remains after this
        // statement. A named one would raise the count from 3 to 4 and keep the resource.
        GOResource* unused = GState(FactoryTestDict(scratch));
        ASSERT_EQ(unused->GetObject().GetObjectImp()->GetRefCount(), 3);
        // A direct object has no entry in its document's table: never 3.
        GOResource* direct = GState(FactoryTestDict(scratch, 0));
        // Only the cache's key and the resource hold it. As 2 is not 3, the purge keeps this
        // resource although nobody uses it.
        ASSERT_EQ(direct->GetObject().GetObjectImp()->GetRefCount(), 2);
    }
    const GADict handled = FactoryTestDict(scratch);
    GState(handled);
    const GADict referenced = FactoryTestDict(scratch);
    GSharedObject<GOResource> keep(GState(referenced));
    // A font held by the cache and the recency list is unused too.
    int32_t released = 0;
    {
        // The purge deletes this font, so its releases are counted in `released`, outside the
        // object.
        GOResource* font = fFactory->CreateCachedResource(
            FactoryTestDict(scratch), [&released](const GAObject& o) { return new FactoryTestFont(o, &released); });
        fFactory->TouchFontResource(static_cast<FactoryTestFont*>(font));
    }
    const GADict other = FactoryTestDict(fA);
    GState(other);
    // The six are the unused, the direct, the handled and the referenced one, the font, and the
    // one of fA.
    ASSERT_EQ(fFactory->GetResourceCount(), 6);
    FactoryTestSend(GOObjectFactory::kPurgeRequestSignal);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(fFactory->GetFontRecencyCount(), 0);
    // The unused one and the font went. The direct one, `handled`, `referenced` and `other`
    // remain, the last because it is not of the scratch document.
    EXPECT_EQ(fFactory->GetResourceCount(), 4);
    EXPECT_NE(fFactory->FindCachedResource(handled), nullptr);
    EXPECT_EQ(fFactory->FindCachedResource(referenced), keep.Get());
    EXPECT_NE(fFactory->FindCachedResource(other), nullptr);
}

TEST_F(GOObjectFactoryTest, TheIdleBroadcastDoesNotPurgeAndLowMemoryWaitsForTheNextOperation) {
    { GState(FactoryTestDict(GADoc::GetScratchDoc())); }
    FactoryTestSend(100);
    EXPECT_FALSE(fFactory->IsPurgePending());
    EXPECT_EQ(fFactory->GetResourceCount(), 1);
    // Low memory only marks a purge as pending, while a purge request outside any operation runs
    // at once.
    FactoryTestSend(GOObjectFactory::kLowMemorySignal);
    EXPECT_TRUE(fFactory->IsPurgePending());
    EXPECT_EQ(fFactory->GetResourceCount(), 1);
    // The lookup misses, as its object is new. It is there because any cache operation first
    // carries out a pending purge.
    EXPECT_EQ(fFactory->FindCachedResource(FactoryTestDict(fA)), nullptr);
    EXPECT_FALSE(fFactory->IsPurgePending());
    EXPECT_EQ(fFactory->GetResourceCount(), 0);
}

TEST_F(GOObjectFactoryTest, APurgeDuringAnOperationWaitsAndSparesTheNewResource) {
    const GADoc scratch = GADoc::GetScratchDoc();
    { GState(FactoryTestDict(scratch)); }
    GOResource* made = fFactory->CreateCachedResource(FactoryTestDict(scratch), [](const GAObject& o) {
        // Low memory and a purge request while the creator runs.
        FactoryTestSend(GOObjectFactory::kLowMemorySignal);
        // A purge request normally runs at once, but CreateCachedResource is still at work here,
        // so it too is only noted.
        FactoryTestSend(GOObjectFactory::kPurgeRequestSignal);
        return new FactoryTestGState(o);
    });
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(fFactory->IsPurgePending());
    // The older unused resource is still there next to the new one, so nothing was purged when the
    // operation ended either.
    EXPECT_EQ(fFactory->GetResourceCount(), 2);
    // The caller takes its reference; the next operation runs the purge.
    GSharedObject<GOResource> keep(made);
    // This lookup runs the pending purge. The older resource goes; `made` stays through the
    // reference in `keep`, without which it would fit the purge's rule as well.
    EXPECT_EQ(fFactory->FindCachedResource(made->GetObject()), made);
    EXPECT_FALSE(fFactory->IsPurgePending());
    EXPECT_EQ(fFactory->GetResourceCount(), 1);
}

TEST_F(GOObjectFactoryTest, APurgeFromAnotherThreadIsLeftToTheOwner) {
    { GState(FactoryTestDict(GADoc::GetScratchDoc())); }
    // On the owner's thread the purge request would run immediately. From another thread it may
    // only set the pending mark, since the caches are not to be changed there.
    std::thread sender([] {
        FactoryTestSend(GOObjectFactory::kPurgeRequestSignal);
        FactoryTestSend(GOObjectFactory::kLowMemorySignal);
    });
    // Joining first means that the mark is set before it is read and that no signal is still on
    // its way.
    sender.join();
    EXPECT_TRUE(fFactory->IsPurgePending());
    EXPECT_EQ(fFactory->GetResourceCount(), 1);
    // Called directly on the owner's thread, the purge runs now and clears the mark.
    fFactory->PurgeScratchDocument();
    EXPECT_FALSE(fFactory->IsPurgePending());
    EXPECT_EQ(fFactory->GetResourceCount(), 0);
}

TEST_F(GOObjectFactoryTest, ForgettingTheScratchDocumentOrSettingNoFactory) {
    const GADoc scratch = GADoc::GetScratchDoc();
    const GADict held = FactoryTestDict(scratch);
    GSharedObject<GOResource> keep(GState(held));
    // Forgetting drops the entry although `keep` holds the resource; the purge would have spared
    // it.
    fFactory->ForgetDocument(scratch);
    EXPECT_EQ(fFactory->GetResourceCount(), 0);
    // Builds a second resource for the same object, held by the cache alone, so it goes with the
    // factory below.
    GState(held);
    GOObjectFactory::SetInstance(nullptr);
    EXPECT_EQ(GOObjectFactory::GetInstance(), nullptr);
    // The resource the test holds outlives the factory.
    EXPECT_EQ(keep->GetRefCount(), 1);
    // The resource still holds its object after both the cache entry and the factory are gone.
    EXPECT_TRUE(keep->GetObject().IsSameObject(held));
}

namespace {

class FactoryTestManager : public GOInteractiveFormManager {
public:
    FactoryTestManager(bool* deleted, const GADoc& document) : GOInteractiveFormManager(document), fDeleted(deleted) {}
    // Writes to a local of the test, so the manager has to be deleted before the test body
    // returns; TearDown would be too late. The same holds for the metadata class.
    ~FactoryTestManager() override { *fDeleted = true; }

private:
    bool* fDeleted;
};

class FactoryTestMetadata : public GOXMPMetadata {
public:
    FactoryTestMetadata(bool* deleted, int32_t* reloads) : fDeleted(deleted), fReloads(reloads) {}
    ~FactoryTestMetadata() override { *fDeleted = true; }
    void Reload() override { ++*fReloads; }

private:
    bool* fDeleted;
    int32_t* fReloads;
};

}  // namespace

TEST_F(GOObjectFactoryTest, ClosingADocumentDropsItsFormManagerAndThenItsMetadata) {
    bool managerDeleted = false;
    bool sharedDeleted = false;
    bool metadataDeleted = false;
    bool otherDeleted = false;
    int32_t reloads = 0;
    fFactory->GetFormManagers().Set(fA, GOObjectFactory::FormManagerRef(new FactoryTestManager(&managerDeleted, fA)));
    fFactory->GetFormManagers().Set(fB, GOObjectFactory::FormManagerRef(new FactoryTestManager(&sharedDeleted, fB)));
    // A second reference to fB's manager. Lookup's result is dereferenced unchecked, which is fine
    // only because the entry was set just above.
    GOObjectFactory::FormManagerRef shared = *fFactory->GetFormManagers().Lookup(fB);
    fFactory->SetXMPMetadata(fA, new FactoryTestMetadata(&metadataDeleted, &reloads));
    fFactory->SetXMPMetadata(fB, new FactoryTestMetadata(&otherDeleted, &reloads));

    // A save of the document has its metadata read it again.
    GSignal<GADocDidSaveMessage>::Get(kGADocDidSave)->Send(GADocDidSaveMessage(fA));
    // Both metadata objects count into `reloads`, so 1 shows that the save of fA did not reload
    // fB's metadata too.
    EXPECT_EQ(reloads, 1);

    // Nothing is called on the factory: it has to learn of the closing from the document. TearDown
    // closes fA and fB again, so closing twice must work.
    fA.Close();
    EXPECT_TRUE(managerDeleted);
    EXPECT_TRUE(metadataDeleted);
    EXPECT_EQ(fFactory->GetXMPMetadata(fA), nullptr);
    EXPECT_FALSE(fFactory->GetFormManagers().Contains(fA));
    fB.Close();
    // A manager somebody still shares lives on; the metadata goes.
    EXPECT_FALSE(sharedDeleted);
    EXPECT_TRUE(otherDeleted);
    // Gives up the last reference, as the factory dropped its own when fB closed.
    shared.Release();
    EXPECT_TRUE(sharedDeleted);
    EXPECT_EQ(fFactory->GetFormManagers().Count(), 0);
    // Documents without either change nothing.
    GADoc third;
    third.Open();
    third.Close();
    EXPECT_EQ(reloads, 1);
}

TEST_F(GOObjectFactoryTest, TheCountedCachesFollowTheirDocuments) {
    struct Row {
        const char* cache;
        int32_t (*count)(GOObjectFactory&);
        // With `hold` the object gets an extra reference and is added to `held`. The common base
        // GRefCount lets one vector take objects of all five types.
        void (*insert)(GOObjectFactory&, const GAObject&, bool hold, std::vector<GRefCount*>& held);
        bool releasable;
    };
// The caches have different types, so the macro writes out the same pair of lambdas for each.
// `make` is pasted into the insert lambda and may therefore use its parameter `o`.
#define FACTORY_TEST_ROW(name, getter, type, make, releasable)                                                \
    Row {                                                                                                     \
        name, [](GOObjectFactory& f) { return f.getter().Count(); },                                          \
            [](GOObjectFactory& f, const GAObject& o, bool hold, std::vector<GRefCount*>& held) {             \
                type* made = make;                                                                            \
                f.getter().Insert(o, made);                                                                   \
                if (hold) {                                                                                   \
                    made->AddRef();                                                                           \
                    held.push_back(made);                                                                     \
                }                                                                                             \
            },                                                                                                \
            releasable                                                                                        \
    }
    const std::vector<Row> rows = {
        FACTORY_TEST_ROW("functions", GetFunctionCache, FactoryTestFunction, new FactoryTestFunction(), true),
        FACTORY_TEST_ROW("bookmarks", GetBookmarkCache, GOBookmark, new GOBookmark(GADict(o)), true),
        FACTORY_TEST_ROW("soft masks", GetSoftMaskCache, GOSoftMaskDict, new GOSoftMaskDict(), true),
        FACTORY_TEST_ROW("halftones", GetHalftoneCache, GOHalftone, new GOHalftone(), true),
        FACTORY_TEST_ROW("document parts", GetDPartCache, GODPartNode, new GODPartNode(nullptr, GADict(o)), false),
    };
#undef FACTORY_TEST_ROW
    std::vector<GRefCount*> held;
    // Each cache gets three entries: one of fA held by the cache alone, one of fA held by the test
    // too, and one of fB.
    for (const Row& row : rows) {
        row.insert(*fFactory, FactoryTestDict(fA), false, held);
        row.insert(*fFactory, FactoryTestDict(fA), true, held);
        row.insert(*fFactory, FactoryTestDict(fB), false, held);
    }
    fFactory->ReleaseUnusedResources(fA);
    // In a releasable cache only fA's singly held entry goes, 3 to 2. Document parts are left
    // alone and stay at 3.
    for (const Row& row : rows) EXPECT_EQ(row.count(*fFactory), row.releasable ? 2 : 3) << row.cache;
    fFactory->ForgetDocument(fA);
    // All entries of fA go, held or not. The one of fB stays although only the cache holds it,
    // unlike in the resource cache, where forgetting fA also drops such entries of fB.
    for (const Row& row : rows) EXPECT_EQ(row.count(*fFactory), 1) << row.cache;
    // What the test holds outlived the cache's reference.
    for (GRefCount* object : held) {
        // The one reference left is the test's own, so the Release below deletes the object.
        EXPECT_EQ(object->GetRefCount(), 1);
        object->Release();
    }
    // The rest goes with the factory (the sanitizers watch for leaks).
}

TEST_F(GOObjectFactoryTest, TheHolderOwnsWhatItIsToldToOwn) {
    struct Watched : GONativeObjectImpFactory {
        explicit Watched(bool* deleted) : fDeleted(deleted) {}
        ~Watched() override { *fDeleted = true; }
        bool* fDeleted;
    };
    // First use makes the native factory.
    GOObjectImpFactory* native = GOObjectFactory::GetObjectImpFactory();
    ASSERT_NE(dynamic_cast<GONativeObjectImpFactory*>(native), nullptr);
    EXPECT_EQ(GOObjectFactory::GetObjectImpFactory(), native);

    // Declared before `first`, because locals are destroyed in reverse order and the destructor of
    // `first` still writes to this flag.
    bool firstDeleted = false;
    // Lives on the stack, so it must be handed over only as not owned; an owning holder would
    // delete it.
    Watched first(&firstDeleted);
    GOObjectFactory::SetObjectImpFactory(&first, false);  // the native one is deleted
    EXPECT_EQ(GOObjectFactory::GetObjectImpFactory(), &first);
    // Setting the factory already held must not delete or replace anything.
    GOObjectFactory::SetObjectImpFactory(&first, false);
    bool secondDeleted = false;
    Watched* second = new Watched(&secondDeleted);
    GOObjectFactory::SetObjectImpFactory(second, false);
    EXPECT_FALSE(firstDeleted);  // never owned
    // The held factory handed in again becomes owned; not owned stays owned.
    GOObjectFactory::SetObjectImpFactory(second, true);
    // Ownership cannot be taken back this way: the holder still deletes `second`, and the test
    // must not.
    GOObjectFactory::SetObjectImpFactory(second, false);
    // Replacing the owned factory deletes it, and the holder is left with no pointer to a local of
    // this test.
    GOObjectFactory::SetObjectImpFactory(nullptr, false);
    EXPECT_TRUE(secondDeleted);
    EXPECT_FALSE(firstDeleted);
}
