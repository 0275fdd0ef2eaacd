/*
 * Checks the pooled record stores and the engine object that holds them. Records are handed out by
 * Take and returned by Give; a store grows by whole blocks, and making it ready again reuses the
 * blocks it has. The store tests therefore make the stores ready before the first Take. One test
 * replaces the block allocator, which is shared state, and puts the previous one back before it
 * ends. The engine tests look at a freshly built engine, its stop and failure state, and the
 * mapping from kind to mode.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Recombine.h"
#include "RecombineRecords.h"

namespace {

using namespace KvelSetop;

// Making the stores ready allocates one block of 32 records, so the block boundary is crossed by
// the 33rd Take. The addresses tell which block a record came from.
TEST(RecombineStores, SecondBlockGoesInFrontAndStaysForTheNextRun) {
    CRecombine engine;
    engine.MakeStoresReady();
    SegmentStore& store = engine.Segments();
    ASSERT_EQ(store.BlockCount(), 1u);
    const CSegment* firstBlock = store.FrontBlock();
    std::vector<CSegment*> taken;
    for (int i = 0; i < 32; ++i) taken.push_back(store.Take());
    EXPECT_EQ(store.BlockCount(), 1u);
    for (CSegment* s : taken) EXPECT_TRUE(s >= firstBlock && s < firstBlock + 32);
    // The 33rd record needs a second block, which goes in front.
    CSegment* extra = store.Take();
    EXPECT_EQ(store.BlockCount(), 2u);
    EXPECT_NE(store.FrontBlock(), firstBlock);
    EXPECT_TRUE(extra >= store.FrontBlock() && extra < store.FrontBlock() + 32);
    // Giving records back returns them to the store but frees no block: the count stays at 2 even
    // with every record returned.
    for (CSegment* s : taken) store.Give(s);
    store.Give(extra);
    EXPECT_EQ(store.BlockCount(), 2u);

    // The next run keeps both blocks: 64 records without a third.
    engine.MakeStoresReady();
    EXPECT_EQ(store.BlockCount(), 2u);
    // A set drops duplicates, so a size of 64 proves that no record was handed out twice across
    // the two blocks.
    std::set<CSegment*> distinct;
    for (int i = 0; i < 64; ++i) distinct.insert(store.Take());
    EXPECT_EQ(distinct.size(), 64u);
    EXPECT_EQ(store.BlockCount(), 2u);
    // The 65th record, with the other 64 still out, is the first that two blocks cannot supply.
    store.Take();
    EXPECT_EQ(store.BlockCount(), 3u);
}

// A record is filled with values that differ from the defaults, given back and taken again. The
// pointers stored in it refer to records that are still taken, so each link left uncleared would
// show as non-null.
TEST(RecombineStores, TakenRecordsAreResetWhateverTheyHeld) {
    CRecombine engine;
    engine.MakeStoresReady();
    CSegment* other = engine.Segments().Take();
    CRegion* region = engine.Regions().Take();
    CFigure* figure = engine.Figures().Take();
    CChain* chain = engine.Chains().Take();
    CSegment* s = engine.Segments().Take();
    s->kind = kEventEnd;
    s->startPartner = other;
    s->endPartner = other;
    s->leftRegion = region;
    s->rightRegion = region;
    s->leftSlot = {figure, chain};
    s->classSlot = {figure, chain};
    s->rightSlot = {figure, chain};
    s->edgeClass = 9;
    s->activePosition = 77;
    s->partnerAtClassification = other;
    s->cachedColumn = 5;
    engine.Segments().Give(s);
    CSegment* again = engine.Segments().Take();
    // The store hands out the record given back last. The checks below mean something only for
    // that same record, so a different one ends the test here.
    ASSERT_EQ(again, s);
    EXPECT_EQ(again->kind, kEventInput);
    EXPECT_EQ(again->startPartner, nullptr);
    EXPECT_EQ(again->endPartner, nullptr);
    EXPECT_EQ(again->leftRegion, nullptr);
    EXPECT_EQ(again->rightRegion, nullptr);
    for (const ChainSlot* slot : {&again->leftSlot, &again->classSlot, &again->rightSlot}) {
        EXPECT_EQ(slot->figure, nullptr);
        EXPECT_EQ(slot->chain, nullptr);
    }
    EXPECT_EQ(again->edgeClass, 0);
    EXPECT_EQ(again->activePosition, 0);
    EXPECT_EQ(again->partnerAtClassification, nullptr);

    // Chains, figures and edges come back zeroed, their free links too.
    chain->lastEdge = reinterpret_cast<CEdge*>(chain);
    // The pointer stored above is just a non-null value of the right type; nothing in the test
    // follows it.
    chain->chainClass = 3;
    engine.Chains().Give(chain);
    CChain* chainAgain = engine.Chains().Take();
    EXPECT_EQ(chainAgain->lastEdge, nullptr);
    EXPECT_EQ(chainAgain->freeLink, nullptr);
    EXPECT_EQ(chainAgain->chainClass, 0);
    figure->references = 4;
    engine.Figures().Give(figure);
    CFigure* figureAgain = engine.Figures().Take();
    EXPECT_EQ(figureAgain->size, 0);
    EXPECT_EQ(figureAgain->references, 0);
    CEdge* edge = engine.Edges().Take();
    CEdge* edge2 = engine.Edges().Take();
    edge->older = edge2;
    engine.Edges().Give(edge2);
    engine.Edges().Give(edge);
    CEdge* edgeAgain = engine.Edges().Take();
    EXPECT_EQ(edgeAgain->older, nullptr);
    EXPECT_EQ(edgeAgain->curve, 0);
    EXPECT_EQ(edgeAgain->secondFlag, 0);
    region->fill = 2;
    engine.Regions().Give(region);
    CRegion* regionAgain = engine.Regions().Take();
    EXPECT_EQ(regionAgain->label, 0);
    EXPECT_EQ(regionAgain->fill, 0);
}

// Fails after a number of blocks, as a heap that is full would.
int gBlocksLeft = 0;
// Stands in for the block allocator and spends one unit of gBlocksLeft per block. Failure is
// reported as null, both when the budget is spent and, through nothrow, when the real heap is
// full.
void* LimitedBlocks(size_t size) {
    if (gBlocksLeft <= 0) return nullptr;
    --gBlocksLeft;
    return ::operator new(size, std::nothrow);
}

// A failed block allocation must surface as a RecombineAbort with code 2, whether it happens while
// records are being taken or while the stores are first made ready.
TEST(RecombineStores, StoreThatCannotGrowRaisesCodeTwo) {
    gBlocksLeft = 3;
    Private::BlockAllocator previous = Private::SetBlockAllocator(&LimitedBlocks);
    int32_t code = 0;
    size_t taken = 0;
    {
        // With three blocks allowed, MakeReady uses one and Take the other two, so 3 * 32 = 96
        // records come out and the 97th Take throws. The loop has no other exit.
        RegionStore store;
        try {
            store.MakeReady();
            for (;;) {
                store.Take()->fill = 1;
                ++taken;
            }
        } catch (const Private::RecombineAbort& abort) {
            code = abort.Code();
        }
        EXPECT_EQ(store.BlockCount(), 3u);
    }
    // A store that cannot even be made ready.
    int32_t readyCode = 0;
    // An engine is built without any block, so with a budget of zero it is MakeStoresReady that
    // throws, not the constructor.
    try {
        gBlocksLeft = 0;
        CRecombine engine;
        engine.MakeStoresReady();
    } catch (const Private::RecombineAbort& abort) {
        readyCode = abort.Code();
    }
    // The replacement allocator would otherwise stay in force, with its budget at zero, for the
    // tests that run after this one.
    Private::SetBlockAllocator(previous);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(taken, 96u);
    EXPECT_EQ(readyCode, 2);
}

// Takes the given number of records twice without giving any back: MakeReady alone must make all
// of them available again. The expected block count is the quotient rounded up, for example (33 +
// 31) / 32 = 2 blocks for 33 records at 32 per block.
template <class Store>
void GrowTo(size_t records) {
    Store store;
    store.MakeReady();
    for (size_t i = 0; i < records; ++i) store.Take();
    EXPECT_EQ(store.BlockCount(), (records + Store::kRecordsPerBlock - 1) / Store::kRecordsPerBlock);
    // Recycled for the next run without a new block.
    store.MakeReady();
    const size_t blocks = store.BlockCount();
    for (size_t i = 0; i < records; ++i) store.Take();
    EXPECT_EQ(store.BlockCount(), blocks);
}

TEST(RecombineStores, HostileGrowthToAMillionRecords) {
    GrowTo<SegmentStore>(1000000);
    GrowTo<RegionStore>(1000000);
    GrowTo<FigureStore>(1000000);
    GrowTo<ChainStore>(1000000);
    GrowTo<EdgeStore>(1000000);
}

// The live count is compared with its value before the engine was built, so engines alive
// elsewhere do not disturb the test.
TEST(RecombineEngine, ConstructionStateAndLiveCount) {
    const int64_t before = CRecombine::LiveEngines();
    {
        CRecombine engine;
        EXPECT_EQ(CRecombine::LiveEngines(), before + 1);
        EXPECT_EQ(engine.Kind(), 6);
        // A new engine has kind 6 and mode 2, although ModeForKind(6) is 1: the initial mode does
        // not follow from the initial kind.
        EXPECT_EQ(engine.Mode(), 2);
        EXPECT_FALSE(engine.StopRequested());
        EXPECT_FALSE(engine.OpenInput());
        EXPECT_TRUE(engine.ActiveSegments().empty());
        EXPECT_TRUE(engine.Queue().IsEmpty());
        EXPECT_EQ(engine.CurrentSegment(), nullptr);
        EXPECT_EQ(engine.Segments().BlockCount(), 0u);
        // Stop(false) requests a stop without counting a failure; Stop(true) also raises the
        // failure count.
        engine.Stop(false);
        EXPECT_TRUE(engine.StopRequested());
        EXPECT_EQ(engine.FailureCount(), 0);
        engine.Stop(true);
        EXPECT_TRUE(engine.StopCountsFailure());
        EXPECT_EQ(engine.FailureCount(), 1);
    }
    EXPECT_EQ(CRecombine::LiveEngines(), before);
}

TEST(RecombineEngine, ModeFromKind) {
    struct Case {
        int32_t kind;
        int32_t mode;
    };
    // Kinds outside 0 to 5, here 6 and -1, give mode 1. The kind is streamed so that a failure
    // names its case.
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 3}, Case{3, 1}, Case{4, 2}, Case{5, 2}, Case{6, 1}, Case{-1, 1}})
        EXPECT_EQ(CRecombine::ModeForKind(c.kind), c.mode) << c.kind;
}

}  // namespace
