// Models and the default list model: the messages of each edit, who owns
// the items when, an item's own change reported at its first position,
// and listeners that edit the list while it broadcasts.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "KvelUIListModel.h"
#include "KvelUIModelTestSupport.h"

namespace {

using kveluitest::LeafModel;
using kveluitest::MessageLog;
using Lines = std::vector<std::string>;

// Changed calls Update first and then returns the listeners' answer. A listener that answers false
// does not undo the update or hold back the message: "modc" is logged both times.
TEST(KvelUIModelTest, ChangedRunsUpdateThenBroadcastsAndDestructionSendsModd) {
    struct Counting : KvelUI::KvelUIModel {
        int updates = 0;
        void Update() override { ++updates; }
    };
    // The log lives outside the block, so it is still there to hear the "modd" sent as the model
    // is destroyed.
    MessageLog log;
    {
        Counting model;
        model.AddListener(&log);
        EXPECT_TRUE(model.Changed());
        EXPECT_EQ(1, model.updates);
        log.answer = false;
        EXPECT_FALSE(model.Changed());
        log.answer = true;
        EXPECT_TRUE(model.BroadcastBeginUpdate());
        EXPECT_TRUE(model.BroadcastEndUpdate());
    }
    EXPECT_EQ((Lines{"modc", "modc", "bega", "enda", "modd"}), log.lines);
}

// Each edit of a list of three items (a, b, c) and the messages it sends.
TEST(KvelUIListModelTest, EditsSendTheirUpdateEvents) {
    // In the expected lines, "limc" is followed by the kind of edit, 0 for an insertion, 1 for a
    // removal and 2 for a change, and then by the position, given twice as one item is touched.
    struct Case {
        const char* name;
        std::function<void(KvelUI::KvelUIDefaultListModel&)> edit;
        Lines messages;
        uint32_t size;
    };
    // Remove hands the item to its caller, so the lambda deletes it, while replace leaves that to
    // the list, which sends its change before the old item's "modd". Replacing an item by itself
    // must not delete it, so no "modd" follows there. Remove all sends a single "modc" ahead of
    // the three deaths.
    const std::vector<Case> cases = {
        {"insert at size appends", [](auto& list) { list.InsertItem(3, new LeafModel); }, {"limc 0 3 3"}, 4},
        {"insert at 0", [](auto& list) { list.InsertItem(0, new LeafModel); }, {"limc 0 0 0"}, 4},
        {"append", [](auto& list) { list.AppendItem(new LeafModel); }, {"limc 0 3 3"}, 4},
        {"remove", [](auto& list) { delete list.RemoveItem(1); }, {"limc 1 1 1", "modd"}, 2},
        {"replace is a change", [](auto& list) { list.ReplaceItem(2, new LeafModel); }, {"limc 2 2 2", "modd"}, 3},
        {"replace by itself", [](auto& list) { list.ReplaceItem(0, list.GetItem(0)); }, {"limc 2 0 0"}, 3},
        {"item's own change", [](auto& list) { list.GetItem(2)->Changed(); }, {"limc 2 2 2", "modc"}, 3},
        {"begin and end update", [](auto& list) { list.BeginUpdate(), list.EndUpdate(); }, {"bega", "enda"}, 3},
        {"remove all", [](auto& list) { list.RemoveAllItems(); }, {"modc", "modd", "modd", "modd"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvelUI::KvelUIDefaultListModel list;
        // The items go in before the log listens, so the expected lines hold the edit's messages
        // alone.
        for (int i = 0; i < 3; ++i) list.AppendItem(new LeafModel);
        MessageLog log;
        list.AddListener(&log);
        // The old items' 'modd' reaches this log through the items.
        for (uint32_t i = 0; i < list.GetSize(); ++i) list.GetItem(i)->AddListener(&log);
        c.edit(list);
        EXPECT_EQ(c.messages, log.lines);
        EXPECT_EQ(c.size, list.GetSize());
    }
}

TEST(KvelUIListModelTest, OutOfRangeIndicesRaiseAndChangeNothing) {
    KvelUI::KvelUIDefaultListModel list;
    list.AppendItem(new LeafModel);
    MessageLog log;
    list.AddListener(&log);
    EXPECT_THROW(list.GetItem(1), std::out_of_range);
    EXPECT_THROW(list.RemoveItem(1), std::out_of_range);
    // A refused call does not take the item over, so it is still the test's to delete after both
    // attempts. Index 1 would be valid for an insertion, being the size, which is why InsertItem
    // is tried with 2.
    LeafModel* spare = new LeafModel;
    EXPECT_THROW(list.ReplaceItem(1, spare), std::out_of_range);
    EXPECT_THROW(list.InsertItem(2, spare), std::out_of_range);
    delete spare;
    EXPECT_EQ(1u, list.GetSize());
    EXPECT_TRUE(log.lines.empty());
}

TEST(KvelUIListModelTest, RemoveAllSendsOneModcWithTheListEmptyAndDeletesAfterIt) {
    int deaths = 0;
    KvelUI::KvelUIDefaultListModel list;
    for (int i = 0; i < 3; ++i) list.AppendItem(new LeafModel(&deaths));
    MessageLog log;
    list.AddListener(&log);
    // Neither start value can come from the list, so an unchanged one would show that the callback
    // did not run.
    uint32_t sizeDuring = 99;
    int deathsDuring = -1;
    // Runs inside the broadcast. The list must already be empty while its items are still alive,
    // so that listeners holding pointers to them can let go first.
    log.onMessage = [&](uint32_t) {
        sizeDuring = list.GetSize();
        deathsDuring = deaths;
    };
    list.RemoveAllItems();
    EXPECT_EQ((Lines{"modc"}), log.lines);
    EXPECT_EQ(0u, sizeDuring);
    EXPECT_EQ(0, deathsDuring);
    EXPECT_EQ(3, deaths);
}

TEST(KvelUIListModelTest, DestroyingTheListSendsOnlyModdAndDeletesTheItems) {
    int deaths = 0;
    MessageLog log;
    {
        KvelUI::KvelUIDefaultListModel list;
        for (int i = 0; i < 3; ++i) list.AppendItem(new LeafModel(&deaths));
        list.AddListener(&log);
    }
    // The items go without "limc" or "modc": a list being destroyed no longer reports edits.
    EXPECT_EQ((Lines{"modd"}), log.lines);
    EXPECT_EQ(3, deaths);
}

TEST(KvelUIListModelTest, ItemsChangeOwnership) {
    int deaths = 0;
    KvelUI::KvelUIDefaultListModel list;
    auto* a = new LeafModel(&deaths);
    list.AppendItem(a);
    // Removal gives the item to the caller, and no death is counted. The list also stops listening
    // to it, which the silent log below proves.
    KvelUI::KvelUIModel* removed = list.RemoveItem(0);
    EXPECT_EQ(a, removed);
    EXPECT_EQ(0, deaths);
    // No longer heard by the list: its change reaches no list listener.
    MessageLog log;
    list.AddListener(&log);
    a->Changed();
    EXPECT_TRUE(log.lines.empty());
    list.AppendItem(a);
    // An item its owner deletes leaves the list no dangling listener.
    list.ReplaceItem(0, new LeafModel(&deaths));
    // The list owned the item again after the second append, so replacing it deletes it, exactly
    // once.
    EXPECT_EQ(1, deaths);
}

// An item held twice: its change names the first position; replacing or
// removing one copy keeps it alive and heard for the other.
TEST(KvelUIListModelTest, ItemHeldTwiceIsReportedAtItsFirstPositionAndKeptWhileHeld) {
    int deaths = 0;
    KvelUI::KvelUIDefaultListModel list;
    auto* shared = new LeafModel(&deaths);
    list.AppendItem(new LeafModel(&deaths));
    list.AppendItem(shared);
    list.AppendItem(new LeafModel(&deaths));
    list.AppendItem(shared);
    MessageLog log;
    list.AddListener(&log);
    // The shared item is at 1 and 3, and the change is reported for 1 only.
    shared->Changed();
    // Takes away the copy at 1 but leaves the one at 3, so the item must survive and the list must
    // go on listening to it.
    list.ReplaceItem(1, new LeafModel(&deaths));
    EXPECT_EQ(0, deaths);
    shared->Changed();
    list.InsertItem(0, new LeafModel(&deaths));
    shared->Changed();
    // In order: the change at 1, the replacement at 1, the change now found at 3, the insertion at
    // 0, and the change at 4, since the insertion pushed the item on by one.
    EXPECT_EQ((Lines{"limc 2 1 1", "limc 2 1 1", "limc 2 3 3", "limc 0 0 0", "limc 2 4 4"}), log.lines);
    // This was the last copy, so now the item is deleted.
    list.ReplaceItem(4, new LeafModel(&deaths));
    EXPECT_EQ(1, deaths);
}

TEST(KvelUIListModelTest, ListenerEditingTheListDuringItsBroadcast) {
    int deaths = 0;
    KvelUI::KvelUIDefaultListModel list;
    for (int i = 0; i < 4; ++i) list.AppendItem(new LeafModel(&deaths));
    MessageLog log;
    list.AddListener(&log);
    bool once = true;
    log.onMessage = [&](uint32_t code) {
        if (code == KvelUI::kListModelChanged && once) {
            // Cleared before the edits, because each of them broadcasts into this same callback.
            once = false;
            // Removes two items and adds one while the list tells of the change.
            delete list.RemoveItem(0);
            delete list.RemoveItem(0);
            list.AppendItem(new LeafModel(&deaths));
        }
    };
    KvelUI::KvelUIModel* third = list.GetItem(2);
    third->Changed();
    third->Changed();
    // The third item's change at 2 comes first, then the two removals at 0 and the append at 2
    // from within it. By its second change, two items before it are gone, so it is reported at 0.
    EXPECT_EQ((Lines{"limc 2 2 2", "limc 1 0 0", "limc 1 0 0", "limc 0 2 2", "limc 2 0 0"}), log.lines);
    EXPECT_EQ(2, deaths);
    // A listener that replaces the item whose change it hears.
    log.lines.clear();
    once = true;
    log.onMessage = [&](uint32_t) {
        if (once) {
            once = false;
            list.ReplaceItem(0, new LeafModel(&deaths));
        }
    };
    // The callback replaces the item whose Changed is still running, and the list deletes it as
    // part of that. The two lines are the change and the replacement, both at 0.
    list.GetItem(0)->Changed();
    EXPECT_EQ((Lines{"limc 2 0 0", "limc 2 0 0"}), log.lines);
    EXPECT_EQ(3, deaths);
}

TEST(KvelUIListModelTest, ListenerTakingANewItemOutAtOnce) {
    int deaths = 0;
    KvelUI::KvelUIDefaultListModel list;
    MessageLog log;
    list.AddListener(&log);
    KvelUI::KvelUIModel* taken = nullptr;
    bool once = true;
    log.onMessage = [&](uint32_t) {
        if (!once) return;
        once = false;
        // Takes the item out while AppendItem is still broadcasting its insertion. From here on it
        // belongs to the test, which deletes it below.
        taken = list.RemoveItem(0);
    };
    auto* item = new LeafModel(&deaths);
    list.AppendItem(item);
    EXPECT_EQ(item, taken);
    EXPECT_EQ(0u, list.GetSize());
    // The list no longer listens to it.
    EXPECT_FALSE(item->HasListener(&list));
    log.lines.clear();
    item->Changed();
    EXPECT_TRUE(log.lines.empty());
    delete taken;
    log.onMessage = nullptr;
    list.AppendItem(new LeafModel(&deaths));
    list.RemoveAllItems();
    EXPECT_EQ(2, deaths);
}

TEST(KvelUIListModelTest, MutableInterfaceWithoutAListModel) {
    // Implements the mutable interface alone, with no list model behind it. It has nobody to
    // broadcast an update to and no size to append at, so the brackets answer false and AppendItem
    // raises.
    struct Bare : KvelUI::KvelUIMutableListModel {
        bool CanInsert(uint32_t) override { return false; }
        bool CanRemove(uint32_t) override { return false; }
        void ReplaceItem(uint32_t, KvelUI::KvelUIModel*) override {}
        void InsertItem(uint32_t, KvelUI::KvelUIModel*) override {}
        KvelUI::KvelUIModel* RemoveItem(uint32_t) override { return nullptr; }
    } bare;
    EXPECT_FALSE(bare.BeginUpdate());
    EXPECT_FALSE(bare.EndUpdate());
    EXPECT_THROW(bare.AppendItem(nullptr), std::logic_error);
}

// An unchanged handler refuses export and import alike, though it still names actions for both.
TEST(KvelUIListModelTest, TransferHandlerDefaults) {
    KvelUI::KvelUIListModelTransferHandler handler;
    EXPECT_FALSE(handler.CanExport(nullptr, nullptr));
    EXPECT_EQ(nullptr, handler.CreateExportData(nullptr, nullptr));
    EXPECT_EQ(2u, handler.GetSourceActions());
    EXPECT_FALSE(handler.CanImport(nullptr, nullptr, 0));
    EXPECT_EQ(2u, handler.GetImportActions(nullptr, nullptr, 0));
}

class NameFormatter : public KvelUI::KvelUIModelFormatter {
public:
    // The text depends only on which model is asked for: "apple" for fFirst, "Banana" for any
    // other.
    KvelSys::Core::uni16string Format(KvelUI::KvelUIModel* model) override {
        return model == fFirst ? u"apple" : u"Banana";
    }
    KvelUI::KvelUIModel* fFirst = nullptr;
};

TEST(KvelUIModelTest, DefaultMatcherOrdersTextAgainstTheFormattedModel) {
    LeafModel apple, banana;
    auto* formatter = new NameFormatter;
    formatter->fFirst = &apple;
    KvelUI::KvelUIDefaultModelMatcher caseless(formatter, 9);
    EXPECT_TRUE(caseless.TextLess(u"APPLE", &banana));
    // Equal text is less in neither direction, here or in the next check. A search relies on that
    // to stop at a match.
    EXPECT_FALSE(caseless.TextLess(u"APPLE", &apple));
    EXPECT_FALSE(caseless.ModelLess(&apple, u"APPLE"));
    EXPECT_TRUE(caseless.ModelLess(&apple, u"b"));
    EXPECT_FALSE(caseless.ModelLess(&banana, u"b"));
    auto* exactFormatter = new NameFormatter;
    exactFormatter->fFirst = &apple;
    KvelUI::KvelUIDefaultModelMatcher exact(exactFormatter, 0);
    // Upper case sorts before lower case without the flag.
    EXPECT_TRUE(exact.TextLess(u"APPLE", &apple));
    // Without a formatter there is no text to compare, so both directions answer false.
    KvelUI::KvelUIDefaultModelMatcher none(nullptr, 9);
    EXPECT_FALSE(none.TextLess(u"a", &apple));
    EXPECT_FALSE(none.ModelLess(&apple, u"b"));
}

}  // namespace
