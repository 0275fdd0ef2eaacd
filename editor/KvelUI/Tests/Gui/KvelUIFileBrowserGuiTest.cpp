// The file browser under Wine: the system's open dialog and folder browser
// answered through the X server as a user would, their paths handed back as
// Unix paths, and the owner window disabled only while a dialog runs.
#include "OvGuiTest.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ApplicationFolders.h"
#include "FileType.h"
#include "KvelUIColorPicker.h"
#include "KvelUIFileBrowser.h"
#include "KvelUIPaneImageButton.h"
#include "KvelUIPanePath.h"
#include "KvelUIResourceManager.h"
#include "KvelUIDrawingImage.h"
#include "KvelUIPaneStaticText.h"
#include "KvelUIValueModels.h"
#include "KvelUIFileBrowserImpWin.h"
#include "KvelUIGuiPaneTestSupport.h"
#include "KvelUIWindow.h"
#include "Uni16Conversions.h"

namespace {

using KvelSys::FileSpec;
using KvelSys::Core::FourCharCode;
using KvelSys::Core::uni16string;
using KvelUI::KvelUIFileBrowser;

// What the answering thread does with the dialog it finds.
struct Answer {
    std::vector<std::vector<std::string>> keys;  // xdotool commands, in order
    // The flags are atomic because the answering thread sets them while the test's thread may read
    // them. The plain fields have no such protection and must be filled in before the thread
    // starts.
    std::atomic<bool> found{false};
    std::atomic<bool> ownerDisabled{false};
    // Before its last key the dialog is to ask something in a box of its own.
    bool asks = false;
    std::atomic<bool> asked{false};
    // An empty title accepts the first visible dialog found, which serves dialogs whose caption
    // the test does not set.
    uni16string title;
    std::string screenshot;
    // The window whose enabled state is noted at the moment the dialog is found.
    HWND owner = nullptr;
    // Done to the dialog before its keys (none: nothing).
    std::function<void(HWND)> before;
    // Set when no dialog is to come: the search ends.
    std::atomic<bool> giveUp{false};
};

bool IsDialog(HWND window) {
    // "#32770" is the system's window class for dialogs. A class name longer than the buffer is
    // cut to 15 characters and so still cannot equal it. Hidden dialogs are refused, as one may
    // exist before it is shown.
    char16_t name[16] = {};
    GetClassNameW(window, reinterpret_cast<LPWSTR>(name), 16);
    return uni16string(name) == u"#32770" && IsWindowVisible(window);
}

// A shown dialog that another one owns.
HWND FindOwnedDialog(HWND owner) {
    // Each window found is the starting point of the next search, which walks through all
    // top-level dialogs; a single call would stop at the first, and that may belong to someone
    // else.
    for (HWND window = FindWindowExW(nullptr, nullptr, u"#32770", nullptr); window;
         window = FindWindowExW(nullptr, window, u"#32770", nullptr)) {
        if (IsDialog(window) && GetWindow(window, GW_OWNER) == owner) return window;
    }
    return nullptr;
}

HWND FindDialog(const uni16string& title) {
    for (HWND window = FindWindowExW(nullptr, nullptr, u"#32770", nullptr); window;
         window = FindWindowExW(nullptr, window, u"#32770", nullptr)) {
        if (!IsDialog(window)) continue;
        char16_t text[256] = {};
        GetWindowTextW(window, reinterpret_cast<LPWSTR>(text), 256);
        // The caption is compared whole, up to the 255 characters the buffer holds, so two dialogs
        // open at once are told apart by their titles.
        if (title.empty() || uni16string(text) == title) return window;
    }
    return nullptr;
}

// Finds the dialog, notes whether the owner is disabled meanwhile, and
// sends its keys through the X server until the dialog is gone.
DWORD WINAPI AnswerDialog(void* parameter) {
    auto* answer = static_cast<Answer*>(parameter);
    HWND dialog = nullptr;
    // Waits up to 400 * 25 ms, ten seconds, for the dialog to appear. Setting giveUp ends the wait
    // early, so a test that expects no dialog need not sit it out.
    for (int i = 0; i < 400 && !dialog && !answer->giveUp; ++i) {
        dialog = FindDialog(answer->title);
        if (!dialog) Sleep(25);
    }
    if (!dialog) return 1;
    // The owner's state is stored ahead of found, so a thread that sees found set can also rely on
    // ownerDisabled.
    answer->ownerDisabled = !IsWindowEnabled(answer->owner);
    answer->found = true;
    // The dialog takes the keyboard once it is the foreground window.
    for (int i = 0; i < 100 && GetForegroundWindow() != dialog; ++i) Sleep(20);
    Sleep(200);
    // This runs ahead of the screenshot, so the picture shows the dialog with the changed fields.
    if (answer->before) answer->before(dialog);
    if (!answer->screenshot.empty()) ovguitest::SaveScreenshot(answer->screenshot);
    for (size_t i = 0; i < answer->keys.size(); ++i) {
        ovguitest::RunProgram(answer->keys[i]);
        Sleep(100);
        // The pause belongs between the last key but one and the last. With the three entries
        // type, Return and y it comes after i = 1, when Return has made the dialog ask and y has
        // yet to answer.
        if (!answer->asks || i + 2 != answer->keys.size()) continue;
        // Polls for about two seconds for a box owned by the dialog. If none comes, asked stays
        // false and the last key is sent all the same, so the test fails on its check and does not
        // hang.
        for (int wait = 0; wait < 80 && !answer->asked; ++wait) {
            if (FindOwnedDialog(dialog))
                answer->asked = true;
            else
                Sleep(25);
        }
        if (answer->asked) ovguitest::SaveScreenshot(answer->screenshot + "-asks");
    }
    // The last key again, should the dialog have missed it.
    for (int attempt = 0; attempt < 20 && IsWindow(dialog) && IsWindowVisible(dialog); ++attempt) {
        // The dialog may close during the quarter second, so it is looked at once more before the
        // key goes out; otherwise the key would land in whatever window has the keyboard by then.
        // The repeat takes the last entry, so keys must not be empty.
        Sleep(250);
        if (IsWindow(dialog) && IsWindowVisible(dialog)) ovguitest::RunProgram(answer->keys.back());
    }
    // A dialog the keys never reached is cancelled, so that the check
    // fails instead of waiting for ever.
    if (IsWindow(dialog) && IsWindowVisible(dialog)) {
        // Posted and not sent: the dialog belongs to the other thread, and this one does not wait
        // for it to handle the command.
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return 2;
    }
    return 0;
}

void CancelTheDialog(HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); }

// Runs AnswerDialog on a second thread for as long as the object lives. It is needed because a
// modal dialog holds the test's own thread until it is answered. Declare it after its Answer, with
// that filled in: the destructor then waits for the thread before the Answer it points to goes
// away.
class Answering {
public:
    explicit Answering(Answer& answer) : fThread(CreateThread(nullptr, 0, &AnswerDialog, &answer, 0, nullptr)) {}
    ~Answering() {
        // Nothing handles this thread's messages during the wait, so the modal call or the pumping
        // that lets the dialog work has to come earlier in the same block.
        WaitForSingleObject(fThread, INFINITE);
        CloseHandle(fThread);
    }

private:
    HANDLE fThread;
};

// The command is a list of separate arguments, so no shell quoting is involved. With
// --clearmodifiers a modifier that is still down does not turn the key into another one.
std::vector<std::string> Key(const char* key) { return {"xdotool", "key", "--clearmodifiers", key}; }

// A click in the middle of a pane's window, through the X server.
void ClickAtScreenPoint(KvelUI::KvelUIPane* pane) {
    RECT area;
    // GetWindowRect gives screen coordinates, which is what the pointer helper takes, so nothing
    // needs converting.
    GetWindowRect(static_cast<HWND>(pane->GetImp()->GetNativeHandle()), &area);
    kveluiguitest::ClickAtScreenPoint((area.left + area.right) / 2, (area.top + area.bottom) / 2);
}

std::string UnixPathOf(const KvelUIFileBrowser& browser, int32_t index) {
    FileSpec result;
    // An index without a result gives an empty string, which equals none of the expected paths.
    // Slashes at the end are dropped below so that a folder compares equal however it was written;
    // the root keeps its single one.
    if (!browser.GetResult(result, index)) return "";
    std::string path = result.GetFullPathUtf8();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

constexpr uint32_t kPdfKind = 0x7A706466;   // zpdf
constexpr uint32_t kTextKind = 0x7A747874;  // ztxt

using FileBrowserGuiTest = kveluiguitest::ApplicationTest;

TEST_F(FileBrowserGuiTest, TheSystemDialogsGiveUnixPathsAndGiveTheWindowsBack) {
    // The process number in the name keeps test programs running at the same time out of each
    // other's folder.
    const std::string folder = "/tmp/ov-gui-browse-" + std::to_string(getpid());
    ::mkdir(folder.c_str(), 0755);
    const std::string fixture = folder + "/report.pdf";
    std::ofstream(fixture) << "%PDF-1.4\n";
    std::ofstream(folder + "/notes.txt") << "notes";
    std::ofstream(folder + "/extra.pdf") << "%PDF-1.4\n";

    auto* owner = new KvelUI::KvelUIWindow(0, FourCharCode("ownr"), nullptr);
    owner->SetTitle(u"Owner");
    owner->SetContentSize(300, 200);
    owner->Show();
    kveluiguitest::PumpFor(20);
    const HWND ownerHandle = static_cast<HWND>(owner->GetImp()->GetNativeHandle());
    ASSERT_NE(ownerHandle, nullptr);

    KvelSys::FileType pdf, text;
    pdf.SetDescription(u"PDF document");
    // "pdf" is added ahead of "ai", and it is the extension a name typed without one is expected
    // to get: "draft" becomes "draft.pdf".
    pdf.AddExtension(std::string("pdf"));
    pdf.AddExtension(std::string("ai"));
    text.SetDescription(u"Text");
    text.AddExtension(std::string("txt"));
    KvelSys::FileType::Register(kPdfKind, pdf);
    KvelSys::FileType::Register(kTextKind, text);
    auto* filter = new KvelUI::FileFilter;
    // The order of the types is the order of their entries: the PDF type is number 0, which
    // SetCurrentType(0) picks before the cases run.
    filter->AddType(kPdfKind);
    filter->AddType(kTextKind);

    KvelUIFileBrowser browser(FourCharCode("test"));
    browser.SetFilter(filter, true);
    const FileSpec start(folder + "/");

    // Wine shows the Unix root as drive Z:, so the fixture's path is typed with that drive and
    // backslashes: /tmp/a/report.pdf would become Z:\tmp\a\report.pdf.
    std::string typedPath = "Z:";
    for (char c : fixture) typedPath += c == '/' ? '\\' : c;
    // The 30 ms between characters give the dialog time to take in each one.
    const auto type = [](const std::string& text) -> std::vector<std::string> {
        return {"xdotool", "type", "--delay", "30", text};
    };
    using Run = std::function<void()>;
    struct Case {
        uni16string title;  // empty: the folder browser's own
        std::vector<std::vector<std::string>> keys;
        Run run;
        // The Unix paths expected, in order; an empty list stands for a cancelled dialog.
        std::vector<std::string> chosen;
        const char* screenshot;
        bool asks;
    };
    // The cases share one browser, so each must replace the results of the one before; the
    // cancelled ones check that nothing is left over. "Open three" names notes.txt first to show
    // that the typed order is kept. The two cases that ask depend on report.pdf being on disk
    // already, while draft.pdf is not there and raises no question.
    const Case cases[] = {
        {u"Open the fixture", {type(typedPath), Key("Return")},
         [&] { browser.GetOpenFile(u"Open the fixture", start, owner, nullptr); }, {fixture}, "open-dialog", false},
        {u"Open two", {type("\"report.pdf\" \"notes.txt\""), Key("Return")},
         [&] { browser.GetOpenFiles(u"Open two", start, owner, nullptr); }, {fixture, folder + "/notes.txt"}, "",
         false},
        {u"Open three", {type("\"notes.txt\" \"report.pdf\" \"extra.pdf\""), Key("Return")},
         [&] { browser.GetOpenFiles(u"Open three", start, owner, nullptr); },
         {folder + "/notes.txt", fixture, folder + "/extra.pdf"}, "", false},
        // A name without extension under the PDF entry becomes a PDF.
        {u"Save a report", {type("report"), Key("Return"), Key("y")},
         [&] { browser.GetSaveFile(u"Save a report", start, owner, nullptr); }, {fixture}, "", true},
        {u"Save a draft", {type("draft"), Key("Return")},
         [&] { browser.GetSaveFile(u"Save a draft", start, owner, nullptr); }, {folder + "/draft.pdf"}, "", false},
        // Saving over a file asks first; "y" answers Yes.
        {u"Save over the fixture", {type("report.pdf"), Key("Return"), Key("y")},
         [&] { browser.GetSaveFile(u"Save over the fixture", start, owner, nullptr); }, {fixture}, "save-dialog",
         true},
        {u"Cancel me", {Key("Escape")}, [&] { browser.GetOpenFile(u"Cancel me", start, owner, nullptr); }, {}, "",
         false},
        {u"", {Key("Return")}, [&] { browser.ChooseFolder(u"Pick the folder", start, owner, nullptr); }, {folder},
         "folder-dialog", false},
        // Files or folders: the framework's caption.
        {u"Browse for File or Folder", {Key("Escape")},
         [&] {
             // This kind is run on the implementation directly, so the start folder has to be
             // handed over first in a call of its own.
             browser.GetBrowserImp()->SetStartLocation(start);
             browser.GetBrowserImp()->Run(KvelUI::kFileBrowserChooseFileOrFolder, owner, 1, nullptr);
         },
         {}, "", false},
    };
    filter->SetCurrentType(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(KvelSys::Core::Uni16ToUtf8String(c.title));
        Answer answer;
        answer.title = c.title;
        answer.owner = ownerHandle;
        answer.keys = c.keys;
        answer.screenshot = c.screenshot;
        answer.asks = c.asks;
        {
            // The thread must be looking for the dialog before run() opens it, since run() comes
            // back only when the dialog has closed. The end of the block waits for the thread, so
            // the flags checked below are final.
            Answering answering(answer);
            c.run();
        }
        EXPECT_TRUE(answer.found);
        EXPECT_TRUE(answer.ownerDisabled);
        EXPECT_EQ(answer.asked.load(), c.asks);
        // Stops the test on a wrong count, as the loop below asks for results by index.
        ASSERT_EQ(browser.GetResultCount(), static_cast<int32_t>(c.chosen.size()));
        EXPECT_EQ(browser.HasResults(), !c.chosen.empty());
        for (size_t i = 0; i < c.chosen.size(); ++i) EXPECT_EQ(UnixPathOf(browser, int32_t(i)), c.chosen[i]);
        // The owner has to be usable again in both places: in the system's window state and in the
        // framework's own record.
        EXPECT_TRUE(IsWindowEnabled(ownerHandle));
        EXPECT_FALSE(owner->IsModallyDisabled());
    }
    // The entry the open dialogs showed first, the PDF one, became the
    // filter's type; a folder passes it all the same.
    EXPECT_EQ(filter->GetCurrentTypeId(), kPdfKind);
    EXPECT_TRUE(filter->Accepts(FileSpec(folder + "/")));
    EXPECT_TRUE(filter->Accepts(FileSpec(fixture)));
    EXPECT_FALSE(filter->Accepts(FileSpec(folder + "/notes.txt")));
    owner->Close();
    kveluiguitest::PumpFor(20);
    // The files go first because rmdir removes an empty folder only.
    std::remove((folder + "/notes.txt").c_str());
    std::remove((folder + "/extra.pdf").c_str());
    std::remove(fixture.c_str());
    ::rmdir(folder.c_str());
}

// The colour dialog's red field.
constexpr int kRedField = 706;

TEST_F(FileBrowserGuiTest, TheColourDialogAnswersWhetherTheColourChanged) {
    auto* owner = new KvelUI::KvelUIWindow(0, FourCharCode("ownr"), nullptr);
    owner->SetTitle(u"Colours");
    owner->SetContentSize(300, 200);
    owner->Show();
    kveluiguitest::PumpFor(20);
    const HWND ownerHandle = static_cast<HWND>(owner->GetImp()->GetNativeHandle());
    KvelUI::KvelUIColorPicker picker;
    ASSERT_NE(picker.GetImp(), nullptr);
    // The returned function keeps the pointer, not the characters, and runs later on the answering
    // thread. Passing string literals is fine, as they last for the whole program.
    const auto setRed = [](const char16_t* red) {
        return [red](HWND dialog) { SetDlgItemTextW(dialog, kRedField, reinterpret_cast<LPCWSTR>(red)); };
    };
    struct Case {
        const char* name;
        KvelUI::KvelUIRGBColor start;
        // Changes the dialog's fields before the key is sent; nullptr leaves them as the picker
        // filled them.
        std::function<void(HWND)> before;
        const char* key;
        bool changed;
        KvelUI::KvelUIRGBColor result;
    };
    // 51 / 255, 1 and 0 are whole steps of a byte, so this colour comes through the dialog
    // unchanged and Return has no change to report.
    const KvelUI::KvelUIRGBColor exact(51.0f / 255.0f, 1.0f, 0.0f);
    // A new red of 200 leaves the other fields at 0.4 * 255 = 102 and 0.6 * 255 = 153. With Escape
    // the same edit must not reach the picker. The third case counts as changed though nobody
    // edits a field, since 254 / 255 differs from the 0.999 it started with.
    const Case cases[] = {
        {"cancelled", {0.2f, 0.4f, 0.6f}, setRed(u"200"), "Escape", false, {0.2f, 0.4f, 0.6f}},
        {"a new red", {0.2f, 0.4f, 0.6f}, setRed(u"200"), "Return", true, {200 / 255.0f, 102 / 255.0f, 153 / 255.0f}},
        // 0.999 shows as 254 and comes back as 254 / 255.
        {"0.999 unchanged", {0.999f, 0, 0}, nullptr, "Return", true, {254 / 255.0f, 0, 0}},
        {"shown exactly", exact, nullptr, "Return", false, exact},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picker.SetColor(c.start);
        Answer answer;
        // The title stays empty: whichever visible dialog comes up is taken as the picker's.
        answer.owner = ownerHandle;
        answer.keys = {Key(c.key)};
        answer.before = c.before;
        // Just one case has both an edit and a change, "a new red", so a single picture is saved.
        answer.screenshot = c.changed && c.before ? "colour-dialog" : "";
        bool changed = false;
        {
            Answering answering(answer);
            // Run() holds this thread until the dialog is answered, so it has to stand inside the
            // block of the answering thread.
            changed = picker.Run();
        }
        EXPECT_TRUE(answer.found);
        EXPECT_TRUE(answer.ownerDisabled);
        EXPECT_EQ(changed, c.changed);
        EXPECT_TRUE(KvelUI::SameColor(picker.GetColor(), c.result))
            << picker.GetColor().red << " " << picker.GetColor().green << " " << picker.GetColor().blue;
        EXPECT_TRUE(IsWindowEnabled(ownerHandle));
        EXPECT_FALSE(owner->IsModallyDisabled()) << "the session ended";
    }
    owner->Close();
    kveluiguitest::PumpFor(20);
}

HWND PaneHandle(KvelUI::KvelUIPane& pane) { return static_cast<HWND>(pane.GetImp()->GetNativeHandle()); }

uni16string WindowTextOf(HWND window) {
    char16_t text[512] = {};
    // Up to 511 characters are copied; a longer text would be cut without notice.
    GetWindowTextW(window, reinterpret_cast<LPWSTR>(text), 512);
    return text;
}

class URLText : public KvelUI::KvelUIStringModel {
public:
    uni16string GetValue() override { return text; }
    bool SetValue(const uni16string& value) override {
        // The text is stored before Changed() is called, so whoever reads GetValue in answer to
        // the announcement gets the new value.
        text = value;
        Changed();
        return true;
    }
    uni16string text;
};

TEST_F(FileBrowserGuiTest, PathFieldsShowLocationsAndBrowseIntoTheirModel) {
    const std::string folder = "/tmp/ov-gui-path-" + std::to_string(getpid());
    ::mkdir(folder.c_str(), 0755);
    const std::string report = folder + "/report.pdf";
    std::ofstream(report) << "%PDF-1.4\n";
    auto* window = new KvelUI::KvelUIWindow(0, FourCharCode("path"), nullptr);
    window->SetTitle(u"Paths");
    window->SetContentSize(420, 160);
    window->Show();
    kveluiguitest::PumpFor(20);
    const HWND windowHandle = static_cast<HWND>(window->GetImp()->GetNativeHandle());
    KvelUI::KvelUIPane* root = window->GetContentPane();

    KvelSys::FileSpecURL location;
    location.FromFileSpec(FileSpec(report));
    std::string urlText;
    // The URL as text, which is the form the model is expected to hold after browsing.
    location.GetPath(urlText);
    auto* named = new KvelUI::KvelUIPaneStaticPath(root, 0, nullptr);
    named->SetFrame(KvelUI::MakeRect(10, 10, 30, 400));
    named->Show();
    named->SetPathFormat(KvelUI::kPathFormatName);
    named->SetURL(location);
    auto* whole = new KvelUI::KvelUIPaneStaticPath(root, 0, nullptr);
    // Only 120 pixels wide, against 390 for the field above, so that the whole path cannot fit and
    // has to be shortened.
    whole->SetFrame(KvelUI::MakeRect(40, 10, 60, 130));
    whole->Show();
    whole->SetURL(location);
    kveluiguitest::PumpFor(20);
    EXPECT_EQ(WindowTextOf(PaneHandle(*named->GetTextPane())), u"report.pdf");
    uni16string tip;
    named->GetTextPane()->GetTooltip(tip);
    // The field shows just the name, so its tooltip has to give the full path.
    EXPECT_EQ(KvelSys::Core::Uni16ToUtf8String(tip), report);
    // The whole path, no scheme, shortened in the middle to fit.
    const std::string shortened = KvelSys::Core::Uni16ToUtf8String(WindowTextOf(PaneHandle(*whole->GetTextPane())));
    EXPECT_NE(shortened.find("..."), std::string::npos) << shortened;
    EXPECT_EQ(shortened.compare(0, 5, "/tmp/"), 0) << shortened;
    // Both ends must survive the shortening: the first five characters above, and here the ten of
    // "report.pdf".
    EXPECT_EQ(shortened.substr(shortened.size() - 10), "report.pdf") << shortened;
    EXPECT_EQ(urlText.compare(0, 8, "file:///"), 0);

    // The buttons' pictures.
    for (const char* name : {"BrowseFile", "ResetFile"}) {
        auto* picture = new KvelUI::KvelUIDrawingImage(KvelUI::KvelUIDrawingImage::kARGB, 20, 20);
        // Byte x * 4 is the alpha of a pixel in this format; setting it in all 20 rows makes the
        // picture opaque.
        for (uint32_t y = 0; y < 20; ++y)
            for (uint32_t x = 0; x < 20; ++x) picture->Row(y)[x * 4] = 255;
        KvelUI::KvelUIResourceManager::Instance().AddImage(picture, name, "KvelUI");
    }
    auto* edit = new KvelUI::KvelUIPaneEditPath(root, 0, nullptr);
    edit->SetFrame(KvelUI::MakeRect(80, 10, 104, 400));
    edit->Show();
    edit->SetBrowserTitle(u"Pick a report");
    // The edit field is given a pointer to this local, which stays alive until after the window is
    // closed at the end of the test.
    URLText model;
    edit->SetModel(&model);
    kveluiguitest::PumpFor(20);
    ovguitest::SaveScreenshot("path-fields");

    std::string typed = "Z:";
    for (char c : report) typed += c == '/' ? '\\' : c;
    // Browse: the dialog's choice goes to the model, and from it to the
    // display.
    {
        Answer answer;
        answer.title = u"Pick a report";
        answer.owner = windowHandle;
        answer.keys = {{"xdotool", "type", "--delay", "30", typed}, Key("Return")};
        // The thread is started before the click, because the dialog that the click opens may keep
        // this thread busy until it is answered.
        Answering answering(answer);
        ClickAtScreenPoint(edit->GetBrowseButton());
        kveluiguitest::PumpFor(10);
        EXPECT_TRUE(answer.found);
    }
    // Three places have to agree: the model's text, the field's URL and the path on display.
    EXPECT_EQ(KvelSys::Core::Uni16ToUtf8String(model.text), urlText);
    EXPECT_EQ(edit->GetURL(), location);
    EXPECT_EQ(WindowTextOf(PaneHandle(*edit->GetPathDisplay()->GetTextPane())),
              KvelUI::URLDisplayText(location));

    // A double click on the path opens the browser as Browse does; with
    // Shift held it opens nothing. (The dialog is cancelled by its button's
    // command: the keyboard stays with the path's window here.)
    RECT text;
    GetWindowRect(PaneHandle(*edit->GetPathDisplay()->GetTextPane()), &text);
    // The middle of the path's window, worked out once as text for the xdotool commands; both
    // double clicks below go there.
    const std::string x = std::to_string((text.left + text.right) / 2), y = std::to_string((text.top + text.bottom) / 2);
    // Waits out the double click time, so the click on Browse cannot pair up with the first click
    // that follows.
    Sleep(GetDoubleClickTime() + 50);
    {
        Answer shifted;
        shifted.title = u"Pick a report";
        shifted.owner = windowHandle;
        shifted.keys = {Key("Escape")};
        shifted.before = CancelTheDialog;
        Answering answering(shifted);
        // Shift goes down and up again within one command, so it is not left held for the steps
        // after it. The two clicks come 80 ms apart to count as a double click.
        ovguitest::RunProgram({"xdotool", "mousemove", x, y, "keydown", "shift", "click", "--repeat", "2", "--delay", "80",
                               "1", "keyup", "shift"});
        // Long enough for the clicks to arrive: a dialog they opened would
        // be answered (and seen) meanwhile.
        kveluiguitest::PumpFor(250);
        // Ends the thread's search at once. Without it the end of the block would wait out the
        // rest of the ten seconds.
        shifted.giveUp = true;
        EXPECT_FALSE(shifted.found) << "Shift and a double click";
    }
    Sleep(GetDoubleClickTime() + 50);
    {
        Answer twice;
        twice.title = u"Pick a report";
        twice.owner = windowHandle;
        twice.keys = {Key("Escape")};
        twice.before = CancelTheDialog;
        Answering answering(twice);
        ovguitest::RunProgram({"xdotool", "mousemove", x, y, "click", "--repeat", "2", "--delay", "80", "1"});
        // The clicks take effect only while this thread handles its messages, so it pumps until
        // the other thread reports a dialog.
        kveluiguitest::PumpUntil([&] { return twice.found.load(); });
        kveluiguitest::PumpFor(30);
        EXPECT_TRUE(twice.found) << "a double click on the path";
    }
    // The model and the field were set by the Browse step; a cancelled browse must leave that
    // choice alone.
    EXPECT_EQ(edit->GetURL(), location) << "cancelled: unchanged";

    window->Close();
    kveluiguitest::PumpFor(20);
    std::remove(report.c_str());
    ::rmdir(folder.c_str());
}

TEST_F(FileBrowserGuiTest, AFileBrowserPaneIsANativeContainer) {
    auto* window = new KvelUI::KvelUIWindow(0, FourCharCode("fbpn"), nullptr);
    window->SetContentSize(200, 100);
    window->Show();
    kveluiguitest::PumpFor(10);
    auto* pane = new KvelUI::KvelUIPaneFileBrowserPane(window->GetContentPane(), 0, nullptr);
    pane->SetFrame(KvelUI::MakeRect(10, 10, 90, 190));
    pane->Show();
    auto* inside = new KvelUI::KvelUIPaneStaticText(pane, 0, u"inside", 0);
    inside->SetFrame(KvelUI::MakeRect(5, 5, 25, 100));
    inside->Show();
    kveluiguitest::PumpFor(10);
    // The cast shows that the pane has its own Windows implementation, which can then be asked
    // whether it hosts a platform browser.
    auto* imp = dynamic_cast<KvelUI::KvelUIPaneFileBrowserPaneImpWin*>(pane->GetImp());
    ASSERT_NE(imp, nullptr);
    EXPECT_FALSE(imp->HostsPlatformBrowser());
    char16_t name[16] = {};
    GetClassNameW(PaneHandle(*pane), reinterpret_cast<LPWSTR>(name), 16);
    EXPECT_EQ(uni16string(name), u"Static");
    // The text's native parent has to be the pane's own window and not the content pane's: the
    // container is a real window that holds its children.
    EXPECT_EQ(GetParent(PaneHandle(*inside)), PaneHandle(*pane));
    window->Close();
    kveluiguitest::PumpFor(10);
}

// A plain TEST without the application fixture, since turning a path round needs no window.
TEST(FileBrowserPathsGuiTest, DialogPathsBecomeUnixPathsAndOthersAreRefused) {
    struct Case {
        uni16string windowsPath;
        const char* unixPath;  // null: refused
    };
    // The files named here are not created by the test; what the refused drive and folder show is
    // that the place has to exist. In the last case a zero character sits inside the path, which
    // must be refused as a whole and not cut down to Z:\tmp\a.
    const Case cases[] = {
        {u"Z:\\tmp\\ov gui report.pdf", "/tmp/ov gui report.pdf"},
        {u"Z:\\", "/"},
        // Wine's Unix names are UTF-8.
        {u"Z:\\tmp\\ov gui d\u00e9j\u00e0 \u8868.pdf", "/tmp/ov gui d\u00e9j\u00e0 \u8868.pdf"},
        // No folder stands behind these.
        {u"Q:\\report.pdf", nullptr},
        {u"Z:\\ov no such folder\\report.pdf", nullptr},
        {u"", nullptr},
        {uni16string(u"Z:\\tmp\\a") + char16_t(0) + u"b", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KvelSys::Core::Uni16ToUtf8String(c.windowsPath));
        // The file starts with a known path, so a refusal can be seen to leave the caller's value
        // untouched.
        FileSpec file(std::string("/kept"));
        EXPECT_EQ(KvelUI::UnixFileOfDialogPath(c.windowsPath, file), c.unixPath != nullptr);
        EXPECT_STREQ(file.GetFullPathUtf8(), c.unixPath ? c.unixPath : "/kept");
    }
}

}  // namespace
