/*
 * Shows a file or folder location as text and lets the user change it by a drop, the file browser
 * or a reset. The static path keeps the location and puts it on screen in RefreshPath, which reads
 * it from the model first when a model and a locator are set. The extended path checks drops and
 * reports them as "fild" without changing itself. The edit path wraps one and turns drops, double
 * clicks and button hits into ChooseURL, Browse or ResetPath. A choice goes into the model through
 * the convertor or, without these, straight into the display.
 */
#include "KvelUIPanePath.h"

#include <vector>

#include "ApplicationFolders.h"
#include "BroadcastParameter.h"
#include "KvelUIBoxLayout.h"
#include "KvelUIDragAndDrop.h"
#include "KvelUIFileBrowser.h"
#include "KvelUIMimeData.h"
#include "KvelUIOtherLayouts.h"
#include "KvelUIPaneImageButton.h"
#include "KvelUIPaneLayout.h"
#include "KvelUIPaneStaticText.h"
#include "Uni16Conversions.h"

namespace KvelUI {

using KvelSys::FileSpec;
using KvelSys::FileSpecURL;
using KvelSys::Core::FourCharCode;
using KvelSys::Core::uni16string;

namespace {

constexpr int32_t kPathEllipsis = 1;

KvelSys::Core::uni16string TextOfURL(const FileSpecURL& url) {
    std::string text;
    url.GetPath(text);
    if (text.empty()) return uni16string();
    // UTF-8 needs at least one byte for each UTF-16 unit it yields (3 bytes give one unit, 4 bytes
    // a pair), and unescaping only shortens the text, so size() + 1 has room for the result and an
    // ending zero.
    std::vector<char16_t> units(text.size() + 1, 0);
    const int32_t length = EscapedUtf8ToUni16(text.c_str(), units.data(), int32_t(units.size()));
    // Text that does not decode is shown as it stands.
    if (length <= 0) return AnsiStringToUni16(text);
    return uni16string(units.data(), size_t(length));
}

}  // namespace

uni16string URLDisplayText(const FileSpecURL& url) {
    const uni16string text = TextOfURL(url);
    if (url.IsRelative()) return text;
    // "file://" goes and the path's own leading "/" stays: local paths are
    // POSIX paths, which read wrong without their root.
    static const uni16string kFilePrefix = u"file://";
    if (url.GetScheme() == FileSpecURL::kSchemeFile && url.GetSegmentCount() > 0 &&
        text.compare(0, kFilePrefix.size(), kFilePrefix) == 0)
        return text.substr(kFilePrefix.size());
    return text;
}

uni16string SpecDisplayName(const FileSpecURL& url) {
    uni16string name;
    // The name is asked of a copy, so the caller's URL stays as it was whatever these calls do.
    FileSpecURL copy(url);
    if (copy.IsFolder()) copy.GetFolderName(name);
    else copy.GetName(name);
    return name;
}

// --- static path ----------------------------------------------------------

KvelUIPaneStaticPath::KvelUIPaneStaticPath(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPaneContaining(parent, id, description) {
    // The text pane has to exist before the description is read below: SetPathKind and
    // SetPathFormat can reach RefreshPath, which writes to it without a check.
    fText = new KvelUIPaneStaticText(this, 0);
    fText->SetTruncation(kPathEllipsis);
    // The text takes the clicks on the path; they are the path's.
    fText->AddListener(this);
    auto* layout = new KvelUIBorderLayout(0, 0);
    layout->SetCenterPane(fText, 0, 1);
    SetLayout(layout);
    intptr_t value = 0;
    if (FindDescriptionValue(description, GetID(), FourCharCode("patt"), value)) SetPathKind(int32_t(value));
    if (FindDescriptionValue(description, GetID(), FourCharCode("patf"), value)) SetPathFormat(int32_t(value));
}

KvelUIPaneStaticPath::~KvelUIPaneStaticPath() {
    // The model is not owned and may live on, so it must not keep this pane as a listener.
    if (fModel) fModel->RemoveListener(this);
}

uint32_t KvelUIPaneStaticPath::GetKind() { return FourCharCode("spat"); }

void KvelUIPaneStaticPath::SetURL(const FileSpecURL& url) {
    // An equal location returns early, so "pval" goes out only for a change and a listener that
    // sets the same URL again does not start a loop.
    if (url == fLocation) return;
    fLocation = url;
    RefreshPath();
    BroadcastMessage(FourCharCode("pval"), nullptr);
}

void KvelUIPaneStaticPath::SetFileSpec(const FileSpec& file) {
    FileSpecURL url;
    url.FromFileSpec(file);
    SetURL(url);
}

// The answer tells whether the location could be turned into a file spec; callers have to check it
// before they use the file.
bool KvelUIPaneStaticPath::GetFileSpec(FileSpec& file) const { return fLocation.ToFileSpec(file, false); }

void KvelUIPaneStaticPath::SetPathFormat(int32_t format) {
    if (format == fFormat) return;
    fFormat = format;
    RefreshPath();
}

void KvelUIPaneStaticPath::SetPathKind(int32_t kind) {
    if (kind == fPathKind) return;
    fPathKind = kind;
    // A location that was never set needs no clearing and no message. Otherwise the refresh comes
    // before "pval", so listeners see the new state; with a model and a locator that refresh reads
    // the location from the model again.
    if (!fLocation.IsSet()) return;
    fLocation.Clear();
    RefreshPath();
    BroadcastMessage(FourCharCode("pval"), nullptr);
}

void KvelUIPaneStaticPath::SetModel(KvelUIModel* model) {
    if (model == fModel) return;
    // The old model is left before the pointer changes; afterwards nothing here could reach it to
    // stop its messages.
    if (fModel) fModel->RemoveListener(this);
    fModel = model;
    if (fModel) fModel->AddListener(this);
    RefreshPath();
}

void KvelUIPaneStaticPath::SetModelLocator(KvelUIModelLocator* locator) {
    // Resetting a unique_ptr to the pointer it already holds would delete the object and keep the
    // dangling pointer, so the same locator has to return here. The placeholder setter below
    // guards for the same reason.
    if (locator == fLocator.get()) return;
    fLocator.reset(locator);
    RefreshPath();
}

void KvelUIPaneStaticPath::SetPlaceholderFormatter(KvelUIModelFormatter* formatter) {
    if (formatter == fPlaceholder.get()) return;
    fPlaceholder.reset(formatter);
    RefreshPath();
}

void KvelUIPaneStaticPath::RefreshPath() {
    // The model wins over a location set by hand as long as both model and locator are there. If
    // either is missing, the last known location stays and is shown.
    if (fModel && fLocator) fLocation = fLocator->GetLocation(fModel);
    if (fLocation.IsSet()) {
        // The bare name hides the folders, so the tooltip carries the whole path. In any other
        // format the text already holds the path and an older tooltip has to be emptied.
        if (fFormat == kPathFormatName) {
            fText->SetTooltip(URLDisplayText(fLocation));
            fText->SetText(SpecDisplayName(fLocation));
        } else {
            fText->SetTooltip(uni16string());
            fText->SetText(URLDisplayText(fLocation));
        }
        return;
    }
    fText->SetTooltip(uni16string());
    // Without a location the placeholder can only speak for a model, so a pane with no model shows
    // empty text.
    fText->SetText(fModel && fPlaceholder ? fPlaceholder->Format(fModel) : uni16string());
}

bool KvelUIPaneStaticPath::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                           KvelSys::BroadcastParameter* payload) {
    if (fModel && sender == fModel) {
        if (messageCode == kModelChanged) RefreshPath();
        else if (messageCode == kModelDestroyed) fModel = nullptr;
    }
    // The click is sent on with its payload under this pane's name, which is how an edit path gets
    // the click count and modifiers of a double click.
    if (sender == static_cast<KvelSys::Broadcaster*>(fText) && messageCode == FourCharCode("pclc"))
        return BroadcastMessage(messageCode, payload);
    return KvelUIPaneContaining::ListenToMessage(sender, messageCode, payload);
}

// --- extended static path ---------------------------------------------------

KvelUIPaneExtendedStaticPath::KvelUIPaneExtendedStaticPath(KvelUIPane* parent, uint32_t id,
                                                           KvelUIDescription description)
    : KvelUIPaneStaticPath(parent, id, description) {
    // fDropTarget starts false, so this call really registers the pane; setting the field to true
    // by default would make SetDropTarget return early and leave the drag manager unaware of it.
    SetDropTarget(true);
}

// The drag manager holds this pane by pointer, so it has to be told before the pane is gone. When
// drops are already off this does nothing.
KvelUIPaneExtendedStaticPath::~KvelUIPaneExtendedStaticPath() { SetDropTarget(false); }

void KvelUIPaneExtendedStaticPath::SetDropTarget(bool on) {
    if (on == fDropTarget) return;
    fDropTarget = on;
    if (on) KvelUIDragManager::Instance().RegisterDropTarget(this);
    else KvelUIDragManager::Instance().UnregisterDropTarget(this);
}

namespace {

// The one file or folder a drop carries, read from its bytes: a drop
// through the platform brings stand-ins of the data, not the list itself.
bool DroppedLocation(KvelUIMimeDataMap* data, FileSpecURL& location) {
    KvelUIMimeData* item = data ? data->Get(kMimeTypeURIList) : nullptr;
    if (!item) return false;
    KvelUIFileSpecMimeData files;
    files.SetBytes(item->GetBytes());
    // A path field holds one location, so a drop of two files is refused whole instead of taking
    // the first.
    if (files.GetFiles().size() != 1) return false;
    location = files.GetFiles().front();
    return true;
}

}  // namespace

bool KvelUIPaneExtendedStaticPath::CanAcceptDrop(KvelUIMimeDataMap* data) {
    FileSpecURL location;
    if (!DroppedLocation(data, location)) return false;
    // The disk decides: a URL only says what it was written as.
    FileSpec item;
    if (!location.ToFileSpec(item, false) || !item.Exists()) return false;
    // For an item that exists, not being a folder counts as being a file: a folder dropped on a
    // kind 0 path gives true == false and is refused.
    return item.IsFolder() == (GetPathKind() == kPathKindFolder);
}

bool KvelUIPaneExtendedStaticPath::DragEnter(KvelUIDragParameter& parameter) {
    if (!fDropTarget || !CanAcceptDrop(parameter.GetData())) return false;
    // The drag is narrowed to copying, because the drop only reads where the item is; Drop insists
    // on the same operation.
    return parameter.RestrictOperations(kDragOperationCopy);
}

bool KvelUIPaneExtendedStaticPath::DragOver(KvelUIDragParameter& parameter) { return DragEnter(parameter); }

bool KvelUIPaneExtendedStaticPath::Drop(KvelUIDropParameter& parameter) {
    // Everything is checked again at the drop itself, since the target may have been switched off
    // or the item may have vanished from the disk after the last DragOver.
    if (!fDropTarget || parameter.GetOperation() != kDragOperationCopy || !CanAcceptDrop(parameter.GetData()))
        return false;
    FileSpecURL location;
    DroppedLocation(parameter.GetData(), location);
    KvelSys::BroadcastSingleParameter<FileSpecURL> dropped(location);
    // The parameter lives on the stack, so a listener must copy the URL during the broadcast. The
    // pane's own location is untouched; whoever listens decides.
    BroadcastMessage(FourCharCode("fild"), &dropped);
    return true;
}

// --- edit path --------------------------------------------------------------

FileSpecURL KvelUIURLLocatorAdaptor::GetLocation(KvelUIModel* model) {
    // The slot is read at each call, so a convertor replaced in the edit path takes effect without
    // a new locator. A null slot gives an unset location.
    KvelUIURLConvertor* convertor = fConvertor ? *fConvertor : nullptr;
    if (!convertor) return FileSpecURL();
    const uni16string text = convertor->ToString(model);
    return text.empty() ? FileSpecURL() : FileSpecURL(text);
}

KvelUIPaneEditPath::KvelUIPaneEditPath(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPaneContaining(parent, id, description), fConvertor(new KvelUIDefaultURLConvertor) {
    // The display gets no description, so the "patt" and "patf" records are read further down by
    // this pane under its own id and handed on.
    fDisplay = new KvelUIPaneExtendedStaticPath(this, 0, nullptr);
    // The display registers itself for drops in its constructor; an edit path starts with them
    // off, and GetPathDisplay() lets the owner turn them on.
    fDisplay->SetDropTarget(false);
    // The locator gets the address of fConvertor, not its value, and the display owns the locator.
    fDisplay->SetModelLocator(new KvelUIURLLocatorAdaptor(&fConvertor));
    fBrowse = new KvelUIPaneImagePushButton(this, 0, "BrowseFile", "KvelUI");
    fReset = new KvelUIPaneImagePushButton(this, 0, "ResetFile", "KvelUI");
    auto* resetItem = new KvelUIPaneLayout(fReset, 1, 1);
    auto* row = new KvelUIBoxLayout(0, 0, 5);
    row->AddPane(fDisplay, 1, 0, 1);
    row->AddPane(fBrowse, 0, 1, 1);
    row->AddLayout(resetItem, 0);
    SetLayout(row);
    fBrowse->AddListener(this);
    fReset->AddListener(this);
    fDisplay->AddListener(this);
    intptr_t value = 0;
    if (FindDescriptionValue(description, GetID(), FourCharCode("patt"), value)) SetPathKind(int32_t(value));
    if (FindDescriptionValue(description, GetID(), FourCharCode("patf"), value)) SetPathFormat(int32_t(value));
    if (FindDescriptionValue(description, GetID(), FourCharCode("ffil"), value) && value != 0)
        SetFileFilter(reinterpret_cast<FileFilter*>(value));
    Layout();
}

KvelUIPaneEditPath::~KvelUIPaneEditPath() {
    // The display's locator reads the convertor: it goes first.
    fDisplay->SetModel(nullptr);
    fDisplay->SetModelLocator(nullptr);
    if (fModel) fModel->RemoveListener(this);
    delete fConvertor;
}

uint32_t KvelUIPaneEditPath::GetKind() { return FourCharCode("epat"); }

void KvelUIPaneEditPath::SetPathFormat(int32_t format) { fDisplay->SetPathFormat(format); }
void KvelUIPaneEditPath::SetPathKind(int32_t kind) { fDisplay->SetPathKind(kind); }
void KvelUIPaneEditPath::SetFileSpec(const FileSpec& file) { fDisplay->SetFileSpec(file); }
bool KvelUIPaneEditPath::GetFileSpec(FileSpec& file) const { return fDisplay->GetFileSpec(file); }
const FileSpecURL& KvelUIPaneEditPath::GetURL() const { return fDisplay->GetURL(); }

void KvelUIPaneEditPath::SetFileFilter(FileFilter* filter) {
    if (filter == fFilter.get()) return;
    if (fOpenBrowser) {
        // The open browser holds the current filter by raw pointer, so that one must not be freed
        // yet. A second new filter replaces the waiting one, and handing over the waiting one
        // again must not delete it.
        if (filter != fPendingFilter.get()) fPendingFilter.reset(filter);
        return;
    }
    fFilter.reset(filter);
}

void KvelUIPaneEditPath::SetModel(KvelUIModel* model) {
    if (model == fModel) return;
    if (fModel) fModel->RemoveListener(this);
    // This pane listens only to learn of the model's end; the display listens for itself and
    // refreshes on changes.
    fModel = model;
    if (fModel) fModel->AddListener(this);
    fDisplay->SetModel(model);
}

void KvelUIPaneEditPath::SetURLConvertor(KvelUIURLConvertor* convertor) {
    if (convertor == fConvertor) return;
    // Between the delete and the new value the slot dangles, so nothing that refreshes the display
    // may come between these two lines.
    delete fConvertor;
    fConvertor = convertor;
    fDisplay->RefreshPath();
}

void KvelUIPaneEditPath::Browse() {
    const int32_t kind = fDisplay->GetPathKind();
    // One browser at a time: a double click or button hit that arrives while the dialog runs is
    // ignored. Kinds other than file and folder have no dialog to run.
    if (fOpenBrowser || (kind != kPathKindFile && kind != kPathKindFolder)) return;
    KvelUIFileBrowser browser(FourCharCode("epfb"), "KvelUIFramework");
    // This points to a local object, so BrowserDone has to clear it before this method returns.
    fOpenBrowser = &browser;
    browser.SetFilter(fFilter.get(), false);
    FileSpec start;
    fDisplay->GetFileSpec(start);
    bool accepted;
    if (!fBrowserTitle.empty())
        accepted = kind == kPathKindFile ? browser.GetOpenFile(fBrowserTitle, start, nullptr, nullptr)
                                         : browser.ChooseFolder(fBrowserTitle, start, nullptr, nullptr);
    else
        accepted = kind == kPathKindFile ? browser.GetOpenFile("CHOOSE FILE", start, nullptr, nullptr)
                                         : browser.ChooseFolder("CHOOSE FOLDER", start, nullptr, nullptr);
    // The browser's run ends with the dialog: its answer is here.
    FileSpec chosen;
    if (accepted && browser.GetResult(chosen, 0)) {
        FileSpecURL url;
        url.FromFileSpec(chosen);
        ChooseURL(url);
    }
    // The filter is detached before BrowserDone, which may replace fFilter and so free the one the
    // browser was using.
    browser.SetFilter(nullptr, false);
    BrowserDone(accepted);
}

void KvelUIPaneEditPath::BrowserDone(bool) {
    fOpenBrowser = nullptr;
    if (fPendingFilter) fFilter = std::move(fPendingFilter);
}

// The common end of drops and browsing. With a model the URL's text is written there and the
// display follows when the model reports kModelChanged, so neither "pvlu" nor a direct SetURL
// happens on that path.
void KvelUIPaneEditPath::ChooseURL(const FileSpecURL& url) {
    if (fModel && fConvertor) {
        std::string text;
        url.GetPath(text);
        fConvertor->FromString(fModel, AnsiStringToUni16(text));
        return;
    }
    if (url == fDisplay->GetURL()) return;
    // The display answers this with "pval", which ListenToMessage passes on, so listeners of this
    // pane hear "pval" first and then "pvlu" for the user's choice.
    fDisplay->SetURL(url);
    BroadcastMessage(FourCharCode("pvlu"), nullptr);
}

void KvelUIPaneEditPath::ResetPath() {
    if (fModel && fConvertor) {
        // Empty text is what the locator adaptor reads back as an unset location, so resetting the
        // model this way also empties the display.
        fConvertor->FromString(fModel, uni16string());
        return;
    }
    if (!fDisplay->GetURL().IsSet()) return;
    fDisplay->SetURL(FileSpecURL());
    BroadcastMessage(FourCharCode("pvlu"), nullptr);
}

bool KvelUIPaneEditPath::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                         KvelSys::BroadcastParameter* payload) {
    KvelSys::Broadcaster* display = fDisplay;
    if (sender == display && messageCode == FourCharCode("fild")) {
        if (auto* dropped = dynamic_cast<KvelSys::BroadcastSingleParameter<FileSpecURL>*>(payload))
            ChooseURL(dropped->GetValue());
    } else if (sender == display && messageCode == FourCharCode("pclc")) {
        const auto* click = dynamic_cast<KvelUIPane::BroadcastClickActionParameters*>(payload);
        // Only a plain double click opens the browser; with a modifier held, or on a single or
        // third click, nothing is started.
        if (click && click->fClickCount == 2 && click->fModifiers == 0) Browse();
    } else if (messageCode == FourCharCode("phit") && sender == static_cast<KvelSys::Broadcaster*>(fBrowse)) {
        Browse();
    } else if (messageCode == FourCharCode("phit") && sender == static_cast<KvelSys::Broadcaster*>(fReset)) {
        ResetPath();
    } else if (sender == display && messageCode == FourCharCode("pval")) {
        // Sent again because listeners of this pane do not hear the inner display, so a location
        // set through SetFileSpec is reported too.
        BroadcastMessage(FourCharCode("pval"), nullptr);
    } else if (fModel && sender == fModel && messageCode == kModelDestroyed) {
        fModel = nullptr;
    }
    return KvelUIPaneContaining::ListenToMessage(sender, messageCode, payload);
}

}  // namespace KvelUI
