/*
 * Shows the Windows file and folder dialogs as modal and hands back the choices as Unix file
 * specs. The start location is turned from a Unix path into a Windows one and kept, so it has to
 * be set before Run to have an effect. Run then disables the other windows, runs one blocking
 * dialog chosen by the mode, and maps each returned path back to a Unix file in fResults. The
 * windows that were disabled are remembered in fields, so that restoring touches only those and
 * can be repeated harmlessly.
 */
#include "KvelUIFileBrowserImpWin.h"

#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>

#include <iostream>
#include <string>

#include "ApplicationFolders.h"
#include "KvelUIApplication.h"
#include "KvelUIApplicationImpWin.h"
#include "KvelUILocalizedTexts.h"
#include "KvelUIWin32Support.h"
#include "Uni16Conversions.h"

namespace KvelUI {

using KvelSys::FileSpec;
using KvelSys::Core::uni16string;

namespace {

// What the file dialogs may return: a folder and many names.
constexpr size_t kSelectionUnits = 65535;

// The result points into the text, so the string has to outlive the dialog call that uses it.
const WCHAR* OrNull(const uni16string& text) {
    return text.empty() ? nullptr : reinterpret_cast<const WCHAR*>(text.c_str());
}

// A Unix path as Windows names it (Z:\...); empty when it has no name there.
uni16string WindowsPathOf(const std::string& unixPath) {
    if (unixPath.empty()) return uni16string();
    WCHAR* dosPath = wine_get_dos_file_name(unixPath.c_str());
    if (!dosPath) return uni16string();
    uni16string path(reinterpret_cast<const char16_t*>(dosPath));
    // Wine allocates the name on the process heap, so it is freed there once it has been copied.
    HeapFree(GetProcessHeap(), 0, dosPath);
    return path;
}

struct DisableRequest {
    HWND owner;
    HWND active;
    std::vector<HWND>* disabled;
};

// The shown, enabled windows that the owner or the active window owns.
BOOL CALLBACK DisableOwned(HWND window, LPARAM parameter) {
    auto* request = reinterpret_cast<DisableRequest*>(parameter);
    const HWND owner = GetWindow(window, GW_OWNER);
    if ((owner == request->owner || owner == request->active) && IsWindowVisible(window) &&
        IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        // Only windows disabled here are noted, so one that was already disabled stays so after
        // the restore.
        request->disabled->push_back(window);
    }
    return TRUE;
}

// The caption of the folder browser and its first folder.
struct FolderStart {
    const uni16string* caption;
    const uni16string* folder;
};

// Called while SHBrowseForFolderW runs; data is the lParam given there, the FolderStart on
// RunFolderDialog's stack.
int CALLBACK FolderBrowserCallback(HWND dialog, UINT message, LPARAM, LPARAM data) {
    // The browser stays in front of the windows it was made modal over.
    if (message == BFFM_SELCHANGED) SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (message != BFFM_INITIALIZED) return 1;
    const auto* start = reinterpret_cast<const FolderStart*>(data);
    if (!start->caption->empty()) SetWindowTextW(dialog, reinterpret_cast<const WCHAR*>(start->caption->c_str()));
    // TRUE says that the last argument is a path string and not an item list.
    if (!start->folder->empty())
        SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(start->folder->c_str()));
    return 1;
}

}  // namespace

namespace {

// Paths that do not map are left out.
void AddChosen(const uni16string& windowsPath, std::vector<FileSpec>& results) {
    FileSpec file;
    if (UnixFileOfDialogPath(windowsPath, file)) results.push_back(file);
}

}  // namespace

KvelUIFileBrowserImpWin::KvelUIFileBrowserImpWin(KvelUIFileBrowser* browser)
    : KvelUIWindowImp(browser), KvelUIFileBrowserImp(browser) {}

// Covers a browser destroyed while windows are still disabled; after an earlier restore this finds
// nothing to do.
KvelUIFileBrowserImpWin::~KvelUIFileBrowserImpWin() { RestoreWindows(); }

void KvelUIFileBrowserImpWin::SetStartLocation(const FileSpec& start) {
    // Both are cleared first, so an unset spec also drops the location of an earlier call.
    fFileName.clear();
    fFolder.clear();
    FileSpec spec(start);
    if (!spec.IsSet()) return;
    if (!spec.IsFolder()) spec.GetName(fFileName);
    // A folder spec's folder path is the folder itself.
    fFolder = WindowsPathOf(KvelSys::Core::Uni16ToUtf8String(spec.FolderPath()));
}

bool UnixFileOfDialogPath(const uni16string& windowsPath, FileSpec& file) {
    if (UnixFileOfDosPath(windowsPath, file)) return true;
    std::clog << "KvelUI: " << KvelSys::Core::Uni16ToUtf8String(windowsPath) << " names no Unix file, left out"
              << std::endl;
    return false;
}

void KvelUIFileBrowserImpWin::DisableWindows(HWND owner) {
    // The active window is kept apart from fDisabled because it must also be activated again, not
    // just enabled.
    fActive = GetActiveWindow();
    fActiveDisabled = false;
    if (fActive && IsWindowEnabled(fActive)) {
        EnableWindow(fActive, FALSE);
        fActiveDisabled = true;
    }
    if (owner && owner != fActive && IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        fDisabled.push_back(owner);
    }
    DisableRequest request{owner, fActive, &fDisabled};
    // The two windows handled above are disabled by now, so the enabled test in the callback keeps
    // them from being noted twice.
    EnumThreadWindows(GetCurrentThreadId(), &DisableOwned, reinterpret_cast<LPARAM>(&request));
}

bool KvelUIFileBrowserImpWin::RestoreWindows() {
    // A window may have been destroyed while the dialog was open, hence the check before each is
    // enabled.
    for (HWND window : fDisabled)
        if (IsWindow(window)) EnableWindow(window, TRUE);
    fDisabled.clear();
    if (fActiveDisabled) {
        fActiveDisabled = false;
        if (IsWindow(fActive)) {
            EnableWindow(fActive, TRUE);
            SetActiveWindow(fActive);
        }
    }
    fActive = nullptr;
    return true;
}

void KvelUIFileBrowserImpWin::Run(int32_t mode, KvelUIWindow* ownerWindow, uint32_t flags,
                                  KvelUIModalizableObject* modalContext) {
    KvelUIWindowImp* ownerImp = ownerWindow ? ownerWindow->GetImp() : nullptr;
    HWND owner = ownerImp ? static_cast<HWND>(ownerImp->GetNativeHandle()) : nullptr;
    // Reached without an owner window, or with one that has no native handle yet.
    if (!owner) owner = GetFrameWindowHandle(KvelUIApplication::GetApplication());
    DisableWindows(owner);
    // Cleared before the dialog, so cancelling leaves an empty result and not the previous choice.
    fResults.clear();
    if (mode == kFileBrowserOpen || mode == kFileBrowserSave)
        RunFileDialog(mode, owner, flags);
    else if (mode >= kFileBrowserChooseFolder && mode <= kFileBrowserChooseFileOrFolder)
        RunFolderDialog(mode, owner);
    // Restores the windows and ends the browser's session.
    GetBrowser()->AllowClose();
}

void KvelUIFileBrowserImpWin::RunFileDialog(int32_t mode, HWND owner, uint32_t flags) {
    std::vector<char16_t> selection(kSelectionUnits, 0);
    // At most 65534 units are copied, which leaves a zero at the end of the buffer to terminate
    // the name.
    const size_t initial = std::min(fFileName.size(), kSelectionUnits - 1);
    std::copy(fFileName.begin(), fFileName.begin() + static_cast<std::ptrdiff_t>(initial), selection.begin());

    std::vector<uint32_t> entryIds;
    // The dialog keeps pointers into this text and the buffer, so both live until it returns.
    const uni16string filterText = fFilter ? MakeFileDialogFilter(*fFilter, entryIds) : uni16string();

    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = OrNull(filterText);
    dialog.lpstrFile = reinterpret_cast<WCHAR*>(selection.data());
    dialog.nMaxFile = static_cast<DWORD>(selection.size());
    dialog.lpstrInitialDir = OrNull(fFolder);
    dialog.lpstrTitle = OrNull(fMessage);
    // The dialog adds the chosen entry's extension itself, so that the
    // question before replacing a file is about the name really saved.
    const uni16string defaultExtension = DefaultExtensionOf(filterText, 1);
    dialog.lpstrDefExt = OrNull(defaultExtension);
    // A dialog must not move the process's working folder, against which
    // relative paths are read.
    dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR;
    if (mode == kFileBrowserOpen && (flags & kFileBrowserMultipleSelection)) dialog.Flags |= OFN_ALLOWMULTISELECT;
    if (mode == kFileBrowserSave) dialog.Flags |= OFN_OVERWRITEPROMPT;
    const BOOL chosen = mode == kFileBrowserSave ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    // Zero means cancelled or failed; the results stay empty and the filter's current type is
    // unchanged.
    if (!chosen) return;
    // The dialog counts entries from 1: index 2 selects entryIds[1], while 0 or an index past the
    // list changes nothing.
    if (fFilter && dialog.nFilterIndex >= 1 && dialog.nFilterIndex <= entryIds.size())
        fFilter->SetCurrentType(entryIds[dialog.nFilterIndex - 1]);
    // The last unit stays a zero whatever the dialog wrote.
    selection.back() = 0;
    // For one file the buffer holds a full path, for several the folder and then the names,
    // separated by zeros. nFileOffset is where the first name starts, 5 in C:\a\x.txt.
    std::vector<uni16string> paths = SplitFileDialogSelection(selection.data(), selection.size(), dialog.nFileOffset);
    if (!(dialog.Flags & OFN_ALLOWMULTISELECT) && paths.size() == 1)
        paths.front() = WithDefaultExtension(paths.front(), dialog.nFileExtension, filterText, dialog.nFilterIndex);
    for (const uni16string& path : paths) AddChosen(path, fResults);
}

void KvelUIFileBrowserImpWin::RunFolderDialog(int32_t mode, HWND owner) {
    // Left empty for the other modes, in which case the callback keeps the dialog's own caption.
    fCaption.clear();
    if (mode == kFileBrowserChooseFileOrFolder)
        fCaption = LocalizeKey(KvelSys::Core::FourCharCode("fibr"), KvelSys::Core::FourCharCode("epfb"),
                               "BROWSE FOR FILE OR FOLDER", "KvelUIFramework", nullptr);
    // The new dialog style needs COM on this thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    // Version 6.1 starts at the drives, 5.1 at the desktop.
    const bool drives = GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT &&
                        version.dwMajorVersion > 5;
    LPITEMIDLIST root = nullptr;
    // A null root makes the browser start from the desktop.
    if (FAILED(SHGetFolderLocation(owner, drives ? CSIDL_DRIVES : CSIDL_DESKTOP, nullptr, 0, &root))) root = nullptr;

    FolderStart start{&fCaption, &fFolder};
    BROWSEINFOW info = {};
    info.hwndOwner = owner;
    info.pidlRoot = root;
    info.lpszTitle = OrNull(fMessage);
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
    if (mode == kFileBrowserChooseFileOrFolder) info.ulFlags |= BIF_BROWSEINCLUDEFILES;
    info.lpfn = &FolderBrowserCallback;
    info.lParam = reinterpret_cast<LPARAM>(&start);
    LPITEMIDLIST item = SHBrowseForFolderW(&info);
    if (item) {
        WCHAR path[MAX_PATH] = {};
        // An item without a file system path fails here and adds nothing; the item list is freed
        // either way.
        if (SHGetPathFromIDListW(item, path)) AddChosen(reinterpret_cast<const char16_t*>(path), fResults);
        CoTaskMemFree(item);
    }
    if (root) CoTaskMemFree(root);
    // Each successful initialization, even on a thread already initialized, needs its own
    // uninitialize; a failed one must not get any.
    if (SUCCEEDED(com)) CoUninitialize();
}

KvelUIFileBrowserImp* MakeFileBrowserImpWin(KvelUIFileBrowser* browser) { return new KvelUIFileBrowserImpWin(browser); }

}  // namespace KvelUI
