// MIME data and their maps, pointer tickets, the effect choice of a drop,
// the drag source and manager, the clipboards, click-track objects and the
// bytes of the system clipboard's text and file-list blocks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "KvelUIClickTrackDragObject.h"
#include "KvelUIClipboardBlocks.h"
#include "KvelUIDragAndDrop.h"
#include "KvelUIMimeData.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUITestSupport.h"

namespace drag_and_drop_test {

using namespace KvelUI;
using Bytes = std::vector<uint8_t>;

// Copies byte for byte, so zero bytes inside the text are kept. The same holds for the way back.
Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }
std::string TextOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// ---- MIME data ----

TEST(MimeDataTest, TextIsItsUnitsInMemoryOrder) {
    KvelUIStringMimeData data(u"ab\u00e9");
    EXPECT_EQ(kMimeTypeUnicodeText, data.GetType());
    EXPECT_EQ(std::string("text/plain;charset=ISO-10646-UCS-2"), data.GetType());
    // Two bytes a unit, low byte first, and no zero at the end: U+00E9 becomes E9 00, and three
    // units give six bytes.
    EXPECT_EQ((Bytes{0x61, 0, 0x62, 0, 0xE9, 0}), data.GetBytes());
    // Five bytes hold two whole units and one odd byte, which is dropped.
    data.SetBytes(Bytes{0x78, 0, 0x79, 0, 0x7A});
    EXPECT_EQ(u"xy", data.GetText());
    data.SetBytes(Bytes{});
    EXPECT_EQ(u"", data.GetText());
    EXPECT_TRUE(data.GetBytes().empty());
}

TEST(MimeDataTest, TwoFilesWriteURLLineFeedURLLineFeedAndReadBack) {
    KvelUIFileSpecMimeData data;
    EXPECT_EQ(std::string("text/uri-list"), data.GetType());
    data.AddFile(KvelSys::FileSpec(KvelSys::Core::uni16string(u"/tmp/a b.pdf")));
    data.AddFile(KvelSys::FileSpec(KvelSys::Core::uni16string(u"/tmp/c.pdf")));
    const Bytes bytes = data.GetBytes();
    // A space is written as %20, and the last URL ends with a line feed like the others.
    EXPECT_EQ("file:///tmp/a%20b.pdf\nfile:///tmp/c.pdf\n", TextOf(bytes));
    KvelUIFileSpecMimeData back;
    back.SetBytes(bytes);
    ASSERT_EQ(2u, back.GetFiles().size());
    EXPECT_TRUE(back.GetFiles()[0] == data.GetFiles()[0]);
    EXPECT_TRUE(back.GetFiles()[1] == data.GetFiles()[1]);
    EXPECT_EQ(bytes, back.GetBytes());
}

// Lists from other programs: which lines become files.
TEST(MimeDataTest, ALongPathKeepsItsWholeURL) {
    // Ten names of 100 characters of three bytes each, every byte escaped:
    // over 9000 bytes.
    KvelSys::Core::uni16string path = u"/tmp";
    // One such character is written as %E4%B8%AD, nine bytes. Ten names of 100 make 9000, and the
    // slashes and the start of the URL bring it above that.
    for (int name = 0; name < 10; ++name) path += u"/" + KvelSys::Core::uni16string(100, u'\u4e2d');
    KvelUIFileSpecMimeData data;
    data.AddFile(KvelSys::FileSpec(path));
    const Bytes bytes = data.GetBytes();
    EXPECT_GT(bytes.size(), 9000u);
    KvelUIFileSpecMimeData back;
    back.SetBytes(bytes);
    ASSERT_EQ(1u, back.GetFiles().size());
    EXPECT_TRUE(back.GetFiles()[0] == data.GetFiles()[0]);
}

// A line that is refused drops out alone, and the lines after it are still read. Refused are
// relative names, zero bytes whether raw or escaped, escaped slashes, and lines that are too long.
// Other escapes are decoded, so %41 comes back as A.
TEST(MimeDataTest, OutsideFileListsKeepOnlySoundURLLines) {
    // This line must be dropped, while the URL of over 9000 bytes in the test above must be kept,
    // so the longest accepted line lies between the two.
    const std::string longName(20000, 'x');
    struct Case {
        std::string bytes;
        std::vector<std::string> urls;
    } cases[] = {
        {"", {}},
        {"file:///tmp/a.pdf", {"file:///tmp/a.pdf"}},  // no line feed at the end
        {"file:///tmp/a.pdf\r\nfile:///tmp/b.pdf\r\n", {"file:///tmp/a.pdf", "file:///tmp/b.pdf"}},
        {"# a comment\nfile:///tmp/a.pdf\n\n\n", {"file:///tmp/a.pdf"}},
        {"relative/name.pdf\nfile:///tmp/a.pdf\n", {"file:///tmp/a.pdf"}},
        {"file:///tmp/a%00.pdf\nfile:///tmp/b.pdf\n", {"file:///tmp/b.pdf"}},
        {"file:///tmp/..%2f..%2fetc%2fpasswd\nfile:///tmp/b.pdf\n", {"file:///tmp/b.pdf"}},
        {"file:///tmp/a%2F.pdf\nfile:///tmp/%41.pdf\n", {"file:///tmp/A.pdf"}},
        {"file:///tmp/" + longName + "\nfile:///tmp/b.pdf\n", {"file:///tmp/b.pdf"}},
        {std::string("file:///tmp/a\0b.pdf\nfile:///tmp/b.pdf\n", 38), {"file:///tmp/b.pdf"}},
    };
    for (const Case& c : cases) {
        KvelUIFileSpecMimeData data;
        // An earlier file is in the list first, to show that SetBytes replaces the list and
        // doesn't add to it, even when the new bytes are empty.
        data.AddFile(KvelSys::FileSpec(KvelSys::Core::uni16string(u"/tmp/old.pdf")));
        data.SetBytes(BytesOf(c.bytes));
        std::vector<std::string> urls;
        for (const KvelSys::FileSpecURL& url : data.GetFiles()) {
            std::string text;
            url.GetPath(text);
            urls.push_back(text);
        }
        // Only the first 60 bytes are printed, because one of the cases is over 20000 bytes long.
        EXPECT_EQ(c.urls, urls) << c.bytes.substr(0, 60);
    }
}

// Shared by the tests that count deletions. Each use sets it to zero first.
int gDeleted = 0;

// Deleting one through a base pointer adds one to gDeleted, which shows when an owner lets go of
// its item.
class CountedText : public KvelUIStringMimeData {
public:
    using KvelUIStringMimeData::KvelUIStringMimeData;
    ~CountedText() override { ++gDeleted; }
};

// Whether handing a map of one counted item to `take` deletes it then.
template <class Take>
bool DeletesAtOnce(Take take) {
    gDeleted = 0;
    auto* map = new KvelUIMimeDataMap;
    map->Add(new CountedText(u"handed"));
    take(map);
    // Read right after the call, so a delete that comes later, for instance when an owner is
    // destroyed, doesn't count. Deleting the map also deletes the item in it, which is what is
    // counted here.
    return gDeleted == 1;
}

TEST(MimeDataMapTest, ASecondItemOfATypeReplacesAndDeletesTheFirst) {
    gDeleted = 0;
    {
        KvelUIMimeDataMap map;
        EXPECT_FALSE(map.Has(kMimeTypeUnicodeText));
        EXPECT_EQ(nullptr, map.Get(kMimeTypeUnicodeText));
        map.Add(new CountedText(u"first"));
        auto* second = new CountedText(u"second");
        map.Add(second);
        // The replaced item is deleted inside Add and not when the map goes.
        EXPECT_EQ(1, gDeleted);
        EXPECT_EQ(second, map.Get(kMimeTypeUnicodeText));
        map.Add(new KvelUIFileSpecMimeData);
        // A null item is ignored, so the count stays at two.
        map.Add(nullptr);
        ASSERT_EQ(2u, map.Count());
        // Types in order.
        EXPECT_EQ(std::string("text/plain;charset=ISO-10646-UCS-2"), map.TypeAt(0));
        EXPECT_EQ(std::string("text/uri-list"), map.TypeAt(1));
        // An index past the end gives an empty string.
        EXPECT_EQ(std::string(), map.TypeAt(2));
    }
    // The end of the block destroyed the map and with it the second text; the first was counted
    // before.
    EXPECT_EQ(2, gDeleted);
}

// ---- Pointer data ----

struct Frame {
    int value = 0;
};
// Has the same layout as Frame but is another class, so a ticket can be refused only because of
// its class and not because of its size.
struct Selection {
    int value = 0;
};

TEST(PointerMimeDataTest, OnlyATicketOfThisRunForAnEnteredObjectGivesItBack) {
    Frame frame;
    KvelUIPointerMimeData<Frame> data(&frame);
    EXPECT_EQ(std::string("application/vnd.zrn.pointer"), data.GetType());
    const Bytes ticket = data.GetBytes();
    // The test changes single bytes up to index 27 below, so the size is checked first.
    ASSERT_EQ(pointer_tickets::kTicketSize, ticket.size());
    // The address is not in it.
    const uintptr_t address = reinterpret_cast<uintptr_t>(&frame);
    // The address as it lies in memory, to be searched for in the ticket and later offered as if
    // it were one.
    Bytes raw(sizeof address);
    std::memcpy(raw.data(), &address, sizeof address);
    EXPECT_EQ(ticket.end(), std::search(ticket.begin(), ticket.end(), raw.begin(), raw.end()));
    // The same object keeps its ticket.
    EXPECT_EQ(ticket, KvelUIPointerMimeData<Frame>(&frame).GetBytes());

    KvelUIPointerMimeData<Frame> back;
    back.SetBytes(ticket);
    EXPECT_EQ(&frame, back.GetPointer());

    Frame other;
    // The reader starts out pointing at `other`. A refused ticket must leave that pointer alone,
    // so a reader that set null on failure would fail here as well.
    auto refused = [&](Bytes bytes, const char* why) {
        KvelUIPointerMimeData<Frame> reader(&other);
        reader.SetBytes(bytes);
        EXPECT_EQ(&other, reader.GetPointer()) << why;
    };
    Bytes otherProcess = ticket;
    // One flipped bit is enough to spoil a ticket. The three changes hit different parts of it:
    // the process id at the front, then the run's token, then the object.
    otherProcess[0] ^= 0x01;
    refused(otherProcess, "another process id");
    Bytes otherRun = ticket;
    otherRun[10] ^= 0x80;
    refused(otherRun, "another run's token");
    Bytes unknownObject = ticket;
    unknownObject[27] ^= 0x40;
    refused(unknownObject, "an object never entered");
    refused(raw, "a bare address");
    refused(Bytes(ticket.begin(), ticket.end() - 1), "a short ticket");
    Bytes longer = ticket;
    longer.push_back(0);
    refused(longer, "a long ticket");
    refused(Bytes{}, "nothing");

    // Starts without a pointer and must stay so, although the ticket itself is good for a Frame.
    KvelUIPointerMimeData<Selection> otherKind;
    otherKind.SetBytes(ticket);
    EXPECT_EQ(nullptr, otherKind.GetPointer()) << "an object of another class";

    // The same bytes that were accepted above no longer work once the object is withdrawn.
    pointer_tickets::Withdraw(&frame);
    refused(ticket, "a withdrawn object");
    // With no pointer there is nothing to give a ticket for, so the data is empty.
    EXPECT_TRUE(KvelUIPointerMimeData<Frame>().GetBytes().empty());
}

TEST(PointerMimeDataTest, TheTicketStartsWithThisProcessId) {
    Frame frame;
    const Bytes ticket = KvelUIPointerMimeData<Frame>(&frame).GetBytes();
    const uint32_t pid = static_cast<uint32_t>(::getpid());
    // The id is stored low byte first: 0x1234 would give 34 12 00 00.
    EXPECT_EQ((Bytes{uint8_t(pid), uint8_t(pid >> 8), uint8_t(pid >> 16), uint8_t(pid >> 24)}),
              Bytes(ticket.begin(), ticket.begin() + 4));
    // The frame is a local variable, and a later object could lie at the same address, so its
    // ticket must not outlive it.
    pointer_tickets::Withdraw(&frame);
}

// ---- Effect choice ----

TEST(DropOperationTest, ChosenFromTheAllowedOperationsAndTheModifiers) {
    // With no keys the order of choice is move, copy, link. Ctrl asks for copy, and Ctrl with
    // Shift for link. A wish that isn't allowed falls back: Ctrl and Shift without link give copy,
    // and without copy too the first operation allowed.
    const uint32_t M = kDragOperationMove, C = kDragOperationCopy, L = kDragOperationLink;
    const int32_t ctrl = kDragModifierControl, shift = kDragModifierShift;
    struct Case {
        uint32_t allowed;
        int32_t modifiers;
        uint32_t chosen;
    } cases[] = {
        {C, 0, C},                     // only copy, no Ctrl
        {M | C, 0, M},                 // move and copy, no keys
        {M | C, ctrl, C},              // Ctrl copies
        {M | C | L, ctrl | shift, L},  // Ctrl and Shift link
        {M | C, ctrl | shift, C},      // no link: Ctrl still copies
        {M, ctrl | shift, M},          // neither: the first allowed
        {L, 0, L},
        {C | L, shift, C},  // Shift alone changes nothing
        {0, 0, 0},
        {0, ctrl | shift, 0},
        {8, 0, 0},  // no such operation
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.chosen, ChooseDropOperation(c.allowed, c.modifiers)) << c.allowed << " " << c.modifiers;
}

TEST(DragParameterTest, RestrictOperationsKeepsTheIntersection) {
    KvelUIMimeDataMap map;
    KvelUIDragParameter parameter(&map, {3, 4}, nullptr, kDragOperationMove | kDragOperationCopy);
    // Move and copy met with copy and link leave copy alone. The answer is true as long as
    // something is left.
    EXPECT_TRUE(parameter.RestrictOperations(kDragOperationCopy | kDragOperationLink));
    EXPECT_EQ(kDragOperationCopy, parameter.GetAllowedOperations());
    EXPECT_FALSE(parameter.RestrictOperations(0));
    EXPECT_EQ(0u, parameter.GetAllowedOperations());
    EXPECT_EQ(&map, parameter.GetData());
    // Points are written with v first, so {3, 4} has v 3.
    EXPECT_EQ(3, parameter.GetPoint().v);

    KvelUIDragStartParameter start({1, 2});
    // A start parameter allows just copying until the pane says otherwise, and it holds no data at
    // first.
    EXPECT_EQ(kDragOperationCopy, start.GetAllowedOperations());
    EXPECT_EQ(nullptr, start.GetData());
    // The second SetData must delete the first map at once, because the parameter owns the map it
    // holds.
    EXPECT_TRUE(DeletesAtOnce([&](KvelUIMimeDataMap* map) {
        start.SetData(map);
        start.SetData(new KvelUIMimeDataMap);
    }));
}

TEST(DropOperationTest, PlatformEffectsSwapMoveAndCopy) {
    struct Case {
        // Bits 1 and 2 change places and bit 4 stays: 5 is 1 and 4, which becomes 2 and 4, or 6.
        // With both 1 and 2 set the swap can't be seen, so 3 stays 3.
        uint32_t operations, effects;
    } cases[] = {{0, 0}, {1, 2}, {2, 1}, {4, 4}, {3, 3}, {5, 6}, {6, 5}, {7, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.effects, PlatformEffectsOfOperations(c.operations)) << c.operations;
        EXPECT_EQ(c.operations, OperationsOfPlatformEffects(c.effects)) << c.effects;
    }
    // Bits outside the three operations are dropped in both directions.
    EXPECT_EQ(2u, PlatformEffectsOfOperations(1 | 8 | 0x80000000u));
    EXPECT_EQ(1u, OperationsOfPlatformEffects(2 | 0x80000000u));  // the scroll effect is no operation
}

// ---- Drag source and manager ----

struct DragLog {
    std::vector<std::string> calls;
    uint32_t result = 0;
    // This field, result and deleteSourceDuringDrag are set by a test to steer the next drag; the
    // other fields record what happened.
    KvelUIPane* dropOn = nullptr;
    bool deleteSourceDuringDrag = false;
    KvelUIPane* sourceSeen = nullptr;
    // Owns the map handed to the drag source's imp, so a test can still look at it after the drag.
    std::unique_ptr<KvelUIMimeDataMap> data;
};
// Global because the imps are made by the factory's hooks, so a test has no other way to share a
// log with them.
DragLog gLog;

class RecordingDragSourceImp : public KvelUIDragSourceImp {
public:
    using KvelUIDragSourceImp::KvelUIDragSourceImp;
    // Plays the whole drag in one call: notes the allowed operations and the source pane, names a
    // drop target if the test gave one, and returns the result the test chose.
    uint32_t DoDrag(uint32_t allowed) override {
        gLog.calls.push_back("DoDrag " + std::to_string(allowed));
        gLog.sourceSeen = KvelUIDragManager::Instance().GetSourcePane();
        // A target left from an earlier drag must be cleared before the platform's part starts, or
        // a cancelled drag would report it.
        EXPECT_EQ(nullptr, KvelUIDragManager::Instance().GetTargetPane());
        if (gLog.dropOn) KvelUIDragManager::Instance().SetTargetPane(gLog.dropOn);
        // Deletes the pane this imp belongs to. After this only gLog is used, not the pane.
        if (gLog.deleteSourceDuringDrag) delete GetPane();
        return gLog.result;
    }
    // Takes over the map and deletes the one held before.
    void SetData(KvelUIMimeDataMap* data) override { gLog.data.reset(data); }
};

class RecordingDragManagerImp : public KvelUIDragManagerImp {
public:
    void RegisterDropTarget(KvelUIPane*) override { gLog.calls.push_back("Register"); }
    void UnregisterDropTarget(KvelUIPane*) override { gLog.calls.push_back("Unregister"); }
};

class SourcePane : public KvelUIPaneContaining {
public:
    using KvelUIPaneContaining::KvelUIPaneContaining;
    // Records the operation and whether there was a target, so the tests can check both, and its
    // place among the other calls.
    void DragFinished(const KvelUIDragEndRecord& record) override {
        gLog.calls.push_back("DragFinished " + std::to_string(record.operation) +
                             (record.targetPane ? " to a pane" : " to none"));
    }
};

void InstallDragImps() {
    kveluitest::gDragSourceImps = [](KvelUIPane* pane) -> KvelUIDragSourceImp* {
        return new RecordingDragSourceImp(pane);
    };
    kveluitest::gDragManagerImps = []() -> KvelUIDragManagerImp* { return new RecordingDragManagerImp; };
    kveluitest::InstallTestFactory();
    // The manager is shared by the whole process. It is asked for only after the hooks and the
    // factory are in place, so that if this is its first use it gets the recording imp.
    KvelUIDragManager::Instance();
    // Comes last, so that calls made during the setup don't show in a test's log.
    gLog = DragLog();
}

TEST(DragSourceTest, ADragSetsTheSourcePaneAndTellsItTheResult) {
    InstallDragImps();
    auto root = kveluitest::MakeTestRoot(MakeRect(0, 0, 300, 400));
    auto* source = new SourcePane(root.get(), MakeRect(10, 10, 50, 50));
    auto* target = new KvelUIPaneContaining(root.get(), MakeRect(100, 10, 150, 50));
    KvelUIDragManager& manager = KvelUIDragManager::Instance();
    manager.SetTargetPane(target);  // from an earlier drag
    KvelUIDragSource drag(source);
    auto* map = new KvelUIMimeDataMap;
    map->Add(new KvelUIStringMimeData(u"moved"));
    drag.SetData(map);
    // The same map is handed on to the imp, not a copy.
    EXPECT_EQ(map, gLog.data.get());
    gLog.result = kDragOperationCopy;
    gLog.dropOn = target;
    EXPECT_EQ(kDragOperationCopy, drag.DoDrag(kDragOperationMove | kDragOperationCopy));
    EXPECT_EQ(source, gLog.sourceSeen);
    // The source is forgotten when the drag ends, but the target stays until the next drag begins.
    EXPECT_EQ(nullptr, manager.GetSourcePane());
    EXPECT_EQ(target, manager.GetTargetPane());
    // The operations add up as bits: move is 1 and copy 2, so 3 was allowed and 2 came back.
    EXPECT_EQ((std::vector<std::string>{"DoDrag 3", "DragFinished 2 to a pane"}), gLog.calls);

    // Cancelled: nothing dropped, told so.
    gLog.calls.clear();
    gLog.result = 0;
    gLog.dropOn = nullptr;
    EXPECT_EQ(0u, drag.DoDrag(kDragOperationMove));
    // The target of the first drag was cleared when this one started, and nothing was dropped
    // since.
    EXPECT_EQ(nullptr, manager.GetTargetPane());
    EXPECT_EQ((std::vector<std::string>{"DoDrag 1", "DragFinished 0 to none"}), gLog.calls);

    // A drop target going away is unregistered and forgotten.
    gLog.calls.clear();
    manager.RegisterDropTarget(target);
    manager.SetTargetPane(target);
    // Deleting the pane is enough: it is unregistered and the manager drops its pointer, so no
    // later drop can reach a deleted pane.
    delete target;
    EXPECT_EQ(nullptr, manager.GetTargetPane());
    EXPECT_EQ((std::vector<std::string>{"Register", "Unregister"}), gLog.calls);
    // Registering null reaches no imp, so the log still has two entries.
    manager.RegisterDropTarget(nullptr);
    EXPECT_EQ(2u, gLog.calls.size());
}

TEST(DragSourceTest, ASourcePaneDeletedDuringTheDragIsNotTold) {
    InstallDragImps();
    auto root = kveluitest::MakeTestRoot(MakeRect(0, 0, 300, 400));
    auto* source = new SourcePane(root.get(), MakeRect(10, 10, 50, 50));
    KvelUIDragSource drag(source);
    gLog.deleteSourceDuringDrag = true;
    gLog.result = kDragOperationMove;
    // The imp's result is still returned, although the pane that started the drag is gone by then.
    EXPECT_EQ(kDragOperationMove, drag.DoDrag(kDragOperationMove));
    // Only its unregistering, no DragFinished.
    EXPECT_EQ((std::vector<std::string>{"DoDrag 1", "Unregister"}), gLog.calls);
    EXPECT_EQ(nullptr, KvelUIDragManager::Instance().GetSourcePane());
}

TEST(DragSourceTest, WithoutAPlatformPartADragDoesNothing) {
    InstallDragImps();
    // Set after InstallDragImps, which fills this hook in. Without it the drag source below gets
    // no imp.
    kveluitest::gDragSourceImps = nullptr;
    auto root = kveluitest::MakeTestRoot(MakeRect(0, 0, 300, 400));
    auto* source = new SourcePane(root.get(), MakeRect(10, 10, 50, 50));
    KvelUIDragSource drag(source);
    EXPECT_EQ(nullptr, drag.GetImp());
    // With no imp to take the map, SetData has to delete it, or it would leak.
    EXPECT_TRUE(DeletesAtOnce([&](KvelUIMimeDataMap* map) { drag.SetData(map); }));
    EXPECT_EQ(0u, drag.DoDrag(kDragOperationCopy));
    EXPECT_TRUE(gLog.calls.empty());
}

// Gives data from its press points only when asked to; notes each point.
class OfferingPane : public SourcePane {
public:
    OfferingPane(KvelUIPane* parent, const KvelUIRect& frame, bool gives) : SourcePane(parent, frame), gives(gives) {}
    // Logs the point before it decides, so that panes which give nothing show in the log too.
    void StartDrag(KvelUIDragStartParameter& start) override {
        gLog.calls.push_back("StartDrag " + std::to_string(int(start.GetPoint().v)) + "," +
                             std::to_string(int(start.GetPoint().h)));
        if (!gives) return;
        auto* map = new KvelUIMimeDataMap;
        map->Add(new KvelUIStringMimeData(u"pressed"));
        start.SetData(map);
        // Narrower than the copy a start parameter allows at first, so "DoDrag 1" in the log
        // proves that this pane's choice was used.
        start.SetAllowedOperations(kDragOperationMove);
    }
    bool gives;
};

TEST(DragSourceTest, APressMovedMoreThanFourPixelsDragsTheFirstPaneUpwardsThatGivesData) {
    struct Case {
        double dv, dh;
        bool drags;
    };
    // More than four pixels along one axis are needed, up or down, left or right. The axes are not
    // added up: 4 and 4 is nearly 5.7 pixels in a straight line but starts no drag.
    for (const Case& c : {Case{4, 0, false}, Case{0, -4, false}, Case{4, 4, false}, Case{5, 0, true},
                          Case{0, -5, true}, Case{4.5, 0, true}}) {
        EXPECT_EQ(MovedFarEnoughToDrag({10, 20}, {10 + c.dv, 20 + c.dh}), c.drags) << c.dv << "," << c.dh;
    }

    InstallDragImps();
    auto root = kveluitest::MakeTestRoot(MakeRect(0, 0, 300, 400));
    auto* outer = new OfferingPane(root.get(), MakeRect(10, 20, 200, 300), true);
    // It lies 5 down and 6 across inside the outer pane, so a press at 3,4 here is 8,10 there.
    auto* inner = new OfferingPane(outer, MakeRect(5, 6, 50, 60), false);
    int started = 0;
    // The count goes on through the whole process, so only its growth can be checked.
    const uint64_t dragsBefore = KvelUIDragSource::GetDragCount();
    // The panes are asked from the inside out until one gives data. Only then is the callback run,
    // once, and before the platform's drag begins.
    EXPECT_TRUE(RunDragFromPress(*inner, {3, 4}, [&] {
        ++started;
        gLog.calls.push_back("starting");
    }));
    EXPECT_EQ(1, started);
    EXPECT_EQ(dragsBefore + 1, KvelUIDragSource::GetDragCount());
    // The point in each pane's own content; the data and operations are
    // the giving pane's, and so is the end of the drag.
    EXPECT_EQ((std::vector<std::string>{"StartDrag 3,4", "StartDrag 8,10", "starting", "DoDrag 1",
                                        "DragFinished 0 to none"}),
              gLog.calls);
    // The log holds the map, so it can be looked at after the drag is over.
    ASSERT_TRUE(gLog.data);
    EXPECT_TRUE(gLog.data->Has(kMimeTypeUnicodeText));

    // Nobody gives anything: no drag, and nothing is started.
    gLog.calls.clear();
    outer->gives = false;
    // Both panes are asked, but the callback isn't run and no drag is counted.
    EXPECT_FALSE(RunDragFromPress(*inner, {3, 4}, [&] { ++started; }));
    EXPECT_EQ(1, started);
    EXPECT_EQ(dragsBefore + 1, KvelUIDragSource::GetDragCount());
    EXPECT_EQ((std::vector<std::string>{"StartDrag 3,4", "StartDrag 8,10"}), gLog.calls);
}

// ---- Drop targets ----

// Accepts what its answers say, narrowing to its mask; logs every hook.
class TargetPane : public KvelUIPaneContaining {
public:
    using KvelUIPaneContaining::KvelUIPaneContaining;
    bool DragEnter(KvelUIDragParameter& p) override { return Note("enter", p); }
    bool DragOver(KvelUIDragParameter& p) override { return Note("over", p); }
    void DragLeave() override { log.push_back("leave"); }
    // Logs the operation chosen and whether the data is still there, then answers as the test
    // decided.
    bool Drop(KvelUIDropParameter& p) override {
        log.push_back("drop " + std::to_string(p.GetOperation()) + (p.GetData()->Has(kMimeTypeUnicodeText) ? " text" : ""));
        return acceptDrop;
    }
    bool AutoScroll(const KvelUIPointD& point) override {
        log.push_back("scroll " + std::to_string(int(point.v)));
        return true;
    }
    // Logs the hook, the v of the point, and " ours" when the drag comes from a pane of this
    // program. The operations are narrowed before `accept` is looked at, so a refusing pane has
    // still restricted them.
    bool Note(const char* what, KvelUIDragParameter& p) {
        log.push_back(std::string(what) + " " + std::to_string(int(p.GetPoint().v)) + (p.GetSourcePane() ? " ours" : ""));
        return p.RestrictOperations(mask) && accept;
    }
    std::vector<std::string> log;
    uint32_t mask = 7;
    bool accept = true;
    bool acceptDrop = true;
};

// The caller takes over the map. The tests hand it straight to the tracker.
KvelUIMimeDataMap* TextMap() {
    auto* map = new KvelUIMimeDataMap;
    map->Add(new KvelUIStringMimeData(u"dragged"));
    return map;
}

TEST(DropTargetTest, EnterOverAndDropAnswerTheChosenOperation) {
    InstallDragImps();
    auto root = kveluitest::MakeTestRoot(MakeRect(0, 0, 300, 400));
    auto* target = new TargetPane(root.get(), MakeRect(10, 10, 50, 50));
    // Stands in for a drag begun in this program, which is why the log says " ours".
    KvelUIDragManager::Instance().SetSourcePane(root.get());
    KvelUIDropTargetTracker tracker(target, 0);
    const uint32_t moveCopy = kDragOperationMove | kDragOperationCopy;
    EXPECT_EQ(kDragOperationMove, tracker.DragEnter(TextMap(), {5, 6}, moveCopy, 0));
    // The choice is made anew at each move, so pressing Ctrl on the way turns the move into a
    // copy.
    EXPECT_EQ(kDragOperationCopy, tracker.DragOver({6, 6}, moveCopy, kDragModifierControl, 0.01));
    ASSERT_NE(nullptr, tracker.GetData());
    // Cleared so that the check after the drop proves that Drop itself set the target.
    KvelUIDragManager::Instance().SetTargetPane(nullptr);
    EXPECT_EQ(kDragOperationCopy, tracker.Drop({7, 6}, moveCopy, kDragModifierControl));
    EXPECT_EQ(target, KvelUIDragManager::Instance().GetTargetPane());
    EXPECT_EQ(nullptr, tracker.GetData());
    // Drop first asks the pane through DragOver at the point of the drop, hence "over 7", and then
    // drops with the operation that gives.
    EXPECT_EQ((std::vector<std::string>{"enter 5 ours", "over 6 ours", "over 7 ours", "drop 2 text"}), target->log);
    // The manager outlives the test and the root doesn't, so its pointer is cleared.
    KvelUIDragManager::Instance().SetSourcePane(nullptr);
}

TEST(DropTargetTest, RefusalsGiveNoOperation) {
    InstallDragImps();
    auto root = kveluitest::MakeTestRoot(MakeRect(0, 0, 300, 400));
    auto* target = new TargetPane(root.get(), MakeRect(10, 10, 50, 50));
    KvelUIDropTargetTracker tracker(target, 0);
    // Narrowed to copy only: copy without Ctrl; narrowed to nothing: none.
    target->mask = kDragOperationCopy;
    EXPECT_EQ(kDragOperationCopy, tracker.DragEnter(TextMap(), {1, 1}, 7, 0));
    target->mask = kDragOperationLink;
    // The source allows only move and the pane takes only link, so nothing is left.
    EXPECT_EQ(0u, tracker.DragOver({1, 1}, kDragOperationMove, 0, 0));
    target->mask = 7;
    target->accept = false;
    // The pane's own refusal wins, even with all operations allowed.
    EXPECT_EQ(0u, tracker.DragOver({1, 1}, 7, 0, 0));
    tracker.DragLeave();
    EXPECT_EQ(nullptr, tracker.GetData());
    // A refused drop runs no drop; a drop the pane fails gives none too.
    EXPECT_EQ(0u, tracker.Drop({2, 2}, 7, 0));
    target->accept = true;
    target->acceptDrop = false;
    // The source allows nothing. The pane is asked all the same, but no operation can be chosen.
    EXPECT_EQ(0u, tracker.DragEnter(TextMap(), {1, 1}, 0, 0));
    // Now there are allowed operations and the pane is given the drop as a move, but it answers
    // false, so the result is none.
    EXPECT_EQ(0u, tracker.Drop({3, 3}, 7, 0));
    EXPECT_EQ((std::vector<std::string>{"enter 1", "over 1", "over 1", "leave", "over 2", "enter 1", "over 3",
                                        "drop 1 text"}),
              target->log);
    // From here on the tracker calls no pane, so the log keeps its eight entries.
    tracker.ForgetPane();
    EXPECT_EQ(0u, tracker.DragEnter(TextMap(), {1, 1}, 7, 0));
    EXPECT_EQ(0u, tracker.Drop({1, 1}, 7, 0));
    EXPECT_EQ(8u, target->log.size());
}

TEST(DropTargetTest, AutoScrollIsOfferedAtMostOnceIn50Milliseconds) {
    InstallDragImps();
    auto root = kveluitest::MakeTestRoot(MakeRect(0, 0, 300, 400));
    auto* target = new TargetPane(root.get(), MakeRect(10, 10, 50, 50));
    KvelUIDropTargetTracker tracker(target, 0);
    // The time of the enter and of the tracker's start is 0. The move at 40 ms comes too soon and
    // the one at 60 ms scrolls. The wait then begins again, so 80 and 100 ms are skipped and 120
    // ms is next.
    tracker.DragEnter(TextMap(), {0, 0}, 1, 0);
    // Moves every 20 ms: scrolls at 60, 120, 180 ms.
    for (int event = 1; event <= 10; ++event) tracker.DragOver({double(event), 0}, 1, 0, event * 0.02);
    std::vector<std::string> scrolls;
    // The moves also log "over" entries, which are left out here. The number in an entry is the
    // event's, since it was used as the v of the point.
    for (const std::string& entry : target->log)
        if (entry.rfind("scroll", 0) == 0) scrolls.push_back(entry);
    EXPECT_EQ((std::vector<std::string>{"scroll 3", "scroll 6", "scroll 9"}), scrolls);
}

// ---- Clipboards ----

class MapClipboardImp : public KvelUIClipboardImp {
public:
    // The imp owns the map and deletes the one before it. GetData only lends it out.
    void SetData(KvelUIMimeDataMap* data) override { fData.reset(data); }
    KvelUIMimeDataMap* GetData() override { return fData.get(); }
    std::unique_ptr<KvelUIMimeDataMap> fData;
};

TEST(ClipboardTest, TheGeneralClipboardHasThePlatformsPartAndTheFindOneNone) {
    // Set before the first call of Instance, because there is one clipboard for the process and it
    // has to get its imp from this hook.
    kveluitest::gClipboardImps = []() -> KvelUIClipboardImp* { return new MapClipboardImp; };
    kveluitest::InstallTestFactory();
    KvelUIClipboard& clipboard = KvelUIClipboard::Instance();
    EXPECT_EQ(&clipboard, &KvelUIClipboard::Instance());
    ASSERT_NE(nullptr, clipboard.GetImp());
    auto* map = new KvelUIMimeDataMap;
    map->Add(new KvelUIStringMimeData(u"copied"));
    clipboard.SetData(map);
    EXPECT_EQ(map, clipboard.GetData());

    KvelUIClipboard& find = KvelUIClipboard::FindInstance();
    EXPECT_NE(&clipboard, &find);
    EXPECT_EQ(nullptr, find.GetImp());
    // Without an imp there is nowhere to keep the map, so it is deleted at once and GetData gives
    // null.
    EXPECT_TRUE(DeletesAtOnce([&](KvelUIMimeDataMap* map) { find.SetData(map); }));
    EXPECT_EQ(nullptr, find.GetData());
}

// ---- Click-track objects ----

TEST(ClickTrackDragObjectsTest, PointsRoundHalfAwayFromZeroAndEdgesHit) {
    KvelUIClickTrackDragObjects objects;
    // The rectangles end at 2 and begin at 3, so rounding alone decides which one a point between
    // them hits.
    auto* first = new KvelUIClickTrackDragObject(MakeRect(-5, -5, 2, 2));
    auto* second = new KvelUIClickTrackDragObject(MakeRect(3, 3, 10, 10));
    objects.Add(first);
    objects.Add(second);
    struct Case {
        double v, h;
        KvelUIClickTrackDragObject* hit;
    } cases[] = {
        {2.5, 2.5, second},    // rounds to 3
        {2.4, 2.4, first},     // rounds to 2: the right and bottom edges
        {10, 10, second},      // bottom right corner
        {10.5, 10, nullptr},   // rounds to 11
        {-5.4, -5, first},     // top left edge
        {-5.5, 0, nullptr},    // rounds to -6
        {-2.5, -2.5, first},   // -3
        {1e300, 0, nullptr},   // far outside
        {0.0 / 0.0, 0, nullptr},
    };
    // A point is rounded to whole pixels first, and then all four edges count as inside. So 2.5
    // becomes 3 and hits the second object, while -5.5 becomes -6 and misses the first. Values
    // that fit no pixel, such as 1e300 or not a number, hit nothing.
    for (const Case& c : cases) EXPECT_EQ(c.hit, objects.FindAt({c.v, c.h})) << c.v << " " << c.h;
}

TEST(ClickTrackDragObjectsTest, PressDragReleaseAndClickReachTheirCallbacks) {
    KvelUIClickTrackDragObjects objects;
    std::vector<std::string> log;
    auto* object = new KvelUIClickTrackDragObject(MakeRect(0, 0, 10, 10));
    // Values are kept under a four-character code and can be of any type. Reading one back needs
    // the same type, as in the callback below; a code that was never set gives null.
    object->SetParameter('Indx', 7);
    object->fOnMouseDown = [&](const MouseButtonActionParameters&, KvelUIClickTrackDragObject& o) {
        log.push_back("down " + std::to_string(std::any_cast<int>(*o.GetParameter('Indx'))));
        return true;
    };
    object->fOnMouseUp = [&](const MouseButtonActionParameters&, KvelUIClickTrackDragObject&) {
        log.push_back("up");
        return true;
    };
    object->fOnDragStart = [&](const TrackMouseActionParameters& p, KvelUIClickTrackDragObject&) {
        log.push_back("start " + std::to_string(int(p.point.h)));
        return true;
    };
    object->fOnDrag = [&](const TrackMouseActionParameters& p, KvelUIClickTrackDragObject&) {
        log.push_back("drag " + std::to_string(int(p.point.h)));
        return true;
    };
    // Logs "final" when the flag is set, which tells the release of the button apart from any
    // other end of a drag.
    object->fOnDragEnd = [&](const TrackMouseActionParameters& p, KvelUIClickTrackDragObject&) {
        log.push_back(std::string("end ") + (p.final ? "final " : "") + std::to_string(int(p.point.h)));
        return true;
    };
    objects.Add(object);
    // A second object without callbacks answers false throughout.
    objects.Add(new KvelUIClickTrackDragObject(MakeRect(20, 20, 30, 30)));
    EXPECT_EQ(nullptr, object->GetParameter('none'));

    auto button = [](double v, double h, bool pressed, bool other = false) {
        MouseButtonActionParameters p;
        p.point = {v, h};
        p.pressed = pressed;
        p.otherButton = other;
        return p;
    };
    auto track = [](double v, double h, bool pressed) {
        TrackMouseActionParameters p;
        p.point = {v, h};
        p.pressed = pressed;
        return p;
    };
    // A press of another button is refused and runs no callback, even over an object.
    EXPECT_FALSE(objects.MouseButton(button(5, 5, true, true)));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(objects.MouseButton(button(5, 5, true)));
    // The first move with the button held starts the drag and is not reported as a drag as well.
    // Only the next move gives "drag".
    EXPECT_TRUE(objects.TrackMouse(track(5, 6, true)));
    EXPECT_TRUE(objects.IsDragging());
    // Far outside the object, which ends at 10. The drag stays with the object that was pressed,
    // wherever the pointer goes.
    EXPECT_TRUE(objects.TrackMouse(track(5, 40, true)));
    // A release after a drag ends the drag and calls no mouse-up callback; a release without a
    // move, as in the next press, gives "up".
    EXPECT_TRUE(objects.MouseButton(button(5, 41, false)));
    EXPECT_FALSE(objects.IsDragging());
    EXPECT_EQ(nullptr, objects.GetCurrent());
    EXPECT_TRUE(objects.MouseButton(button(5, 5, true)));
    EXPECT_TRUE(objects.MouseButton(button(5, 5, false)));
    EXPECT_EQ((std::vector<std::string>{"down 7", "start 6", "drag 40", "end final 41", "down 7", "up"}), log);

    log.clear();
    EXPECT_FALSE(objects.MouseButton(button(25, 25, true)));
    EXPECT_FALSE(objects.TrackMouse(track(25, 26, true)));
    EXPECT_FALSE(objects.MouseButton(button(25, 26, false)));
    EXPECT_FALSE(objects.TrackMouse(track(25, 25, false)));
    // A press outside every object drags nothing.
    EXPECT_FALSE(objects.MouseButton(button(100, 100, true)));
    EXPECT_FALSE(objects.TrackMouse(track(100, 101, true)));
    EXPECT_FALSE(objects.IsDragging());
    EXPECT_TRUE(log.empty());
    objects.Clear();
    EXPECT_EQ(0u, objects.Count());
    EXPECT_EQ(nullptr, objects.FindAt({5, 5}));
}

// ---- Clipboard blocks ----

Bytes Block(std::initializer_list<int> values) {
    // Takes plain ints so that the tables below need no cast for each byte.
    Bytes bytes;
    for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
    return bytes;
}

TEST(ClipboardBlocksTest, UnicodeTextEndsAtTheFirstZeroUnitWithinTheBlock) {
    // Each unit takes two bytes, low byte first, and a zero unit ends the text: three letters make
    // eight bytes, and an empty text is the zero unit alone.
    EXPECT_EQ(Block({0x61, 0, 0x62, 0, 0x63, 0, 0, 0}), MakeUnicodeTextBlock(u"abc"));
    EXPECT_EQ(Block({0, 0}), MakeUnicodeTextBlock(u""));
    struct Case {
        Bytes block;
        KvelSys::Core::uni16string text;
    } cases[] = {
        {Block({0x61, 0, 0x62, 0, 0, 0}), u"ab"},
        {Block({0x61, 0, 0x62, 0, 0, 0, 0x63, 0, 0x64, 0, 0, 0, 0, 0}), u"ab"},  // slack after the zero
        {Block({0x61, 0, 0x62, 0}), u"ab"},                                  // no terminator
        {Block({0x61, 0, 0x62}), u"a"},                                      // odd size
        {Block({}), u""},
        {Block({0x3D, 0xD8, 0x00, 0xDE, 0, 0}), u"\U0001F600"},
    };
    // Reading stops at the first zero unit or at the end of the block, whichever comes first. An
    // odd last byte is left out. The units D83D and DE00 come back as one character outside the
    // basic plane.
    for (const Case& c : cases) EXPECT_EQ(c.text, ReadUnicodeTextBlock(c.block.data(), c.block.size()));
    // A null block gives an empty text, whatever size is claimed for it.
    EXPECT_EQ(u"", ReadUnicodeTextBlock(nullptr, 10));
}

TEST(ClipboardBlocksTest, FileListsOfEightAndFourCharactersTake35Bytes) {
    const Bytes block = MakeFileListBlock(std::vector<std::string>{"/tmp/abc", "/a/b"});
    // The header takes 20 bytes, the names 8 and 4, each with a zero after it, and one more zero
    // ends the list: 20 + 9 + 5 + 1.
    ASSERT_EQ(35u, block.size());
    // The first four bytes say where the names begin, low byte first. The rest of the header is
    // zero, among it byte 16, which marks wide names.
    EXPECT_EQ(Block({20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), Bytes(block.begin(), block.begin() + 20));
    // The length 15 is given because the text has zeros inside and would otherwise end at the
    // first one.
    EXPECT_EQ(std::string("/tmp/abc\0/a/b\0\0", 15), std::string(block.begin() + 20, block.end()));
    const FileListNames back = ReadFileListBlock(block.data(), block.size());
    EXPECT_FALSE(back.wide);
    EXPECT_EQ((std::vector<std::string>{"/tmp/abc", "/a/b"}), back.narrow);

    const Bytes wide = MakeFileListBlock(std::vector<KvelSys::Core::uni16string>{u"Z:\\t\u00e9", u"Z:\\\u4e2d"});
    // Five units and four units, each name with its zero, then one zero unit to end the list. At
    // two bytes a unit this makes 44 bytes in all.
    EXPECT_EQ(20u + 6 * 2 + 5 * 2 + 2, wide.size());
    EXPECT_EQ(1, wide[16]);
    const FileListNames wideBack = ReadFileListBlock(wide.data(), wide.size());
    EXPECT_TRUE(wideBack.wide);
    EXPECT_EQ((std::vector<KvelSys::Core::uni16string>{u"Z:\\t\u00e9", u"Z:\\\u4e2d"}), wideBack.wideNames);
}

// Blocks other programs may leave: read only what lies inside.
TEST(ClipboardBlocksTest, ForeignFileListsAreReadWithinTheBlock) {
    // Builds a header by hand, so that its offset may be one that MakeFileListBlock would not
    // write. The offset goes low byte first into bytes 0 to 3, the wide mark into byte 16.
    auto header = [](uint32_t offset, uint32_t wide) {
        Bytes b(20, 0);
        for (int i = 0; i < 4; ++i) b[i] = uint8_t(offset >> (8 * i));
        b[16] = uint8_t(wide);
        return b;
    };
    auto with = [](Bytes b, const std::string& tail) {
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    struct Case {
        Bytes block;
        std::vector<std::string> narrow;
        // The table only counts wide names; the text of one is compared after the loop.
        size_t wideCount;
    } cases[] = {
        {Bytes(19, 0), {}, 0},                                            // shorter than its header
        {with(header(1000, 0), std::string("/a\0", 3)), {}, 0},           // names past the end
        {with(header(0xFFFFFFFF, 0), "/a"), {}, 0},                       // offset at the top
        {with(header(20, 0), "/tmp/no-zero"), {"/tmp/no-zero"}, 0},       // last name without its zero
        {with(header(20, 0), std::string("/a\0\0/b\0", 7)), {"/a"}, 0},   // an empty name ends the list
        {with(header(22, 0), std::string("xx/a\0", 5)), {"/a"}, 0},       // names further on
        {with(header(20, 0), ""), {}, 0},                                 // no names
        {with(header(20, 1), std::string("/\0a\0b", 5)), {}, 1},          // wide, odd end, no zero
        {with(header(20, 1), std::string("\0\0/\0", 4)), {}, 0},          // wide, empty list
    };
    for (const Case& c : cases) {
        // The offset is checked against the size of the block before any name is read, so 1000 or
        // 0xFFFFFFFF gives no names. A last name without its zero ends at the end of the block.
        const FileListNames names = ReadFileListBlock(c.block.data(), c.block.size());
        EXPECT_EQ(c.narrow, names.narrow);
        EXPECT_EQ(c.wideCount, names.wideNames.size());
    }
    // Five bytes after the header make two units and one odd byte. The name is "/a", and the odd
    // byte is not read as half a character.
    const Bytes oddWide = with(header(20, 1), std::string("/\0a\0b", 5));
    EXPECT_EQ(u"/a", ReadFileListBlock(oddWide.data(), oddWide.size()).wideNames.at(0));
}

}  // namespace drag_and_drop_test
