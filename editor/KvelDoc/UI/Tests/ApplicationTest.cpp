// The document-level application: the command registries (the later
// registration of a code wins, unregistering restores the earlier), the
// application's menu commands, and the quit that closes documents one by
// one and waits for the user's answers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Application.h"
#include "ApplicationFolders.h"
#include "Commands.h"
#include "DocUITestSupport.h"
#include "DocumentToolbar.h"
#include "DocumentWindow.h"
#include "KvelUIMenu.h"
#include "KvelUIWindowList.h"

using KvelSys::Core::FourCharCode;

namespace {

// Drives the command registries and the application's quit with recording doubles: a command
// writes its number to a shared log when it runs and the negated number when its modal pane ends,
// so order and sign show which registration was asked. A test notes the code it registers so that
// TearDown can unwind it. In the quit tests Quit puts a question to a document, Answer stands in
// for the user, and RunQueued lets the posted work go on before counters and windows are compared.
class RecordingApplicationCommand : public KvelDoc::UI::ApplicationCommand {
public:
    RecordingApplicationCommand(uint32_t code, bool answer, std::vector<int>* log, int name)
        : ApplicationCommand(code), fAnswer(answer), fLog(log), fName(name) {}
    bool Execute() override {
        fLog->push_back(fName);
        return fAnswer;
    }
    void ModalPaneEnded(KvelUI::KvelUIModalizerObject*) override { fLog->push_back(-fName); }
    bool fAnswer;
    std::vector<int>* fLog;
    int fName;
};

// Enabling and the answer of Execute are separate, because lookup goes by enabling: of a disabled
// later command and an enabled earlier one, the earlier is found and run.
class RecordingDocumentCommand : public KvelDoc::UI::DocumentCommand {
public:
    RecordingDocumentCommand(uint32_t code, bool enabled, bool answer, std::vector<int>* log, int name)
        : DocumentCommand(code), fEnabled(enabled), fAnswer(answer), fLog(log), fName(name) {}
    bool Execute(KvelDoc::UI::DocumentWindow*) override {
        fLog->push_back(fName);
        return fAnswer;
    }
    bool IsEnabled(KvelDoc::UI::DocumentWindow*) override { return fEnabled; }
    void ModalPaneEnded(KvelUI::KvelUIModalizerObject*, KvelDoc::UI::DocumentWindow*) override {
        fLog->push_back(-fName);
    }
    bool fEnabled;
    bool fAnswer;
    std::vector<int>* fLog;
    int fName;
};

// A modalizer of a given kind.
class KindModalizer : public KvelUI::KvelUIModalizerObject {
public:
    // The kind carries a command's code, which is how a finished pane finds its way back to the
    // command that is to hear of it.
    explicit KindModalizer(uint32_t kind) { SetKind(kind); }
};

class ApplicationTest : public ::testing::Test {
protected:
    // Tests may leave registrations behind, and those commands point to a log that was local to
    // the test body and is gone by now; left in place, they would write to it if the code ran
    // again.
    void TearDown() override {
        for (uint32_t code : fCodes) {
            // One call takes off one registration, so a code registered twice needs two successful
            // calls before the third answers false.
            while (KvelDoc::UI::UnregisterApplicationCommand(code)) {
            }
            while (KvelDoc::UI::UnregisterDocumentCommand(code)) {
            }
        }
        KvelDoc::UI::ClearDocumentToolbar();
    }
    int RunQueued() { return kveluitest::ImpOf(fApplication).RunQueued(); }
    int QuitCalls() { return kveluitest::ImpOf(fApplication).fQuitCalls; }
    // A shown document window of a new modified document.
    docuitest::AskingDocument* OpenModified(const char16_t* name, bool modified = true) {
        auto* document = new docuitest::AskingDocument(name);
        auto* window = new KvelDoc::UI::DocumentWindow(0, 0x74657374, nullptr);
        window->SetDocument(document);
        window->Show();
        document->SetModified(modified);
        return document;
    }
    std::vector<uint32_t> fCodes;
    docuitest::FactoryFirst fFactory;
    KvelDoc::UI::Application fApplication;
};

TEST_F(ApplicationTest, TheLaterApplicationCommandWinsUntilItIsUnregistered) {
    const uint32_t code = FourCharCode("TsA1");
    fCodes.push_back(code);
    std::vector<int> log;
    EXPECT_EQ(KvelDoc::UI::RegisterApplicationCommand(
                  std::make_shared<RecordingApplicationCommand>(code, true, &log, 1)),
              code);
    KvelDoc::UI::RegisterApplicationCommand(std::make_shared<RecordingApplicationCommand>(code, true, &log, 2));
    EXPECT_TRUE(KvelDoc::UI::ExecuteApplicationCommand(code));
    EXPECT_EQ(log, std::vector<int>({2}));
    EXPECT_TRUE(KvelDoc::UI::UnregisterApplicationCommand(code));
    EXPECT_TRUE(KvelDoc::UI::ExecuteApplicationCommand(code));
    EXPECT_EQ(log, std::vector<int>({2, 1}));
    EXPECT_TRUE(KvelDoc::UI::UnregisterApplicationCommand(code));
    EXPECT_FALSE(KvelDoc::UI::UnregisterApplicationCommand(code));
    EXPECT_FALSE(KvelDoc::UI::ExecuteApplicationCommand(code));
    EXPECT_EQ(KvelDoc::UI::FindApplicationCommand(code), nullptr);
}

TEST_F(ApplicationTest, ACommandThatDeclinesLetsTheEarlierOneRun) {
    const uint32_t code = FourCharCode("TsA2");
    fCodes.push_back(code);
    std::vector<int> log;
    KvelDoc::UI::RegisterApplicationCommand(std::make_shared<RecordingApplicationCommand>(code, false, &log, 1));
    KvelDoc::UI::RegisterApplicationCommand(std::make_shared<RecordingApplicationCommand>(code, false, &log, 2));
    // The later command is asked first and declines, then the earlier one does too: the log reads
    // 2, 1, and with no command answering true the result is false.
    EXPECT_FALSE(KvelDoc::UI::ExecuteApplicationCommand(code));
    EXPECT_EQ(log, std::vector<int>({2, 1}));
    // The menu's answer is true whatever Execute said, and only the last
    // command is asked.
    log.clear();
    EXPECT_TRUE(fApplication.HandleCommand(code));
    EXPECT_EQ(log, std::vector<int>({2}));
    KvelUI::KvelUIMenuItem item(code);
    item.Disable();
    EXPECT_TRUE(fApplication.UpdateCommandStatus(item));
    EXPECT_TRUE(item.IsEnabled());
    KvelUI::KvelUIMenuItem unknown(FourCharCode("TsA9"));
    EXPECT_FALSE(fApplication.UpdateCommandStatus(unknown));
    KvelUI::KvelUIMenuItem quit(FourCharCode("quit"));
    quit.Disable();
    EXPECT_TRUE(fApplication.UpdateCommandStatus(quit));
    EXPECT_TRUE(quit.IsEnabled());
    KindModalizer modalizer(code);
    fApplication.HandleModalResult(&modalizer);
    EXPECT_EQ(log, std::vector<int>({2, -2}));
}

TEST_F(ApplicationTest, DocumentCommandsAreFoundByEnablingAndAskedForStatusByTheLastOnly) {
    const uint32_t code = FourCharCode("TsD1");
    fCodes.push_back(code);
    std::vector<int> log;
    auto earlier = std::make_shared<RecordingDocumentCommand>(code, true, true, &log, 1);
    KvelDoc::UI::RegisterDocumentCommand(earlier);
    KvelDoc::UI::RegisterDocumentCommand(std::make_shared<RecordingDocumentCommand>(code, false, true, &log, 2));
    // Closed by the document that lets it go, which deletes it later.
    auto* shown = new KvelDoc::UI::DocumentWindow(0, 0x74657374, nullptr);
    KvelDoc::UI::DocumentWindow& window = *shown;
    EXPECT_EQ(KvelDoc::UI::FindDocumentCommand(code, &window), earlier.get());
    bool enabled = true;
    // Unlike the lookup, status does not skip a disabled command: number 2 was registered last, so
    // its false is written to enabled although number 1 could run.
    EXPECT_TRUE(KvelDoc::UI::GetDocumentCommandStatus(code, &window, enabled));
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(KvelDoc::UI::GetDocumentCommandStatus(FourCharCode("TsD9"), &window, enabled));
    EXPECT_TRUE(KvelDoc::UI::ExecuteDocumentCommand(code, &window));
    EXPECT_EQ(log, std::vector<int>({1}));
    KindModalizer modalizer(code);
    EXPECT_TRUE(KvelDoc::UI::DocumentCommandPaneEnded(&modalizer, &window));
    EXPECT_EQ(log, std::vector<int>({1, -1}));
    KindModalizer other(FourCharCode("TsD9"));
    EXPECT_FALSE(KvelDoc::UI::DocumentCommandPaneEnded(&other, &window));

    // A window answers through the registry only while it shows a document.
    log.clear();
    // No document yet, so the command is not run; the log checked further down has just the entry
    // of the second attempt.
    EXPECT_FALSE(window.HandleCommand(code));
    auto* document = new docuitest::AskingDocument(u"commands");
    window.SetDocument(document);
    EXPECT_TRUE(window.HandleCommand(code));
    KvelUI::KvelUIMenuItem item(code);
    item.Enable();
    EXPECT_TRUE(window.UpdateCommandStatus(item));
    EXPECT_FALSE(item.IsEnabled());
    EXPECT_EQ(log, std::vector<int>({1}));
    window.SetDocument(nullptr);
    RunQueued();
}

TEST_F(ApplicationTest, AReviewedQuitAsksTheFrontDocumentAndGoesOnWithEachAnswerUntilCancelled) {
    // New windows open behind the others: the first is in front.
    docuitest::AskingDocument* front = OpenModified(u"front");
    docuitest::AskingDocument* middle = OpenModified(u"middle");
    docuitest::AskingDocument* back = OpenModified(u"back");
    // The shared counters are copied up front, since the documents go as they close and the counts
    // are read after that.
    const std::shared_ptr<int> frontAsked = front->fAsked, middleAsked = middle->fAsked, backAsked = back->fAsked;
    // False here means that the quit has to wait for an answer, not that it is over: IsQuitting
    // stays true.
    EXPECT_FALSE(fApplication.Quit());
    EXPECT_TRUE(fApplication.IsQuitting());
    EXPECT_EQ(*frontAsked, 1);
    EXPECT_EQ(*middleAsked, 0);
    EXPECT_EQ(*backAsked, 0);

    // Saved: the posted 'Quit' asks the next one.
    front->Answer(false);
    // Two rounds, because work that runs in the first may post more: the next question has been
    // put by the time both are done.
    RunQueued();
    RunQueued();
    EXPECT_EQ(*middleAsked, 1);
    EXPECT_EQ(*backAsked, 0);
    EXPECT_EQ(QuitCalls(), 0);

    // Cancelled: the quit is over and the rest stays open.
    middle->Answer(true);
    EXPECT_FALSE(fApplication.IsQuitting());
    EXPECT_EQ(RunQueued(), 0);
    EXPECT_EQ(*backAsked, 0);
    EXPECT_EQ(KvelUI::FindFrontDocumentWindow(0)->GetDocument(), middle);
    EXPECT_EQ(QuitCalls(), 0);

    // A later quit with every answer given ends the run loop.
    EXPECT_FALSE(fApplication.Quit());
    EXPECT_EQ(*middleAsked, 2);
    middle->Answer(false);
    RunQueued();
    RunQueued();
    EXPECT_EQ(*backAsked, 1);
    back->Answer(false);
    RunQueued();
    RunQueued();
    EXPECT_EQ(KvelUI::FindFrontDocumentWindow(0), nullptr);
    EXPECT_EQ(QuitCalls(), 1);
}

TEST_F(ApplicationTest, WithoutReviewUnmodifiedDocumentsCloseAtOnceAndACancelGoesOn) {
    docuitest::AskingDocument* clean = OpenModified(u"clean", false);
    docuitest::AskingDocument* changed = OpenModified(u"changed");
    OpenModified(u"also clean", false);
    const std::shared_ptr<int> cleanAsked = clean->fAsked, changedAsked = changed->fAsked;
    // Set before Quit: the two unmodified documents then close within the call, without a
    // question, though one lies in front of the changed document and one behind it.
    fApplication.SetReviewOnQuit(false);
    EXPECT_FALSE(fApplication.Quit());
    EXPECT_EQ(*cleanAsked, 0);
    EXPECT_EQ(*changedAsked, 1);
    EXPECT_EQ(KvelUI::FindFrontDocumentWindow(0)->GetDocument(), changed);
    // Index 0 is the last one: a single document window is left in the list even before the queue
    // has run and the closed ones are gone.
    EXPECT_EQ(KvelUI::LastDocumentIndex(), 0);
    RunQueued();  // the closed windows go
    // Without review a cancel does not end the quit: the attempt comes
    // again.
    changed->Answer(true);
    EXPECT_TRUE(fApplication.IsQuitting());
    EXPECT_EQ(RunQueued(), 1);
    EXPECT_EQ(*changedAsked, 2);
    changed->Answer(false);
    RunQueued();
    RunQueued();
    EXPECT_EQ(KvelUI::FindFrontDocumentWindow(0), nullptr);
    EXPECT_EQ(QuitCalls(), 1);
}

// Refuses to close, and shows no document.
class StubbornWindow : public KvelDoc::UI::DocumentWindow {
public:
    StubbornWindow() : DocumentWindow(0, 0x74657374, nullptr) {}
    // Counts the questions, so that an attempt which kept coming back to the same front window
    // would show as more than one.
    bool AllowClose() override {
        ++fAsked;
        return false;
    }
    int fAsked = 0;
};

TEST_F(ApplicationTest, AWindowWithoutDocumentThatRefusesEndsTheAttemptInsteadOfLooping) {
    auto* stubborn = new StubbornWindow;
    stubborn->Show();
    OpenModified(u"behind", false);
    EXPECT_FALSE(fApplication.Quit());
    EXPECT_EQ(stubborn->fAsked, 1);
    EXPECT_EQ(QuitCalls(), 0);
    // One that agrees closes and the documents behind it go.
    stubborn->Hide();
    auto* plain = new KvelDoc::UI::DocumentWindow(0, 0x74657374, nullptr);
    plain->Show();
    OpenModified(u"also behind", false);
    // True: there was no answer to wait for, so the run loop is told to end within the call,
    // before the queue runs.
    EXPECT_TRUE(fApplication.Quit());
    EXPECT_EQ(QuitCalls(), 1);
    RunQueued();
    // It refused to close and was merely hidden, so the test has to delete it itself.
    delete stubborn;
}

TEST_F(ApplicationTest, ADocumentThatGoesWhileItsAnswerIsAwaitedIsNotUsedAfterwards) {
    docuitest::AskingDocument* front = OpenModified(u"front");
    docuitest::AskingDocument* behind = OpenModified(u"behind");
    EXPECT_FALSE(fApplication.Quit());
    EXPECT_EQ(*front->fAsked, 1);
    // Closed by other means: the document and its window go.
    front->CloseAllWindows();
    front->Close();
    RunQueued();
    // Closing by other means is not an answer: the quit still counts as going on, but posts
    // nothing and does not turn to the document behind.
    EXPECT_TRUE(fApplication.IsQuitting());
    EXPECT_EQ(RunQueued(), 0);
    ASSERT_NE(KvelUI::FindFrontDocumentWindow(0), nullptr);
    EXPECT_EQ(KvelUI::FindFrontDocumentWindow(0)->GetDocument(), behind);
    EXPECT_EQ(*behind->fAsked, 0);
    // The quit has not asked this document, so its answer does not carry the quit on and the run
    // loop is not told to end.
    behind->Answer(false);
    RunQueued();
    EXPECT_EQ(QuitCalls(), 0);
}

}  // namespace
