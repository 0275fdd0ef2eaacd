#pragma once
// The editable document: a file-backed document of the UI framework that
// owns the engine's document of its file, the editable pages built from it,
// its undo history, its error list and its security settings. Every
// document lives in the process-wide list of open documents from the end of
// its construction to its destruction; a constructor that fails leaves none.
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "Actions.h"
#include "Broadcaster.h"
#include "DocumentHooks.h"
#include "DocumentMetadata.h"
#include "DocumentRegistries.h"
#include "DocumentResourceRegistry.h"
#include "ErrorAggregator.h"
#include "FileHandlers.h"
#include "Geometry.h"
#include "PageLabels.h"
#include "FileSpec.h"
#include "Guides.h"
#include "KvelUIDocument.h"
#include "Listener.h"
#include "Security.h"
#include "SeparationInfo.h"
#include "StatusReporting.h"
#include "Visitor.h"

class GODocument;

namespace KvelCertify {
class History;
class Report;
}

namespace DynamicEngine {
class CDynamicEngineBridge;
}

namespace KvelFont {
class FontManager;
}

namespace KvelDoc {

class ContentObject;
class Document;
class DuplicateRemover;
class DynamicMarks;
class ExtractedPage;
class Page;
class PdfContentObject;
class PdfDocument;
class RemovedPages;
class SwapDocument;

// What the document asks of its user interface. The base asks nothing: no
// password, no saving of changes.
class WriteOptions;

class BaseDocumentUIDelegate {
public:
    explicit BaseDocumentUIDelegate(Document& document) : fDocument(&document) {}
    BaseDocumentUIDelegate(const BaseDocumentUIDelegate&) = delete;
    BaseDocumentUIDelegate& operator=(const BaseDocumentUIDelegate&) = delete;
    virtual ~BaseDocumentUIDelegate();

    virtual bool CanCloseWindow() { return true; }
    // The answer to a password prompt; empty for none.
    virtual KvelSys::Core::uni16string AskPassword(const KvelSys::Core::uni16string& prompt) { return {}; }
    virtual bool AskSaveChanges() { return false; }
    virtual void WillSave(const WriteOptions& options) {}
    virtual void DidSave(const WriteOptions& options) {}
    virtual void SaveFinished(bool cancelled) {}
    virtual void DocumentDisabled() {}
    virtual void DocumentEnabled() {}
    // A process-wide reporter.
    virtual KvelSys::StatusReporting& GetStatusReporting();

    Document& GetDocument() const { return *fDocument; }

private:
    Document* fDocument;
};

class Document : public KvelUI::KvelUIDocumentOnDisk, public Visitable, public KvelSys::Broadcaster {
public:
    enum : uint32_t { kReadOnly = 0x1, kApplySecurity = 0x4, kWorkOnFile = 0x8 };
    enum : uint32_t { kSaveCancelled = 0x53614361, kSaveClosed = 0x5361436c };
    enum : int32_t { kLoadErrorsID = -2, kCertifyReportID = -3 };
    using UIDelegateFactory = std::function<BaseDocumentUIDelegate*(Document&)>;
    using PageList = std::vector<Page*>;
    using DocumentList = std::list<Document*>;
    using ObjectBindings = std::map<uint64_t, std::shared_ptr<PdfContentObject>>;

    // A new untitled document without pages.
    Document();
    // A new document of one empty page of that media box, untitled or with
    // the title.
    explicit Document(const KvelObj::Rectangle& mediaBox);
    Document(const KvelObj::Rectangle& mediaBox, const KvelSys::Core::uni16string& title);
    // A document over an engine document that is open already, built from
    // it at once; the binding passes to the document.
    explicit Document(std::unique_ptr<PdfDocument> pdfDocument);
    // Opens the PDF file; raises only DocumentOpenException (and the
    // failures of the process itself, such as running out of memory).
    Document(const KvelSys::FileSpec& file, const OpenOptions& options);
    // Drops its pending changes and stops being current; the history is
    // cleared ('AlCl') before the error list goes; a working copy is
    // deleted.
    ~Document() override;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
    // The pages in order.
    void AcceptChildren(VisitorBase& visitor) override;

    static void SetUIDelegateFactory(UIDelegateFactory factory);
    // The document layer's scratch document, whose one page content is the
    // pasteboard; null while the layer is not up.
    static Document* GetScratchDocument();
    static DocumentList::const_iterator DocumentsBegin();
    static DocumentList::const_iterator DocumentsEnd();
    // New documents take this open-flag word (initially 0x4).
    static uint32_t GetDefaultOpenFlags();
    static void SetDefaultOpenFlags(uint32_t flags);

    ActionList& GetActionList() { return *fActionList; }
    ErrorAggregator& GetErrorAggregator() { return *fErrorAggregator; }
    // The document's dynamic marks, made when first asked for; without a
    // marks engine they answer as for an empty one.
    DynamicMarks& GetDynamicMarks();
    DynamicEngine::CDynamicEngineBridge& GetDynamicObjectGlue();
    KvelSys::StatusReporting& GetStatusReporting() { return fDelegate->GetStatusReporting(); }
    BaseDocumentUIDelegate& GetUIDelegate() { return *fDelegate; }
    DocumentResourceRegistry* GetResourceRegistry() const { return fResourceRegistry.get(); }
    const KvelSys::FileSpec& GetWorkingFile() const { return fWorkingFile; }
    bool IsWorkingOnCopy() const { return fWorkingOnCopy; }
    uint32_t GetOpenFlags() const { return fOpenFlags; }
    bool IsCertified() const { return fCertified; }
    // Made on first use: the file's recorded sessions, then this editing's.
    // Its changes are posted as the document change 0x8000.
    KvelCertify::History& GetHistory();
    bool IsLoaded() const { return fLoaded; }
    // The report kept for an action's identity, or null; under -3 the one
    // made at load from the file's certified-document data.
    std::shared_ptr<KvelCertify::Report> GetReport(int32_t actionId) const;
    std::shared_ptr<KvelCertify::Report> GetCertifyReport() const { return GetReport(kCertifyReportID); }
    // Stores or replaces; the load's report under -3 is never replaced.
    void SetReport(int32_t actionId, const std::shared_ptr<KvelCertify::Report>& report);
    // The engine document, made new and empty when there is none yet.
    const std::shared_ptr<PdfDocument>& GetPdfDocument();
    // The engine document or null, never making one.
    GODocument* GetEngineDocument() const;
    // The document's font list: the fonts of its texts, one per font
    // dictionary, with their writing-mode variants, new fonts made in its
    // engine document. Made on first use (with the engine document when
    // there is none yet); it goes with that engine document.
    KvelFont::FontManager& GetFontManager();
    int32_t GetEngineUndoMark() const { return fEngineUndoMark; }

    DuplicateRemover& GetDuplicateRemover() { return *fDuplicateRemover; }
    // The engine twins of content objects, by the objects' identities.
    ObjectBindings& GetObjectBindings() { return fObjectBindings; }
    const ObjectBindings& GetObjectBindings() const { return fObjectBindings; }
    // An object left or joined a content of the document.
    void NotifyObjectRemoved(ContentObject& object);
    void NotifyObjectAdded(ContentObject& object);
    // The pictures and forms shared in the document, and the bindings of
    // its form contents.
    DocumentRegistries& GetRegistries() { return fRegistries; }

    PageList::const_iterator PagesBegin() const { return fPages.begin(); }
    PageList::const_iterator PagesEnd() const { return fPages.end(); }
    size_t GetPageCount() const { return fPages.size(); }
    // The first page whose content has the identity (reading the page when
    // it was not yet read, never parsing its content); PagesEnd when none.
    PageList::const_iterator FindPage(uint64_t contentIdentity) const;
    // The label of the page at the position; empty without labels.
    KvelSys::Core::uni16string GetPageLabel(PageList::const_iterator position) const;
    // Null until the document is loaded.
    const PageLabelList* GetPageLabels() const { return fPageLabels.get(); }

    // The document's inks in their order, with the definitions read for it.
    SeparationInfo& GetSeparationInfo() { return fSeparationInfo; }
    const SeparationInfo& GetSeparationInfo() const { return fSeparationInfo; }

    // The document's guides, read from the file when it loads.
    GuideList& GetGuides() { return fGuides; }
    const GuideList& GetGuides() const { return fGuides; }

    // Security and permissions.
    Security::Permissions GetPermissions() const { return fSecurity.fPermissions; }
    int32_t GetEncryption() const { return fSecurity.fEncryption; }
    KvelSys::Core::uni16string GetPassword(int32_t index) const { return fSecurity.GetPassword(index); }
    // Every required bit is granted, or the owner password is known.
    bool HasPermission(Security::Permissions required) const;
    bool HasOwnerPassword() const { return !fSecurity.fOwnerPassword.empty(); }
    void SetPermissions(Security::Permissions permissions);
    void SetEncryption(int32_t encryption);
    // Only with owner rights.
    void SetPassword(int32_t index, const KvelSys::Core::uni16string& password);
    // Whether the password is the file's owner password (then kept). An
    // unencrypted file has none to find.
    bool UnlockWithOwnerPassword(const KvelSys::Core::uni16string& password);
    // The engine's five security values of a full save.
    void GetEngineSecuritySettings(int32_t (&values)[5]) const;

    // Without change tracking never; else whether the last done step is
    // not the one recorded at the last save.
    bool IsModified() const override;
    // The serial number of the step current at the last save; 0 at the
    // start of the history, -1 modified from the opening.
    int32_t GetSavedUndoPosition() const { return fSavedUndoPosition; }
    void SetSavedUndoPosition(int32_t serial) { fSavedUndoPosition = serial; }

    // Builds the pages from the engine document, once.
    void LoadFromPdf();
    // Drops everything derived from the engine document.
    void Unload();
    // Back to the engine document as it was at the last load or save.
    void RevertToSaved();

    void ChangeModalDisableCount(bool increment);
    bool IsDisabledByModal() const { return fModalDisableCount != 0; }
    // Tells the listeners once that the document goes.
    void Closing();
    void SaveFinished(bool cancelled);

    // Document-level and all-pages changes.
    void PostDocumentChange(uint32_t what);
    void PostAllPagesChange(uint32_t what);

    // Saving. A save never raises: its errors go to the error list, and it
    // answers false when one stopped it. The target's old file is replaced
    // only by a complete new one.
    bool Save();
    // The UI document's SaveAs (the hook of its save-as command) stays
    // visible beside this one.
    using KvelUI::KvelUIDocumentOnDisk::SaveAs;
    bool SaveAs(const KvelSys::FileSpec& target, const WriteOptions& options);
    // Writes the editable state into the engine document.
    void CommitToPdf(bool disableRedo);
    // The pages taken out of the document since the last write-back.
    RemovedPages& GetRemovedPages() { return *fRemovedPages; }

    // Document information, cached until the next load.
    KvelSys::Core::uni16string GetInfo(int32_t index);
    void SetInfo(int32_t index, const KvelSys::Core::uni16string& value);
    GDate GetDate(int32_t index);
    int32_t GetPdfVersionMajor();
    int32_t GetPdfVersionMinor();
    bool GetPdfProperty(int32_t index);
    const std::shared_ptr<OutputIntent>& GetOutputIntent() const { return fOutputIntent; }

    // Separation order, page holders and swapped editable states.
    void SetSeparationInfo(const SeparationInfo& info);
    std::shared_ptr<ExtractedPage> ExtractPage(PageList::const_iterator position);
    PageList::const_iterator InsertPage(const std::shared_ptr<ExtractedPage>& page, PageList::const_iterator position);
    std::shared_ptr<SwapDocument> SwapContent(const std::shared_ptr<SwapDocument>& holder);

    // The name of a temporary copy of the file: a new empty file of the
    // file's name in the private temporary folder, numbered before the
    // extension while the name is taken (created exclusively, mode 0600).
    static KvelSys::FileSpec GetTemporaryFile(const KvelSys::FileSpec& file);

protected:
    Security fSecurity;

private:
    friend class SwapDocument;
    void Construct();
    bool SaveSteps(const KvelSys::FileSpec& target, const WriteOptions& options);
    void Open(const KvelSys::FileSpec& file, const OpenOptions& options);
    void ApplyFileSecurity();
    void ReleaseEngine();
    void DeletePages();
    void LoadCertifyReport(GODocument& engine);

    std::unique_ptr<BaseDocumentUIDelegate> fDelegate;
    KvelSys::FileSpec fWorkingFile;
    bool fWorkingOnCopy = false;
    uint32_t fOpenFlags;
    PageList fPages;
    std::unique_ptr<ActionList> fActionList;
    std::unique_ptr<DynamicMarks> fDynamicMarks;
    std::shared_ptr<PdfDocument> fPdfDocument;
    std::unique_ptr<KvelFont::FontManager> fFontManager;
    bool fLoaded = false;
    std::unique_ptr<DocumentResourceRegistry> fResourceRegistry;
    int32_t fSavedUndoPosition = 0;
    int32_t fEngineUndoMark = 0;
    int32_t fModalDisableCount = 0;
    bool fCertified = false;
    bool fClosing = false;
    bool fClosePending = false;
    // Hears the history's changes for the document.
    class HistoryListener : public KvelSys::Listener {
    public:
        explicit HistoryListener(Document& document) : fDocument(document) {}
        bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t code, KvelSys::BroadcastParameter*) override;

    private:
        Document& fDocument;
    };

    std::unique_ptr<KvelCertify::History> fHistory;
    std::map<int32_t, std::shared_ptr<KvelCertify::Report>> fReports;
    HistoryListener fHistoryListener{*this};
    std::unique_ptr<DuplicateRemover> fDuplicateRemover;
    ObjectBindings fObjectBindings;
    std::unique_ptr<PageLabelList> fPageLabels;
    std::unique_ptr<ErrorAggregator> fErrorAggregator;
    SeparationInfo fSeparationInfo;
    GuideList fGuides{this};
    bool fListed = false;
    DocumentRegistries fRegistries;
    // Merges the separations of the document's contents when they change.
    class SeparationListener : public ContentListener {
    public:
        explicit SeparationListener(Document& document) : fDocument(document) {}
        void ContentChanged(Content* content, const ContentChanges& changes) override;

    private:
        Document& fDocument;
    };
    SeparationListener fSeparationListener{*this};
    std::unique_ptr<RemovedPages> fRemovedPages;
    std::map<int32_t, KvelSys::Core::uni16string> fInfoCache;
    std::map<int32_t, bool> fPropertyCache;
    std::shared_ptr<OutputIntent> fOutputIntent;
    // Set while the separation order is applied to the contents, whose
    // change notices come back to the document.
    bool fOrderingSeparations = false;
};

// The document layer's handler of PDF files: a new document of the file,
// titled by the file's name (at most 256 characters), announced as opened.
class OpenDocumentHandler : public OpenFileHandler {
public:
    // The caller owns the document.
    Document* Open(const KvelSys::FileSpec& file, const OpenOptions& options) override;
};

}  // namespace KvelDoc
