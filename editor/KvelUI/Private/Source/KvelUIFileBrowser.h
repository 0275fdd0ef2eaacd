#pragma once
// The modal open, save and choose-folder dialog: a window whose platform
// part runs the system's dialogs, and the file filter that restricts what
// it offers and accepts.
#include <cstdint>
#include <string>
#include <vector>

#include "FileSpec.h"
#include "FileType.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIWindow.h"
#include "Uni16String.h"

namespace KvelUI {

// Registered file types (by id) and types made on the spot, with the one
// the user chose.
class FileFilter {
public:
    // Current type 0 restricts nothing; 0xFFFFFFFF takes any listed type;
    // 0xF0000000 + i is custom type i.
    static constexpr uint32_t kNoRestriction = 0;
    static constexpr uint32_t kAnyListedType = 0xFFFFFFFF;
    static constexpr uint32_t kFirstCustomType = 0xF0000000;

    FileFilter() = default;
    virtual ~FileFilter() = default;

    // 0, 0xFFFFFFFF and ids of custom types are kept as they are, a listed
    // id too; any other id gives 0.
    virtual void SetCurrentType(uint32_t id);
    virtual bool Accepts(const KvelSys::FileSpec& file);

    void AddType(uint32_t id) { fTypes.push_back(id); }
    void AddCustomType(const KvelSys::FileType& type) { fCustomTypes.push_back(type); }
    // The registered ids, then 0xF0000000 + i for each custom type.
    std::vector<uint32_t> GetTypeIds() const;
    // Null for 0 and 0xFFFFFFFF, and for an id no type has.
    const KvelSys::FileType* GetCurrentType() const;
    uint32_t GetCurrentTypeId() const { return fCurrentType; }
    const std::vector<uint32_t>& GetTypes() const { return fTypes; }
    const std::vector<KvelSys::FileType>& GetCustomTypes() const { return fCustomTypes; }

private:
    bool IsCustomId(uint32_t id) const {
        return id >= kFirstCustomType && id != kAnyListedType && id - kFirstCustomType < fCustomTypes.size();
    }

    std::vector<uint32_t> fTypes;
    std::vector<KvelSys::FileType> fCustomTypes;
    uint32_t fCurrentType = kNoRestriction;
};

// The filter text of the Windows file dialogs: for each listed type the
// registry knows, in order, its description with its patterns ("*.pdf;
// *.ai") in parentheses, a zero, the patterns joined by ";", a zero; one
// more zero ends the text, which is empty without an entry. A type that
// lists no extension shows every file ("*.*"), since an empty pattern would
// end the list there. `entryIds` gets the type id of each entry.
KvelSys::Core::uni16string MakeFileDialogFilter(const FileFilter& filter, std::vector<uint32_t>& entryIds);

// The paths of a Windows file dialog's selection buffer of `size` units: the
// first string is the whole path when the name offset lies inside it;
// otherwise it is the folder and each following string a name in it, up to
// an empty one. Nothing is read past the buffer.
std::vector<KvelSys::Core::uni16string> SplitFileDialogSelection(const char16_t* buffer, size_t size,
                                                                 size_t nameOffset);

// The extension such a path gets under the entry: empty for none.
KvelSys::Core::uni16string DefaultExtensionOf(const KvelSys::Core::uni16string& filterText, size_t entry);
// A single chosen path that the dialog found no extension in (extension
// offset 0, or at the end of the path: the name ends in a dot) gets the
// first pattern of the chosen entry (`entry` counts from 1) of the filter
// text: "*.pdf;*.ai" gives "pdf", after a dot that the path gets unless it
// ends in one. "*.*", an empty pattern or an entry the text has not leave
// the path as it is.
KvelSys::Core::uni16string WithDefaultExtension(const KvelSys::Core::uni16string& path, size_t extensionOffset,
                                                const KvelSys::Core::uni16string& filterText, size_t entry);

class KvelUIFileBrowser;

// Modes of a run.
constexpr int32_t kFileBrowserOpen = 1;
constexpr int32_t kFileBrowserSave = 2;
constexpr int32_t kFileBrowserChooseFolder = 3;
constexpr int32_t kFileBrowserChoosePictureFolder = 4;
constexpr int32_t kFileBrowserChooseFileOrFolder = 5;
// Flags of a run.
constexpr uint32_t kFileBrowserAlways = 1;
constexpr uint32_t kFileBrowserOptionA = 2;
constexpr uint32_t kFileBrowserMultipleSelection = 4;
constexpr uint32_t kFileBrowserOptionB = 8;

// The platform's dialogs. The platform's class is a window imp too: the
// browser owns it as its window's imp.
class KvelUIFileBrowserImp {
public:
    explicit KvelUIFileBrowserImp(KvelUIFileBrowser* browser) : fBrowser(browser) {}
    virtual ~KvelUIFileBrowserImp() = default;
    KvelUIFileBrowserImp(const KvelUIFileBrowserImp&) = delete;
    KvelUIFileBrowserImp& operator=(const KvelUIFileBrowserImp&) = delete;

    // Runs the dialog to its end, keeps what was chosen (nothing when
    // cancelled) and then asks the browser's AllowClose.
    virtual void Run(int32_t mode, KvelUIWindow* ownerWindow, uint32_t flags,
                     KvelUIModalizableObject* modalContext) = 0;
    virtual void SetPrompt(const KvelSys::Core::uni16string& prompt) = 0;
    virtual void SetStartLocation(const KvelSys::FileSpec& start) = 0;
    virtual void SetDefaultName(const KvelSys::Core::uni16string& name) = 0;
    // Not owned; null: no filter.
    virtual void SetFilter(FileFilter* filter) = 0;
    virtual const std::vector<KvelSys::FileSpec>& GetResults() = 0;
    // Gives back what the run disabled.
    virtual bool RestoreWindows() = 0;

    KvelUIFileBrowser* GetBrowser() const { return fBrowser; }

private:
    KvelUIFileBrowser* fBrowser;
};

// Makes the platform's browser imp for the dialog factory; the imp must be
// a KvelUIWindowImp too. Installed by the platform at start; without one a
// browser has no imp and chooses nothing.
using KvelUIFileBrowserImpMaker = KvelUIFileBrowserImp* (*)(KvelUIFileBrowser* browser);
void SetFileBrowserImpMaker(KvelUIFileBrowserImpMaker maker);
KvelUIFileBrowserImpMaker GetFileBrowserImpMaker();

class KvelUIFileBrowser : public KvelUIWindow {
public:
    // Prompts are looked up under the context with kind 'fibr' in the
    // table (null: the default table).
    KvelUIFileBrowser(uint32_t context, const char* table);
    explicit KvelUIFileBrowser(uint32_t context);
    ~KvelUIFileBrowser() override;

    void SetLocalization(uint32_t context, const char* table);
    // Nothing when it is the current filter; an owned previous one is
    // deleted.
    void SetFilter(FileFilter* filter, bool owned);
    FileFilter* GetFilter() const { return fFilter; }
    // Flag 2 of every run but a plain save, flag 8 of saves.
    void SetOptionA(bool on) { fOptionA = on; }
    void SetOptionB(bool on) { fOptionB = on; }
    bool GetOptionA() const { return fOptionA; }
    bool GetOptionB() const { return fOptionB; }

    // The prompt is the text of the key (at most 511 units). With an owner
    // the browser makes it modal for the run (the notifier is told of the
    // end; null: the owner itself). Each answers whether anything was
    // chosen.
    bool GetOpenFile(const char* promptKey, const KvelSys::FileSpec& start, KvelUIModalizableObject* owner,
                     KvelUIModalizableObjectNotifier* ownerParameter);
    bool GetOpenFiles(const char* promptKey, const KvelSys::FileSpec& start, KvelUIModalizableObject* owner,
                      KvelUIModalizableObjectNotifier* ownerParameter);
    bool GetSaveFile(const char* promptKey, const KvelSys::FileSpec& start, KvelUIModalizableObject* owner,
                     KvelUIModalizableObjectNotifier* ownerParameter);
    bool ChooseFolder(const char* promptKey, const KvelSys::FileSpec& start, KvelUIModalizableObject* owner,
                      KvelUIModalizableObjectNotifier* ownerParameter);

    // The same runs with a ready prompt.
    bool GetOpenFile(const KvelSys::Core::uni16string& prompt, const KvelSys::FileSpec& start,
                     KvelUIModalizableObject* owner, KvelUIModalizableObjectNotifier* ownerParameter);
    bool GetOpenFiles(const KvelSys::Core::uni16string& prompt, const KvelSys::FileSpec& start,
                      KvelUIModalizableObject* owner, KvelUIModalizableObjectNotifier* ownerParameter);
    bool GetSaveFile(const KvelSys::Core::uni16string& prompt, const KvelSys::FileSpec& start,
                     KvelUIModalizableObject* owner, KvelUIModalizableObjectNotifier* ownerParameter);
    // Starts from a name instead of a place.
    bool GetSaveFile(const KvelSys::Core::uni16string& prompt, const KvelSys::Core::uni16string& defaultName,
                     KvelUIModalizableObject* owner, KvelUIModalizableObjectNotifier* ownerParameter);
    bool ChooseFolder(const KvelSys::Core::uni16string& prompt, const KvelSys::FileSpec& start,
                      KvelUIModalizableObject* owner, KvelUIModalizableObjectNotifier* ownerParameter);
    // The folder choice of picture browsers.
    bool ChoosePictureFolder(const KvelSys::Core::uni16string& prompt, const KvelSys::FileSpec& start,
                             KvelUIModalizableObject* owner, KvelUIModalizableObjectNotifier* ownerParameter);

    int32_t GetResultCount() const;
    bool HasResults() const { return GetResultCount() > 0; }
    // False when the index is out of range.
    bool GetResult(KvelSys::FileSpec& out, int32_t index) const;

    // The platform's windows come back before the session ends.
    bool AllowClose() override;

    KvelUIFileBrowserImp* GetBrowserImp() const { return fBrowserImp; }
    // The prompt of a key, cut to 511 units on a whole character.
    KvelSys::Core::uni16string LocalizePrompt(const char* promptKey) const;

private:
    bool RunDialog(int32_t mode, uint32_t flags, const KvelSys::Core::uni16string& prompt,
                   const KvelSys::FileSpec* start, const KvelSys::Core::uni16string* defaultName,
                   KvelUIModalizableObject* owner, KvelUIModalizableObjectNotifier* ownerParameter);
    uint32_t OptionAFlag() const { return fOptionA ? kFileBrowserOptionA : 0; }
    uint32_t OptionBFlag() const { return fOptionB ? kFileBrowserOptionB : 0; }

    bool fOptionA = false;
    bool fOptionB = true;
    uint32_t fContext;
    // Empty: the default table.
    std::string fTable;
    FileFilter* fFilter = nullptr;
    bool fFilterOwned = true;
    KvelUIFileBrowserImp* fBrowserImp = nullptr;
};

// A pane that holds a file browser's own controls: a container whose
// platform part may host a browser of the platform's.
// Its platform part is a container imp as well.
class KvelUIPaneFileBrowserPaneImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneFileBrowserPaneImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    // Whether the platform shows a browser of its own in the pane.
    virtual bool HostsPlatformBrowser() = 0;
};

class KvelUIPaneFileBrowserPane : public KvelUIPaneContaining {
public:
    KvelUIPaneFileBrowserPane(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    ~KvelUIPaneFileBrowserPane() override;
};

}  // namespace KvelUI
