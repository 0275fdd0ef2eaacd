/*
 * Runs the modal open, save and folder dialogs through a platform part and decides which files
 * pass their filter. Each public run localises its key if it was given one and ends in RunDialog,
 * which hands prompt, starting point and mode to the platform part, lets it run and then answers
 * from the results that part holds. The part comes from an installed maker; without one a browser
 * exists but chooses nothing. The free functions translate between a FileFilter and the
 * zero-separated texts of the Windows dialogs and use no browser state.
 */
#include "KvelUIFileBrowser.h"

#include <algorithm>
#include <atomic>

#include "FileSpecFunctions.h"
#include "ApplicationFolders.h"
#include "KvelUIImpFactory.h"
#include "KvelUILocalizedTexts.h"

namespace KvelUI {

using KvelSys::FileSpec;
using KvelSys::FileType;
using KvelSys::Core::uni16string;

// ---------------------------------------------------------------------------
// File filters

void FileFilter::SetCurrentType(uint32_t id) {
    // A listed or custom id counts only if its type was added before this call; one chosen earlier
    // than that falls through to no restriction.
    if (id == kNoRestriction || id == kAnyListedType || IsCustomId(id) ||
        std::find(fTypes.begin(), fTypes.end(), id) != fTypes.end()) {
        fCurrentType = id;
        return;
    }
    fCurrentType = kNoRestriction;
}

std::vector<uint32_t> FileFilter::GetTypeIds() const {
    std::vector<uint32_t> ids = fTypes;
    // A custom id is a position in the list, so the second custom type is 0xF0000001. Types are
    // only appended, which keeps ids handed out earlier valid.
    for (uint32_t i = 0; i < fCustomTypes.size(); ++i) ids.push_back(kFirstCustomType + i);
    return ids;
}

const FileType* FileFilter::GetCurrentType() const {
    if (fCurrentType == kNoRestriction || fCurrentType == kAnyListedType) return nullptr;
    // The index needs no test: only SetCurrentType writes the current type, and it takes a custom
    // id only when that type exists. The pointer leads into the vector, so a later AddCustomType
    // can invalidate it.
    if (IsCustomId(fCurrentType)) return &fCustomTypes[fCurrentType - kFirstCustomType];
    return FileType::Find(fCurrentType);
}

bool FileFilter::Accepts(const FileSpec& given) {
    // Settled before the disk is asked: without a restriction, or with nothing listed, even a
    // missing file passes, while all later paths need the file to exist.
    if (fCurrentType == kNoRestriction || (fTypes.empty() && fCustomTypes.empty())) return true;
    FileSpec file = given;
    KvelSys::FileSpecFunctions functions;
    // The file is judged by what an alias leads to.
    if (functions.IsAlias(file) && !functions.ResolveAlias(file)) return false;
    if (!file.Exists()) return false;
    if (file.IsFolder()) return true;
    if (fCurrentType != kAnyListedType) {
        // A listed id that the registry does not know gives null and so refuses every file.
        const FileType* type = GetCurrentType();
        return type && type->Matches(file, FileType::MatchLenient);
    }
    // An empty list would match everything there.
    if (!fTypes.empty() && FileType::MatchesAny(file, fTypes, FileType::MatchLenient)) return true;
    for (const FileType& type : fCustomTypes) {
        if (type.Matches(file, FileType::MatchLenient)) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// What the Windows dialogs read and write

uni16string MakeFileDialogFilter(const FileFilter& filter, std::vector<uint32_t>& entryIds) {
    // Texts and ids grow in step and both skip unregistered types, so the dialog's entry n,
    // counted from 1, is entryIds[n - 1]. Custom types get no entry.
    entryIds.clear();
    uni16string text;
    for (const uint32_t id : filter.GetTypes()) {
        const FileType* type = FileType::Find(id);
        if (!type) continue;
        uni16string shown, pattern;
        for (const uni16string& extension : type->Extensions()) {
            if (!shown.empty()) {
                shown += u"; ";
                pattern += u";";
            }
            shown += u"*." + extension;
            pattern += u"*." + extension;
        }
        if (pattern.empty()) pattern = shown = u"*.*";
        if (!type->Description().empty()) shown = type->Description() + u" (" + shown + u")";
        // The zeros are part of the string's content, so the result must be handled by its size;
        // read as a plain C string it would stop after the first shown text.
        text += shown;
        text.push_back(0);
        text += pattern;
        text.push_back(0);
        entryIds.push_back(id);
    }
    if (!text.empty()) text.push_back(0);
    return text;
}

std::vector<uni16string> SplitFileDialogSelection(const char16_t* buffer, size_t size, size_t nameOffset) {
    std::vector<uni16string> paths;
    if (!buffer || size == 0) return paths;
    // The string at `start`, ended by a zero or by the buffer's end.
    const auto stringAt = [&](size_t start) {
        size_t end = start;
        while (end < size && buffer[end] != 0) ++end;
        return uni16string(buffer + start, buffer + end);
    };
    const uni16string first = stringAt(0);
    if (first.empty()) return paths;
    // "C:\pics\a.png" with name offset 8 has the offset inside its 13 units and is one path. The
    // folder "C:\pics" has only 7 units, so the same offset lies past it and names follow.
    if (nameOffset < first.size()) {
        paths.push_back(first);
        return paths;
    }
    // A drive's root ends in its own separator.
    const uni16string folder = first.back() == u'\\' ? first : first + u"\\";
    // Steps over each string together with its zero: after "C:\pics" the name "a.png" starts at 8
    // and the next one at 14.
    for (size_t start = first.size() + 1; start < size;) {
        const uni16string name = stringAt(start);
        if (name.empty()) break;
        paths.push_back(folder + name);
        start += name.size() + 1;
    }
    return paths;
}

uni16string DefaultExtensionOf(const uni16string& filterText, size_t entry) {
    // Entry 0 names no entry, and the unsigned subtraction below would wrap around.
    if (entry == 0) return uni16string();
    // Shown text and pattern alternate; the pattern of entry n is string
    // 2n - 1 (counting from 0). The text ends with an empty string.
    const size_t wanted = 2 * entry - 1;
    size_t start = 0, index = 0;
    uni16string pattern;
    while (start < filterText.size()) {
        // A last string without a zero makes find return npos, which the minimum turns into the
        // end of the text.
        const size_t end = std::min(filterText.find(u'\0', start), filterText.size());
        if (end == start) return uni16string();
        if (index == wanted) {
            pattern = filterText.substr(start, end - start);
            break;
        }
        ++index;
        start = end + 1;
    }
    // Only the first pattern counts, and each "*." is taken out of it: "*.pdf;*.ai" becomes
    // "*.pdf" and then "pdf". "*.*" leaves "*", a wildcard and no extension, so it gives nothing.
    uni16string extension = pattern.substr(0, pattern.find(u';'));
    for (size_t at = extension.find(u"*."); at != uni16string::npos; at = extension.find(u"*."))
        extension.erase(at, 2);
    if (!extension.empty() && extension.front() == u'*') return uni16string();
    return extension;
}

uni16string WithDefaultExtension(const uni16string& path, size_t extensionOffset, const uni16string& filterText,
                                 size_t entry) {
    // Offset 7 in "report.pdf" lies inside its 10 units, so the path stays. In "report." it equals
    // the size, so the extension is added after the dot already there. An empty path leaves early
    // because back() below needs a character.
    if (path.empty() || (extensionOffset != 0 && extensionOffset < path.size())) return path;
    const uni16string extension = DefaultExtensionOf(filterText, entry);
    if (extension.empty()) return path;
    uni16string result = path;
    if (result.back() != u'.') result += u'.';
    return result + extension;
}

// ---------------------------------------------------------------------------
// The dialog factory's browser imps

namespace {

// Atomic, so a maker can be installed on one thread while another makes a browser.
std::atomic<KvelUIFileBrowserImpMaker> gBrowserImpMaker{nullptr};

constexpr uint32_t kBrowserTextKind = KvelSys::Core::FourCharCode("fibr");
// What the prompt may hold, in 16-bit units.
constexpr size_t kMaximumPromptLength = 511;

// The browser's window owns its imp through the window part.
KvelUIWindowImp* MakeWindowPart(KvelUIFileBrowser* browser) {
    // Called while the browser's base is still to be constructed, so the maker may keep the
    // pointer but must not use the browser through it. An imp that is no window imp would have no
    // owner, hence the delete below.
    KvelUIFileBrowserImp* imp = GetDialogImpFactory().CreateFileBrowserImp(browser);
    if (!imp) return nullptr;
    if (auto* window = dynamic_cast<KvelUIWindowImp*>(imp)) return window;
    delete imp;
    return nullptr;
}

}  // namespace

void SetFileBrowserImpMaker(KvelUIFileBrowserImpMaker maker) { gBrowserImpMaker = maker; }

KvelUIFileBrowserImpMaker GetFileBrowserImpMaker() { return gBrowserImpMaker; }

KvelUIFileBrowserImp* KvelUIDialogImpFactory::CreateFileBrowserImp(KvelUIFileBrowser* browser) {
    // Read once, so the test and the call use the same maker even if it is replaced in between.
    const KvelUIFileBrowserImpMaker maker = gBrowserImpMaker;
    return maker ? maker(browser) : nullptr;
}

// ---------------------------------------------------------------------------
// The browser

KvelUIFileBrowser::KvelUIFileBrowser(uint32_t context, const char* table)
    : KvelUIWindow(MakeWindowPart(this)), fContext(context), fTable(table ? table : "") {
    // The window's own imp seen through its browser interface. The window owns it, so this pointer
    // is never deleted here; it is null when MakeWindowPart gave nothing.
    fBrowserImp = dynamic_cast<KvelUIFileBrowserImp*>(GetImp());
}

KvelUIFileBrowser::KvelUIFileBrowser(uint32_t context) : KvelUIFileBrowser(context, nullptr) {}

KvelUIFileBrowser::~KvelUIFileBrowser() {
    // The imp belongs to the base class and outlives this body, so it must let go of the filter
    // before the filter is deleted.
    if (fBrowserImp) fBrowserImp->SetFilter(nullptr);
    if (fFilterOwned) delete fFilter;
    fFilter = nullptr;
}

void KvelUIFileBrowser::SetLocalization(uint32_t context, const char* table) {
    fContext = context;
    fTable = table ? table : "";
}

void KvelUIFileBrowser::SetFilter(FileFilter* filter, bool owned) {
    // Going on with the same pointer would delete an owned filter and then keep using it. The
    // ownership flag stays as it was, too.
    if (filter == fFilter) return;
    if (fFilterOwned) delete fFilter;
    fFilter = filter;
    fFilterOwned = owned;
    if (fBrowserImp) fBrowserImp->SetFilter(filter);
}

uni16string KvelUIFileBrowser::LocalizePrompt(const char* promptKey) const {
    uni16string prompt =
        KvelUI::LocalizeKey(kBrowserTextKind, fContext, promptKey ? promptKey : "", fTable.c_str(), nullptr);
    if (prompt.size() > kMaximumPromptLength) {
        // Index 510 holds the last unit kept. If that is the first half of a pair, the second half
        // is cut off, so the prompt ends at 510 units.
        size_t length = kMaximumPromptLength;
        // Half a surrogate pair is no character.
        if (prompt[length - 1] >= 0xD800 && prompt[length - 1] <= 0xDBFF) --length;
        prompt.resize(length);
    }
    return prompt;
}

bool KvelUIFileBrowser::RunDialog(int32_t mode, uint32_t flags, const uni16string& prompt, const FileSpec* start,
                                  const uni16string* defaultName, KvelUIModalizableObject* owner,
                                  KvelUIModalizableObjectNotifier* ownerParameter) {
    // Tested before BeginModal, so no owner is made modal for a run that cannot take place.
    if (!fBrowserImp) return false;
    if (owner) owner->BeginModal(this, ownerParameter);
    // Callers pass either a default name or a start; without a name, `start` is dereferenced
    // untested.
    fBrowserImp->SetPrompt(prompt);
    if (defaultName)
        fBrowserImp->SetDefaultName(*defaultName);
    else
        fBrowserImp->SetStartLocation(*start);
    // A modal parent that is no window gives null, so Run has to cope without an owner window.
    auto* ownerWindow = dynamic_cast<KvelUIWindow*>(KvelUIModalizerObject::GetModalParent());
    fBrowserImp->Run(mode, ownerWindow, flags, GetModalTarget());
    return HasResults();
}

bool KvelUIFileBrowser::GetOpenFile(const char* promptKey, const FileSpec& start, KvelUIModalizableObject* owner,
                                    KvelUIModalizableObjectNotifier* ownerParameter) {
    return GetOpenFile(LocalizePrompt(promptKey), start, owner, ownerParameter);
}

bool KvelUIFileBrowser::GetOpenFiles(const char* promptKey, const FileSpec& start, KvelUIModalizableObject* owner,
                                     KvelUIModalizableObjectNotifier* ownerParameter) {
    return GetOpenFiles(LocalizePrompt(promptKey), start, owner, ownerParameter);
}

bool KvelUIFileBrowser::GetSaveFile(const char* promptKey, const FileSpec& start, KvelUIModalizableObject* owner,
                                    KvelUIModalizableObjectNotifier* ownerParameter) {
    return GetSaveFile(LocalizePrompt(promptKey), start, owner, ownerParameter);
}

bool KvelUIFileBrowser::ChooseFolder(const char* promptKey, const FileSpec& start, KvelUIModalizableObject* owner,
                                     KvelUIModalizableObjectNotifier* ownerParameter) {
    return ChooseFolder(LocalizePrompt(promptKey), start, owner, ownerParameter);
}

bool KvelUIFileBrowser::GetOpenFile(const uni16string& prompt, const FileSpec& start, KvelUIModalizableObject* owner,
                                    KvelUIModalizableObjectNotifier* ownerParameter) {
    return RunDialog(kFileBrowserOpen, kFileBrowserAlways | OptionAFlag(), prompt, &start, nullptr, owner,
                     ownerParameter);
}

bool KvelUIFileBrowser::GetOpenFiles(const uni16string& prompt, const FileSpec& start, KvelUIModalizableObject* owner,
                                     KvelUIModalizableObjectNotifier* ownerParameter) {
    return RunDialog(kFileBrowserOpen, kFileBrowserAlways | kFileBrowserMultipleSelection | OptionAFlag(), prompt,
                     &start, nullptr, owner, ownerParameter);
}

bool KvelUIFileBrowser::GetSaveFile(const uni16string& prompt, const FileSpec& start, KvelUIModalizableObject* owner,
                                    KvelUIModalizableObjectNotifier* ownerParameter) {
    // Option B is on from the start, so an untouched browser saves with flags 1 | 8 = 9.
    return RunDialog(kFileBrowserSave, kFileBrowserAlways | OptionBFlag(), prompt, &start, nullptr, owner,
                     ownerParameter);
}

bool KvelUIFileBrowser::GetSaveFile(const uni16string& prompt, const uni16string& defaultName,
                                    KvelUIModalizableObject* owner, KvelUIModalizableObjectNotifier* ownerParameter) {
    // The null start is allowed because a name is given. With both options on, the flags are 1 | 2
    // | 8 = 11.
    return RunDialog(kFileBrowserSave, kFileBrowserAlways | OptionAFlag() | OptionBFlag(), prompt, nullptr,
                     &defaultName, owner, ownerParameter);
}

bool KvelUIFileBrowser::ChooseFolder(const uni16string& prompt, const FileSpec& start, KvelUIModalizableObject* owner,
                                     KvelUIModalizableObjectNotifier* ownerParameter) {
    return RunDialog(kFileBrowserChooseFolder, kFileBrowserAlways | OptionAFlag(), prompt, &start, nullptr, owner,
                     ownerParameter);
}

bool KvelUIFileBrowser::ChoosePictureFolder(const uni16string& prompt, const FileSpec& start,
                                            KvelUIModalizableObject* owner,
                                            KvelUIModalizableObjectNotifier* ownerParameter) {
    return RunDialog(kFileBrowserChoosePictureFolder, kFileBrowserAlways | OptionAFlag(), prompt, &start, nullptr,
                     owner, ownerParameter);
}

int32_t KvelUIFileBrowser::GetResultCount() const {
    return fBrowserImp ? static_cast<int32_t>(fBrowserImp->GetResults().size()) : 0;
}

bool KvelUIFileBrowser::GetResult(FileSpec& out, int32_t index) const {
    // The count is 0 without a platform part, so this test also guards the use of fBrowserImp
    // below. `out` is left alone on failure.
    if (index < 0 || index >= GetResultCount()) return false;
    out = fBrowserImp->GetResults()[static_cast<size_t>(index)];
    return true;
}

bool KvelUIFileBrowser::AllowClose() {
    // What the run disabled comes back before the base class decides, whatever its answer is.
    if (fBrowserImp) fBrowserImp->RestoreWindows();
    return KvelUIWindow::AllowClose();
}

// ---------------------------------------------------------------------------
// The pane

KvelUIPaneFileBrowserPane::KvelUIPaneFileBrowserPane(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPaneContaining(parent, id, description, &KvelUIImpFactory::CreateFileBrowserPaneImp) {}

KvelUIPaneFileBrowserPane::~KvelUIPaneFileBrowserPane() = default;

}  // namespace KvelUI
