#pragma once
// Panes that show a file or folder location: its name with the whole path
// as tooltip, or the path shortened to fit; one that also takes a file or
// folder dropped on it; and a row of such a display with Browse and Reset
// buttons that chooses the location through the file browser.
#include <cstdint>
#include <memory>

#include "FileSpec.h"
#include "FileSpecURL.h"
#include "KvelUIConvertors.h"
#include "KvelUIModel.h"
#include "KvelUIPaneContaining.h"
#include "Uni16String.h"

namespace KvelUI {

class FileFilter;
class KvelUIFileBrowser;
class KvelUIMimeDataMap;
class KvelUIPaneImagePushButton;
class KvelUIPaneStaticText;

// How a location reads in a path field: its text with escapes decoded; a
// local file URL without "file://"; anything else as it is.
KvelSys::Core::uni16string URLDisplayText(const KvelSys::FileSpecURL& url);
// The folder's name for a folder, else the file's.
KvelSys::Core::uni16string SpecDisplayName(const KvelSys::FileSpecURL& url);

// Path formats and kinds.
constexpr int32_t kPathFormatName = 0;
constexpr int32_t kPathFormatFull = 1;
constexpr int32_t kPathKindFile = 0;
constexpr int32_t kPathKindFolder = 1;

class KvelUIPaneStaticPath : public KvelUIPaneContaining {
public:
    // "patt" the kind, "patf" the format.
    KvelUIPaneStaticPath(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    ~KvelUIPaneStaticPath() override;

    uint32_t GetKind() override;
    // "pval" when it differs.
    void SetURL(const KvelSys::FileSpecURL& url);
    void SetFileSpec(const KvelSys::FileSpec& file);
    const KvelSys::FileSpecURL& GetURL() const { return fLocation; }
    bool GetFileSpec(KvelSys::FileSpec& file) const;
    void SetPathFormat(int32_t format);
    int32_t GetPathFormat() const { return fFormat; }
    // A new kind clears the location.
    void SetPathKind(int32_t kind);
    int32_t GetPathKind() const { return fPathKind; }
    // Not owned; the location is read from it through the locator.
    void SetModel(KvelUIModel* model);
    KvelUIModel* GetModel() const { return fModel; }
    // Owned.
    void SetModelLocator(KvelUIModelLocator* locator);
    // Owned: the text for a model without a valid location.
    void SetPlaceholderFormatter(KvelUIModelFormatter* formatter);
    KvelUIPaneStaticText* GetTextPane() const { return fText; }
    void RefreshPath();
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;

private:
    KvelSys::FileSpecURL fLocation;
    int32_t fFormat = kPathFormatFull;
    int32_t fPathKind = kPathKindFile;
    KvelUIPaneStaticText* fText = nullptr;
    KvelUIModel* fModel = nullptr;
    std::unique_ptr<KvelUIModelLocator> fLocator;
    std::unique_ptr<KvelUIModelFormatter> fPlaceholder;
};

// The same, taking one existing file (kind 0) or folder (kind 1) dropped
// on it: it says "fild" with the location's URL.
class KvelUIPaneExtendedStaticPath : public KvelUIPaneStaticPath {
public:
    KvelUIPaneExtendedStaticPath(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    ~KvelUIPaneExtendedStaticPath() override;

    // Drops are taken while on (the start).
    void SetDropTarget(bool on);
    bool IsDropTarget() const { return fDropTarget; }
    bool CanAcceptDrop(KvelUIMimeDataMap* data);
    bool DragEnter(KvelUIDragParameter& parameter) override;
    bool DragOver(KvelUIDragParameter& parameter) override;
    bool Drop(KvelUIDropParameter& parameter) override;

private:
    bool fDropTarget = false;
};

// A location through a model's URL text: the locator of an edit path.
class KvelUIURLLocatorAdaptor : public KvelUIModelLocator {
public:
    explicit KvelUIURLLocatorAdaptor(KvelUIURLConvertor** convertor) : fConvertor(convertor) {}
    KvelSys::FileSpecURL GetLocation(KvelUIModel* model) override;

private:
    // The edit path's slot: the convertor may be replaced.
    KvelUIURLConvertor** fConvertor;
};

class KvelUIPaneEditPath : public KvelUIPaneContaining {
public:
    // "patt", "patf" of the display; "ffil" a FileFilter* taken over.
    KvelUIPaneEditPath(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    ~KvelUIPaneEditPath() override;

    uint32_t GetKind() override;
    void SetPathFormat(int32_t format);
    void SetPathKind(int32_t kind);
    void SetFileSpec(const KvelSys::FileSpec& file);
    bool GetFileSpec(KvelSys::FileSpec& file) const;
    const KvelSys::FileSpecURL& GetURL() const;
    // Owned; while a browser is open it waits until the browser is done.
    void SetFileFilter(FileFilter* filter);
    FileFilter* GetFileFilter() const { return fFilter.get(); }
    // Empty: the browser's own title.
    void SetBrowserTitle(const KvelSys::Core::uni16string& title) { fBrowserTitle = title; }
    const KvelSys::Core::uni16string& GetBrowserTitle() const { return fBrowserTitle; }
    // Not owned; chosen locations are written to it through the convertor
    // and shown from it.
    void SetModel(KvelUIModel* model);
    // Owned.
    void SetURLConvertor(KvelUIURLConvertor* convertor);

    KvelUIPaneExtendedStaticPath* GetPathDisplay() const { return fDisplay; }
    KvelUIPaneImagePushButton* GetBrowseButton() const { return fBrowse; }
    KvelUIPaneImagePushButton* GetResetButton() const { return fReset; }
    bool IsBrowsing() const { return fOpenBrowser != nullptr; }

    // Runs the file browser for a file (kind 0) or a folder (kind 1).
    void Browse();
    void ResetPath();
    void ChooseURL(const KvelSys::FileSpecURL& url);
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;

private:
    void BrowserDone(bool accepted);

    KvelUIPaneExtendedStaticPath* fDisplay = nullptr;
    KvelUIPaneImagePushButton* fBrowse = nullptr;
    KvelUIPaneImagePushButton* fReset = nullptr;
    KvelUIFileBrowser* fOpenBrowser = nullptr;
    KvelSys::Core::uni16string fBrowserTitle;
    std::unique_ptr<FileFilter> fFilter;
    std::unique_ptr<FileFilter> fPendingFilter;
    KvelUIModel* fModel = nullptr;
    KvelUIURLConvertor* fConvertor = nullptr;
};

}  // namespace KvelUI
