// Popups, popup list and popup views, the popup menu pane and the combo
// box, over in-memory drop-down controls.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUIApplication.h"
#include "KvelUIChoicesTestSupport.h"
#include "KvelUIDrawingImage.h"
#include "KvelUIEvent.h"
#include "KvelUIMenu.h"
#include "KvelUIPaneComboBox.h"
#include "KvelUIPaneEditEntry.h"
#include "KvelUIPanePopup.h"
#include "KvelUIPanePopupMenu.h"
#include "KvelUIStringModels.h"
#include "KvelUITestSupport.h"
#include "KvelUIValueModels.h"
#include "Listener.h"

using KvelSys::Core::FourCharCode;
using KvelSys::Core::uni16string;
using KvelUI::KvelUIDescriptionRecord;
using KvelUI::MakeRect;
using kveluitest::ImpOf;
using kveluitest::MemoryComboBoxImp;
using kveluitest::MemoryPopupImp;
using kveluitest::MemoryPopupMenuImp;

namespace choices_test {

using Log = std::vector<std::string>;

// Takes the bytes from the top down with shifts of 24, 16, 8 and 0, so the most significant byte
// becomes the first character: 0x70766C75 gives "pvlu".
std::string ChoiceCode(uint32_t code) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) text[static_cast<size_t>(i)] = static_cast<char>(code >> (24 - 8 * i));
    return text;
}

// The four-character messages a pane sends, focus and geometry news left
// out.
class ChoiceMessages : public KvelSys::Listener {
public:
    // Messages left out of the log still return true, so the sender gets the same answer for every
    // code.
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter*) override {
        const std::string entry = ChoiceCode(code);
        if (entry != "pgfo" && entry != "plfo" && entry != "pgeo") fHeard.push_back(entry);
        return true;
    }
    // Swapping empties the log while handing it over, so each Take holds just the messages since
    // the previous one. A test that needs two checks on the same messages must keep the returned
    // copy.
    Log Take() {
        Log heard;
        heard.swap(fHeard);
        return heard;
    }
    Log fHeard;
};

// Records the commands the chain hands it and takes them all.
class ChoiceCommander : public KvelUI::KvelUICommander {
public:
    bool HandleCommand(uint32_t command) override {
        fCommands.push_back(ChoiceCode(command));
        return true;
    }
    Log fCommands;
};

// A list of integer items that announces each change in one piece.
class IntListModel : public KvelUI::KvelUIListModel {
public:
    // Each item sits behind its own pointer, so the addresses GetItem returns stay valid when the
    // vector grows or shifts. They end when their item is erased.
    explicit IntListModel(const std::vector<int32_t>& values) {
        for (int32_t value : values) fItems.push_back(std::make_unique<KvelUI::KvelUIPersistentIntModel>(value));
    }
    uint32_t GetSize() override { return static_cast<uint32_t>(fItems.size()); }
    KvelUI::KvelUIModel* GetItem(uint32_t index) override { return fItems.at(index).get(); }
    // The item is in the list before ItemsInserted is sent, so a listener that reads the list
    // while handling the news already finds it. The announced range is inclusive, hence the same
    // index twice.
    void Insert(uint32_t index, int32_t value) {
        fItems.insert(fItems.begin() + index, std::make_unique<KvelUI::KvelUIPersistentIntModel>(value));
        ItemsInserted(index, index);
    }
    void Append(int32_t value) { Insert(GetSize(), value); }
    // Both ends are inclusive, hence the + 1: RemoveRange(2, 3) on eight items leaves six. The
    // items are already destroyed when ItemsRemoved goes out, so a listener must work from the
    // indices and not from item pointers it kept.
    void RemoveRange(int32_t first, int32_t last) {
        fItems.erase(fItems.begin() + first, fItems.begin() + last + 1);
        ItemsRemoved(static_cast<uint32_t>(first), static_cast<uint32_t>(last));
    }

private:
    std::vector<std::unique_ptr<KvelUI::KvelUIPersistentIntModel>> fItems;
};

// The model must be a KvelUIIntModel, as the items and value models of these tests are; the cast
// result is used directly.
int32_t IntOf(KvelUI::KvelUIModel* model) { return dynamic_cast<KvelUI::KvelUIIntModel*>(model)->GetValue(); }

class ParityGrouper : public KvelUI::KvelUIModelGrouper {
public:
    // Compares remainders, so 1 and 3 share a group and so do 2 and 4. A negative odd number has
    // remainder -1 and would not join the positive odd ones.
    bool SameGroup(KvelUI::KvelUIModel* a, KvelUI::KvelUIModel* b) override { return IntOf(a) % 2 == IntOf(b) % 2; }
};

class DescendingComparator : public KvelUI::KvelUIModelComparator {
public:
    // The larger integer counts as the lesser one, which puts 4 ahead of 3 in a sorted list.
    bool Less(KvelUI::KvelUIModel* a, KvelUI::KvelUIModel* b) override { return IntOf(a) > IntOf(b); }
};

class AboveFilter : public KvelUI::KvelUIModelFilter {
public:
    explicit AboveFilter(int32_t floor) : fFloor(floor) {}
    // The floor itself is refused: with a floor of 2, the values 1 to 4 leave 3 and 4.
    bool Accept(KvelUI::KvelUIModel* model) override { return IntOf(model) > fFloor; }
    int32_t fFloor;
};

// The value model holds the chosen item's integer.
class IntValueMapper : public KvelUI::KvelUIListModelMapper {
public:
    // Notes every call, also one with index -1, so a test can tell how often the view wrote and
    // not just the final value.
    void MapIndexToValue(KvelUI::KvelUIModel* value, KvelUI::KvelUIListModel* list, int32_t index) override {
        fWrites.push_back(index);
        // A negative index has no item to read, so the value model keeps its last integer.
        if (index >= 0)
            dynamic_cast<KvelUI::KvelUIIntModel*>(value)->SetValue(IntOf(list->GetItem(static_cast<uint32_t>(index))));
    }
    // Walks from the front and returns the first equal item: in {10, 20, 30} the value 20 gives 1.
    // A missing list, an empty one or an unknown value gives -1, meaning no selection.
    int32_t MapValueToIndex(KvelUI::KvelUIListModel* list, KvelUI::KvelUIModel* value) override {
        for (uint32_t i = 0; list && i < list->GetSize(); ++i)
            if (IntOf(list->GetItem(i)) == IntOf(value)) return static_cast<int32_t>(i);
        return -1;
    }
    // Refers to a vector of the test, which must outlive the mapper. The test declares it before
    // the view, so it is destroyed after the view.
    std::vector<int32_t>& fWrites;
    explicit IntValueMapper(std::vector<int32_t>& writes) : fWrites(writes) {}
};

std::vector<uni16string> Texts(std::initializer_list<const char16_t*> texts) {
    std::vector<uni16string> result;
    for (const char16_t* text : texts) result.emplace_back(text);
    return result;
}

class ChoicesTest : public ::testing::Test {
protected:
    // The test factory is installed before the application and the root window are made, so that
    // the controls created from then on are the in-memory ones ImpOf looks up.
    void SetUp() override {
        kveluitest::InstallTestFactory();
        fApplication = std::make_unique<KvelUI::KvelUIApplication>();
        fRoot = kveluitest::MakeTestRoot(MakeRect(0, 0, 300, 400));
    }
    // Panes in these tests are locals of the test body and are gone by now. The window goes next
    // and the application last, the reverse of SetUp.
    void TearDown() override {
        fRoot.window.reset();
        fApplication.reset();
    }
    // Sends a key press without modifiers or text and reports whether something marked it handled.
    // False means the pane let the key go on, even if it acted on it.
    bool Key(KvelUI::KvelUIPane* pane, uint32_t key) {
        KvelUI::KvelUIKeyboardEvent event(FourCharCode("keyd"), key, 0, 0, uni16string());
        pane->HandleEvent(event);
        return event.IsHandled();
    }

    std::unique_ptr<KvelUI::KvelUIApplication> fApplication;
    kveluitest::TestRoot fRoot;
    ChoiceMessages fLog;
};

TEST_F(ChoicesTest, PopupSelectsTheFirstInsertionAndKeepsTheSelectedItemAfterwards) {
    KvelUI::KvelUIPanePopup popup(fRoot.get(), 10);
    auto& imp = ImpOf<MemoryPopupImp>(popup);
    popup.AddListener(&fLog);
    // Looking up a value in an empty popup answers -1 and does not throw.
    EXPECT_EQ(popup.FindItemWithValue(3), -1);
    popup.AppendItems(Texts({u"A", u"B", u"C"}));
    EXPECT_EQ(popup.GetSelectedIndex(), 0);
    // Three items arrive in one call, and the selection of the first one is announced once.
    EXPECT_EQ(fLog.Take(), Log({"pval"}));
    // Inserting at 0 moves A from index 0 to 1. The empty text then becomes a separator at index
    // 4, and both new items carry the value 7 to set up the lookup below.
    popup.InsertItem(0, u"Z", 7);
    popup.AppendItem(u"", 7);
    // The selected item moved with the insertion and stays selected.
    EXPECT_EQ(popup.GetSelectedIndex(), 1);
    // The index changed but the selected item did not, so no "pval" is sent.
    EXPECT_EQ(fLog.Take(), Log());
    EXPECT_EQ(popup.GetItemTexts(), Texts({u"Z", u"A", u"B", u"C", u""}));
    // Indices 0 and 4 both hold 7; the lower one is found.
    EXPECT_EQ(popup.FindItemWithValue(7), 0);
    EXPECT_EQ(popup.GetItemValue(4), 7);
    // The getters throw outside 0 to 4, whereas SetSelectedIndex below ignores an index out of
    // range.
    EXPECT_THROW(popup.GetItemValue(5), std::out_of_range);
    EXPECT_THROW(popup.GetItemText(-1), std::out_of_range);
    // A separator is disabled and never selected.
    EXPECT_FALSE(imp.IsItemEnabled(4));
    // Three calls that must change nothing: a separator, an index past the end and the index
    // already selected.
    popup.SetSelectedIndex(4);
    popup.SetSelectedIndex(9);
    popup.SetSelectedIndex(1);
    EXPECT_EQ(popup.GetSelectedIndex(), 1);
    EXPECT_EQ(fLog.Take(), Log());
    popup.SetSelectedIndex(3);
    EXPECT_EQ(fLog.Take(), Log({"pval"}));
    // Choose plays the user: the control changes first and then tells the pane. That path sends
    // "pvlu" before "pval", while a selection made by code sends "pval" alone.
    imp.Choose(2);
    EXPECT_EQ(fLog.Take(), Log({"pvlu", "pval"}));
    // The imp starts with variant -1, so 0 here proves that the call reached it.
    popup.SetVariant(0);
    EXPECT_EQ(imp.fVariant, 0);
    // Replacing the five items drops the old selection at index 2 and selects the new first item.
    popup.SetItems(Texts({u"X"}));
    EXPECT_EQ(popup.GetItemCount(), 1);
    EXPECT_EQ(popup.GetSelectedIndex(), 0);
    popup.RemoveListener(&fLog);
}

// Item 2 of 0 to 3 is selected and then disabled. The selection goes to 0, the lowest enabled
// index, and not to a neighbour such as 1 or 3.
TEST_F(ChoicesTest, PopupDisablingTheSelectedItemSelectsTheLowestEnabledOther) {
    KvelUI::KvelUIPanePopup popup(fRoot.get(), 10);
    auto& imp = ImpOf<MemoryPopupImp>(popup);
    popup.AppendItems(Texts({u"0", u"1", u"2", u"3"}));
    popup.SetSelectedIndex(2);
    popup.AddListener(&fLog);
    // Forgets the calls from filling and selecting, so the comparison below covers SetItemEnabled
    // alone.
    imp.fList.fCalls.clear();
    popup.SetItemEnabled(2, false);
    EXPECT_EQ(fLog.Take(), Log({"pval"}));
    // The replacement is selected before the old item is disabled, so the control is not left with
    // a disabled selection between the two calls.
    EXPECT_EQ(imp.fList.fCalls, Log({"select 0", "disable 2"}));
    // Disabling an item that is not selected leaves the selection alone and sends nothing.
    popup.SetItemEnabled(1, false);
    EXPECT_EQ(popup.GetSelectedIndex(), 0);
    EXPECT_EQ(fLog.Take(), Log());
    popup.RemoveListener(&fLog);
}

// The last argument of SetItemImage decides ownership: true hands the picture to the popup, false
// leaves it with the caller.
TEST_F(ChoicesTest, PopupOwnsOnlyTheImagesItTakes) {
    KvelUI::KvelUIPanePopup popup(fRoot.get(), 10);
    auto& imp = ImpOf<MemoryPopupImp>(popup);
    popup.AppendItems(Texts({u"A", u"B"}));
    // Declared after the popup, so it is destroyed first. The popup has dropped its pointer by
    // then, because RemoveAllItems runs earlier.
    KvelUI::KvelUIDrawingImage kept(0, 4, 4);
    popup.SetItemImage(0, new KvelUI::KvelUIDrawingImage(0, 2, 2), true);
    // Replaces an owned picture with another. Nobody but the popup still knows the first one, so
    // the popup has to delete it here.
    popup.SetItemImage(0, new KvelUI::KvelUIDrawingImage(0, 3, 3), true);
    popup.SetItemImage(1, &kept, false);
    EXPECT_EQ(imp.fImages[1], &kept);
    EXPECT_THROW(popup.SetItemImage(2, &kept, false), std::out_of_range);
    // Leak and double-free checks run under the sanitizer: the taken
    // pictures go with the items, the kept one stays the caller's.
    popup.RemoveAllItems();
    EXPECT_EQ(popup.GetItemCount(), 0);
    popup.AppendItems(Texts({u"C"}));
    // This picture is still set when the test ends, which leaves its deletion to the popup's
    // destructor.
    popup.SetItemImage(0, new KvelUI::KvelUIDrawingImage(0, 2, 2), true);
}

// Records with the same number describe one item: 1 and 3 have a text and a value, 4 has a text
// alone, and 2 has the code "----" in place of a text pointer, which makes it a separator. Items
// without an "id  " record get the value 0.
TEST_F(ChoicesTest, PopupReadsItsItemsFromTheDescription) {
    // Text and menu addresses are stored as integers, so what they point to must still exist when
    // the popup reads the records. The arrays are static and the texts are literals. The all-zero
    // record ends each table.
    static const KvelUIDescriptionRecord menu[] = {
        {0, FourCharCode("ctxt"), static_cast<intptr_t>(FourCharCode("ppct"))},
        {1, FourCharCode("titu"), reinterpret_cast<intptr_t>(u"Small")},
        {1, FourCharCode("id  "), 11},
        {2, FourCharCode("titu"), static_cast<intptr_t>(FourCharCode("----"))},
        {3, FourCharCode("titu"), reinterpret_cast<intptr_t>(u"Large")},
        {3, FourCharCode("id  "), 33},
        {4, FourCharCode("titu"), reinterpret_cast<intptr_t>(u"Plain")},
        {0, 0, 0}};
    // The number 10 matches the pane's id, which ties these records to the popup created below.
    static const KvelUIDescriptionRecord description[] = {
        {10, FourCharCode("fram"), 0},
        {10, FourCharCode("menu"), reinterpret_cast<intptr_t>(menu)},
        {0, 0, 0}};
    KvelUI::KvelUIPanePopup popup(fRoot.get(), 10, description);
    EXPECT_EQ(popup.GetItemTexts(), Texts({u"Small", u"", u"Large", u"Plain"}));
    EXPECT_EQ(popup.GetItemValue(0), 11);
    EXPECT_EQ(popup.GetItemValue(1), 0);
    EXPECT_EQ(popup.GetItemValue(2), 33);
    EXPECT_EQ(popup.GetItemValue(3), 0);
    EXPECT_FALSE(ImpOf<MemoryPopupImp>(popup).IsItemEnabled(1));
    EXPECT_EQ(popup.GetSelectedIndex(), 0);
    // The window's texts are its own again afterwards.
    uint32_t context = 0;
    const KvelUI::KvelUIStringTableEntry* strings = nullptr;
    std::string collection;
    // While the menu is read its "ctxt" record puts "ppct" in force. If that were left on the
    // window, this call would return it.
    fRoot.window->GetLocalization(context, strings, collection);
    EXPECT_NE(context, FourCharCode("ppct"));
}

// An empty model still gives the control one line, the view's empty text. That line stands for no
// model item, so the selected model index stays -1 whatever the control shows.
TEST_F(ChoicesTest, ListViewWithoutEntriesShowsTheEmptyTextSelected) {
    KvelUI::KvelUIPanePopupListView view(fRoot.get(), 10, nullptr);
    auto& imp = ImpOf<MemoryPopupImp>(view);
    IntListModel model({});
    view.SetFormatter(new KvelUI::KvelUIIntModelFormatter);
    view.SetModel(&model);
    ASSERT_FALSE(view.GetEmptyText().empty());
    EXPECT_EQ(imp.fList.fTexts, std::vector<uni16string>({view.GetEmptyText()}));
    // The placeholder is enabled, unlike a separator, because it has to be shown as the selection.
    EXPECT_TRUE(imp.IsItemEnabled(0));
    EXPECT_EQ(imp.fList.fSelected, 0);
    view.AddListener(&fLog);
    imp.Choose(0);
    // Choosing the placeholder is no change of selection, so a user action sends nothing here.
    EXPECT_EQ(fLog.Take(), Log());
    EXPECT_EQ(view.GetSelectedModelIndex(), -1);
    view.RemoveListener(&fLog);
}

// The entry list translates rows of the control to model indices, with -1 for a separator.
// Grouper, comparator and filter each rebuild that list, and the selection is followed by model
// index through the rebuilds.
TEST_F(ChoicesTest, ListViewFiltersSortsAndGroupsWithSeparators) {
    KvelUI::KvelUIPanePopupListView view(fRoot.get(), 10, nullptr);
    auto& imp = ImpOf<MemoryPopupImp>(view);
    IntListModel model({1, 2, 3, 4});
    view.SetModel(&model);
    view.SetFormatter(new KvelUI::KvelUIIntModelFormatter);
    view.SetGrouper(new ParityGrouper);
    // The values 1 to 4 have indices 0 to 3. The odd ones come first because 1 leads the list,
    // then a separator, then the even ones.
    EXPECT_EQ(view.GetEntryIndices(), std::vector<int32_t>({0, 2, -1, 1, 3}));
    EXPECT_EQ(imp.fList.fTexts, Texts({u"1", u"3", u"", u"2", u"4"}));
    EXPECT_FALSE(imp.IsItemEnabled(2));
    // Nothing was selected: the first entry is.
    EXPECT_EQ(view.GetSelectedModelIndex(), 0);
    view.SetSelectedModelIndex(3);
    // Model index 3 is the value 4. It sits in row 4 because the separator takes row 2.
    EXPECT_EQ(imp.fList.fSelected, 4);
    imp.Choose(1);
    // Row 1 holds the value 3, which is model index 2.
    EXPECT_EQ(view.GetSelectedModelIndex(), 2);
    view.SetComparator(new DescendingComparator);
    // Sorting gives 4, 3, 2, 1. Grouping then pulls the even values together behind the leading 4,
    // and the odd ones follow.
    EXPECT_EQ(imp.fList.fTexts, Texts({u"4", u"2", u"", u"3", u"1"}));
    // Only 4 and 3 pass. They differ in parity, so the separator stays between them, and the
    // selected value 3 moves to row 2.
    view.SetFilter(new AboveFilter(2));
    EXPECT_EQ(imp.fList.fTexts, Texts({u"4", u"", u"3"}));
    EXPECT_EQ(imp.fList.fSelected, 2);
    view.AddListener(&fLog);
    // An index no entry shows clears the selection quietly.
    view.SetSelectedModelIndex(0);
    // Model index 0 is the value 1, which the filter refuses, so no row can show it.
    EXPECT_EQ(view.GetSelectedModelIndex(), -1);
    EXPECT_EQ(fLog.Take(), Log());
    view.RemoveListener(&fLog);
}

TEST_F(ChoicesTest, ListViewFollowsRemovalsBeforeAndAroundTheSelection) {
    struct Case {
        // The selection and the inclusive range to remove are model indices, and count is the
        // number of items at the start. The last field tells whether "lslc" must be the first
        // message heard.
        int32_t selected, first, last, count;
        int32_t expected;
        bool heard;
    };
    // In turn: two items before the selection go, so 5 becomes 3; the selected 4 goes with 2 to 5,
    // so the first entry is selected; all four items go, so nothing is left to select; items
    // behind the selection go, so 1 stays and no "lslc" is sent.
    const Case cases[] = {{5, 2, 3, 8, 3, true}, {4, 2, 5, 8, 0, true}, {1, 0, 3, 4, -1, true}, {1, 3, 4, 6, 1, false}};
    for (const Case& c : cases) {
        std::vector<int32_t> values;
        for (int32_t i = 0; i < c.count; ++i) values.push_back(i);
        // The model is declared before the view, so the view is destroyed while the model it
        // listens to still exists.
        IntListModel model(values);
        KvelUI::KvelUIPanePopupListView view(fRoot.get(), 10, nullptr);
        view.SetFormatter(new KvelUI::KvelUIIntModelFormatter);
        view.SetModel(&model);
        // Selected before the listener is added, which keeps this change out of the log.
        view.SetSelectedModelIndex(c.selected);
        view.AddListener(&fLog);
        model.RemoveRange(c.first, c.last);
        // Taken once and kept, because the check below reads the log twice and a second Take would
        // be empty.
        const Log heard = fLog.Take();
        EXPECT_EQ(view.GetSelectedModelIndex(), c.expected) << c.selected << " " << c.first << "-" << c.last;
        EXPECT_EQ(!heard.empty() && heard.front() == "lslc", c.heard);
        // The first case leaves 8 - 2 = 6 entries and the third leaves none: the line with the
        // empty text is not an entry.
        EXPECT_EQ(view.GetEntryIndices().size(), static_cast<size_t>(c.count - (c.last - c.first + 1)));
        view.RemoveListener(&fLog);
    }
}

TEST_F(ChoicesTest, ListViewShowsTheOldItemsUntilTheLastBatchEnds) {
    IntListModel model({1, 2});
    KvelUI::KvelUIPanePopupListView view(fRoot.get(), 10, nullptr);
    auto& imp = ImpOf<MemoryPopupImp>(view);
    view.SetFormatter(new KvelUI::KvelUIIntModelFormatter);
    view.SetModel(&model);
    view.SetSelectedModelIndex(1);
    // Updates nest. The view must count the beginnings, since each ending closes just one of them.
    model.BroadcastBeginUpdate();
    model.BroadcastBeginUpdate();
    model.Append(3);
    model.Append(4);
    model.BroadcastEndUpdate();
    // One batch is still open after the first ending, so the control keeps its two old rows
    // although the model already has four.
    EXPECT_EQ(imp.fList.fTexts, Texts({u"1", u"2"}));
    imp.fList.fCalls.clear();
    model.BroadcastEndUpdate();
    EXPECT_EQ(imp.fList.fTexts, Texts({u"1", u"2", u"3", u"4"}));
    // The two appends become one rebuild with a single insertion of four rows, and the selection
    // is put back afterwards because removing all rows cleared it.
    EXPECT_EQ(imp.fList.fCalls, Log({"removeAll", "insert 0+4", "select 1"}));
    // An insertion before the selection moves it.
    model.Insert(0, 0);
    // The value 2 moved from index 1 to 2. Outside a batch the view follows at once.
    EXPECT_EQ(view.GetSelectedModelIndex(), 2);
    EXPECT_EQ(imp.fList.fSelected, 2);
    // A whole change forgets the selection and selects the first entry.
    model.Changed();
    EXPECT_EQ(view.GetSelectedModelIndex(), 0);
    EXPECT_EQ(imp.fList.fSelected, 0);
}

TEST_F(ChoicesTest, PopupViewKeepsItsValueModelInStepThroughItsMapper) {
    IntListModel model({10, 20, 30});
    // The value 30 is the item at index 2, so coupling the view to it must move the selection away
    // from the default 0.
    KvelUI::KvelUIPersistentIntModel value(30);
    std::vector<int32_t> writes;
    KvelUI::KvelUIPanePopupView view(fRoot.get(), 10, nullptr);
    auto& imp = ImpOf<MemoryPopupImp>(view);
    EXPECT_EQ(view.GetKind(), FourCharCode("popv"));
    view.SetFormatter(new KvelUI::KvelUIIntModelFormatter);
    view.SetModel(&model);
    view.SetValueModel(&value);
    writes.clear();
    // Without a mapper nothing couples.
    EXPECT_EQ(view.GetSelectedModelIndex(), 0);
    // Setting the mapper couples at once: the value 30 is looked up and gives index 2, and that
    // index is then written back exactly once.
    view.SetMapper(new IntValueMapper(writes));
    EXPECT_EQ(view.GetSelectedModelIndex(), 2);
    EXPECT_EQ(imp.fList.fSelected, 2);
    EXPECT_EQ(writes, std::vector<int32_t>({2}));
    // From the value to the view: 20 is found at index 1 and the control follows.
    value.SetValue(20);
    EXPECT_EQ(imp.fList.fSelected, 1);
    // From the view to the value: the user's row 0 is mapped to the item 10 and stored.
    imp.Choose(0);
    EXPECT_EQ(value.GetValue(), 10);
    EXPECT_EQ(view.GetSelectedModelIndex(), 0);
}

// Items whose commands go down the chain; the menu notes each one run.
class RecordingChoiceMenu : public KvelUI::KvelUIMenu {
public:
    // The command is noted whether or not the menu takes it. With fTakes false the command goes on
    // from the menu to the application's target.
    bool HandleMenuCommand(KvelUI::KvelUIMenuItem* item) override {
        fRun.push_back(ChoiceCode(item->GetCommand()));
        return fTakes;
    }
    Log fRun;
    bool fTakes = true;
};

// The item joins the menu through its constructor argument, so the returned pointer is for
// reference and the caller does not delete it.
KvelUI::KvelUIMenuItem* AddChoiceItem(KvelUI::KvelUIMenu& menu, const char16_t* text, uint32_t command,
                                      bool enabled = true) {
    auto* item = new KvelUI::KvelUIMenuItem(text, &menu);
    item->SetCommand(command);
    item->SetEnabled(enabled);
    return item;
}

TEST_F(ChoicesTest, PopupMenuRunsTheItemItSelects) {
    KvelUI::KvelUIPanePopupMenu pane(fRoot.get(), 10);
    auto& imp = ImpOf<MemoryPopupMenuImp>(pane);
    pane.AddListener(&fLog);
    EXPECT_EQ(pane.GetSelectedCommand(), 0u);
    auto* menu = new RecordingChoiceMenu;
    AddChoiceItem(*menu, u"One", FourCharCode("one "));
    AddChoiceItem(*menu, u"Two", FourCharCode("two "));
    KvelUI::KvelUIMenuItem* three = AddChoiceItem(*menu, u"Three", FourCharCode("thre"));
    // Setting the menu selects its first item and also runs it, which is why "one " appears
    // without any user action. True hands the menu over to the pane.
    pane.SetMenu(menu, true);
    EXPECT_EQ(menu->fRun, Log({"one "}));
    EXPECT_EQ(fLog.Take(), Log({"pval"}));
    EXPECT_EQ(pane.GetItemTexts(), Texts({u"One", u"Two", u"Three"}));
    // Items that come from a menu have the value 0; an index past them throws.
    EXPECT_EQ(pane.GetItemValue(2), 0);
    EXPECT_THROW(pane.GetItemValue(3), std::out_of_range);
    // Selecting by command or item does not run it.
    pane.SelectItemWithCommand(FourCharCode("none"));
    // An unknown command leaves the selection as it is and sends nothing.
    EXPECT_EQ(fLog.Take(), Log());
    pane.SelectItemWithCommand(FourCharCode("two "));
    EXPECT_EQ(pane.GetSelectedCommand(), FourCharCode("two "));
    pane.SelectMenuItem(three);
    EXPECT_EQ(pane.GetSelectedMenuItem(), three);
    EXPECT_EQ(fLog.Take(), Log({"pval", "pval"}));
    EXPECT_EQ(menu->fRun, Log({"one "}));
    // Selecting by index runs the item, in contrast to the two calls above. Code that just wants
    // to show a state has to select by command or item.
    pane.SetSelectedIndex(1);
    EXPECT_EQ(menu->fRun, Log({"one ", "two "}));
    EXPECT_EQ(fLog.Take(), Log({"pval"}));
    // A user choice goes through the menu to the chain.
    ChoiceCommander commander;
    fApplication->SetTarget(&commander);
    // The menu now declines the command, so it has to reach the commander set as target.
    menu->fTakes = false;
    imp.Choose(0);
    EXPECT_EQ(commander.fCommands, Log({"one "}));
    EXPECT_EQ(fLog.Take(), Log({"pvlu", "pval"}));
    // An index outside the items is no error.
    pane.SetItemEnabled(7, false);
    // The commander is a local and ends with this body, while the application lives until
    // TearDown, so the target is cleared first.
    fApplication->SetTarget(nullptr);
    pane.RemoveListener(&fLog);
}

TEST_F(ChoicesTest, PopupMenuMovesOffADisabledFirstItemAndSkipsALeadingSeparator) {
    KvelUI::KvelUIPanePopupMenu pane(fRoot.get(), 10);
    pane.AddListener(&fLog);
    auto* menu = new RecordingChoiceMenu;
    AddChoiceItem(*menu, u"One", FourCharCode("one "), false);
    AddChoiceItem(*menu, u"Two", FourCharCode("two "));
    AddChoiceItem(*menu, u"Three", FourCharCode("thre"));
    pane.SetMenu(menu, true);
    // The first item is selected and run although it is disabled. Disabling it in the pane then
    // moves the selection to the next enabled item, which runs too, hence two commands and two
    // "pval".
    EXPECT_EQ(menu->fRun, Log({"one ", "two "}));
    EXPECT_EQ(fLog.Take(), Log({"pval", "pval"}));
    EXPECT_EQ(pane.GetSelectedIndex(), 1);

    auto* separated = new RecordingChoiceMenu;
    new KvelUI::KvelUIMenuItemSeparator(separated);
    AddChoiceItem(*separated, u"Two", FourCharCode("two "));
    pane.SetMenu(separated, true);
    // With a separator in front nothing is selected: the item at index 1 is not taken in its
    // place, nothing runs, and the selected command is 0.
    EXPECT_EQ(pane.GetSelectedIndex(), -1);
    EXPECT_EQ(separated->fRun, Log());
    EXPECT_EQ(pane.GetSelectedCommand(), 0u);
    pane.RemoveListener(&fLog);
}

TEST_F(ChoicesTest, PopupMenuWithPlainItemsBroadcastsTheUserChange) {
    KvelUI::KvelUIPanePopupMenu pane(fRoot.get(), 10);
    auto& imp = ImpOf<MemoryPopupMenuImp>(pane);
    pane.AddListener(&fLog);
    pane.AppendItem(u"A", 5);
    pane.AppendItem(u"B", 6);
    // The first item is selected and announced as it arrives. The second finds a selection and
    // stays silent.
    EXPECT_EQ(fLog.Take(), Log({"pval"}));
    // Without a menu the pane keeps the values given with the items.
    EXPECT_EQ(pane.GetItemValue(1), 6);
    imp.Choose(1);
    // The order matches the plain popup: the user message first, then the change of value.
    EXPECT_EQ(fLog.Take(), Log({"pvlu", "pval"}));
    pane.SetItems(Texts({u"C"}));
    EXPECT_EQ(pane.GetItemCount(), 1);
    pane.RemoveListener(&fLog);
}

TEST_F(ChoicesTest, ComboBoxRefreshesItsListAtTheLastBatchEnd) {
    KvelUI::KvelUIPaneComboBox box(fRoot.get(), 10, nullptr);
    auto& imp = ImpOf<MemoryComboBoxImp>(box);
    EXPECT_EQ(box.GetKind(), FourCharCode("cbox"));
    box.SetItems(Texts({u"own"}));
    KvelUI::KvelUIStringListModel list;
    list.AppendString(u"a");
    // The strings of a list model replace the box's own items in the control, while GetItems goes
    // on returning the own ones.
    box.SetListModel(&list);
    EXPECT_EQ(imp.fItems, Texts({u"a"}));
    list.BroadcastBeginUpdate();
    list.BroadcastBeginUpdate();
    list.AppendString(u"b");
    list.BroadcastEndUpdate();
    // The inner ending leaves one batch open, so "b" is not shown yet.
    EXPECT_EQ(imp.fItems, Texts({u"a"}));
    list.BroadcastEndUpdate();
    EXPECT_EQ(imp.fItems, Texts({u"a", u"b"}));
    list.AppendString(u"c");
    EXPECT_EQ(imp.fItems, Texts({u"a", u"b", u"c"}));
    // The owner's items stay as they were.
    EXPECT_EQ(box.GetItems(), Texts({u"own"}));
    // Without a list model the control falls back to the box's own items, which is why those are
    // kept apart.
    box.SetListModel(nullptr);
    EXPECT_EQ(imp.fItems, Texts({u"own"}));
    box.AddItem(u"more");
    EXPECT_EQ(imp.fItems, Texts({u"own", u"more"}));
    box.SetSampleText(u"abc");
    int32_t width = 0, height = 0;
    box.GetMinimumSize(width, height);
    EXPECT_EQ(width, 34);
    EXPECT_EQ(height, 20);
}

TEST_F(ChoicesTest, ComboBoxCommitsOnReturnAndRestoresOnEscape) {
    KvelUI::KvelUIPaneComboBox box(fRoot.get(), 10, nullptr);
    auto& imp = ImpOf<MemoryComboBoxImp>(box);
    KvelUI::KvelUIPersistentStringModel model(u"first");
    box.SetItems(Texts({u"first", u"second"}));
    box.SetModel(&model);
    EXPECT_EQ(imp.fText, u"first");
    box.AddListener(&fLog);
    // Type changes the text in the control and reports it, as a keystroke would. It is announced
    // as an edit, "vale", and not as a commit.
    imp.Type(u"second");
    EXPECT_EQ(fLog.Take(), Log({"vale"}));
    // Return commits and goes on to the window's default button.
    EXPECT_FALSE(Key(&box, 13));
    // The commit writes to the model although the key is reported as not handled.
    EXPECT_EQ(model.GetValue(), u"second");
    EXPECT_EQ(fLog.Take(), Log({"vala"}));
    imp.Type(u"typed");
    // Throws away the message from typing so that the next check sees Escape alone.
    fLog.Take();
    EXPECT_FALSE(Key(&box, 27));
    // Escape goes back to the last committed text, "second", and not to the "first" the model
    // started with.
    EXPECT_EQ(imp.fText, u"second");
    EXPECT_EQ(fLog.Take(), Log({"pval", "valc"}));
    imp.Type(u"pad");
    // Key 43 commits the typed text as Return does.
    Key(&box, 43);
    EXPECT_EQ(model.GetValue(), u"pad");
    // Letters end in the field; Tab and F8 go on to the window.
    EXPECT_TRUE(Key(&box, 'a'));
    EXPECT_FALSE(Key(&box, 9));
    EXPECT_FALSE(Key(&box, 119));
    // A change made in the model from outside reaches the control without any commit.
    model.SetValue(u"from model");
    EXPECT_EQ(imp.fText, u"from model");
    box.RemoveListener(&fLog);
}

TEST_F(ChoicesTest, ComboBoxValidatorRefusesEditsAndCommits) {
    KvelUI::KvelUIPaneComboBox box(fRoot.get(), 10, nullptr);
    auto& imp = ImpOf<MemoryComboBoxImp>(box);
    KvelUI::KvelUIPersistentStringModel model(u"1.5");
    box.SetModel(&model);
    box.SetValidator(new KvelUI::KvelUIDecimalValidator);
    // The refused text is already in the control when the validator sees it, so the box has to put
    // the earlier "1.5" back.
    imp.Type(u"1.5x");
    EXPECT_EQ(imp.fText, u"1.5");
    imp.Type(u"2.5");
    // Losing the focus commits without any key, and a text the validator accepts reaches the
    // model.
    box.FocusLost();
    EXPECT_EQ(model.GetValue(), u"2.5");
}

}  // namespace choices_test
