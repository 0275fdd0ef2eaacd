#include "DocumentSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ApplicationFolders.h"
#include "ChangeReports.h"
#include "ContentClasses.h"
#include "Document.h"
#include "DocumentAction.h"
#include "DocumentStrategies.h"
#include "DocumentTexts.h"
#include "DuplicateRemover.h"
#include "EngineTypes.h"
#include "GADeepProcessingStrategy.h"
#include "GADict.h"
#include "GuidesCatalog.h"
#include "ColorConversions.h"
#include "DocumentInks.h"
#include "DocumentMetadata.h"
#include "GADictIterator.h"
#include "GADocSaveParams.h"
#include "GADocSecuritySettings.h"
#include "GAException.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GString.h"
#include "GAArray.h"
#include "GOContent.h"
#include "GAName.h"
#include "GAString.h"
#include "GOAnnotPopup.h"
#include "GOAnnotText.h"
#include "GOContextScope.h"
#include "GOXMPMetadata.h"
#include "StatusReporting.h"
#include "PdfBindings.h"
#include "PdfContentCreator.h"
#include "PdfContentReader.h"
#include "PdfPaintWriter.h"
#include "ValueConversions.h"
#include "WriteOptions.h"
#include "Uni16Conversions.h"

namespace KvelDoc {

namespace {

std::string PathOfSpec(const KvelSys::FileSpec& file) {
    std::string path;
    if (file.IsSet()) file.GetPath(path);
    return path;
}

[[noreturn]] void ThrowSystemError(const std::string& what, const std::string& path, int error) {
    throw std::runtime_error(what + " \"" + path + "\": " + std::strerror(error));
}

bool IsSameFile(const std::string& a, const std::string& b) {
    struct stat first, second;
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Copies the whole of one open file into another; the errno of the first
// failure, else 0.
int CopyDescriptor(int from, int to) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) return 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            done += put;
        }
    }
}

// A new empty file beside `path`, only this process's, deleted with the
// object unless it was put in place.
class FileBeside {
public:
    explicit FileBeside(const std::string& path) {
        std::string pattern = FolderOf(path) + "/." + NameOf(path) + ".XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int fd = ::mkstemp(name.data());
        if (fd < 0) ThrowSystemError("cannot write beside", path, errno);
        fPath = name.data();
        fFd = fd;
    }
    ~FileBeside() {
        CloseFile();
        if (!fPath.empty()) ::unlink(fPath.c_str());
    }
    FileBeside(const FileBeside&) = delete;
    FileBeside& operator=(const FileBeside&) = delete;

    const std::string& Path() const { return fPath; }
    int Descriptor() const { return fFd; }
    void CloseFile() {
        if (fFd >= 0) ::close(fFd);
        fFd = -1;
    }
    // Fills the file with a copy of another.
    void CopyFrom(const std::string& source) {
        const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
        if (from < 0) ThrowSystemError("cannot read", source, errno);
        const int failure = CopyDescriptor(from, fFd);
        ::close(from);
        if (failure != 0) ThrowSystemError("cannot copy", source, failure);
        if (::fsync(fFd) != 0) ThrowSystemError("cannot write", fPath, errno);
    }
    // Takes the mode the file replaced had (owner read and write added),
    // else that of a new file.
    void TakeModeOf(const std::string& replaced) {
        struct stat info;
        mode_t mode;
        if (::stat(replaced.c_str(), &info) == 0) {
            mode = (info.st_mode & 07777) | S_IRUSR | S_IWUSR;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        ::chmod(fPath.c_str(), mode);
    }
    // Renames the file over `path`: the old file there is replaced whole.
    void PutInPlace(const std::string& path) {
        CloseFile();
        if (::rename(fPath.c_str(), path.c_str()) != 0) ThrowSystemError("cannot replace", path, errno);
        fPath.clear();
    }

private:
    std::string fPath;
    int fFd = -1;
};

// The backup of `path` replaces the older one; the file itself stays.
void MakeBackup(const std::string& path) {
    const std::string backup = BackupPathOf(path);
    FileBeside copy(backup);
    copy.CopyFrom(path);
    copy.TakeModeOf(path);
    copy.PutInPlace(backup);
}

// Reading a page sets its boxes and so flags its attributes as changed: they
// differ only when a page read afresh from the same engine page has other
// boxes or another rotation.
bool AttributesDiffer(Page& page) {
    Page fresh(nullptr);
    GOPage* engine = page.GetPdfPage()->GetPage();
    fresh.GetPdfPage()->Bind(engine);
    if (engine != nullptr) engine->Release();
    if (fresh.GetRotation() != page.GetRotation()) return true;
    for (int32_t kind : AllBoxKinds()) {
        if (fresh.HasBox(kind) != page.HasBox(kind)) return true;
        if (fresh.HasBox(kind) && *fresh.GetBox(kind) != *page.GetBox(kind)) return true;
    }
    return false;
}

// Whether the catalog has a "PieceInfo" / "inPDF" / "Guides" entry.
bool HasStoredGuides(const GADict& catalog) {
    GAObject level = catalog;
    for (const char* key : {"PieceInfo", "inPDF", "Guides"}) {
        if (!level.IsValid() || level.GetType() != kGADict) return false;
        const GADict dict(level);
        if (!dict.Has(GName(key))) return false;
        GAObject next;
        dict.Get(next, GName(key));
        level = next;
    }
    return true;
}

GBuffer SystemBytes(const KvelSys::Core::uni16string& text) { return GBuffer(Uni16ToAnsi(text).c_str()); }

}  // namespace

SaveException::SaveException(int32_t kind) : KvelSys::Core::Error(3), fKind(kind) {}

SaveException::~SaveException() = default;

const char* SaveException::KeyOfKind(int32_t kind) {
    switch (kind) {
    case kImageInStroke:
        return "DOCUMENT_SAVE_IMAGE_IN_STROKE";
    case kOpiRemoved:
        return "DOCUMENT_SAVE_OPI_REMOVED";
    case kUnsupportedShading:
        return "DOCUMENT_SAVE_UNSUPPORTED_SHADING";
    case kImageWithStencilMask:
        return "DOCUMENT_SAVE_IMAGE_WITH_STENCILMASK";
    default:
        return "DOCUMENT_SAVE_UNKNOWN";
    }
}

KvelSys::Core::uni16string SaveException::GetDescription() const {
    KvelSys::Core::uni16string text;
    LocalizeDocKey(text, KeyOfKind(fKind));
    return text;
}

NotAvailableInBuildError::NotAvailableInBuildError(const std::string& what)
    : KvelSys::Core::Error(3), fText(what + ": not available in this build") {}

NotAvailableInBuildError::~NotAvailableInBuildError() = default;

KvelSys::Core::uni16string NotAvailableInBuildError::GetDescription() const { return AnsiStringToUni16(fText); }

std::string BackupPathOf(const std::string& path) {
    const std::string folder = FolderOf(path);
    std::string name = NameOf(path);
    const auto dot = name.rfind('.');
    std::string extension;
    if (dot != std::string::npos && dot != 0) {
        extension = name.substr(dot);
        name.resize(dot);
    }
    KvelSys::Core::uni16string postfix;
    LocalizeDoc(postfix, KvelSys::Core::FourCharCode("Save"), KvelSys::Core::FourCharCode("Docu"), "BACKUP POSTFIX");
    // One file name, whatever the text holds.
    std::string text = Uni16ToAnsi(postfix);
    for (char& c : text)
        if (c == '/' || c == '\0') c = '_';
    return folder + "/" + name + text + extension;
}

namespace {

// The page's die nicks, when it has a list of them, into its private data.
void WritePageNicks(Page& page, GOPage& engine) {
    const Page::DieNicks* nicks = page.GetProperties().Find<Page::DieNicks>("DieNicks");
    if (nicks == nullptr) return;
    WriteDieNicks(engine, *nicks);
}

// The engine's box codes of the editable page's kinds (media, crop, bleed,
// trim, art).
int32_t EngineBoxCode(int32_t kind) {
    static const int32_t codes[] = {1, 2, 5, 4, 3};
    return kind >= 0 && kind < kPageBoxKindCount ? codes[kind] : 1;
}

GRectBase<double> EngineRect(const KvelObj::Rectangle& box, double unit) {
    const double scale = 1.0 / unit;
    return GRectBase<double>(UnitsToPoints(box.x) * scale, UnitsToPoints(box.y) * scale,
                             UnitsToPoints(box.Right()) * scale, UnitsToPoints(box.Top()) * scale);
}

// The preview images of the page's private separation list are made again
// by whoever needs them: a saved page carries none.
void RemoveSeparationPreviews(GOPage& page) {
    const GADict dict = page.GetDict();
    if (!dict.IsValid() || !dict.Has(GName("ZRNInfo"))) return;
    GAObject info;
    dict.Get(info, GName("ZRNInfo"));
    if (!info.IsValid() || info.GetType() != kGADict) return;
    GAObject separations;
    GADict(info).Get(separations, GName("Separations"));
    if (!separations.IsValid() || separations.GetType() != kGAArray) return;
    const GAArray list(separations);
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        GAObject entry;
        list.Get(entry, i);
        if (entry.IsValid() && entry.GetType() == kGADict && GADict(entry).Has(GName("Preview")))
            GADict(entry).Remove(GName("Preview"));
    }
}

// Every content object of the content, its binding given the change.
void MarkAllObjects(Content& content, uint32_t changes) {
    ForEachContentObject(content, [changes](ContentObject& object) {
        if (const auto binding = GetPdfContentObject(object)) binding->SetChanges(changes);
        return true;
    });
}

// Whether anything of the content changed since it was read or written: its
// own modified bit or a change of one of its objects.
bool HasEdits(Content& content, const PdfContent& binding) {
    if (binding.IsModified()) return true;
    bool changed = false;
    ForEachContentObject(content, [&changed](ContentObject& object) {
        if (const auto twin = GetPdfContentObject(object); twin && twin->GetChanges() != 0) changed = true;
        return !changed;
    });
    return changed;
}

const KvelSys::Core::uni16string& UserScalingKey() {
    static const KvelSys::Core::uni16string key = u"Content::UserScaling";
    return key;
}

// The engine's text of a date or state, through both sides when the file
// has a metadata packet.
void SetInfoValue(GODocument& engine, const char* key, const GString& value) {
    if (engine.GetXMP(false) != nullptr)
        engine.SetInfoEntry(GName(key), value);
    else
        engine.SetInfoText(GName(key), value);
}

GString PdfDateText(const GDate& date) {
    GBuffer bytes;
    date.ToPDFString(bytes);
    return KvelColor::ToEngineString(AnsiStringToUni16(std::string(bytes.CString(), bytes.Length())));
}

// "ModDate", the trapped state, the maker's version mark taken out of the
// metadata, and the first save's creation date.
void WriteDatesAndMetadata(Document& document, GODocument& engine) {
    GString current;
    engine.GetInfoEntry(GName("ModDate"), current);
    const GString text = PdfDateText(document.GetDate(0));
    if (KvelColor::ToUni16String(current) != KvelColor::ToUni16String(text)) SetInfoValue(engine, "ModDate", text);
    if (document.GetPdfProperty(1) && engine.GetTrapped() != 2) engine.SetTrapped(2);
    if (GOXMPMetadata* xmp = engine.GetXMP(false)) {
        if (xmp->Exists(GBuffer(kNormalizedPdfNamespace), GBuffer("version"))) {
            xmp->Delete(GBuffer(kNormalizedPdfNamespace), GBuffer("version"));
            engine.StoreXMP();
        }
    }
    if (document.GetPdfDocument()->IsBoundFlag()) {
        SetInfoValue(engine, "CreationDate", PdfDateText(document.GetDate(1)));
    }
}

}  // namespace

PdfDocumentCreator::PdfDocumentCreator() : fPatterns(new PdfPatternCache) {}

PdfDocumentCreator::~PdfDocumentCreator() {
    // A save that ended early leaves no page phase open.
    if (fStatus == nullptr) return;
    try {
        fStatus->PopToDepth(fStatusDepth);
    } catch (...) {
    }
}

double PdfDocumentCreator::NeededUserUnit(Page& page, double current) {
    KvelObj::Rectangle all;
    bool any = false;
    for (int32_t kind : AllBoxKinds()) {
        const KvelObj::Rectangle* box = page.GetBox(kind);
        if (box == nullptr) continue;
        if (!any)
            all = *box;
        else
            all.Unite(*box);
        any = true;
    }
    if (!any) return current;
    const double right = UnitsToPoints(all.Right()), top = UnitsToPoints(all.Top());
    if (right < current * 14400 && top < current * 14400) return current;
    return std::max(right, top) / 13680.0;
}

bool PdfDocumentCreator::VisitDocument(Document& document) {
    fEngine = document.GetPdfDocument()->GetDocument();
    if (fEngine == nullptr) return false;
    // The engine writes the catalog's version only when it changes; from
    // 1.4 on the file's version is stated there too. Older files keep
    // their header alone: a catalog "Version" of 1.3 or below means
    // nothing to a reader.
    int32_t major = 1, minor = 4;
    fEngine->GetVersion(major, minor);
    if (major > 1 || minor >= 4) {
        fEngine->SetVersion(1, minor + 10);
        fEngine->SetVersion(major, minor);
    }
    fScope.reset(new GOContextScope(fEngine));
    fStatus = &document.GetStatusReporting();
    fStatusDepth = fStatus->GetDepth();
    if (!fStatus->IsRunning()) fStatus->Start(1.0f);
    fProgress = PageProgress(document);
    fPageNumber = 0;
    return true;
}

std::vector<float> PdfDocumentCreator::PageProgress(Document& document) {
    std::vector<bool> writes;
    size_t count = 0;
    for (auto at = document.PagesBegin(); at != document.PagesEnd(); ++at) {
        Page& page = **at;
        bool needs = !page.GetPdfPage()->IsBound();
        if (!needs) {
            // Asking for the content would read the page: a page never read
            // has only the binding its reading would use.
            const std::shared_ptr<PdfPage>& binding = page.GetPdfPage();
            if (binding->IsRead()) {
                const std::shared_ptr<PageContent> content = page.GetContent();
                const std::shared_ptr<PdfPageContent> twin = content ? content->GetPdfPageContent() : nullptr;
                needs = !twin || !twin->IsBound() || twin->IsRead();
            }
        }
        writes.push_back(needs);
        if (needs) ++count;
    }
    const bool all = count == 0;
    const float step = writes.empty() ? 0.0f : 1.0f / static_cast<float>(all ? writes.size() : count);
    std::vector<float> fractions{0.0f};
    for (bool needs : writes) fractions.push_back(fractions.back() + (all || needs ? step : 0.0f));
    fractions.back() = 1.0f;
    return fractions;
}

bool PdfDocumentCreator::VisitPage(Page& page) {
    fUserUnitChanged = false;
    if (fEngine == nullptr) return false;
    // Pages are visited in their order; asking a page for its index would
    // read every page.
    const size_t index = fPageNumber++;
    if (fStatus != nullptr) {
        const float from = index < fProgress.size() ? fProgress[index] : 1.0f;
        const float to = index + 1 < fProgress.size() ? fProgress[index + 1] : 1.0f;
        fStatus->PushPhase(from, to);
        fStatus->Start(1.0f);
        KvelSys::Core::uni16string text;
        LocalizeDocKey(text, "STATUS_PAGE");
        fStatus->SetPhaseText(text + KvelSys::Core::IntToUni16(static_cast<int32_t>(index) + 1));
    }
    const std::shared_ptr<PdfPage>& binding = page.GetPdfPage();
    if (binding->IsBound() && !binding->IsRead()) return false;
    if (!binding->IsBound()) {
        const KvelObj::Rectangle* box = page.GetBox(kMediaBox);
        const int32_t at = static_cast<int32_t>(index);
        fEngine->InsertNewPage(at, box != nullptr ? EngineRect(*box, 1.0) : GRectBase<double>());
        GSharedObject<GOPage> made = fEngine->GetPage(at);
        binding->Bind(made.Get());
        binding->SetChanges(Page::kAttributesChanged);
        binding->SetRead(true);
    }
    GSharedObject<GOPage> engine(binding->GetPage());
    // The reference the binding added for this caller.
    engine->Release();
    double unit = 1.0;
    if (!engine->GetUserUnit(unit) || !(unit > 0)) unit = 1.0;
    const double needed = NeededUserUnit(page, unit);
    if (needed != unit) {
        engine->SetUserUnit(needed);
        fUserUnitChanged = true;
        unit = needed;
    }
    // Reading a page flags its attributes; the boxes are written when they
    // differ from what the engine page gives.
    if (fUserUnitChanged ||
        (binding->HasAllChanges(Page::kAttributesChanged) && AttributesDiffer(page))) {
        for (int32_t kind : AllBoxKinds()) {
            const KvelObj::Rectangle* box = page.HasBox(kind) ? page.GetBox(kind) : nullptr;
            if (box != nullptr)
                engine->SetBox(EngineBoxCode(kind), EngineRect(*box, unit), false);
            else if (kind != kMediaBox)
                engine->RemoveBox(EngineBoxCode(kind));
        }
    }
    WritePageNicks(page, *engine);
    WriteNotes(page, *engine, unit);
    const std::shared_ptr<PageContent> content = page.GetContent();
    if (content) {
        const std::shared_ptr<PdfPageContent>& twin = content->GetPdfPageContent();
        GOContent* engineContent = engine->GetContent();
        if (twin && (!twin->IsBound() || twin->GetEngineContent() != engineContent)) {
            twin->Bind(engineContent);
            twin->SetRead(true);
        }
        if (fUserUnitChanged) {
            content->Set<double>(UserScalingKey(), unit);
            MarkAllObjects(*content, 0x2);
        }
    }
    binding->ClearChanges(Page::kAttributesChanged);
    return true;
}

void PdfDocumentCreator::WriteNotes(Page& page, GOPage& engine, double unit) {
    const GADoc doc = fEngine->GetGADoc();
    for (auto at = page.NotesBegin(); at != page.NotesEnd(); ++at) {
        const Annotation& note = *at;
        PdfAnnotation& twin = *note.fPdfAnnotation;
        if (!twin.IsBound()) {
            auto* made = new GOAnnotText(doc, EngineRect(note.fRectangle, unit));
            twin.Bind(made);
            twin.SetChanges(0x7);
            engine.AddAnnotation(made);
        }
        std::unique_ptr<GOAnnotation> annotation(twin.GetAnnotation());
        if (!annotation) continue;
        if (twin.HasAllChanges(0x4)) {
            const GADict& dict = annotation->GetDict();
            dict.Put(GName("Contents"), GAString(doc, KvelColor::ToEngineString(note.fContents), kGADirect));
            if (dynamic_cast<GOAnnotText*>(annotation.get()) != nullptr) {
                GBuffer title;
                GAString(doc, KvelColor::ToEngineString(note.fAuthor), kGADirect).GetBytes(title);
                annotation->SetTitle(title);
            }
        }
        if (twin.HasAllChanges(0x1) || fUserUnitChanged) annotation->SetRect(EngineRect(note.fRectangle, unit));
        PdfAnnotation& popupTwin = *note.fPdfPopup;
        const bool newPopup = !popupTwin.IsBound();
        if (newPopup) {
            GADict dict(doc, kGAIndirect);
            dict.Put(GName("Type"), GAName(doc, GBuffer("Annot"), kGADirect));
            dict.Put(GName("Subtype"), GAName(doc, GBuffer("Popup"), kGADirect));
            // A pop-up belongs to its note: each names the other.
            dict.Put(GName("Parent"), annotation->GetDict());
            annotation->GetDict().Put(GName("Popup"), dict);
            auto* popup = new GOAnnotPopup(dict);
            popupTwin.Bind(popup);
            popupTwin.SetChanges(0x3);
            engine.AddAnnotation(popup);
        }
        if (newPopup || fUserUnitChanged) {
            std::unique_ptr<GOAnnotation> popup(popupTwin.GetAnnotation());
            if (popup) {
                popup->SetRect(EngineRect(note.fPopupRectangle, unit));
                if (newPopup || popupTwin.HasAllChanges(0x2)) {
                    if (auto* window = dynamic_cast<GOAnnotPopup*>(popup.get())) window->SetOpen(note.fOpen);
                }
            }
        }
        twin.ClearChanges(0x7);
        popupTwin.ClearChanges(0x7);
    }
}

bool PdfDocumentCreator::VisitPageContent(PageContent& content) {
    const std::shared_ptr<PdfContent> binding = content.GetSource();
    if (!binding || !binding->IsRead() || binding->GetEngineContent() == nullptr) return false;
    // A content whose reading failed holds only part of its engine content:
    // the engine's stays as it is.
    if (binding->IsReadFailed()) return false;
    KvelObj::Transformation base;
    const double* scaling = content.Find<double>(UserScalingKey());
    if (scaling != nullptr && *scaling > 0) base = KvelObj::Transformation(1 / *scaling, 0, 0, 1 / *scaling, 0, 0);
    RunContentWritingHooks(content);
    // An untouched content keeps its engine content as it is.
    if (!HasEdits(content, *binding)) return false;
    CreatePdfContent(*binding->GetEngineContent(), content, *fPatterns, false, false, base);
    return false;
}

void PdfDocumentCreator::LeavePage(Page& page) {
    // The page's phase ends whatever happens to its writing.
    struct PhaseEnd {
        KvelSys::StatusReporting* status;
        size_t depth;
        ~PhaseEnd() {
            if (status != nullptr && status->GetDepth() > depth) status->PopPhase();
        }
    } phase{fStatus, fStatusDepth};
    const std::shared_ptr<PdfPage>& binding = page.GetPdfPage();
    if (fEngine == nullptr || !binding->IsBound() || !binding->IsRead()) return;
    GSharedObject<GOPage> engine(binding->GetPage());
    engine->Release();
    RemoveSeparationPreviews(*engine);
    // An unchanged content is not written again (nor are the appearances of
    // the page's annotations made anew).
    GOContent* content = engine->HasContent() ? engine->GetContent() : nullptr;
    if (content == nullptr || !content->IsModified()) return;
    try {
        engine->WriteContent(true);
    } catch (const GAException&) {
        // A page whose stream names resources it could not keep would paint
        // nothing of them: the save fails instead.
        throw SaveException(SaveException::kUnknown);
    }
}

void PdfDocumentCreator::LeaveDocument(Document& document) {
    GODocument* engine = document.GetEngineDocument();
    fScope.reset();
    if (fStatus != nullptr) fStatus->PopToDepth(fStatusDepth);
    fStatus = nullptr;
    if (engine == nullptr) return;
    // The maker's entries are the first save's of a document made new.
    const bool first = document.GetPdfDocument()->IsBoundFlag();
    for (int32_t index = 0; index < 6; ++index) {
        if (index >= 4 && !first) continue;
        const KvelSys::Core::uni16string value = document.GetInfo(index);
        GString current;
        engine->GetInfoEntry(GName(GetInfoKey(index)), current);
        if (KvelColor::ToUni16String(current) == value) continue;
        // An empty value is no entry. A file without metadata packet gets
        // none: the Info dictionary alone states the values.
        const GName key(GetInfoKey(index));
        if (value.empty())
            engine->RemoveInfoEntry(key);
        else if (engine->GetXMP(false) != nullptr)
            engine->SetInfoEntry(key, KvelColor::ToEngineString(value));
        else
            engine->SetInfoText(key, KvelColor::ToEngineString(value));
    }
    WriteDatesAndMetadata(document, *engine);
    document.GetPdfDocument()->SetBoundFlag(false);
}

void Document::CommitToPdf(bool disableRedo) {
    KvelSys::Core::ErrorCollectionScope scope(*fErrorAggregator, KvelSys::Core::ErrorHandler());
    if (disableRedo) (new DisableRedoAction(*this))->Execute();
    fDuplicateRemover->UnlinkDuplicates();
    fDuplicateRemover->DisposeRemoved();
    GODocument* engine = GetPdfDocument()->GetDocument();
    fRemovedPages->ApplyToEngineDocument(*engine);
    // The editable page order is the order of the engine's pages.
    for (size_t index = 0; index < fPages.size(); ++index) {
        const auto& twin = fPages[index]->GetPdfPage();
        if (!twin->IsBound()) continue;
        GSharedObject<GOPage> page(twin->GetPage());
        // The reference the binding added for this caller.
        page->Release();
        const int32_t at = engine->IndexOfPageDictionary(page->GetDict());
        if (at < 0 || at == static_cast<int32_t>(index)) continue;
        engine->DeletePage(at);
        engine->InsertPage(static_cast<int32_t>(index), page);
    }
    PdfDocumentCreator creator;
    Accept(creator);
    // The guides go into the catalog when there are some to write or the
    // file keeps some: a file that never had guides gets none.
    GADict catalog;
    engine->GetGADoc().GetCatalog(catalog);
    if (GetGuides().GetCount() != 0 || HasStoredGuides(catalog)) WriteGuides(catalog, *this);
    if (const std::optional<GADict> inks = CatalogOf(*engine)) WriteDocumentInks(*inks, GetSeparationInfo());
}

bool Document::Save() {
    if (!HasFile()) {
        // The title names one file in the documents folder, whatever it
        // holds.
        KvelSys::Core::uni16string name = GetTitle();
        for (char16_t& unit : name)
            if (unit == u'/' || unit == 0) unit = u'_';
        if (name.empty() || name == u"." || name == u"..") name = u"Untitled";
        KvelSys::FileSpec folder;
        KvelSys::FindFolder(folder, KvelSys::Core::FourCharCode("docs"), true);
        std::string path = PathOfSpec(folder);
        if (path.empty()) path = ".";
        SetFile(KvelSys::FileSpec(path + "/" + Uni16ToAnsi(name)));
        SetHasFile(true);
    }
    return SaveAs(GetFile(), WriteOptions());
}

bool Document::SaveAs(const KvelSys::FileSpec& target, const WriteOptions& options) {
    KvelSys::StatusReporting& status = GetStatusReporting();
    bool saved = false;
    const bool wasLoaded = fLoaded;
    try {
        status.Start(1.0f);
        KvelSys::Core::uni16string text;
        LocalizeDocKey(text, "STATUS_SAVE");
        status.SetPhaseText(text);
        status.SetValue(0.0f);
        saved = SaveSteps(target, options);
    } catch (const GException& error) {
        fErrorAggregator->Report(GExceptionWrapper(error));
    } catch (const KvelSys::StatusReporting::Cancel&) {
        fErrorAggregator->Report(Action::Error(Action::Error::kCancelled));
    } catch (const KvelSys::Core::Error& error) {
        fErrorAggregator->Report(error);
    } catch (const std::exception& error) {
        fErrorAggregator->Report(KvelSys::Core::StdExceptionWrapper(error));
    } catch (...) {
        fErrorAggregator->Report(SaveException(SaveException::kUnknown));
    }
    if (!saved && wasLoaded && !fLoaded) {
        // A failure after the pages were let go leaves the document with
        // the pages of its engine document.
        try {
            LoadFromPdf();
        } catch (const GException& error) {
            fErrorAggregator->Report(GExceptionWrapper(error));
        } catch (const std::exception& error) {
            fErrorAggregator->Report(KvelSys::Core::StdExceptionWrapper(error));
        }
    }
    try {
        if (status.IsRunning()) status.Finish();
    } catch (...) {
    }
    return saved;
}

bool Document::SaveSteps(const KvelSys::FileSpec& target, const WriteOptions& given) {
    KvelSys::StatusReporting& status = GetStatusReporting();
    auto setText = [&status](const char* key) {
        KvelSys::Core::uni16string text;
        LocalizeDocKey(text, key);
        status.SetPhaseText(text);
    };
    WriteOptions options = given;
    const std::string targetPath = PathOfSpec(target);
    if (targetPath.empty()) throw std::invalid_argument("a save needs a target file");
    const std::string filePath = PathOfSpec(GetFile());
    struct stat fileInfo;
    const bool fileExists = !filePath.empty() && ::stat(filePath.c_str(), &fileInfo) == 0;
    if (options.IsSaveACopy() || !fileExists || !IsSameFile(targetPath, filePath)) options.SetSaveAs(true);
    // The certified workflow's steps are not in this build: nothing is
    // written for a save that would need them. An incremental save is
    // certified by its options alone; it is written without a session.
    if (options.IsVudurudiz() || (options.IsCertified() && !options.IsIncremental()))
        throw NotAvailableInBuildError("saving with a certified-document session or preflight");
    // A target that is there must be a file the new one can replace.
    struct stat targetInfo;
    if (::stat(targetPath.c_str(), &targetInfo) == 0 && !S_ISREG(targetInfo.st_mode))
        ThrowSystemError("cannot replace", targetPath, EISDIR);

    if (!options.IsSaveACopy()) SetTitle(AnsiStringToUni16(targetPath));
    fDelegate->WillSave(options);
    RunSaveHooks(*this, options);
    status.SetValue(0.1f);
    {
        KvelSys::StatusPhaseScope phase(&status);
        status.PushPhase(0.1f, 0.5f);
        CommitToPdf(true);
    }
    setText("STATUS_OPTIMIZING");
    GODocument* engine = GetEngineDocument();
    GADoc source = engine->GetGADoc();
    const bool onItself = (fOpenFlags & kWorkOnFile) != 0;
    const std::string workingPath = PathOfSpec(fWorkingFile);
    // An incremental save of a document whose file is gone is a full one.
    const bool incremental = options.IsIncremental() && fileExists && (onItself || !workingPath.empty());

    std::unique_ptr<FileBeside> output;
    GADoc destination;
    bool destinationOpen = false;
    struct CloseDestination {
        GADoc& doc;
        bool& open;
        ~CloseDestination() {
            if (!open) return;
            try {
                doc.Close();
            } catch (...) {
            }
        }
    } closeDestination{destination, destinationOpen};

    if (onItself) {
        ReleaseBackpointerVisitor release;
        Accept(release);
        fOutputIntent.reset();
        destination = source;
    } else {
        output.reset(new FileBeside(targetPath));
        std::unique_ptr<GACloneStrategy> strategy;
        if (incremental) {
            output->CopyFrom(workingPath);
            output->CloseFile();
            destination = GADoc(GPathName(output->Path().c_str()), SystemBytes(fSecurity.fUserPassword), 1);
            destinationOpen = true;
            GetOriginalImplementations present;
            GADeepProcessingStrategy deep;
            destination.Accept(present, deep);
            // Objects of the file are reused only while the engine document
            // is as it was read.
            strategy.reset(new GADeepCloneStrategyMerge(destination, !source.IsModified()));
        } else {
            destination.Open();
            destinationOpen = true;
            GBuffer first, second;
            source.GetID(first, second);
            destination.SetID(first, second);
            strategy.reset(new GADeepCloneStrategy);
        }
        GADict sourceCatalog, destinationCatalog;
        source.GetCatalog(sourceCatalog);
        destination.GetCatalog(destinationCatalog);
        {
            GADictIterator entries(sourceCatalog);
            GName key("");
            GAObject value;
            while (entries.Next(key, value)) {
                // Never "Perms"; the maker's private entry goes unchanged
                // until its kinds can be told apart.
                if (key == GName("Perms")) continue;
                GAObject copy = value;
                copy.Clone(*strategy, destination);
                destinationCatalog.Put(key, copy);
            }
        }
        if (source.HasInfo()) {
            GAObject infoObject;
            source.GetInfo(infoObject);
            if (infoObject.IsValid() && infoObject.GetType() == kGADict) {
                GADict destinationInfo;
                destination.GetOrCreateInfo(destinationInfo);
                GADictIterator entries{GADict(infoObject)};
                GName key("");
                GAObject value;
                while (entries.Next(key, value)) {
                    GAObject copy = value;
                    copy.Clone(*strategy, destination);
                    destinationInfo.Put(key, copy);
                }
            }
        }
    }
    int32_t major = 1, minor = 4;
    source.GetVersion(major, minor);
    destination.SetVersion(major, minor);
    status.SetValue(0.65f);

    std::unique_ptr<GODocument> view;
    GODocument* writer = engine;
    if (!onItself) {
        view.reset(new GODocument(destination, false));
        writer = view.get();
    }
    if (!options.IsAllPages()) {
        const PageRanges gaps = ComplementRanges(options.GetPageRanges(), writer->GetPageCount());
        for (auto gap = gaps.rbegin(); gap != gaps.rend(); ++gap)
            for (int32_t index = gap->second - 1; index >= gap->first; --index) writer->DeletePage(index);
    }
    status.SetValue(0.75f);
    setText("STATUS_WRITING_TO_DISK");
    const bool makeBackup = !options.IsSaveAs() && options.IsBackup();
    status.SetValue(0.85f);
    if (onItself) {
        if (makeBackup) MakeBackup(targetPath);
        Unload();
    }
    const std::string outputPath = onItself ? targetPath : output->Path();
    GADocSaveParams params(incremental ? GADocSaveParams::kIncremental : 0, GPathName(outputPath.c_str()), 0, 0);
    if (!incremental) {
        int32_t values[5];
        GetEngineSecuritySettings(values);
        // The five values name level, printing, changes, copying and
        // metadata; the engine's record takes changes before printing.
        const GADocSecuritySettings settings(values[0], values[2], values[1], values[3], values[4]);
        if (!fSecurity.fOwnerPassword.empty()) {
            params.SetSecuritySettings(settings);
            params.SetOwnerPassword(SystemBytes(fSecurity.fOwnerPassword));
        }
        if (fSecurity.fEncryption != 0) {
            params.SetSecuritySettings(settings);
            if (!fSecurity.fUserPassword.empty())
                params.SetUserPassword(SystemBytes(fSecurity.fUserPassword));
            else if (!fSecurity.fOwnerPassword.empty())
                params.SetUserPassword(SystemBytes(fSecurity.fOwnerPassword));
        } else if (!fSecurity.fOwnerPassword.empty()) {
            params.SetSecuritySettings(settings);
            params.SetUserPassword(GBuffer(""));
        } else {
            // Neither encryption nor an owner password: the file is written
            // in the clear.
            params.SetNoSecurity(true);
        }
    }
    writer->Save(params);
    view.reset();
    if (!onItself) {
        if (destinationOpen) {
            destinationOpen = false;
            destination.Close();
        }
        if (makeBackup && fileExists) MakeBackup(targetPath);
        output->TakeModeOf(targetPath);
        output->PutInPlace(targetPath);
    }

    if (onItself) {
        LoadFromPdf();
        fSavedUndoPosition = 0;
    } else if (!options.IsSaveACopy()) {
        fSavedUndoPosition = fActionList->GetCurrentStepSerial();
    }
    if (GODocument* current = GetEngineDocument()) fEngineUndoMark = current->SetUndoMark();
    fCertified = given.IsIncremental();
    fDelegate->DidSave(options);
    if (!options.IsSaveACopy()) {
        SetModified(false);
        SetFile(target);
        SetHasFile(true);
        fOpenFlags &= ~kReadOnly;
        PostDocumentChange(0x10);
    }
    if (fResourceRegistry) fResourceRegistry->DidSave();
    return true;
}

}  // namespace KvelDoc
