// The file browser under Wine: the system's open dialog and folder browser
// answered through the X server as a user would, their paths handed back as
// Unix paths, and the owner window disabled only while a dialog runs.
#include "OvGuiTest.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>
#include <vector>

#include "ApplicationFolders.h"
#include "FileType.h"
#include "KvelUIFileBrowser.h"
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
    std::atomic<bool> found{false};
    std::atomic<bool> ownerDisabled{false};
    uni16string title;
    std::string screenshot;
    HWND owner = nullptr;
};

bool IsDialog(HWND window) {
    char16_t name[16] = {};
    GetClassNameW(window, reinterpret_cast<LPWSTR>(name), 16);
    return uni16string(name) == u"#32770" && IsWindowVisible(window);
}

HWND FindDialog(const uni16string& title) {
    for (HWND window = FindWindowExW(nullptr, nullptr, u"#32770", nullptr); window;
         window = FindWindowExW(nullptr, window, u"#32770", nullptr)) {
        if (!IsDialog(window)) continue;
        char16_t text[256] = {};
        GetWindowTextW(window, reinterpret_cast<LPWSTR>(text), 256);
        if (title.empty() || uni16string(text) == title) return window;
    }
    return nullptr;
}

// Finds the dialog, notes whether the owner is disabled meanwhile, and
// sends its keys through the X server until the dialog is gone.
DWORD WINAPI AnswerDialog(void* parameter) {
    auto* answer = static_cast<Answer*>(parameter);
    HWND dialog = nullptr;
    for (int i = 0; i < 400 && !dialog; ++i) {
        dialog = FindDialog(answer->title);
        if (!dialog) Sleep(25);
    }
    if (!dialog) return 1;
    answer->ownerDisabled = !IsWindowEnabled(answer->owner);
    answer->found = true;
    // The dialog takes the keyboard once it is the foreground window.
    for (int i = 0; i < 100 && GetForegroundWindow() != dialog; ++i) Sleep(20);
    Sleep(200);
    if (!answer->screenshot.empty()) ovguitest::SaveScreenshot(answer->screenshot);
    for (const std::vector<std::string>& command : answer->keys) {
        ovguitest::RunProgram(command);
        Sleep(100);
    }
    // The last key again, should the dialog have missed it.
    for (int attempt = 0; attempt < 20 && IsWindow(dialog) && IsWindowVisible(dialog); ++attempt) {
        Sleep(250);
        if (IsWindow(dialog) && IsWindowVisible(dialog)) ovguitest::RunProgram(answer->keys.back());
    }
    return 0;
}

class Answering {
public:
    explicit Answering(Answer& answer) : fThread(CreateThread(nullptr, 0, &AnswerDialog, &answer, 0, nullptr)) {}
    ~Answering() {
        WaitForSingleObject(fThread, INFINITE);
        CloseHandle(fThread);
    }

private:
    HANDLE fThread;
};

std::vector<std::string> Key(const char* key) { return {"xdotool", "key", "--clearmodifiers", key}; }

std::string UnixPathOf(const KvelUIFileBrowser& browser, int32_t index) {
    FileSpec result;
    if (!browser.GetResult(result, index)) return "";
    std::string path = result.GetFullPathUtf8();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

constexpr uint32_t kPdfKind = 0x7A706466;   // zpdf
constexpr uint32_t kTextKind = 0x7A747874;  // ztxt

using FileBrowserGuiTest = kveluiguitest::ApplicationTest;

TEST_F(FileBrowserGuiTest, TheSystemDialogsGiveUnixPathsAndGiveTheWindowsBack) {
    const std::string folder = "/tmp/ov-gui-browse-" + std::to_string(getpid());
    ::mkdir(folder.c_str(), 0755);
    const std::string fixture = folder + "/report.pdf";
    std::ofstream(fixture) << "%PDF-1.4\n";
    std::ofstream(folder + "/notes.txt") << "notes";

    auto* owner = new KvelUI::KvelUIWindow(0, FourCharCode("ownr"), nullptr);
    owner->SetTitle(u"Owner");
    owner->SetContentSize(300, 200);
    owner->Show();
    kveluiguitest::PumpFor(20);
    const HWND ownerHandle = static_cast<HWND>(owner->GetImp()->GetNativeHandle());
    ASSERT_NE(ownerHandle, nullptr);

    KvelSys::FileType pdf, text;
    pdf.SetDescription(u"PDF document");
    pdf.AddExtension(std::string("pdf"));
    pdf.AddExtension(std::string("ai"));
    text.SetDescription(u"Text");
    text.AddExtension(std::string("txt"));
    KvelSys::FileType::Register(kPdfKind, pdf);
    KvelSys::FileType::Register(kTextKind, text);
    auto* filter = new KvelUI::FileFilter;
    filter->AddType(kPdfKind);
    filter->AddType(kTextKind);

    KvelUIFileBrowser browser(FourCharCode("test"));
    browser.SetFilter(filter, true);
    const FileSpec start(folder + "/");

    {
        SCOPED_TRACE("open: the typed path of the fixture");
        Answer answer;
        answer.title = u"Open the fixture";
        answer.owner = ownerHandle;
        answer.screenshot = "open-dialog";
        const std::string windowsPath = "Z:" + folder + "/report.pdf";
        std::string typed;
        for (char c : windowsPath) typed += c == '/' ? '\\' : c;
        answer.keys = {{"xdotool", "type", "--delay", "30", typed}, Key("Return")};
        bool chosen = false;
        {
            Answering answering(answer);
            chosen = browser.GetOpenFile(answer.title, start, owner, nullptr);
        }
        EXPECT_TRUE(answer.found);
        EXPECT_TRUE(answer.ownerDisabled);
        EXPECT_TRUE(chosen);
        ASSERT_EQ(browser.GetResultCount(), 1);
        EXPECT_EQ(UnixPathOf(browser, 0), fixture);
        // The entry shown at first, the PDF one, is now the filter's type.
        EXPECT_EQ(filter->GetCurrentTypeId(), kPdfKind);
        EXPECT_TRUE(IsWindowEnabled(ownerHandle));
        EXPECT_FALSE(owner->IsModallyDisabled());
    }
    {
        SCOPED_TRACE("open several: two quoted names");
        Answer answer;
        answer.title = u"Open two";
        answer.owner = ownerHandle;
        answer.keys = {{"xdotool", "type", "--delay", "30", "\"report.pdf\" \"notes.txt\""}, Key("Return")};
        {
            Answering answering(answer);
            browser.GetOpenFiles(answer.title, start, owner, nullptr);
        }
        EXPECT_TRUE(answer.found);
        ASSERT_EQ(browser.GetResultCount(), 2);
        EXPECT_EQ(UnixPathOf(browser, 0), fixture);
        EXPECT_EQ(UnixPathOf(browser, 1), folder + "/notes.txt");
        EXPECT_TRUE(IsWindowEnabled(ownerHandle));
    }
    {
        SCOPED_TRACE("cancel");
        Answer answer;
        answer.title = u"Cancel me";
        answer.owner = ownerHandle;
        answer.keys = {Key("Escape")};
        bool chosen = true;
        {
            Answering answering(answer);
            chosen = browser.GetOpenFile(answer.title, start, owner, nullptr);
        }
        EXPECT_TRUE(answer.found);
        EXPECT_TRUE(answer.ownerDisabled);
        EXPECT_FALSE(chosen);
        EXPECT_EQ(browser.GetResultCount(), 0);
        EXPECT_TRUE(IsWindowEnabled(ownerHandle));
        EXPECT_FALSE(owner->IsModallyDisabled());
    }
    {
        SCOPED_TRACE("a folder, whatever the type");
        filter->SetCurrentType(kPdfKind);
        EXPECT_TRUE(filter->Accepts(FileSpec(folder + "/")));
        EXPECT_FALSE(filter->Accepts(FileSpec(folder + "/notes.txt")));
        Answer answer;
        answer.owner = ownerHandle;
        answer.screenshot = "folder-dialog";
        answer.keys = {Key("Return")};
        bool chosen = false;
        {
            Answering answering(answer);
            chosen = browser.ChooseFolder(u"Pick the folder", start, owner, nullptr);
        }
        EXPECT_TRUE(answer.found);
        EXPECT_TRUE(answer.ownerDisabled);
        EXPECT_TRUE(chosen);
        ASSERT_EQ(browser.GetResultCount(), 1);
        EXPECT_EQ(UnixPathOf(browser, 0), folder);
        FileSpec chosenFolder;
        ASSERT_TRUE(browser.GetResult(chosenFolder, 0));
        EXPECT_TRUE(filter->Accepts(chosenFolder));
        EXPECT_TRUE(IsWindowEnabled(ownerHandle));
    }
    {
        SCOPED_TRACE("a file or a folder: the framework's caption");
        Answer answer;
        answer.title = u"Browse for File or Folder";
        answer.owner = ownerHandle;
        answer.keys = {Key("Escape")};
        {
            Answering answering(answer);
            browser.GetBrowserImp()->SetStartLocation(start);
            browser.GetBrowserImp()->Run(KvelUI::kFileBrowserChooseFileOrFolder, owner, 1, nullptr);
        }
        EXPECT_TRUE(answer.found);
        EXPECT_EQ(browser.GetResultCount(), 0);
        EXPECT_TRUE(IsWindowEnabled(ownerHandle));
    }
    owner->Close();
    kveluiguitest::PumpFor(20);
    std::remove((folder + "/notes.txt").c_str());
    std::remove(fixture.c_str());
    ::rmdir(folder.c_str());
}

TEST(FileBrowserPathsGuiTest, DialogPathsBecomeUnixPathsAndOthersAreRefused) {
    struct Case {
        uni16string windowsPath;
        const char* unixPath;  // null: refused
    };
    const Case cases[] = {
        {u"Z:\\tmp\\ov gui report.pdf", "/tmp/ov gui report.pdf"},
        {u"Z:\\", "/"},
        // No folder stands behind these.
        {u"Q:\\report.pdf", nullptr},
        {u"Z:\\ov no such folder\\report.pdf", nullptr},
        {u"", nullptr},
        {uni16string(u"Z:\\tmp\\a") + char16_t(0) + u"b", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KvelSys::Core::Uni16ToUtf8String(c.windowsPath));
        FileSpec file(std::string("/kept"));
        EXPECT_EQ(KvelUI::UnixFileOfDialogPath(c.windowsPath, file), c.unixPath != nullptr);
        EXPECT_STREQ(file.GetFullPathUtf8(), c.unixPath ? c.unixPath : "/kept");
    }
}

}  // namespace
