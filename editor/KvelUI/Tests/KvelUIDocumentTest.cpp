// Documents of the UI framework: names and untitled numbering, their
// windows' titles, the save-changes question, the deferred delete, the
// command status table and the files of documents on disk.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KvelUIAlertWindow.h"
#include "KvelUIApplication.h"
#include "KvelUIDocument.h"
#include "KvelUIMenu.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUITestSupport.h"
#include "KvelUIWindow.h"
#include "KvelUIWindowList.h"
#include "Listener.h"
#include "Uni16Conversions.h"

using KvelSys::Core::FourCharCode;
using KvelSys::Core::uni16string;
using KvelUI::KvelUIDocument;
using KvelUI::KvelUIDocumentOnDisk;
using KvelUI::KvelUIWindow;
using KvelUI::MakeRect;

namespace {

// A document that makes test windows and records its saving.
class DocTestDocument : public KvelUIDocumentOnDisk {
public:
    using KvelUIDocumentOnDisk::KvelUIDocumentOnDisk;
    // The call to release() gives up the test's ownership, so the window outlives this function
    // and is closed through its document.
    KvelUIWindow* CreateWindow() override {
        return kveluitest::MakeTestWindow(MakeRect(100, 100, 300, 300), KvelUI::kWindowTypeDocument).release();
    }
    // Counts the attempt before giving the answer, so failed writes are in fWrites too.
    bool WriteFile() override {
        ++fWrites;
        return fWriteSucceeds;
    }
    // Answers true but sets no file, so a document without a file is still without one after
    // SaveAs.
    bool SaveAs() override {
        ++fSaveAs;
        return true;
    }
    int fWrites = 0;
    int fSaveAs = 0;
    bool fWriteSucceeds = true;
};

class DocTestHeard : public KvelSys::Listener {
public:
    // A payload of another type, or none, is recorded with a null document, so each message leaves
    // an entry.
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter* payload) override {
        auto* document = dynamic_cast<KvelUI::BroadcastDocumentParameter*>(payload);
        fHeard.emplace_back(code, document ? document->GetValue() : nullptr);
        return true;
    }
    // The pointers are kept for comparison only. A document in this list may have been deleted
    // since.
    std::vector<std::pair<uint32_t, KvelUIDocument*>> fHeard;
};

// Gives the first save-changes alert that still waits for an answer, or null. An answered alert
// can stay in the window list until the queue is run, so those already closing are passed over.
KvelUI::KvelUISaveChangesAlertWindow* FindSaveChangesAlert() {
    for (KvelUIWindow* window : KvelUI::CopyWindowList())
        if (auto* alert = dynamic_cast<KvelUI::KvelUISaveChangesAlertWindow*>(window))
            if (!alert->IsClosing()) return alert;
    return nullptr;
}

// The application's imp comes from the test factory only when that is
// installed before the application is made.
struct DocTestFactoryFirst {
    DocTestFactoryFirst() { kveluitest::InstallTestFactory(); }
};

class DocumentTest : public ::testing::Test {
protected:
    // Runs the events waiting in the application's queue and returns how many ran. Deletes of
    // windows and documents wait there, so tests call it before they check that something is gone.
    int RunQueued() { return kveluitest::ImpOf(fApplication).RunQueued(); }
    // Must stay above fApplication: members are constructed in the order they are declared, and
    // the factory has to be installed first.
    DocTestFactoryFirst fFactory;
    KvelUI::KvelUIApplication fApplication;
};

}  // namespace

TEST_F(DocumentTest, UntitledDocumentsAreNumberedInTurn) {
    KvelUIDocument first;
    KvelUIDocument second;
    const uni16string key = u"****/docu/UNTITLED ";
    ASSERT_EQ(first.GetName().substr(0, key.size()), key);
    // Takes the digits after the key. The count runs on through the whole process, so the test
    // reads the first number and expects one more: if the first ends in 7, the second must end in
    // 8.
    const std::string number(first.GetName().begin() + static_cast<std::ptrdiff_t>(key.size()),
                             first.GetName().end());
    const uni16string expected = key + AnsiStringToUni16(std::to_string(std::stoi(number) + 1));
    EXPECT_EQ(second.GetName(), expected);
    KvelUIDocument named(u"Named");
    EXPECT_EQ(named.GetTitle(), u"Named");
}

TEST_F(DocumentTest, NamesAreCutToTheBufferAtAWholeCharacter) {
    {
        // Of 300 units 255 are kept.
        DocTestDocument document(uni16string(300, u'a'));
        EXPECT_EQ(document.GetName(), uni16string(255, u'a'));
        // A surrogate pair across the end is dropped whole.
        uni16string paired(254, u'b');
        // The pair takes units 255 and 256. A plain cut at 255 would keep its first half alone, so
        // the name ends at 254.
        paired += u"\U0001F600";
        paired += uni16string(44, u'c');
        document.SetName(paired);
        EXPECT_EQ(document.GetName(), uni16string(254, u'b'));
        auto* window = document.MakeWindow();
        // With a second window both titles carry numbers, which are added after the cut, so the
        // title may be longer than 255 units.
        auto* second = document.MakeWindow();
        // Titles with numbers use the cut name.
        EXPECT_EQ(second->GetTitle(), uni16string(254, u'b') + u":2");
        ASSERT_NE(window, nullptr);
    }
    // The document was destroyed at the end of the block and closed its two windows, whose deletes
    // were still queued.
    EXPECT_EQ(RunQueued(), 2);
}

TEST_F(DocumentTest, TwoWindowsAreNumberedAndClosingOneRetitlesTheOther) {
    // On the heap because the test deletes it itself, while one of its windows is still open.
    auto* document = new DocTestDocument(u"Plan");
    KvelUIWindow* first = document->MakeWindow();
    KvelUIWindow* second = document->MakeWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetDocument(), document);
    EXPECT_EQ(first->GetTitle(), u"Plan:1");
    EXPECT_EQ(second->GetTitle(), u"Plan:2");
    // The document passes its modified state on to its windows.
    document->SetModified(true);
    EXPECT_TRUE(first->IsModified());
    // One of two windows of a modified document goes without a question;
    // the document closes it and the caller must not.
    EXPECT_FALSE(second->AttemptClose());
    EXPECT_EQ(FindSaveChangesAlert(), nullptr);
    EXPECT_TRUE(second->IsClosing());
    EXPECT_EQ(first->GetTitle(), u"Plan");
    // Closing only marks the window. Until the queue runs it can still be asked for its state, as
    // above, and afterwards its pointer is good only for IsLiveWindow.
    EXPECT_EQ(RunQueued(), 1);
    EXPECT_FALSE(KvelUIWindow::IsLiveWindow(second));
    EXPECT_TRUE(KvelUIDocument::IsLiveDocument(document));
    // Deleting the document closes the window left.
    delete document;
    EXPECT_TRUE(first->IsClosing());
    EXPECT_EQ(first->GetDocument(), nullptr);
    EXPECT_EQ(RunQueued(), 1);
    EXPECT_FALSE(KvelUIWindow::IsLiveWindow(first));
}

TEST_F(DocumentTest, TheLastWindowOfAModifiedDocumentAsksAndTheAnswerDecides) {
    // On the heap because the deferred delete at the end of this test frees it.
    auto* document = new DocTestDocument(u"Draft");
    KvelUIWindow* window = document->MakeWindow();
    window->Show();
    document->SetModified(true);

    // Cancel leaves document and window as they were.
    EXPECT_FALSE(window->AttemptClose());
    KvelUI::KvelUISaveChangesAlertWindow* alert = FindSaveChangesAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->GetKind(), FourCharCode("sacw"));
    // The question belongs to the window, so it disables that window and not the whole
    // application.
    EXPECT_TRUE(window->IsModallyDisabled());
    // The code reads 2 before any answer is given, and OnNo changes it to 1.
    EXPECT_EQ(alert->GetResultCode(), 2);
    // A second close while the question is open asks nothing more.
    EXPECT_FALSE(window->AttemptClose());
    int alerts = 0;
    // Counts alerts that are closing as well, unlike FindSaveChangesAlert, so a second one could
    // not slip by unseen.
    for (KvelUIWindow* listed : KvelUI::CopyWindowList())
        if (dynamic_cast<KvelUI::KvelUISaveChangesAlertWindow*>(listed)) ++alerts;
    EXPECT_EQ(alerts, 1);
    alert->OnCancel();
    EXPECT_FALSE(window->IsModallyDisabled());
    EXPECT_FALSE(window->IsClosing());
    // Lets everything queued by the cancelled close run, to show that neither the document nor the
    // window was marked for deletion.
    RunQueued();
    EXPECT_TRUE(KvelUIDocument::IsLiveDocument(document));
    EXPECT_TRUE(KvelUIWindow::IsLiveWindow(window));

    // Don't save closes the window; the document goes on the next turn.
    EXPECT_FALSE(window->AttemptClose());
    alert = FindSaveChangesAlert();
    ASSERT_NE(alert, nullptr);
    alert->OnNo();
    EXPECT_EQ(alert->GetResultCode(), 1);
    EXPECT_TRUE(window->IsClosing());
    EXPECT_TRUE(KvelUIDocument::IsLiveDocument(document));
    RunQueued();
    EXPECT_FALSE(KvelUIDocument::IsLiveDocument(document));
    EXPECT_FALSE(KvelUIWindow::IsLiveWindow(window));
}

TEST_F(DocumentTest, AWindowlessDocumentHearsTheAnswerOfTheApplicationsQuestion) {
    DocTestDocument document(u"Loose");
    document.SetModified(true);
    // There is no window to ask in, so the question disables the application until it is answered.
    EXPECT_FALSE(document.CanClose());
    KvelUI::KvelUISaveChangesAlertWindow* alert = FindSaveChangesAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->GetFlags(), 776u);
    EXPECT_TRUE(fApplication.IsModallyDisabled());
    alert->OnYes();
    EXPECT_FALSE(fApplication.IsModallyDisabled());
    // The document has no file, so Yes leads to SaveAs and not to WriteFile.
    EXPECT_EQ(document.fSaveAs, 1);
    EXPECT_EQ(RunQueued(), 1);
}

TEST_F(DocumentTest, SavingWritesWithAFileAndAsksForOneWithout) {
    DocTestDocument document(u"Sheet");
    // Neither modified nor filed: nothing to do.
    EXPECT_TRUE(document.Save());
    EXPECT_EQ(document.fWrites + document.fSaveAs, 0);
    document.SetModified(true);
    // Save is false although SaveAs answered true: the document still has no file and nothing was
    // written.
    EXPECT_FALSE(document.Save());
    EXPECT_EQ(document.fSaveAs, 1);
    // True here means that the command was handled, not that anything was saved. It takes the same
    // way as Save, hence the second SaveAs.
    EXPECT_TRUE(document.HandleCommand(FourCharCode("save")));
    EXPECT_EQ(document.fSaveAs, 2);
    // Setting a file also renames the document to the last part of the path.
    document.SetFile(KvelSys::FileSpec(std::string("/tmp/sheet.pdf")));
    EXPECT_EQ(document.GetName(), u"sheet.pdf");
    EXPECT_TRUE(document.HasFile());
    // A failed write must leave the document modified, so that the changes can still be saved. The
    // retry then clears the flag, and fWrites counts both attempts.
    document.fWriteSucceeds = false;
    EXPECT_FALSE(document.Save());
    EXPECT_TRUE(document.IsModified());
    document.fWriteSucceeds = true;
    EXPECT_TRUE(document.Save());
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(document.fWrites, 2);
}

TEST_F(DocumentTest, CommandStatusFollowsTheModifiedAndFileStates) {
    struct Case {
        bool modified;
        bool hasFile;
        uint32_t command;
        bool answered;
        bool enabled;
    };
    // 'save' is disabled only for a document that has a file and no changes; without a file it is
    // enabled even when unmodified. 'reve' needs changes to go back on when there is a file.
    // 'clos' is not answered by the document, and its item ends disabled.
    const Case cases[] = {
        {false, true, FourCharCode("save"), true, false}, {true, true, FourCharCode("save"), true, true},   {false, false, FourCharCode("save"), true, true},
        {true, false, FourCharCode("save"), true, true},  {false, true, FourCharCode("reve"), true, false}, {true, true, FourCharCode("reve"), true, true},
        {false, false, FourCharCode("saas"), true, true}, {false, true, FourCharCode("docw"), true, true},  {true, true, FourCharCode("clos"), false, false},
    };
    // Each case gets a new document and a new item, so no state is carried over from the case
    // before.
    for (const Case& c : cases) {
        DocTestDocument document(u"Status");
        document.SetModified(c.modified);
        document.SetHasFile(c.hasFile);
        KvelUI::KvelUIMenuItem item(c.command);
        EXPECT_EQ(document.UpdateCommandStatus(item), c.answered) << c.command << c.modified << c.hasFile;
        EXPECT_EQ(item.IsEnabled(), c.enabled) << c.command << c.modified << c.hasFile;
    }
}

TEST_F(DocumentTest, AQueuedDeleteRunsOnceAndNotForADocumentShownAgain) {
    // Shown again before the 'deld' ran: the document stays.
    auto* document = new DocTestDocument(u"Kept");
    KvelUIWindow* window = document->MakeWindow();
    // Taking the document from its last window queues its delete, and making another window calls
    // that off.
    window->SetDocument(nullptr);
    EXPECT_TRUE(document->IsDeletePending());
    KvelUIWindow* again = document->MakeWindow();
    EXPECT_FALSE(document->IsDeletePending());
    RunQueued();
    EXPECT_TRUE(KvelUIDocument::IsLiveDocument(document));
    EXPECT_EQ(again->GetDocument(), document);

    // Asked twice, posted once; deleted once.
    again->SetDocument(nullptr);
    // The window already queued a delete when it let go of the document, so this call must not
    // post another. One event for the window and one for the document make two.
    document->DeferredDelete();
    EXPECT_EQ(fApplication.GetPostedEventCount(), 2u);  // the window's and the document's
    RunQueued();
    EXPECT_FALSE(KvelUIDocument::IsLiveDocument(document));

    // Closed at once while its 'deld' waits: the event then does nothing.
    auto* closed = new DocTestDocument(u"Closed");
    closed->MakeWindow()->SetDocument(nullptr);
    closed->Close();
    // Both events still run and are counted, the window's and the document's.
    EXPECT_EQ(RunQueued(), 2);
}

TEST_F(DocumentTest, TheListAnnouncesDocumentsAndIsWalkedFromTheLast) {
    DocTestHeard heard;
    KvelUI::GetDocumentListBroadcaster().AddListener(&heard);
    // Other documents may be listed already, so positions are relative. If this is 2, the new
    // document stands at 3 and asking for 4 gives null.
    const int32_t before = KvelUI::LastDocumentIndex();
    auto* document = new DocTestDocument(u"Listed");
    EXPECT_EQ(KvelUI::LastDocumentIndex(), before + 1);
    EXPECT_EQ(KvelUI::DocumentAt(before + 1), document);
    EXPECT_EQ(KvelUI::DocumentAt(-1), nullptr);
    EXPECT_EQ(KvelUI::DocumentAt(before + 2), nullptr);
    delete document;
    EXPECT_EQ(KvelUI::LastDocumentIndex(), before);
    // The broadcaster outlives this test, so the local listener has to be removed before it goes.
    KvelUI::GetDocumentListBroadcaster().RemoveListener(&heard);
    ASSERT_EQ(heard.fHeard.size(), 2u);
    EXPECT_EQ(heard.fHeard[0], std::make_pair(FourCharCode("adoc"), static_cast<KvelUIDocument*>(document)));
    EXPECT_EQ(heard.fHeard[1], std::make_pair(FourCharCode("pdoc"), static_cast<KvelUIDocument*>(document)));
}

namespace {

class DocTestApplication : public KvelUI::KvelUIApplication {
public:
    // Keeps the pointer so that the test can look at the document and delete it later.
    KvelUIDocument* NewDocument() override {
        fMade = new DocTestDocument(u"New");
        return fMade;
    }
    DocTestDocument* fMade = nullptr;
};

// Counts the events a document is offered.
class DocTestEventDocument : public DocTestDocument {
public:
    using DocTestDocument::DocTestDocument;
    // Takes 'tdev' and marks it handled. Other events go on to the base class, so the document
    // otherwise behaves as usual.
    void HandleEvent(KvelUI::KvelUIEvent& event) override {
        if (event.GetCode() == FourCharCode("tdev")) {
            ++fEvents;
            event.SetHandled();
            return;
        }
        DocTestDocument::HandleEvent(event);
    }
    int fEvents = 0;
};

}  // namespace

TEST(DocumentApplicationTest, NewDocumentShowsItsWindowAndEventsForTheWindowReachTheDocument) {
    // This test makes its own application without the fixture, so it must install the factory
    // itself, and before the application.
    kveluitest::InstallTestFactory();
    DocTestApplication application;
    EXPECT_TRUE(application.HandleCommand(FourCharCode("newd")));
    ASSERT_NE(application.fMade, nullptr);
    // Checked with ASSERT because the next line reads the first entry.
    ASSERT_EQ(application.fMade->GetWindows().size(), 1u);
    KvelUIWindow* window = application.fMade->GetWindows()[0];
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(window->GetTitle(), u"New");
    delete application.fMade;

    {
        DocTestEventDocument document(u"Events");
        // This window is never shown. The event is sent straight to it and still reaches its
        // document.
        KvelUIWindow* inactive = document.MakeWindow();
        KvelUI::KvelUIEvent event(FourCharCode("tdev"));
        KvelUI::DispatchEventToWindow(event, inactive);
        EXPECT_TRUE(event.IsHandled());
        EXPECT_EQ(document.fEvents, 1);
        KvelUI::KvelUIMenuItem item(FourCharCode("reve"));
        // The document answers for the item, but it has neither changes nor a file, so the item is
        // disabled.
        EXPECT_TRUE(KvelUI::UpdateMenuItemForWindow(item, inactive));
        EXPECT_FALSE(item.IsEnabled());
    }
    // Both documents are gone, but their windows were only closed. Their deletes have to run while
    // the application still exists.
    kveluitest::ImpOf(application).RunQueued();
}
