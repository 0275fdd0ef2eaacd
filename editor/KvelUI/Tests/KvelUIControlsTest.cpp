// Buttons, check boxes, radio buttons, the answer pane, static texts and
// the one-line and multi-line text fields, over in-memory controls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ApplicationFolders.h"
#include "BroadcastParameter.h"
#include "KvelUIApplication.h"
#include "KvelUICheckDataRegistry.h"
#include "KvelUIControlsTestSupport.h"
#include "KvelUIEvent.h"
#include "KvelUIMenu.h"
#include "KvelUIPaneButton.h"
#include "KvelUIPaneCheckBox.h"
#include "KvelUIPaneDataEntry.h"
#include "KvelUIPaneEditEntry.h"
#include "KvelUIPaneEditText.h"
#include "KvelUIPaneLabel.h"
#include "KvelUIPaneRadioButton.h"
#include "KvelUIPaneStaticText.h"
#include "KvelUIPaneStaticTextLightweight.h"
#include "KvelUIPaneStaticValue.h"
#include "KvelUIPaneStringView.h"
#include "KvelUIPaneYesNo.h"
#include "KvelUIStringRenderers.h"
#include "KvelUIModelTestSupport.h"
#include "KvelUITestSupport.h"
#include "KvelUIValueModels.h"
#include "Listener.h"
#include "QuantityManager.h"

using KvelSys::Core::FourCharCode;
using KvelSys::Core::uni16string;
using KvelUI::KvelUIDescriptionRecord;
using KvelUI::MakeRect;
using kveluitest::ImpOf;
using kveluitest::MemoryCheckImp;
using kveluitest::MemoryDataEntryImp;
using kveluitest::MemoryEditTextImp;
using kveluitest::MemoryStaticTextImp;

namespace controls_test {

// Takes the highest byte first, with shifts of 24, 16, 8 and 0, so 0x7076616C gives "pval".
std::string CodeText(uint32_t code) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) text[static_cast<size_t>(i)] = static_cast<char>(code >> (24 - 8 * i));
    return text;
}

// Every message heard, as "code" or "sender:code" when senders are named.
class ControlsMessageLog : public KvelSys::Listener {
public:
    // Turns a message into a log entry in three steps: drop the codes not followed, put the
    // sender's name in front, and add the answer number where there is one. It returns true for
    // dropped messages too.
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t code, KvelSys::BroadcastParameter* payload) override {
        // The filter compares the bare code, so it has to run before a name is put in front.
        std::string entry = CodeText(code);
        // Focus and geometry news are not what these tests follow.
        if (entry == "pgfo" || entry == "plfo" || entry == "pgeo") return true;
        for (const auto& named : fNames)
            if (named.first == sender) entry = named.second + ":" + entry;
        // Only for this code is the payload read, as a single 32-bit number. It is added without a
        // separator, so answer 2 reads "ynca2".
        if (code == FourCharCode("ynca"))
            entry += std::to_string(static_cast<KvelSys::BroadcastSingleParameter<int32_t>*>(payload)->GetValue());
        fHeard.push_back(entry);
        return true;
    }
    // Without a name the sender's messages are logged as bare codes, which is enough when a test
    // listens to one sender.
    void Listen(KvelSys::Broadcaster* sender, const std::string& name = std::string()) {
        sender->AddListener(this);
        if (!name.empty()) fNames.emplace_back(sender, name);
    }
    // Swapping empties the log as it is read, so each check sees only what was heard since the
    // last call. Tests also call it just to drop messages they do not check.
    std::vector<std::string> Take() {
        std::vector<std::string> heard;
        heard.swap(fHeard);
        return heard;
    }
    // Public because CommittingPane writes its own entry here, in line with the broadcasts.
    std::vector<std::string> fHeard;
    std::vector<std::pair<KvelSys::Broadcaster*, std::string>> fNames;
};

using Log = std::vector<std::string>;

using kveluitest::CountingIntModel;

// Gives each test a new application and a root window to put panes in. Focus goes through the
// application, while Key goes straight to a pane, so a test can choose whether it checks focus
// handling or just the pane's answer to a key.
class ControlsTest : public ::testing::Test {
protected:
    // The test factory is installed before the application and the window are made, as the tests
    // look for in-memory controls behind their panes.
    void SetUp() override {
        kveluitest::InstallTestFactory();
        fApplication = std::make_unique<KvelUI::KvelUIApplication>();
        fRoot = kveluitest::MakeTestRoot(MakeRect(0, 0, 300, 400));
    }
    // The window goes first, so its panes are destroyed while the application still exists. The
    // log is a member and is still there as well.
    void TearDown() override {
        fRoot.window.reset();
        fApplication.reset();
    }
    // Sends a focus event for the pane through the application. The code "foou" sends the loss of
    // focus; any other value sends the gain.
    void Focus(KvelUI::KvelUIPane* pane, const char* code = "foin") {
        KvelUI::KvelUIPointerEvent<KvelUI::KvelUIPane> event(FourCharCode("foin"), pane);
        if (std::string(code) == "foou") {
            KvelUI::KvelUIPointerEvent<KvelUI::KvelUIPane> lost(FourCharCode("foou"), pane);
            fApplication->HandleEvent(lost);
            return;
        }
        fApplication->HandleEvent(event);
    }
    // Returns whether the pane marked the key as handled. False means that the key is left for
    // others, such as the window, and is not a failure.
    bool Key(KvelUI::KvelUIPane* pane, uint32_t key, uint32_t modifiers = 0) {
        KvelUI::KvelUIKeyboardEvent event(FourCharCode("keyd"), key, modifiers, 0, uni16string());
        pane->HandleEvent(event);
        return event.IsHandled();
    }

    std::unique_ptr<KvelUI::KvelUIApplication> fApplication;
    kveluitest::TestRoot fRoot;
    ControlsMessageLog fLog;
};

// The user's click as the native control reports it: a check box shows
// its next state first.
void ClickCheckBox(KvelUI::KvelUIPaneCheckBox& box) {
    // The state must change before the hit is broadcast, because the box passes on what its
    // control already shows. Off turns on, while both on and mixed turn off.
    auto& imp = ImpOf<MemoryCheckImp>(box);
    imp.fState = imp.fState == 0 ? 1 : 0;
    box.BroadcastHitAction({0, 0});
}

// Checks the two mapping functions on their own first, then the same rules through a box with a
// model. A model value of 7 shows as 0 and writes back as 0, so a round trip does not bring back a
// value outside -1, 0 and 1.
TEST_F(ControlsTest, CheckBoxStatesMapToModelValuesBothWays) {
    struct Case {
        int32_t model;
        int32_t shown;
        int32_t written;
    };
    // Model values other than 1 and -1 show as off.
    const Case cases[] = {{1, 1, 1}, {0, 0, 0}, {-1, 2, -1}, {7, 0, 0}, {-5, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(KvelUI::CheckStateFromModelValue(c.model), c.shown) << c.model;
        EXPECT_EQ(KvelUI::ModelValueFromCheckState(c.shown), c.written) << c.model;
    }
    // A state outside 0, 1 and 2 is written as off.
    EXPECT_EQ(KvelUI::ModelValueFromCheckState(9), 0);

    CountingIntModel model;
    auto* box = new KvelUI::KvelUIPaneCheckBox(fRoot.get(), 0, u"Box");
    fLog.Listen(box);
    // The field is set directly, before the box has the model, so the mixed state can only come
    // from SetModel reading the value.
    model.fValue = -1;
    box->SetModel(&model);
    EXPECT_EQ(box->GetState(), 2);
    EXPECT_EQ(fLog.Take(), (Log{"pval"}));
    // The box goes from mixed to off, as 5 is not a known value, and tells it with one message.
    model.SetValue(5);
    EXPECT_EQ(box->GetState(), 0);
    EXPECT_EQ(fLog.Take(), (Log{"pval"}));
    // An imp value it does not know reads as off.
    ImpOf<MemoryCheckImp>(*box).fState = 9;
    EXPECT_EQ(box->GetState(), 0);
    EXPECT_FALSE(box->IsChecked());
}

TEST_F(ControlsTest, CheckBoxSettersShowBroadcastAndWriteTheNewState) {
    CountingIntModel model;
    auto* box = new KvelUI::KvelUIPaneCheckBox(fRoot.get(), 0, u"Box");
    box->SetModel(&model);
    fLog.Listen(box);
    // Drops whatever attaching the model may have written, so the list below holds only the
    // setter's write.
    model.fWrites.clear();

    box->Check();
    EXPECT_EQ(box->GetState(), 1);
    // The model holds the new state; its echo changes nothing.
    EXPECT_EQ(model.fValue, 1);
    EXPECT_EQ(model.fWrites, (std::vector<int32_t>{1}));
    EXPECT_EQ(fLog.Take(), (Log{"pval"}));
    // The box is on already, so nothing is broadcast.
    box->Check();
    EXPECT_EQ(fLog.Take(), Log{});
    box->SetState(2);
    EXPECT_EQ(model.fValue, -1);
    box->Uncheck();
    EXPECT_EQ(box->GetState(), 0);
    EXPECT_EQ(model.fValue, 0);
    // One message for the change to mixed and one for the change to off.
    EXPECT_EQ(fLog.Take(), (Log{"pval", "pval"}));

    // A click on a mixed box turns it off and writes 0.
    box->SetState(2);
    // Drops the message of SetState, so the next check sees just those of the click.
    fLog.Take();
    ClickCheckBox(*box);
    EXPECT_EQ(box->GetState(), 0);
    EXPECT_EQ(model.fValue, 0);
    // A click sends pvlu before pval and phit last, while the setters above send pval alone. The
    // model has its new value by the end of the click.
    EXPECT_EQ(fLog.Take(), (Log{"pvlu", "pval", "phit"}));
    ClickCheckBox(*box);
    EXPECT_EQ(model.fValue, 1);
    EXPECT_EQ(fLog.Take(), (Log{"pvlu", "pval", "phit"}));

    // Without a convertor the model is neither read nor written.
    box->SetConvertor(nullptr);
    model.fWrites.clear();
    box->Uncheck();
    EXPECT_TRUE(model.fWrites.empty());
    model.SetValue(-1);
    EXPECT_EQ(box->GetState(), 0);
}

// The box must drop its pointer when the model is destroyed, or the Check that follows would write
// to freed memory.
TEST_F(ControlsTest, CheckBoxForgetsADeletedModel) {
    auto model = std::make_unique<CountingIntModel>();
    auto* box = new KvelUI::KvelUIPaneCheckBox(fRoot.get(), 0);
    box->SetModel(model.get());
    model.reset();
    EXPECT_EQ(box->GetModel(), nullptr);
    box->Check();
    EXPECT_EQ(box->GetState(), 1);
}

// A radio button of its own kind, not grouped with plain ones.
class ToolRadioButton : public KvelUI::KvelUIPaneRadioButton {
public:
    using KvelUIPaneRadioButton::KvelUIPaneRadioButton;
    // The kind is what keeps these buttons apart from plain ones under the same parent.
    uint32_t GetKind() override { return FourCharCode("trad"); }
};

// Without an explicit group, buttons belong together when they share both parent and kind. So a
// and b form one group, while tool has another kind and c another parent.
TEST_F(ControlsTest, RadioButtonsGroupByParentKindAndGroup) {
    auto* box = new KvelUI::KvelUIPaneContaining(fRoot.get(), MakeRect(0, 0, 100, 100));
    auto* other = new KvelUI::KvelUIPaneContaining(fRoot.get(), MakeRect(0, 100, 100, 200));
    auto* a = new KvelUI::KvelUIPaneRadioButton(box, 0, u"a");
    auto* b = new KvelUI::KvelUIPaneRadioButton(box, 0, u"b");
    auto* tool = new ToolRadioButton(box, 0, u"t");
    auto* c = new KvelUI::KvelUIPaneRadioButton(other, 0, u"c");
    fLog.Listen(a, "a");
    fLog.Listen(b, "b");
    fLog.Listen(c, "c");
    fLog.Listen(tool, "t");

    EXPECT_EQ(a->GetGroupButtons(), (std::vector<KvelUI::KvelUIPaneRadioButton*>{a, b}));
    EXPECT_EQ(tool->GetGroupButtons(), (std::vector<KvelUI::KvelUIPaneRadioButton*>{tool}));
    // These three selections fall into three different groups, so none of them turns another off.
    c->Select();
    a->Select();
    tool->Select();
    EXPECT_TRUE(a->IsSelected());
    EXPECT_TRUE(c->IsSelected());
    EXPECT_TRUE(tool->IsSelected());
    // A hit on b turns a off, but a sends no message for it; the log holds b's three. Here pval
    // comes before pvlu, the other way round from a check box.
    b->BroadcastHitAction({0, 0});
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    EXPECT_TRUE(c->IsSelected());
    EXPECT_EQ(fLog.Take(), (Log{"c:pval", "a:pval", "t:pval", "b:pval", "b:pvlu", "b:phit"}));

    // An explicit group spans parents; moving a button takes it out of the
    // group it was in.
    KvelUI::KvelUIRadioButtonGroup first, second;
    first.Add(a);
    first.Add(c);
    // Adding a button a second time neither lists it twice nor changes its place.
    first.Add(a);
    EXPECT_EQ(c->GetGroupButtons(), (std::vector<KvelUI::KvelUIPaneRadioButton*>{a, c}));
    // Now the explicit group counts: c goes off although it has another parent, and b stays on
    // although it shares a's parent.
    a->Select();
    EXPECT_FALSE(c->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    // Adding a to the second group takes it out of the first, so a button is never listed in both.
    KvelUI::AddRadioButtonToGroup(&second, a);
    EXPECT_EQ(first.GetButtons(), (std::vector<KvelUI::KvelUIPaneRadioButton*>{c}));
    EXPECT_EQ(a->GetGroup(), &second);
    KvelUI::RemoveRadioButtonFromGroup(&second, a);
    EXPECT_EQ(a->GetGroup(), nullptr);
    // A deleted button leaves its group.
    delete c;
    EXPECT_TRUE(first.GetButtons().empty());
}

// SetMixed is called on one button but sets the states of its whole group, here the three buttons
// under the root.
TEST_F(ControlsTest, RadioSetMixedShowsListedButtonsAndBroadcastsOnce) {
    auto* a = new KvelUI::KvelUIPaneRadioButton(fRoot.get(), 0, u"a");
    auto* b = new KvelUI::KvelUIPaneRadioButton(fRoot.get(), 0, u"b");
    auto* c = new KvelUI::KvelUIPaneRadioButton(fRoot.get(), 0, u"c");
    fLog.Listen(a, "a");
    fLog.Listen(b, "b");
    // Reads the controls themselves, where 0 is off, 1 on and 2 mixed.
    auto states = [&] {
        return std::vector<int32_t>{ImpOf<MemoryCheckImp>(*a).fState, ImpOf<MemoryCheckImp>(*b).fState,
                                    ImpOf<MemoryCheckImp>(*c).fState};
    };
    struct Case {
        std::vector<size_t> indices;
        std::vector<int32_t> states;
        Log heard;
    };
    // The cases build on each other, so their order matters. Indices 0 and 2 make a and c mixed
    // with one message from a; an empty list turns the group off. A single index is a plain
    // selection, so b gets 1 and not 2. Index 7 does not exist, so it leaves b selected from the
    // case before and sends nothing.
    const Case cases[] = {{{0, 2}, {2, 0, 2}, {"a:pval"}},
                          {{}, {0, 0, 0}, {"a:pval"}},
                          {{1}, {0, 1, 0}, {"b:pval"}},
                          {{7}, {0, 1, 0}, {}},
                          {{0, 1, 2}, {2, 2, 2}, {"a:pval"}}};
    for (const Case& c2 : cases) {
        a->SetMixed(c2.indices);
        EXPECT_EQ(states(), c2.states) << c2.indices.size();
        EXPECT_EQ(fLog.Take(), c2.heard) << c2.indices.size();
    }
    // The last index is 2, so 3 selects nothing and stays silent.
    a->SelectIndex(3);
    EXPECT_EQ(fLog.Take(), Log{});
}

// A field that logs its commit.
class CommittingPane : public KvelUI::KvelUIPane {
public:
    CommittingPane(KvelUI::KvelUIPane* parent, ControlsMessageLog& log)
        : KvelUIPane(parent, 0, nullptr, nullptr), fLogTo(log) {}
    // Writes to the log directly instead of broadcasting, so the commit and the button's messages
    // end up in one list in the order they happened.
    void ValueAccepted() override { fLogTo.fHeard.push_back("field:vala"); }
    ControlsMessageLog& fLogTo;
};

// The commit must come before phit, so that whoever acts on the button finds the field's value
// already accepted.
TEST_F(ControlsTest, ButtonPressCommitsTheFocusedFieldFirst) {
    auto* field = new CommittingPane(fRoot.get(), fLog);
    auto* button = new KvelUI::KvelUIPaneButton(fRoot.get(), 0, u"OK");
    fLog.Listen(button, "ok");
    Focus(field);
    button->BroadcastHitAction({0, 0});
    EXPECT_EQ(fLog.Take(), (Log{"field:vala", "ok:phit"}));
    button->SetDefault(true);
    EXPECT_TRUE(ImpOf<kveluitest::MemoryButtonImp>(*button).fDefault);
    button->SetCancel(true);
    EXPECT_TRUE(ImpOf<kveluitest::MemoryButtonImp>(*button).fCancel);
}

// The pane's own records name the button IDs, and the records of those IDs hold the titles. A
// button is made only when its title is found, which is why 43 gives none.
TEST_F(ControlsTest, YesNoPaneReadsItsButtonsAndAnswers) {
    // The description carries the titles as addresses stored in integers, so the arrays have to
    // stay in place while it is read.
    static const char16_t yes[] = u"Save";
    static const char16_t cancel[] = u"Cancel";
    const KvelUIDescriptionRecord description[] = {
        {40, FourCharCode("yes "), 41},
        {40, FourCharCode("cncl"), 42},
        {40, FourCharCode("no  "), 43},  // no title under 43: no button
        {41, FourCharCode("titu"), reinterpret_cast<intptr_t>(yes)},
        {42, FourCharCode("titu"), reinterpret_cast<intptr_t>(cancel)},
        {0, 0, 0}};
    // The window is told its default and cancel IDs before the pane exists, so that the buttons
    // made by the pane's constructor can take them up.
    fRoot.window->SetDefaultButton(41);
    fRoot.window->SetCancelButton(42);
    auto* pane = new KvelUI::KvelUIPaneYesNo(fRoot.get(), 40, description);
    ASSERT_NE(pane->GetYesButton(), nullptr);
    ASSERT_NE(pane->GetCancelButton(), nullptr);
    EXPECT_EQ(pane->GetNoButton(), nullptr);
    EXPECT_EQ(pane->GetAlternateYesButton(), nullptr);
    EXPECT_EQ(pane->GetYesButton()->GetID(), 41u);
    EXPECT_EQ(pane->GetCancelButton()->GetID(), 42u);
    EXPECT_TRUE(ImpOf<kveluitest::MemoryButtonImp>(*pane->GetYesButton()).fDefault);
    EXPECT_FALSE(ImpOf<kveluitest::MemoryButtonImp>(*pane->GetYesButton()).fCancel);
    EXPECT_TRUE(ImpOf<kveluitest::MemoryButtonImp>(*pane->GetCancelButton()).fCancel);
    uni16string text;
    pane->GetYesButton()->GetText(text);
    EXPECT_EQ(text, u"Save");

    KvelUI::KvelUIPaneButton* first = pane->GetYesButton();
    // Changing the text of a button that exists keeps the same button; the child count stays at
    // two.
    pane->SetYesText(u"Keep");
    EXPECT_EQ(pane->GetYesButton(), first);
    EXPECT_EQ(pane->GetChildCount(), 2);

    // These three setters have no button to change yet, so each makes one.
    pane->SetNoText(u"Discard");
    pane->SetAlternateYesText(u"Keep all");
    pane->SetExtraText(u"More");
    KvelUI::KvelUIPaneButton* added = pane->AddButton(u"Help", 0);
    // The log listens to the pane and not to its buttons, so their own phit does not appear. Yes,
    // no, cancel and alternate yes answer 0 to 3 in that order; the last two hits together add a
    // single ynpa.
    fLog.Listen(pane);
    for (KvelUI::KvelUIPaneButton* button : {pane->GetYesButton(), pane->GetNoButton(), pane->GetCancelButton(),
                                             pane->GetAlternateYesButton(), pane->GetExtraButton(), added})
        button->BroadcastHitAction({0, 0});
    EXPECT_EQ(fLog.Take(), (Log{"ynca0", "ynca1", "ynca2", "ynca3", "ynpa"}));
}

// When the window names one ID for both roles, the button becomes the default and is not marked as
// cancel.
TEST_F(ControlsTest, YesNoButtonOfBothIDsIsOnlyTheDefault) {
    static const char16_t ok[] = u"OK";
    const KvelUIDescriptionRecord description[] = {
        {40, FourCharCode("yes "), 41}, {41, FourCharCode("titu"), reinterpret_cast<intptr_t>(ok)}, {0, 0, 0}};
    fRoot.window->SetDefaultButton(41);
    fRoot.window->SetCancelButton(41);
    auto* pane = new KvelUI::KvelUIPaneYesNo(fRoot.get(), 40, description);
    EXPECT_TRUE(ImpOf<kveluitest::MemoryButtonImp>(*pane->GetYesButton()).fDefault);
    EXPECT_FALSE(ImpOf<kveluitest::MemoryButtonImp>(*pane->GetYesButton()).fCancel);
}

TEST_F(ControlsTest, StaticTextSizesStylesAndCopy) {
    auto* text = new KvelUI::KvelUIPaneStaticText(fRoot.get(), 0, u"Some text", 1);
    auto& imp = ImpOf<MemoryStaticTextImp>(*text);
    EXPECT_EQ(imp.fAlignment, 1);
    EXPECT_FALSE(imp.fWordWrap);
    int32_t width = 0, height = 0;
    // The sample text sets the width in place of the real one: four characters at 7 each make 28
    // in these in-memory controls.
    text->SetSampleText(u"0000");
    text->GetMinimumSize(width, height);
    EXPECT_EQ(width, 28);
    EXPECT_EQ(height, 20);
    text->SetWordWrap(true);
    EXPECT_TRUE(text->HasHeightForWidth());
    // With wrapping on, 40 characters give a width of 40 * 7 = 280, and the control is then asked
    // for its height at that width.
    text->SetWidthInCharacters(40);
    text->GetMinimumSize(width, height);
    EXPECT_EQ(width, 280);
    EXPECT_EQ(imp.fHeightAsks.back(), 280);
    // A negative count is not multiplied; the width comes out as 60.
    text->SetWidthInCharacters(-3);
    text->GetMinimumSize(width, height);
    EXPECT_EQ(width, 60);

    // Style 0 is what the text has already, so it must neither reach the control nor cause a
    // redraw. Style 1 does both.
    const int before = imp.fInvalidations;
    text->SetFontStyle(0);
    EXPECT_EQ(imp.fInvalidations, before);
    EXPECT_TRUE(imp.fFontStyles.empty());
    text->SetFontStyle(1);
    EXPECT_EQ(imp.fFontStyles, (std::vector<int32_t>{1}));
    EXPECT_GT(imp.fInvalidations, before);

    // Only the selectable form copies.
    std::vector<uni16string> copied;
    // The writer captures nothing and finds the local vector through this static pointer. It is
    // assigned on its own line because a static is initialised only once, even if the test runs
    // again.
    static std::vector<uni16string>* sink = nullptr;
    sink = &copied;
    KvelUI::SetClipboardTextWriter([](const uni16string& t) {
        sink->push_back(t);
        return true;
    });
    KvelUI::KvelUIMenu menu;
    // The text is not selectable yet, so nothing is added and the same menu can be used again
    // below.
    text->SetupContextMenu(menu);
    EXPECT_EQ(menu.GetItemCount(), 0);
    EXPECT_FALSE(text->ExecuteContextMenu(FourCharCode("copy")));
    text->SetSelectable(true);
    EXPECT_TRUE(imp.fSelectable);
    text->SetupContextMenu(menu);
    EXPECT_EQ(menu.GetItemCount(), 1);
    EXPECT_TRUE(text->ExecuteContextMenu(FourCharCode("copy")));
    EXPECT_EQ(copied, (std::vector<uni16string>{u"Some text"}));
    // The pane's contextual menu offers the same item.
    KvelUI::KvelUIContextualMenu contextual;
    // Goes the way of the pane's own menu: prepare fills it, perform runs the chosen item. The
    // second copy shows that this ends in the same command.
    text->PrepareContextMenu(contextual, {0, 0});
    ASSERT_EQ(contextual.GetItemCount(), 1);
    text->PerformContextMenuItem(contextual.GetItem(0));
    EXPECT_EQ(copied.size(), 2u);
    // The writer would otherwise keep a pointer to a vector that ends with this test.
    KvelUI::SetClipboardTextWriter(nullptr);

    // A label is a static text that starts with alignment 2 and without wrapping.
    auto* label = new KvelUI::KvelUIPaneLabel(fRoot.get(), 0, u"Name:");
    EXPECT_EQ(ImpOf<MemoryStaticTextImp>(*label).fAlignment, 2);
    EXPECT_FALSE(ImpOf<MemoryStaticTextImp>(*label).fWordWrap);
    EXPECT_EQ(label->GetKind(), FourCharCode("labl"));
}

// The shown text and the model are separate: losing the model leaves the last text in place, and
// the next refresh is what empties it.
TEST_F(ControlsTest, StaticTextShowsItsModelUntilTheModelGoes) {
    auto model = std::make_unique<KvelUI::KvelUIPersistentIntModel>(0);
    auto* text = new KvelUI::KvelUIPaneStaticText(fRoot.get(), 0);
    fLog.Listen(text);
    text->SetModel(model.get());
    auto* formatter = new KvelUI::KvelUIIntModelFormatter;
    text->SetFormatter(formatter);
    // Setting the formatter it already has must not delete it, or the conversion of 12 below would
    // use a freed object.
    text->SetFormatter(formatter);
    model->SetValue(12);
    uni16string shown;
    text->GetText(shown);
    EXPECT_EQ(shown, u"12");
    model.reset();
    text->GetText(shown);
    EXPECT_EQ(shown, u"12");
    fLog.Take();
    // Only now is the missing model noticed, and the text becomes empty.
    text->RefreshText();
    text->GetText(shown);
    EXPECT_TRUE(shown.empty());
}

// The text has 20 characters of 7 each, 140 in all, and a line is 13 high. At width 70 that gives
// 140 / 70 = 2, so 2 * 13 + 13 = 39; at 1000 it gives 0, so one line of 13 remains.
TEST_F(ControlsTest, WindowlessTextMeasuresWithoutAWindow) {
    auto* holder = new KvelUI::KvelUIPaneContainingLightweight(fRoot.get(), 0);
    auto* text = new KvelUI::KvelUIPaneStaticTextLightweight(holder, 0, u"twenty characters ok", 0);
    EXPECT_EQ(text->GetHeightForWidth(70), 39);
    EXPECT_EQ(text->GetHeightForWidth(1000), 13);
    // No width: one character per line.
    EXPECT_EQ(text->GetHeightForWidth(0), 20 * 13 + 13);
    EXPECT_EQ(text->GetHeightForWidth(-4), 20 * 13 + 13);
    int32_t width = 0, height = 0;
    text->GetMinimumSize(width, height);
    EXPECT_EQ(width, 140);
    EXPECT_EQ(height, 13);
    // The sample replaces the text for measuring: three characters give 3 * 7 = 21.
    text->SetSampleText(u"abc");
    text->GetMinimumSize(width, height);
    EXPECT_EQ(width, 21);
    auto* formatter = new KvelUI::KvelUIIntModelFormatter;
    text->SetFormatter(formatter);
    // The second call passes the formatter already in place, which has to stay installed.
    text->SetFormatter(formatter);
    EXPECT_EQ(text->GetFormatter(), formatter);
}

// A value field of the description: range 0..100, no fraction digits.
const KvelUIDescriptionRecord kValueField[] = {{60, FourCharCode("chck"), FourCharCode("valu")},
                                               {60, FourCharCode("minv"), 0},
                                               {60, FourCharCode("maxv"), 100},
                                               {60, FourCharCode("fdig"), 0},
                                               {60, FourCharCode("mdig"), 3},
                                               {60, FourCharCode("strc"), 100},
                                               {0, 0, 0}};

// Follows one field through its three ways to end an edit: Return and loss of focus commit, Escape
// reverts.
TEST_F(ControlsTest, DataEntryValidatesCommitsAndReverts) {
    auto* entry = new KvelUI::KvelUIPaneDataEntry(fRoot.get(), 60, kValueField);
    auto& imp = ImpOf<MemoryDataEntryImp>(*entry);
    ASSERT_NE(dynamic_cast<KvelUI::KvelUICheckDataValue*>(entry->GetCheckData()), nullptr);
    EXPECT_EQ(entry->GetKind(), FourCharCode("nter"));
    EXPECT_EQ(entry->GetCursorID(), 5u);
    EXPECT_TRUE(entry->SetValue(20));
    // 150 is above the maximum of 100, so the call returns false and leaves both the value and the
    // text at 20.
    EXPECT_FALSE(entry->SetValue(150));
    EXPECT_EQ(entry->GetIntegerValue(), 20);
    EXPECT_EQ(imp.fText, u"20");
    fLog.Listen(entry);

    // Gaining focus selects the whole text, which the control reports as 0 to -1.
    Focus(entry);
    EXPECT_EQ(imp.fStart, 0);
    EXPECT_EQ(imp.fEnd, -1);
    // While typing, the text stays as typed and only vale is sent; the product is worked out at
    // the commit.
    imp.Type(u"20*2");
    EXPECT_EQ(fLog.Take(), (Log{"vale"}));
    // Return commits 20*2 as 40 but is not marked as handled, so the window can still use it. The
    // messages come in a fixed order, with vala last.
    EXPECT_TRUE(Key(entry, 13) == false);
    EXPECT_EQ(imp.fText, u"40");
    EXPECT_EQ(entry->GetValue(), 40);
    EXPECT_EQ(fLog.Take(), (Log{"pvlu", "pval", "vala"}));

    // Escape brings back what the field had when editing began.
    imp.Type(u"7");
    fLog.Take();
    Key(entry, 27);
    EXPECT_EQ(imp.fText, u"40");
    EXPECT_EQ(fLog.Take(), (Log{"valc"}));

    // Leaving commits.
    imp.Type(u"30");
    fLog.Take();
    // The same three messages as for Return, so a listener need not know how the edit ended.
    Focus(entry, "foou");
    EXPECT_EQ(entry->GetValue(), 30);
    EXPECT_EQ(fLog.Take(), (Log{"pvlu", "pval", "vala"}));
}

// Covers which keys the field keeps, how its frame follows the text, and what happens when its
// checker is changed.
TEST_F(ControlsTest, DataEntryKeysWidthAndChecker) {
    auto* entry = new KvelUI::KvelUIPaneDataEntry(fRoot.get(), 60, kValueField);
    auto& imp = ImpOf<MemoryDataEntryImp>(*entry);
    struct KeyCase {
        uint32_t key;
        bool handled;
    };
    // Letters go no further; Tab, F8 and the keys the window uses do.
    const KeyCase keys[] = {{65, true}, {37, true}, {9, false}, {119, false}, {27, false}, {43, false}};
    for (const KeyCase& k : keys) EXPECT_EQ(Key(entry, k.key), k.handled) << k.key;

    // The field follows its text up to its maximum width.
    imp.fNatural = MakeRect(0, 0, 21, 40);
    imp.Type(u"12");
    EXPECT_EQ(KvelUI::RectWidth(entry->GetFrame()), 47);
    EXPECT_EQ(KvelUI::RectHeight(entry->GetFrame()), 21);
    imp.fNatural = MakeRect(0, 0, 21, 400);
    imp.Type(u"1234567");
    EXPECT_EQ(KvelUI::RectWidth(entry->GetFrame()), 100);
    imp.fNatural = MakeRect(0, 0, 21, 10);
    imp.Type(u"1");
    EXPECT_EQ(KvelUI::RectWidth(entry->GetFrame()), 17);

    // Five sample characters at 7 each give the minimum width of 35, whatever the frame is at the
    // moment.
    entry->SetSampleText(u"12345");
    int32_t width = 0, height = 0;
    entry->GetMinimumSize(width, height);
    EXPECT_EQ(width, 35);
    EXPECT_EQ(height, 21);

    // Passing the checker already in place, or null, changes nothing, so the field is never left
    // without one.
    KvelUI::KvelUICheckDataEntry* installed = entry->GetCheckData();
    entry->SetCheckData(installed);
    entry->SetCheckData(nullptr);
    EXPECT_EQ(entry->GetCheckData(), installed);
    // The plain checker knows no numbers: it reads as 0 and refuses a value of 3. The field takes
    // it over, as the test does not delete it.
    entry->SetCheckData(new KvelUI::KvelUICheckDataEntry(entry, nullptr));
    EXPECT_EQ(entry->GetValue(), 0);
    EXPECT_FALSE(entry->SetValue(3));

    // The third argument makes a password field. With no description, the field gets the plain
    // checker.
    auto* plain = new KvelUI::KvelUIPaneDataEntry(fRoot.get(), 0, true);
    EXPECT_TRUE(ImpOf<MemoryDataEntryImp>(*plain).fPassword);
    EXPECT_EQ(plain->GetCheckData()->GetKind(), FourCharCode("basi"));
}

TEST_F(ControlsTest, CheckerRegistryKeepsTheFirstFactory) {
    // The least a checker needs from its pane. It is declared before the checkers, so it outlives
    // them.
    struct Holder : KvelUI::KvelUICheckDataPane {
        uni16string GetPaneText() override { return {}; }
        void SetPaneText(const uni16string&) override {}
        bool BroadcastPaneMessage(uint32_t) override { return true; }
        void Redraw() override {}
    } holder;
    const uint32_t kinds[] = {FourCharCode("basi"), FourCharCode("valu"), FourCharCode("uval"), FourCharCode("dati"),
                              FourCharCode("cdip")};
    // Each of these kinds is known without the test registering it, and the checker made reports
    // the kind it was asked for. The caller owns it.
    for (uint32_t kind : kinds) {
        std::unique_ptr<KvelUI::KvelUICheckDataEntry> checker(KvelUI::CreateDataCheck(kind, &holder, nullptr));
        ASSERT_NE(checker, nullptr);
        EXPECT_EQ(checker->GetKind(), kind);
    }
    // An unknown kind gives null, so a caller has to test the result.
    EXPECT_EQ(KvelUI::CreateDataCheck(FourCharCode("none"), &holder, nullptr), nullptr);
    // The factory offered here would make a plain checker, whose kind is basi. Getting valu
    // afterwards therefore proves that the first factory was kept.
    KvelUI::RegisterDataCheckClass(FourCharCode("valu"), [](KvelUI::KvelUICheckDataPane* pane,
                                                            const KvelUI::KvelUICheckDataDescription* d) {
        return new KvelUI::KvelUICheckDataEntry(pane, d);
    });
    std::unique_ptr<KvelUI::KvelUICheckDataEntry> kept(KvelUI::CreateDataCheck(FourCharCode("valu"), &holder, nullptr));
    EXPECT_EQ(kept->GetKind(), FourCharCode("valu"));

    const KvelUIDescriptionRecord description[] = {{70, FourCharCode("chck"), FourCharCode("valu")},
                                                   {70, FourCharCode("fdig"), 2},
                                                   {0, 0, 0}};
    // A static value uses the same checkers as an entry field. With two fraction digits, 1.5 set
    // on the checker is shown by the pane as 1.50.
    auto* value = new KvelUI::KvelUIPaneStaticValue(fRoot.get(), 70, description);
    auto* checker = dynamic_cast<KvelUI::KvelUICheckDataValue*>(value->GetCheckData());
    ASSERT_NE(checker, nullptr);
    checker->SetValue(1.5);
    uni16string shown;
    value->GetText(shown);
    EXPECT_EQ(shown, u"1.50");
}

// Reads 'x' as a text that may stay while typing but is no final value.
class PendingXValidator : public KvelUI::KvelUIValidator {
public:
    // Returns 2 for a text that may stay for now and 0 for one that is fine. The field lets the
    // first kind be typed but does not commit it.
    int32_t Validate(const uni16string& text) override { return text.find(u'x') != uni16string::npos ? 2 : 0; }
};

// The entry shows its model's text while the model is written at the commit and not with each key.
// The test goes through refused, reverted, committed and pending texts in turn.
TEST_F(ControlsTest, EditEntryValidatesCommitsAndRestoresTheModel) {
    KvelUI::KvelUIPersistentStringModel model;
    model.SetValue(u"1.5");
    auto* entry = new KvelUI::KvelUIPaneEditEntry(fRoot.get(), 0, false);
    auto& imp = ImpOf<MemoryDataEntryImp>(*entry);
    entry->SetValidator(new KvelUI::KvelUIDecimalValidator);
    entry->SetModel(&model);
    EXPECT_EQ(imp.fText, u"1.5");
    fLog.Listen(entry);

    // A second point is refused at once.
    imp.Type(u"1.5.");
    EXPECT_EQ(imp.fText, u"1.5");
    // This text is allowed, so it stays in the field; the model still holds 1.5, which is why
    // Escape can bring that back.
    imp.Type(u"12.5");
    EXPECT_EQ(fLog.Take(), (Log{"pval", "vale", "vale"}));
    Key(entry, 27);
    EXPECT_EQ(imp.fText, u"1.5");
    EXPECT_EQ(model.GetValue(), u"1.5");
    EXPECT_EQ(fLog.Take(), (Log{"pval", "valc"}));

    imp.Type(u"2.25");
    // Return writes the model and then selects the whole text, shown by the end of -1.
    Key(entry, 13);
    EXPECT_EQ(model.GetValue(), u"2.25");
    EXPECT_EQ(imp.fEnd, -1);
    fLog.Take();

    // Replaces the decimal validator; otherwise the x below would be judged by the rules for
    // decimals.
    entry->SetValidator(new PendingXValidator);
    imp.Type(u"3x");
    EXPECT_EQ(imp.fText, u"3x");
    // The pending text is no final value, so the attempt to commit shows the model's 2.25 again
    // and leaves the model alone. The edit still ends with vala.
    Key(entry, 43);
    EXPECT_EQ(imp.fText, u"2.25");
    EXPECT_EQ(model.GetValue(), u"2.25");
    EXPECT_EQ(fLog.Take(), (Log{"vale", "pval", "vala"}));

    // Leaving commits too.
    imp.Type(u"8");
    // Focus comes after the typing here, and the typed text must survive it to be committed on
    // leaving.
    Focus(entry);
    Focus(entry, "foou");
    EXPECT_EQ(model.GetValue(), u"8");

    // A units change shows the model's value again without writing it.
    model.SetValue(u"9");
    // Set on the control directly, without the steps of typing, so the field shows something other
    // than its model when the units message comes.
    imp.fText = u"typed";
    KvelSys::QuantityManager::Instance().BroadcastMessage(KvelSys::QuantityManager::kQuantityChanged);
    EXPECT_EQ(imp.fText, u"9");

    struct KeyCase {
        uint32_t key;
        bool handled;
    };
    const KeyCase keys[] = {{65, true}, {9, false}, {119, false}};
    for (const KeyCase& k : keys) EXPECT_EQ(Key(entry, k.key), k.handled) << k.key;
}

// With no model to go back to, Return leaves the text as typed and sends vala without a pval.
TEST_F(ControlsTest, EditEntryWithoutModelKeepsTheTypedText) {
    auto* entry = new KvelUI::KvelUIPaneEditEntry(fRoot.get(), 0, true);
    auto& imp = ImpOf<MemoryDataEntryImp>(*entry);
    EXPECT_TRUE(imp.fPassword);
    fLog.Listen(entry);
    imp.Type(u"free");
    Key(entry, 13);
    EXPECT_EQ(imp.fText, u"free");
    EXPECT_EQ(fLog.Take(), (Log{"vale", "vala"}));
    int32_t width = 0, height = 0;
    entry->GetMinimumSize(width, height);
    // Without a sample text the width is 60; five sample characters bring it to 5 * 7 = 35.
    EXPECT_EQ(width, 60);
    entry->SetSampleText(u"12345");
    entry->GetMinimumSize(width, height);
    EXPECT_EQ(width, 35);
}

TEST_F(ControlsTest, EditTextCommandsAndMenu) {
    auto* text = new KvelUI::KvelUIPaneEditText(fRoot.get(), 0, true);
    auto& imp = ImpOf<MemoryEditTextImp>(*text);
    EXPECT_FALSE(text->IsTooltipEnabled());
    fLog.Listen(text);
    text->ValueChanged();
    EXPECT_EQ(fLog.Take(), (Log{"vale"}));
    int32_t width = 0, height = 0;
    // The minimum width is the preferred one plus 20, so 200 gives 220; the height is taken as it
    // is.
    text->SetPreferredSize(200, 50);
    text->GetMinimumSize(width, height);
    EXPECT_EQ(width, 220);
    EXPECT_EQ(height, 50);

    EXPECT_TRUE(text->HandleCommand(FourCharCode("cut ")));
    EXPECT_TRUE(text->HandleCommand(FourCharCode("past")));
    // The font command does reach the control but returns false, just like quit, which the field
    // does not know. The list of calls below tells the two apart.
    EXPECT_FALSE(text->HandleCommand(FourCharCode("shfp")));
    EXPECT_FALSE(text->HandleCommand(FourCharCode("quit")));
    EXPECT_EQ(imp.fCalls, (std::vector<const char*>{"cut", "paste", "font"}));
    KvelUI::KvelUIMenuItem font(FourCharCode("shfp"));
    // Disabled first, so that its being enabled afterwards can only come from the update.
    font.Disable();
    EXPECT_TRUE(text->UpdateCommandStatus(font));
    EXPECT_TRUE(font.IsEnabled());

    struct Case {
        bool readOnly;
        int32_t start, end;
        bool cut, copy, paste;
    };
    // Cut needs a selection and a writable text, copy just a selection, and paste just a writable
    // text. From 2 to 2 nothing is selected, so paste alone remains.
    const Case cases[] = {{true, 0, 3, false, true, false}, {false, 0, 3, true, true, true},
                          {false, 2, 2, false, false, true}};
    for (const Case& c : cases) {
        text->SetReadOnly(c.readOnly);
        imp.fStart = c.start;
        imp.fEnd = c.end;
        // A new menu for each case, as the field adds its three items to whatever the menu holds.
        KvelUI::KvelUIMenu menu;
        text->SetupContextMenu(menu);
        ASSERT_EQ(menu.GetItemCount(), 3);
        EXPECT_EQ(menu.GetItem(0)->IsEnabled(), c.cut);
        EXPECT_EQ(menu.GetItem(1)->IsEnabled(), c.copy);
        EXPECT_EQ(menu.GetItem(2)->IsEnabled(), c.paste);
        EXPECT_EQ(menu.GetItem(0)->GetCommand(), FourCharCode("cut "));
    }
    text->SetReadOnly(false);
    // The setter was called four times, but only the two real changes reached the control.
    EXPECT_EQ(imp.fReadOnly, (std::vector<bool>{true, false}));

    // Return and Tab stay in the text.
    EXPECT_TRUE(Key(text, 13));
    EXPECT_TRUE(Key(text, 9));
    EXPECT_FALSE(Key(text, 27));
    EXPECT_FALSE(Key(text, 119));
}

}  // namespace controls_test

namespace controls_test {

// A renderer makes the cell once and Update then fills it from a model, so the same cell can show
// one model after another.
TEST_F(ControlsTest, StringCellsShowTheirModels) {
    KvelUI::KvelUIStringModelRenderer strings(3, 2);
    KvelUI::KvelUIPane* cell = strings.CreatePane(fRoot.get());
    ASSERT_EQ(cell->GetChildCount(), 1);
    auto* text = dynamic_cast<KvelUI::KvelUIPaneStaticText*>(cell->GetChild(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(ImpOf<MemoryStaticTextImp>(*text).fTruncation, 2);
    KvelUI::KvelUIPersistentStringModel model;
    model.SetValue(u"cell");
    strings.Update(cell, &model, 0);
    EXPECT_EQ(ImpOf<MemoryStaticTextImp>(*text).fText, u"cell");
    // Without a model the cell must be emptied, or it would go on showing the text of the one
    // before.
    strings.Update(cell, nullptr, 0);
    EXPECT_TRUE(ImpOf<MemoryStaticTextImp>(*text).fText.empty());

    KvelUI::KvelUIStaticTextFactory fixed(u"Fixed", 2, 1);
    KvelUI::KvelUIPane* made = fixed.CreatePane(fRoot.get());
    // The child gets its place from the cell's layout, so the cell needs a frame and a Layout call
    // before the child's frame is read.
    made->SetFrame(MakeRect(0, 0, 20, 100));
    made->Layout();
    EXPECT_EQ(ImpOf<MemoryStaticTextImp>(*made->GetChild(0)).fText, u"Fixed");
    EXPECT_EQ(ImpOf<MemoryStaticTextImp>(*made->GetChild(0)).fAlignment, 2);
    EXPECT_EQ(made->GetChild(0)->GetFrame().left, 5);
}

// The starting edges are 2 and 98. Without bit 6 the left edge moves in by 9, to 11; bit 5, or
// alignment 1, moves the right edge in by 5, to 93. With both bits set the text runs from 2 to 93.
TEST_F(ControlsTest, StaticTextCellsInsetByDrawState) {
    struct Case {
        uint32_t state;
        int32_t alignment;
        int32_t left, right;
    };
    // Margin 2 around a cell 100 wide.
    const Case cases[] = {{0, 0, 11, 98}, {1u << 6, 0, 2, 98}, {1u << 5, 0, 11, 93}, {0, 1, 11, 93},
                          {(1u << 5) | (1u << 6), 0, 2, 93}};
    for (const Case& c : cases) {
        KvelUI::KvelUIStaticTextRenderer renderer(new KvelUI::KvelUIStringModelFormatter, 2, c.alignment, 0);
        // Alignment 0 uses the windowless text and the other case the ordinary one, so both kinds
        // of child are laid out here.
        renderer.SetLightweight(c.alignment == 0);
        KvelUI::KvelUIPane* cell = renderer.CreatePane(fRoot.get());
        cell->SetFrame(MakeRect(0, 0, 20, 100));
        // The state is set before Update, and the frames checked below are those that hold after
        // it.
        cell->SetPaneState(c.state);
        KvelUI::KvelUIPersistentStringModel model;
        model.SetValue(u"shown");
        renderer.Update(cell, &model, 0);
        KvelUI::KvelUIPane* text = cell->GetChild(0);
        EXPECT_EQ(text->GetFrame().left, c.left) << c.state << "," << c.alignment;
        EXPECT_EQ(text->GetFrame().right, c.right) << c.state << "," << c.alignment;
        uni16string shown;
        text->GetText(shown);
        EXPECT_EQ(shown, u"shown");
        // The cell's formatter outlives the renderer.
        delete cell;
    }
}

// The view holds a text pane and a field and shows one of them at a time. Typing brings up the
// field; Return or Escape ends the edit and goes back to the text.
TEST_F(ControlsTest, StringViewSwapsBetweenTextAndField) {
    const KvelUIDescriptionRecord description[] = {{80, FourCharCode("righ"), 200}, {80, FourCharCode("bott"), 24},
                                                   {0, 0, 0}};
    auto* view = new KvelUI::KvelUIPaneStringView(fRoot.get(), 80, description);
    EXPECT_EQ(view->GetKind(), FourCharCode("strv"));
    // Without a model the view starts with its field showing.
    EXPECT_EQ(view->GetCurrentCard(), KvelUI::KvelUIPaneStringView::kEditCard);
    KvelUI::KvelUIPersistentStringModel model;
    model.SetValue(u"name");
    view->SetModel(&model);
    EXPECT_EQ(view->GetCurrentCard(), KvelUI::KvelUIPaneStringView::kTextCard);
    EXPECT_EQ(ImpOf<MemoryStaticTextImp>(*view->GetTextPane()).fText, u"name");
    // The hidden field is kept up to date as well, so an edit starts from the model's text.
    auto& entry = ImpOf<MemoryDataEntryImp>(*view->GetEditPane());
    EXPECT_EQ(entry.fText, u"name");

    // Typing into the hidden field is what starts the edit and turns the card.
    entry.Type(u"new name");
    EXPECT_TRUE(view->IsEditing());
    EXPECT_EQ(view->GetCurrentCard(), KvelUI::KvelUIPaneStringView::kEditCard);
    // Return ends in the field.
    EXPECT_TRUE(Key(view->GetEditPane(), 13));
    EXPECT_FALSE(view->IsEditing());
    EXPECT_EQ(view->GetCurrentCard(), KvelUI::KvelUIPaneStringView::kTextCard);
    EXPECT_EQ(model.GetValue(), u"new name");
    EXPECT_EQ(ImpOf<MemoryStaticTextImp>(*view->GetTextPane()).fText, u"new name");

    // Escape ends the edit without writing, so the model keeps the name from the last commit.
    entry.Type(u"dropped");
    Key(view->GetEditPane(), 27);
    EXPECT_FALSE(view->IsEditing());
    EXPECT_EQ(model.GetValue(), u"new name");

    auto* convertor = new KvelUI::KvelUIDefaultStringConvertor;
    view->SetConvertor(convertor);
    // Passing the same convertor again must leave it in use, and the text shown stays as it was.
    view->SetConvertor(convertor);
    EXPECT_EQ(ImpOf<MemoryStaticTextImp>(*view->GetTextPane()).fText, u"new name");
    // The convertor turns the model into text, so without one the text pane has nothing to show.
    view->SetConvertor(nullptr);
    EXPECT_TRUE(ImpOf<MemoryStaticTextImp>(*view->GetTextPane()).fText.empty());
    view->SetFontStyle(1);
    EXPECT_EQ(ImpOf<MemoryStaticTextImp>(*view->GetTextPane()).fFontStyles, (std::vector<int32_t>{1}));
}

}  // namespace controls_test

namespace controls_test {

// Keys that reach a container past its focused field.
class ChainKeySpy : public KvelUI::KvelUIPaneContaining {
public:
    using KvelUIPaneContaining::KvelUIPaneContaining;
    // Notes the key before passing the event on. A key that the field below has handled does not
    // come this far, so the list holds just what the field let through.
    void HandleEvent(KvelUI::KvelUIEvent& event) override {
        if (auto* key = dynamic_cast<KvelUI::KvelUIKeyboardEvent*>(&event)) keys.push_back(key->GetKeyCode());
        KvelUIPaneContaining::HandleEvent(event);
    }
    std::vector<uint32_t> keys;
};

// Sends keys in at the application, as real ones would come, and not straight to the pane as Key
// does. The keys must find their way down to the field and, if it leaves them, back up through the
// spy.
TEST_F(ControlsTest, KeysReachTheFocusedFieldThroughItsWindow) {
    // These two links are added by hand, before the windows are made, to give the application's
    // chain its usual parts.
    fApplication->AppendToChain(&fApplication->GetFirstSubChainCommander());
    fApplication->AppendToChain(&fApplication->GetWindowSubChainCommander());
    auto window = kveluitest::MakeTestWindow(MakeRect(0, 0, 200, 300), KvelUI::kWindowClassPalette | 4);
    window->Show();
    // The window has to be the active one before its field takes the focus.
    KvelUI::KvelUIPointerEvent<KvelUI::KvelUIWindow> activated(FourCharCode("actw"), window.get());
    fApplication->HandleEvent(activated);
    auto* spy = new ChainKeySpy(window->GetContentPane(), MakeRect(0, 0, 100, 100));
    auto* entry = new KvelUI::KvelUIPaneDataEntry(spy, 0, false);
    Focus(entry);
    auto press = [&](uint32_t code) {
        KvelUI::KvelUIKeyboardEvent key(FourCharCode("keyd"), code, 0, 0, uni16string());
        fApplication->ProcessEvent(key);
    };
    // The field keeps 65 and lets 119 pass, as in the key tests above, so the spy hears only the
    // second.
    press(65);
    press(119);
    EXPECT_EQ(spy->keys, (std::vector<uint32_t>{119}));
    // Another window joining the chain leaves the field's links in place.
    auto other = kveluitest::MakeTestWindow(MakeRect(0, 400, 200, 700), KvelUI::kWindowClassPalette | 4);
    // Showing a second window changes the chain while the field has the focus. The next key must
    // still reach the spy once, neither lost nor doubled.
    other->Show();
    press(119);
    EXPECT_EQ(spy->keys, (std::vector<uint32_t>{119, 119}));
    // Both windows go while the application still exists; the spy is inside the first, so it is
    // not read after this.
    other.reset();
    window.reset();
}

}  // namespace controls_test
