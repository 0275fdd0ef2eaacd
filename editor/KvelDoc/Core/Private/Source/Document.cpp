/*
 * Creates, opens, reverts and tears down documents backed by an engine document, and keeps the
 * process-wide list of open ones. Opening leads from the file, through a temporary working copy
 * where one is used and a possible password question, to LoadFromPdf, which reads labels, inks,
 * guides and pages. A document begun without a file gets its engine document when GetPdfDocument
 * is first called. Whatever refers to engine objects has to go before ReleaseEngine deletes the
 * engine document, which fixes the order in the destructor and in the constructors' failure paths.
 * Reverting keeps the engine document and rolls it back to the mark taken after loading.
 */
#include "Document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <string>

#include "ApplicationFolders.h"
#include "History.h"
#include "CertifyReport.h"
#include "ChangesNotifier.h"
#include "ContentClasses.h"
#include "DocumentInks.h"
#include "DocumentOpenException.h"
#include "DocumentTexts.h"
#include "ChangeReports.h"
#include "DuplicateRemover.h"
#include "DynamicMarks.h"
#include "EngineTypes.h"
#include "ErrorLocations.h"
#include "FontManager.h"
#include "GAException.h"
#include "GADict.h"
#include "GBuffer.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GuidesCatalog.h"
#include "Page.h"
#include "PdfBindings.h"
#include "Uni16Conversions.h"

namespace KvelDoc {

namespace {

// A static inside a function is made on first use, so it is ready even for callers that run during
// the start-up of other files. The reference lets the setter change the one shared value.
Security::Permissions& DefaultPermissions() {
    static Security::Permissions permissions(0x3f5eu);
    return permissions;
}

uint32_t& DefaultOpenFlags() {
    static uint32_t flags = 0x4;
    return flags;
}

// The factory hands over a raw pointer that the caller owns; Construct puts it into fDelegate.
Document::UIDelegateFactory& DelegateFactory() {
    static Document::UIDelegateFactory factory = [](Document& document) {
        return new BaseDocumentUIDelegate(document);
    };
    return factory;
}

// The pointers do not own. Constructors put new documents in front and the destructor takes them
// out, so the newest comes first.
Document::DocumentList& OpenDocuments() {
    static Document::DocumentList documents;
    return documents;
}

// The engine's error for a password it did not accept. It decides whether to ask again and, at the
// end, between kWrongPassword and kFileInvalid.
const int32_t kPasswordRefused = 1000123;

// The system error codes of the failures of opening and copying files.
int32_t SystemErrorCode(int error) {
    // Several errno values share a code: a path that leads nowhere gives 2, refused access or a
    // read-only file system gives 5. Others pass through unchanged.
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return 2;
    case EACCES:
    case EPERM:
    case EROFS:
        return 5;
    default:
        return error;
    }
}

// errno is handed over as an argument, so it is read before the calls made here can change it.
[[noreturn]] void ThrowFileError(const KvelSys::FileSpec& file, int error) {
    throw DocumentOpenException(file, DocumentOpenException::ReasonOfSystemError(SystemErrorCode(error)));
}

std::string PathOf(const KvelSys::FileSpec& file) {
    std::string path;
    file.GetPath(path);
    return path;
}

// Copies everything of the file into the open descriptor; the errno of the
// first failure, else 0.
int CopyInto(const std::string& from, int to) {
    // Only the source descriptor is opened and closed here; the target stays the caller's to
    // close, on failure too. O_CLOEXEC keeps the descriptor from programs started meanwhile.
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return errno;
    char buffer[1 << 16];
    int failure = 0;
    for (;;) {
        const ssize_t got = ::read(source, buffer, sizeof buffer);
        if (got < 0) {
            // A signal that interrupts the call before any data moved is no failure; the read is
            // simply repeated.
            if (errno == EINTR) continue;
            failure = errno;
            break;
        }
        if (got == 0) break;
        // write may take less than it is offered. If 40000 of 65536 bytes go out, the next round
        // offers the remaining 25536 from that offset.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                failure = errno;
                break;
            }
            done += put;
        }
        // The break above leaves only the writing loop; this one ends the reading as well.
        if (failure != 0) break;
    }
    ::close(source);
    // The errno was saved when the failure happened, because close may set another.
    return failure;
}

// The temporary file made exclusively; its descriptor in `fd`.
KvelSys::FileSpec CreateTemporaryFile(const KvelSys::FileSpec& file, int& fd) {
    KvelSys::FileSpec folder;
    if (!KvelSys::FindFolder(folder, KvelSys::Core::FourCharCode("temp"), true)) {
        // Callers learn of a failure from the descriptor and errno, so both are set by hand where
        // no failed system call has done it.
        fd = -1;
        errno = ENOENT;
        return KvelSys::FileSpec();
    }
    std::string name, extension, base;
    file.GetName(name);
    // Only the last dot counts, and a leading one does not: "a.tar.gz" splits into "a.tar" and
    // ".gz", while ".profile" is all base with no extension.
    const auto dot = name.rfind('.');
    base = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    extension = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
    std::string folderPath = PathOf(folder);
    if (folderPath.empty() || folderPath.back() != '/') folderPath += '/';
    // Names stay within what the file system takes.
    const size_t limit = 255;
    // The first try uses the plain name, later ones put the number before the extension: "a.pdf",
    // "a1.pdf", "a2.pdf".
    for (uint32_t number = 0;; ++number) {
        const std::string count = number == 0 ? std::string() : std::to_string(number);
        std::string stem = base;
        // The base gives way so that number and extension survive. A base of 260 bytes with "1"
        // and ".pdf" is cut to 255 - 1 - 4 = 250 bytes. If those two alone fill the limit, nothing
        // of the base is left.
        if (stem.size() + count.size() + extension.size() > limit)
            stem.resize(limit > count.size() + extension.size() ? limit - count.size() - extension.size() : 0);
        const std::string candidate = folderPath + stem + count + extension;
        // O_EXCL makes the test for a free name and the creation one step, so two processes cannot
        // end up with the same file. Mode 0600 gives access to the owner alone.
        fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) return KvelSys::FileSpec(candidate);
        // Only a taken name is worth another number. Any other error would come back each time, so
        // the loop ends with fd negative and errno still telling why.
        if (errno != EEXIST) return KvelSys::FileSpec();
    }
}

// The engine document of the file, asking for a password when the file
// needs one and questions are left.
GODocument* OpenEngineDocument(const KvelSys::FileSpec& path, const KvelSys::Core::uni16string& displayName,
                               KvelSys::Core::uni16string password, BaseDocumentUIDelegate& delegate,
                               int32_t questionsLeft, KvelSys::Core::uni16string& used) {
    const GPathName enginePath = KvelColor::ToEnginePath(path);
    for (;;) {
        try {
            // The first try uses the password from the options, even an empty one, so a question
            // is asked only after the engine has refused it.
            const std::string bytes = Uni16ToAnsi(password);
            auto* document = new GODocument(enginePath, GBuffer(bytes.c_str()));
            // Set only on success, so the caller receives the password that really opened the
            // file, be it the given one or the answer.
            used = password;
            return document;
        } catch (const GAExLowLevel& error) {
            // Other errors go on at once, and so does a refusal when no question is left. With one
            // question, as Open allows, there are at most two tries.
            if (error.GetID() != kPasswordRefused || questionsLeft <= 0) throw;
        }
        KvelSys::Core::uni16string prompt;
        LocalizeDocKey(prompt, "ASK_FOR_USERPASSWORD");
        static const KvelSys::Core::uni16string placeholder = u"__FILENAME__";
        const auto at = prompt.find(placeholder);
        // A translated prompt without the placeholder is shown as it is.
        if (at != KvelSys::Core::uni16string::npos) prompt.replace(at, placeholder.size(), displayName);
        password = delegate.AskPassword(prompt);
        --questionsLeft;
    }
}

// The document's permission bits of the engine's: document bit, engine bit.
const uint32_t kPermissionMap[][2] = {{0x8, 0x1},   {0x1000, 0x2}, {0x10, 0x4},  {0x40, 0x8},
                                      {0x200, 0x10}, {0x800, 0x20}, {0x400, 0x80}};

}  // namespace

// ApplyFileSecurity starts from this value, so a change counts for files opened with
// kApplySecurity afterwards.
Security::Permissions Security::GetDefaultPermissions() { return DefaultPermissions(); }
void Security::SetDefaultPermissions(Permissions permissions) { DefaultPermissions() = permissions; }

KvelSys::Core::uni16string Security::GetPassword(int32_t index) const {
    if (index == kOwnerPassword) return fOwnerPassword;
    if (index == kUserPassword) return fUserPassword;
    return KvelSys::Core::uni16string();
}

// An unknown index changes nothing, just as GetPassword answers it with an empty string.
void Security::SetPassword(int32_t index, const KvelSys::Core::uni16string& password) {
    if (index == kOwnerPassword) fOwnerPassword = password;
    if (index == kUserPassword) fUserPassword = password;
}

BaseDocumentUIDelegate::~BaseDocumentUIDelegate() = default;

KvelSys::StatusReporting& BaseDocumentUIDelegate::GetStatusReporting() {
    static KvelSys::StatusReporting reporter;
    return reporter;
}

void Document::SetUIDelegateFactory(UIDelegateFactory factory) { DelegateFactory() = std::move(factory); }
// These run over the live list. Deleting a document removes its element, so step past it before
// the deletion.
Document::DocumentList::const_iterator Document::DocumentsBegin() { return OpenDocuments().begin(); }
Document::DocumentList::const_iterator Document::DocumentsEnd() { return OpenDocuments().end(); }
uint32_t Document::GetDefaultOpenFlags() { return DefaultOpenFlags(); }
void Document::SetDefaultOpenFlags(uint32_t flags) { DefaultOpenFlags() = flags; }

// The part shared by the constructors. The delegate is made first because opening a file may ask
// it for a password. The resource registry is left out: constructors without a file to open make
// it themselves, and LoadFromPdf makes it otherwise. The notifier knows the document from here on,
// which is why each failure path ends with ForgetDocument.
void Document::Construct() {
    fDelegate.reset(DelegateFactory()(*this));
    fActionList.reset(new ActionList(this));
    fPdfDocument = std::make_shared<PdfDocument>();
    fDuplicateRemover.reset(new DuplicateRemover(this));
    fErrorAggregator.reset(new ErrorAggregator);
    fRemovedPages.reset(new RemovedPages);
    ChangesNotifier::Instance().RegisterContentListener(&fSeparationListener, 0x2000, BelongsToDocument(this), 1);
}

Document::Document() : fOpenFlags(DefaultOpenFlags()) {
    Construct();
    fResourceRegistry.reset(new DocumentResourceRegistry);
    OpenDocuments().push_front(this);
    fListed = true;
}

// The title is provisional; OpenDocumentHandler::Open replaces it with the file's name.
Document::Document(const KvelSys::FileSpec& file, const OpenOptions& options)
    : KvelUIDocumentOnDisk(u"PlaceHolderWillSoonBeReplaced"), fOpenFlags(options.flags) {
    Construct();
    try {
        Open(file, options);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so this undoes the
        // work by hand: first what depends on the engine document, then that document, then the
        // working copy it was read from.
        DeletePages();
        fActionList.reset();
        fRemovedPages.reset();
        ReleaseEngine();
        if (fWorkingOnCopy) ::unlink(PathOf(fWorkingFile).c_str());
        ChangesNotifier::Instance().ForgetDocument(this);
        throw;
    }
    // Listed only after loading has succeeded, so nobody walking the open documents meets a
    // half-loaded one. Changes posted during the load therefore come from a document not yet in
    // the list.
    OpenDocuments().push_front(this);
    fListed = true;
}

Document::Document(const KvelObj::Rectangle& mediaBox) : fOpenFlags(DefaultOpenFlags()) {
    Construct();
    fResourceRegistry.reset(new DocumentResourceRegistry);
    // fPages owns its raw pointers; DeletePages frees them. No engine document is made yet.
    fPages.push_back(new Page(this, mediaBox));
    OpenDocuments().push_front(this);
    fListed = true;
}

Document::Document(const KvelObj::Rectangle& mediaBox, const KvelSys::Core::uni16string& title)
    : KvelUIDocumentOnDisk(title), fOpenFlags(DefaultOpenFlags()) {
    Construct();
    fResourceRegistry.reset(new DocumentResourceRegistry);
    fPages.push_back(new Page(this, mediaBox));
    OpenDocuments().push_front(this);
    fListed = true;
}

Document::Document(std::unique_ptr<PdfDocument> pdfDocument)
    : KvelUIDocumentOnDisk(u"PlaceHolderWillSoonBeReplaced"), fOpenFlags(DefaultOpenFlags()) {
    Construct();
    // Takes the place of the empty binding that Construct made.
    fPdfDocument = std::shared_ptr<PdfDocument>(std::move(pdfDocument));
    fResourceRegistry.reset(new DocumentResourceRegistry);
    try {
        // Without an engine document LoadFromPdf returns at once, and the document starts without
        // pages.
        GODocument* engine = GetEngineDocument();
        if (engine != nullptr) {
            fWorkingFile = KvelColor::ToFileSpec(engine->GetPathName());
            fCertified = KvelCertify::HasCertifiedHistory(*engine);
            // Read before LoadFromPdf for the same reason as in Open: listeners may ask for it
            // when the pages are announced.
            fOutputIntent = ReadOutputIntent(engine->GetGADoc());
        }
        SetFile(fWorkingFile);
        SetHasFile(!fPdfDocument->IsBoundFlag() && fWorkingFile.IsSet());
        LoadFromPdf();
        if (engine != nullptr) fEngineUndoMark = engine->SetUndoMark();
    } catch (...) {
        DeletePages();
        fActionList.reset();
        fResourceRegistry.reset();
        fDuplicateRemover.reset();
        ReleaseEngine();
        ChangesNotifier::Instance().ForgetDocument(this);
        throw;
    }
    OpenDocuments().push_front(this);
    fListed = true;
}

// SetFile keeps the file that was asked for, fWorkingFile the one the engine reads; they part when
// a temporary copy is made. What has been set up when an exception leaves is undone by the
// constructor that called.
void Document::Open(const KvelSys::FileSpec& file, const OpenOptions& options) {
    SetFile(file);
    fWorkingFile = file;
    const std::string path = PathOf(file);
    // The file must be there and readable before anything is made for it.
    const int readable = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (readable < 0) ThrowFileError(file, errno);
    struct stat info;
    // Asking the open descriptor rather than the path examines the very file that was opened.
    // Folders, pipes and devices are refused.
    const bool regular = ::fstat(readable, &info) == 0 && S_ISREG(info.st_mode);
    ::close(readable);
    if (!regular) throw DocumentOpenException(file, DocumentOpenException::kFileInvalid);
    bool changedByHooks = false;
    try {
        if ((fOpenFlags & kReadOnly) == 0) {
            // Asked without truncating or creating anything: the file stays
            // as it is.
            const int writable = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
            if (writable < 0) {
                // A file that can be read but not written is no error: it opens read-only and is
                // used in place, with no copy made.
                fOpenFlags |= kReadOnly;
            } else {
                ::close(writable);
                // Unless kWorkOnFile is set, the engine works on a temporary copy, so the original
                // is not touched by editing.
                if ((fOpenFlags & kWorkOnFile) == 0) {
                    int fd = -1;
                    KvelSys::FileSpec copy = CreateTemporaryFile(file, fd);
                    if (fd < 0) ThrowFileError(file, errno);
                    // Noted before the copying starts, so that a copy that fails halfway is still
                    // deleted by the constructor's handler.
                    fWorkingFile = copy;
                    fWorkingOnCopy = true;
                    const int failure = CopyInto(path, fd);
                    // The descriptor is closed in either case. close can report a late write error
                    // of its own, but an error from the copying came first and is the one thrown
                    // below.
                    if (::close(fd) != 0 && failure == 0) ThrowFileError(file, errno);
                    if (failure != 0) ThrowFileError(file, failure);
                }
            }
        }
        OpenOptions current = options;
        // The hooks get the flags as they now stand, with kReadOnly added where the file could not
        // be written. They run before the engine opens the file.
        current.flags = fOpenFlags;
        changedByHooks = RunPreOpenHooks(fWorkingFile, current);
        KvelSys::Core::uni16string used;
        // The question shows the path that was asked for, not that of the temporary copy.
        GODocument* engine = OpenEngineDocument(fWorkingFile, AnsiStringToUni16(path), options.password, *fDelegate, 1,
                                                used);
        fPdfDocument->Bind(engine, false, true);
        fCertified = KvelCertify::HasCertifiedHistory(*engine);
        // Stored as the user password whichever of the two it was; ApplyFileSecurity makes it the
        // owner password as well when it gave full access.
        fSecurity.fUserPassword = used;
        fSecurity.fEncryption = 0;
        if (!used.empty() && engine->GetGADoc().IsEncrypted()) {
            const int32_t kind = engine->GetGADoc().GetEncryptionKind();
            // The engine's RC4 kinds: 40-bit, 128-bit, 128-bit with the
            // metadata in the clear; 64 is AES-128.
            fSecurity.fEncryption = kind == 8 || kind == 16 || kind == 32 ? 1 : kind == 64 ? 2 : 3;
        }
        // Known before the pages are announced: listeners of the load ask
        // for the document's output profile.
        fOutputIntent = ReadOutputIntent(engine->GetGADoc());
        LoadFromPdf();
        // Taken after loading, so that RevertToSaved comes back to this state.
        fEngineUndoMark = engine->SetUndoMark();
    } catch (const GException& error) {
        throw DocumentOpenException(file, error.GetID() == kPasswordRefused ? DocumentOpenException::kWrongPassword
                                                                            : DocumentOpenException::kFileInvalid);
    }
    // IsModified expects 0 at the start of the action list. With -1 the document counts as
    // modified before the first edit, since the hooks have already changed the working file.
    if (changedByHooks) fSavedUndoPosition = -1;
    if ((fOpenFlags & kApplySecurity) != 0) ApplyFileSecurity();
}

// Starts from the defaults and only takes away, so the result never exceeds what both the defaults
// and the engine allow.
void Document::ApplyFileSecurity() {
    Security::Permissions permissions = DefaultPermissions();
    if (GODocument* engine = GetEngineDocument()) {
        // Full access (no encryption, or the owner password) grants every
        // bit; the flags' owner bit alone says nothing of the password.
        const int32_t granted = engine->GetGrantedPermissions();
        const bool full = granted == -1;
        // Each pair links a document bit to an engine bit: if the engine does not grant 0x4, the
        // document loses 0x10.
        for (const auto& entry : kPermissionMap)
            if (!full && (static_cast<uint32_t>(granted) & entry[1]) == 0)
                permissions.Clear(Security::Permissions(entry[0]));
        if (!full) permissions.Clear(Security::kOwnerRights);
    }
    fSecurity.fPermissions = permissions;
    // Owner rights left at this point mean the password that opened the file gave full access, so
    // it serves as the owner password too.
    if (permissions.Contains(Security::kOwnerRights)) fSecurity.fOwnerPassword = fSecurity.fUserPassword;
    // This comes after Open has chosen the working file, so a document can be read-only and still
    // work on a temporary copy.
    if (!permissions.Contains(Security::kWrite)) fOpenFlags |= kReadOnly;
}

void Document::ReleaseEngine() {
    // The fonts' resources are the engine document's.
    fFontManager.reset();
    // Both the engine document and its ownership are read below before Unbind lets go of them. An
    // engine document that is not owned is left alive.
    if (!fPdfDocument) return;
    GODocument* engine = fPdfDocument->GetDocument();
    const bool owned = fPdfDocument->OwnsDocument();
    // Forms a binding owns go while their engine document lives.
    for (auto& entry : fRegistries.GetFormBindings())
        if (entry.second) entry.second->Unbind();
    fPdfDocument->Unbind();
    if (engine != nullptr && owned) delete engine;
}

// The list is emptied before the first page is deleted, so code run by a page's destructor finds
// no pages rather than some already freed.
void Document::DeletePages() {
    PageList pages;
    pages.swap(fPages);
    for (Page* page : pages) delete page;
}

Document::~Document() {
    // The marks forget this document's objects before any of them goes.
    fDynamicMarks.reset();
    if (fListed) OpenDocuments().remove(this);
    // The closing is announced once: Closing sets fClosing, and an earlier call makes this one
    // unnecessary. An exception must not leave a destructor, or the program ends, so it is
    // dropped. The pages still exist while listeners are told.
    if (!fClosing) {
        try {
            Closing();
        } catch (...) {
        }
    }
    DeletePages();
    // The listener is a member of this document, so it is taken off before the history goes.
    if (fHistory) fHistory->RemoveListener(&fHistoryListener);
    fHistory.reset();
    fActionList.reset();
    fResourceRegistry.reset();
    // The removed engine objects and pages go before the engine document.
    fDuplicateRemover.reset();
    fRemovedPages.reset();
    ReleaseEngine();
    // Only after the engine document that was opened from it has been released.
    if (fWorkingOnCopy) ::unlink(PathOf(fWorkingFile).c_str());
    ChangesNotifier::Instance().ForgetDocument(this);
}

void Document::AcceptChildren(VisitorBase& visitor) {
    for (Page* page : fPages) page->Accept(visitor);
}

// Asking has an effect: a document without an engine document gets an empty one, owned by the
// binding, with the resource registry bound to it. Use GetEngineDocument to look without creating.
const std::shared_ptr<PdfDocument>& Document::GetPdfDocument() {
    if (fPdfDocument->GetDocument() == nullptr) {
        auto* engine = new GODocument(true);
        fPdfDocument->Bind(engine, true, true);
        if (!fResourceRegistry) fResourceRegistry.reset(new DocumentResourceRegistry);
        fResourceRegistry->Bind(engine);
    }
    return fPdfDocument;
}

GODocument* Document::GetEngineDocument() const { return fPdfDocument ? fPdfDocument->GetDocument() : nullptr; }

KvelFont::FontManager& Document::GetFontManager() {
    GODocument* engine = GetPdfDocument()->GetDocument();
    // A font manager belongs to one engine document. When that has changed, a new manager is set
    // up completely before it replaces the old one, and references to the old one end there.
    if (!fFontManager || fFontManager->GetDocument() != engine) {
        std::unique_ptr<KvelFont::FontManager> fonts(new KvelFont::FontManager);
        fonts->SetDocument(engine);
        fFontManager = std::move(fonts);
    }
    return *fFontManager;
}

// The owner password stands for every permission, whatever the bits say.
bool Document::HasPermission(Security::Permissions required) const {
    return fSecurity.fPermissions.Contains(required) || HasOwnerPassword();
}

void Document::SetPermissions(Security::Permissions permissions) {
    // Setting the same value again announces nothing.
    if (permissions == fSecurity.fPermissions) return;
    fSecurity.fPermissions = permissions;
    PostAllPagesChange(0x200);
}

void Document::SetEncryption(int32_t encryption) {
    if (encryption == fSecurity.fEncryption) return;
    fSecurity.fEncryption = encryption;
    PostAllPagesChange(0x200);
}

void Document::SetPassword(int32_t index, const KvelSys::Core::uni16string& password) {
    // Without owner rights the call is ignored silently; callers that need to know must ask
    // HasPermission first.
    if (!HasPermission(Security::kOwnerRights)) return;
    fSecurity.SetPassword(index, password);
    PostAllPagesChange(0x200);
}

// Once the owner password is known, this only compares. Otherwise the working file is opened a
// second time, with the given password, in an engine document that is thrown away again.
bool Document::UnlockWithOwnerPassword(const KvelSys::Core::uni16string& password) {
    if (HasOwnerPassword()) return password == fSecurity.fOwnerPassword;
    try {
        const std::string bytes = Uni16ToAnsi(password);
        std::unique_ptr<GODocument> probe(new GODocument(KvelColor::ToEnginePath(fWorkingFile), GBuffer(bytes.c_str())));
        // Full access to an encrypted file proves the owner password. An unencrypted file grants
        // everything to anybody and so proves nothing.
        if (!probe->GetGADoc().IsEncrypted() || probe->GetGrantedPermissions() != -1) return false;
    } catch (...) {
        return false;
    }
    fSecurity.fOwnerPassword = password;
    PostAllPagesChange(0x200);
    return true;
}

void Document::GetEngineSecuritySettings(int32_t (&values)[5]) const {
    const uint32_t bits = fSecurity.fPermissions.GetBits();
    // The engine's levels: 1 RC4 with 40-bit keys, 2 RC4 with 128-bit keys,
    // 3 AES with 128-bit keys. RC4 is written with 128-bit keys and
    // everything else with AES, so that a save never weakens a file's
    // encryption (an AES file written back as RC4, RC4 cut to 40 bits).
    values[0] = fSecurity.fEncryption == 1 ? 2 : 3;
    // The first bit found decides, so the order of the tests matters. Permissions 0x18 give 2
    // here, 6 in the next value because of 0x10, and 3 in the one after.
    values[1] = (bits & 0x1000) != 0 ? 3 : (bits & 0x8) != 0 ? 2 : 1;
    // The order does not follow the results: with 0x800 and 0x100 both set the value is 2, not 4.
    values[2] = (bits & 0x10) != 0 ? 6 : (bits & 0x40) != 0 ? 5 : (bits & 0x800) != 0 ? 2 : (bits & 0x100) != 0 ? 4
              : (bits & 0x200) != 0                          ? 3
                                                             : 1;
    values[3] = (bits & 0x400) != 0 ? 2 : 3;
    values[4] = 2;
}

DynamicMarks& Document::GetDynamicMarks() {
    if (!fDynamicMarks) fDynamicMarks.reset(new DynamicMarks(*this));
    return *fDynamicMarks;
}

DynamicEngine::CDynamicEngineBridge& Document::GetDynamicObjectGlue() { return GetDynamicMarks().GetBridge(); }

// Without kTrackChanges a document never counts as modified. At the start of the action list there
// is no step to compare, and 0 stands for that position. Elsewhere the current step's serial is
// compared: with 7 saved, the document is modified at each step but 7.
bool Document::IsModified() const {
    if (!fSecurity.fPermissions.Contains(Security::kTrackChanges)) return false;
    if (fActionList->Current(true) == fActionList->Begin(true)) return fSavedUndoPosition != 0;
    return fActionList->GetCurrentStepSerial() != fSavedUndoPosition;
}

void Document::LoadFromPdf() {
    GODocument* engine = GetEngineDocument();
    if (engine == nullptr || fLoaded) return;
    // Set before anything is read, so a further call does nothing until Unload clears it.
    fLoaded = true;
    fInfoCache.clear();
    fPropertyCache.clear();
    if (!fActionList) fActionList.reset(new ActionList(this));
    if (!fResourceRegistry) fResourceRegistry.reset(new DocumentResourceRegistry);
    fResourceRegistry->Bind(engine);
    // A malformed label tree costs the labels, not the document.
    try {
        fPageLabels.reset(new PageLabelList(ReadPageLabels(*fPdfDocument)));
    } catch (const GException& error) {
        fPageLabels.reset();
        fErrorAggregator->Report(GExceptionWrapper(error));
    }
    // So do broken guides: the document opens without them. What goes
    // wrong in the maker's data is marked as the load's, so that the error
    // list tells it from the problems of later editing steps.
    {
        KvelSys::Core::ErrorCollectionScope loadErrors(*fErrorAggregator, [](const KvelSys::Core::Error& error) {
            // The list holds its own mutable copies of what was reported.
            SetActionIdentity(const_cast<KvelSys::Core::Error&>(error), kLoadErrorsID);
        });
        try {
            GADict catalog;
            engine->GetGADoc().GetCatalog(catalog);
            if (catalog.IsValid()) {
                // The document's inks come from the maker's private data in
                // the catalog; a file without them starts with none and gains
                // those its contents use as they are read.
                SetSeparationInfo(ReadDocumentInks(catalog, *this));
                ReadGuides(catalog, *this);
            }
        } catch (const GException& error) {
            fErrorAggregator->Report(GExceptionWrapper(error));
        } catch (const std::bad_alloc&) {
            // Has to stand before the std::exception handler, which would otherwise report a lack
            // of memory as broken data and carry on.
            throw;
        } catch (const KvelSys::Core::Error& error) {
            // The guides form's reading failed.
            fErrorAggregator->Report(error);
        } catch (const std::exception& error) {
            fErrorAggregator->Report(KvelSys::Core::StdExceptionWrapper(error));
        }
    }
    // Only the pages the engine gives: a page tree may claim far more than
    // it holds.
    for (int32_t index = 0; index < engine->GetPageCount(); ++index) {
        GSharedObject<GOPage> enginePage;
        try {
            enginePage = engine->GetPage(index);
        } catch (const GException&) {
            // The first page that fails ends the list, and those before it are kept: if the fourth
            // of ten fails, the document opens with three.
            break;
        }
        if (!enginePage) break;
        // The unique_ptr frees the page if binding it or growing the list throws. It lets go only
        // once fPages, the owner from then on, holds the pointer.
        std::unique_ptr<Page> page(new Page(this));
        page->GetPdfPage()->Bind(enginePage.Get());
        fPages.push_back(page.get());
        page.release();
    }
    // A document without a single readable page is refused. RevertToSaved can receive this
    // exception too.
    if (fPages.empty()) throw DocumentOpenException(GetFile(), DocumentOpenException::kFileInvalid);
    PostAllPagesChange(0x1000);
    LoadCertifyReport(*engine);
}

void Document::LoadCertifyReport(GODocument& engine) {
    const auto stored = fReports.find(kCertifyReportID);
    // A report that already has content stays; a missing or empty one is made now.
    if (stored != fReports.end() && stored->second && !stored->second->IsEmpty()) return;
    // The report's results are the load's, not an editing step's: the
    // error list tells them apart by their identity.
    KvelSys::Core::ErrorCollectionScope reportErrors(*fErrorAggregator, [](const KvelSys::Core::Error& error) {
        SetActionIdentity(const_cast<KvelSys::Core::Error&>(error), kCertifyReportID);
    });
    std::shared_ptr<KvelCertify::Report> report;
    try {
        report = KvelCertify::MakeCertifyReport(engine);
    } catch (const GException& error) {
        fErrorAggregator->Report(GExceptionWrapper(error));
        return;
    }
    if (!report) return;
    report->RunOver(*fErrorAggregator);
    fReports[kCertifyReportID] = report;
}

std::shared_ptr<KvelCertify::Report> Document::GetReport(int32_t actionId) const {
    const auto found = fReports.find(actionId);
    return found != fReports.end() ? found->second : nullptr;
}

void Document::SetReport(int32_t actionId, const std::shared_ptr<KvelCertify::Report>& report) {
    // This report comes from loading alone, which stores it directly, so attempts to replace it
    // from outside are ignored.
    if (actionId == kCertifyReportID) return;
    fReports[actionId] = report;
}

// Drops what was read from the engine document but keeps that document bound, so LoadFromPdf can
// read it again.
void Document::Unload() {
    fLoaded = false;
    fPageLabels.reset();
    SetSeparationInfo(SeparationInfo());
    fGuides.SetUnreadStoredGuides(false);
    fGuides.Clear();
    fErrorAggregator->Clear();
    fReports.clear();
    fActionList->Clear();
    if (fHistory) fHistory->Clear();
    fResourceRegistry.reset();
    fDuplicateRemover.reset(new DuplicateRemover(this));
    // Posted while the pages still exist, because the announced range is computed from fPages.
    PostAllPagesChange(0x800);
    DeletePages();
}

KvelCertify::History& Document::GetHistory() {
    if (!fHistory) {
        fHistory.reset(new KvelCertify::History);
        // Listening starts before the first sessions are appended. The engine's sessions go in
        // first, then one for this document.
        fHistory->AddListener(&fHistoryListener);
        if (GODocument* engine = GetEngineDocument()) KvelCertify::AppendEngineSessions(*fHistory, *engine);
        fHistory->Append(std::unique_ptr<KvelCertify::Session>(new KvelCertify::DocumentSession(this)));
    }
    return *fHistory;
}

bool Document::HistoryListener::ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter*) {
    if (code == KvelCertify::History::kSessionsChanged) fDocument.PostDocumentChange(0x8000);
    return true;
}

// Searches the pages in order and passes over those without content; no match gives the end of the
// list.
Document::PageList::const_iterator Document::FindPage(uint64_t contentIdentity) const {
    for (auto it = fPages.begin(); it != fPages.end(); ++it) {
        const std::shared_ptr<PageContent> content = (*it)->GetContent();
        if (content != nullptr && content->GetID() == contentIdentity) return it;
    }
    return fPages.end();
}

KvelSys::Core::uni16string Document::GetPageLabel(PageList::const_iterator position) const {
    if (!fPageLabels) return {};
    // Labels count from 1, so the first page, at distance 0, asks for number 1. The position must
    // come from this document's own page list.
    return FormatPageLabel(*fPageLabels, static_cast<int32_t>(position - fPages.begin()) + 1);
}

void Document::NotifyObjectRemoved(ContentObject& object) { fDuplicateRemover->ObjectRemoved(object); }
void Document::NotifyObjectAdded(ContentObject& object) { fDuplicateRemover->ObjectAdded(object); }

// Unload comes first, so that no page or action still refers to engine objects when the engine is
// rolled back. After reloading, a new mark is set for the next revert, and the saved position 0
// matches the emptied action list.
void Document::RevertToSaved() {
    Unload();
    if (GODocument* engine = GetEngineDocument()) engine->UndoToMark(fEngineUndoMark);
    LoadFromPdf();
    if (GODocument* engine = GetEngineDocument()) fEngineUndoMark = engine->SetUndoMark();
    fSavedUndoPosition = 0;
    SetModified(false);
    // Unload emptied the history, so its first sessions are appended again as GetHistory does. A
    // history nobody has asked for yet is still not made.
    if (fHistory) {
        if (GODocument* engine = GetEngineDocument()) KvelCertify::AppendEngineSessions(*fHistory, *engine);
        fHistory->Append(std::unique_ptr<KvelCertify::Session>(new KvelCertify::DocumentSession(this)));
    }
}

// Calls nest, and only the change between zero and non-zero is announced: counting 0, 1, 2, 1, 0
// posts at the first and the last step. Each increment needs its decrement.
void Document::ChangeModalDisableCount(bool increment) {
    const bool before = fModalDisableCount != 0;
    fModalDisableCount += increment ? 1 : -1;
    if (before != (fModalDisableCount != 0)) PostAllPagesChange(0x80);
}

void Document::Closing() {
    // Set before the announcement, so listeners already see the document as closing.
    fClosing = true;
    PostDocumentChange(0x20);
}

void Document::SaveFinished(bool cancelled) {
    fDelegate->SaveFinished(cancelled);
    if (cancelled) {
        // Cancelling the save also cancels the close that was waiting for it.
        fClosePending = false;
        BroadcastMessage(kSaveCancelled);
        return;
    }
    BroadcastMessage(kSaveClosed);
    // Stands last, so nothing of the document is used after Close.
    if (fClosePending) Close();
}

void Document::PostDocumentChange(uint32_t what) {
    DocumentChanges changes(this);
    changes.AddDocument(what);
    ChangesNotifier::Instance().PostDocumentChanges(changes);
}

void Document::PostAllPagesChange(uint32_t what) {
    DocumentChanges changes(this);
    // The range is zero-based and includes its end: three pages give 0 to 2, no pages 0 to -1.
    changes.Add(0, static_cast<int32_t>(fPages.size()) - 1, what);
    ChangesNotifier::Instance().PostDocumentChanges(changes);
}

// The file exists, empty, when its name is returned, which keeps the name taken; deleting it is up
// to the caller. On failure the result is an unset FileSpec.
KvelSys::FileSpec Document::GetTemporaryFile(const KvelSys::FileSpec& file) {
    int fd = -1;
    KvelSys::FileSpec made = CreateTemporaryFile(file, fd);
    if (fd >= 0) ::close(fd);
    return made;
}

Document* OpenDocumentHandler::Open(const KvelSys::FileSpec& file, const OpenOptions& options) {
    // If setting the title or announcing the document throws, it is destroyed again, which also
    // takes it off the list. On success ownership passes to the caller.
    std::unique_ptr<Document> document(new Document(file, options));
    KvelSys::Core::uni16string name;
    file.GetName(name);
    if (name.size() > 256) name.resize(256);
    document->SetTitle(name);
    document->PostDocumentChange(0x8);
    return document.release();
}

}  // namespace KvelDoc
