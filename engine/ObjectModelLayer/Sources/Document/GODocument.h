#pragma once
// A PDF document of the object model, over the object layer's document. It
// owns the implementation that edits its page tree and hands out one page
// object per page, kept in its page table while anybody holds it.
#include <cstdint>

#include "GAArray.h"
#include "GADoc.h"
#include "GADocDeletePagesMessage.h"
#include "GADocDidChangePagesMessage.h"
#include "GADocDidSaveMessage.h"
#include "GADocInsertPagesMessage.h"
#include "GADocReplacePagesMessage.h"
#include "GADocWillSaveMessage.h"
#include "GDict.h"
#include "GOObject.h"
#include "GOObjectIdentity.h"
#include "GObserver.h"
#include "GPair.h"
#include "GReceiver.h"
#include "GRectBase.h"
#include "GSharedObject.h"
#include "GSignal.h"
#include "GString.h"
#include "GTable.h"

#include <memory>
#include <set>
#include <string>
#include <utility>

class GADocSaveParams;
class GBuffer;
class GFileType;
class GOBookmark;
class GODPartTree;
class GOOCProperties;
class GOOutputIntent;
class GOPageLabel;
class GODocumentImp;
class GOSaveTarget;
class GOPage;
class GOXMPMetadata;
class GName;
class GOPageIndexMapBase;
class GPathName;
class GString;

// Listens to the object layer's messages about its file: each drops what
// the document derived from the file and is passed on as document signals.
class GODocument : public GOObject,
                   public GReceiver<GADoc>,
                   public GReceiver<GADocWillSaveMessage>,
                   public GReceiver<GADocDidSaveMessage>,
                   public GReceiver<GPair<GADoc, int32_t>>,
                   public GReceiver<GADocInsertPagesMessage>,
                   public GReceiver<GADocDeletePagesMessage>,
                   public GReceiver<GADocDidChangePagesMessage>,
                   public GReceiver<GADocReplacePagesMessage> {
public:
    // Signals of the document. 301 to 306 carry a PageMessage, 307, 308 and
    // 316 the document, 317 a SaveMessage, 712 and 713 the insertion's
    // GADocInsertPagesMessage.
    enum Signal : int32_t {
        kWillRemovePage = 301,
        kDidRemovePage = 302,
        kWillInsertPage = 303,
        kDidInsertPage = 304,
        kWillDropPage = 305,
        kDidDropPage = 306,
        kWillChange = 307,
        kDidChange = 308,
        kOutputIntentsChanged = 316,
        kWillSave = 317,
        kWillInsertPages = 712,
        kDidInsertPages = 713
    };
    typedef GPair<GODocument*, int32_t> PageMessage;
    typedef GPair<GODocument*, const GADocSaveParams*> SaveMessage;

    // Permission masks of CheckPermission.
    static constexpr int32_t kModifyPermission = 4;
    static constexpr int32_t kAnnotatePermission = 8;
    static constexpr int32_t kAssemblePermission = 0x20;

    typedef GDict<int32_t, GSharedObject<GOPage>> PageTable;

    // A document over no file (for tests of the object tree).
    GODocument();
    // A new empty document, owned when `ownsOpen`.
    explicit GODocument(bool ownsOpen);
    // Opens the file for change.
    explicit GODocument(const GPathName& path);
    // Opens the file with the open options (the password bytes) for change.
    GODocument(const GPathName& path, const GBuffer& options);
    // Shares the handle; with `ownsOpen` the handle is opened once more now
    // and closed again when the document goes.
    GODocument(const GADoc& doc, bool ownsOpen);
    ~GODocument() override;

    static constexpr int32_t kKind = 2;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    // A document is never copied: null.
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

    const GADoc& GetGADoc() const { return fDoc; }
    GADoc& GetGADoc() { return fDoc; }
    GODocumentImp* GetImp() const { return fImp; }

    // The file's path, as the object layer keeps it.
    const GPathName& GetPathName() const;
    void CopyPathName(GPathName& out) const;
    // Sets the file type of the document's file.
    void SetFileType(const GFileType& type);
    // Undo marks of the object layer's undo manager; -1 undoes or redoes one step.
    int32_t SetUndoMark();
    void UndoToMark(int32_t mark);
    void RedoToMark(int32_t mark);
    // Whether the history still holds the mark: the oldest marks are
    // dropped once it holds its maximum, and undoing to a dropped mark
    // does nothing.
    bool HasUndoMark(int32_t mark) const;
    void GetDocumentID(GBuffer& first, GBuffer& second) const;
    void GetVersion(int32_t& major, int32_t& minor) const;
    void SetVersion(int32_t major, int32_t minor);
    bool IsModified() const;
    bool IsLinearized() const;
    // Sets up the decryption of an encrypted document with the password; a
    // password the file does not take throws the file layer's exception and
    // leaves the document as it was.
    void ApplyPassword(const GBuffer& password);
    // Kept for whoever asked the object layer for a new file identifier.
    void SetIDRenewalRequested(bool requested) { fIDRenewalRequested = requested; }
    bool IsIDRenewalRequested() const { return fIDRenewalRequested; }

    // Throws 1122100 (1122101 when the mask holds the annotation bit) unless
    // the document has full access or grants every bit of the mask. Full
    // access: the document is not encrypted or was opened with the owner
    // password.
    void CheckPermission(int32_t mask) const;
    // The permission flags that hold for this document: every bit (-1) with
    // full access, otherwise the summarised flags of the encryption
    // dictionary. Actions whose required flags are not all here are dropped
    // from a run.
    int32_t GetGrantedPermissions() const;

    // The page count of the page tree (never the mapped sequence), read on
    // first use; -1 when it cannot be read.
    int32_t GetPageCount();
    void ReadPageCount();
    // Forgets the cached count and reads it again.
    void ReadPageCountAfresh();
    // The page of a page index. 1119000 when it cannot be had.
    virtual GSharedObject<GOPage> GetPage(int32_t index);
    // True the first time it is asked about a Properties resource `name`
    // that the content of the page at `index` names and its resources
    // lack: the first walk of the page that meets it reports it; later
    // walks, and later page objects of the same page, do not.
    bool FirstMissingPropertiesReport(const GADict& page, int32_t index, const GBuffer& name);
    // The page object of a tree position, or null.
    GOPage* LoadPage(int32_t documentIndex);
    // Called when a tree position below the count held no page: the count
    // becomes the number of pages the tree holds.
    void CorrectPageCount(int32_t documentIndex);
    // The tree position of a page dictionary, from its ancestors.
    int32_t IndexOfPageDictionary(const GADict& page) const;
    // Drops the page objects that only the table holds.
    void PurgePages();
    // Page insertion and removal at page indices (the map applies). Each
    // needs the assembly permission (1122100), announces itself before and
    // after, keeps the page objects that callers hold under their new
    // indices and reads the page count again at its end; an object-layer
    // failure becomes 1119003 (1119001 for InsertPages).
    virtual void DeletePage(int32_t index);
    virtual void InsertNewPage(int32_t index, const GRectBase<double>& mediaBox);
    // The page object goes into the page table under `index` at once.
    virtual void InsertPage(int32_t index, const GSharedObject<GOPage>& page);
    // Copies of `count` pages of `source` from `first` on; stops at the
    // source's last page.
    virtual void InsertPages(int32_t index, GODocument* source, int32_t first, int32_t count);
    bool IsInsertingPages() const { return fInsertingPages; }
    // Moves the page at `from` so that it is at `to` afterwards; the page
    // object stays the page's. Needs the assembly permission (1122100); an
    // object-layer failure becomes 1119003.
    virtual void MovePage(int32_t from, int32_t to);
    // Puts a copy of the source's page `sourceIndex` in place of the page at
    // `index`. Needs the assembly permission; a page that is not there on
    // either side, or an object-layer failure, becomes 1119003 (1119001 when
    // the copy fails).
    virtual void ReplacePage(int32_t index, GODocument* source, int32_t sourceIndex);
    // Copies the annotations of each page of `source` (form widgets
    // excepted) onto the page of the same index here, as far as both have
    // pages; references to source pages become references to the pages of
    // the same index here, or are left out where there is none. Needs the
    // annotation permission (1122101); answers how many were imported.
    int32_t ImportAnnotations(GODocument* source);
    // Sends a change signal of the document's own making (page content and
    // resources, pages inserted, deleted, moved or replaced): the document's
    // receivers of outside changes let it pass.
    template <class M>
    void SendOwnChange(int32_t id, const M& message) {
        ++fOwnChanges;
        struct Leave {
            int32_t& count;
            ~Leave() { --count; }
        } leave{fOwnChanges};
        GSignal<M>::Get(id)->Send(message);
    }

    // Installs (or with null removes) the page-index map; the cached pages
    // are re-keyed.
    virtual void SetPageIndexMap(GOPageIndexMapBase* map);
    GOPageIndexMapBase* GetPageIndexMap() const { return fPageIndexMap; }
    const PageTable& GetPageTable() const { return fPages; }

    // The page tree changed: the next LoadPage starts at the root.
    void ForgetPageCursor();

    // Copies "Resources", "MediaBox", "CropBox" and "Rotate" of every page
    // tree node down into the kids that lack them, then removes them from the
    // node. A node the object layer cannot read is left as it is.
    virtual void PushInheritedAttributes();
    // The same, once until the document is next reset: after one pass no
    // node has anything left to push, so page insertion need not walk the
    // whole tree again for every page.
    void PushInheritedAttributesOnce();
    // Gives the document a catalog with a page-tree root that has "Type",
    // "Kids" and "Count". Needs the modify permission (1122100).
    virtual void EnsureCatalog();

    // Catalog properties.
    // 0 UseNone, 1 UseOutlines, 2 UseThumbs, 3 FullScreen; another mode
    // writes nothing. Needs the modify permission.
    void SetPageMode(int32_t mode);
    // 1 left to right, 2 right to left.
    int32_t GetReadingDirection() const;
    // Whether the catalog changed.
    bool SetReadingDirection(int32_t direction);
    bool HasPageLabels() const;
    // The "PageLabels" number tree's root, made with one decimal range
    // from page 0 when the document has none.
    GADict GetPageLabelsTree();
    // The label of the page index; `out` is left as it is when the
    // document has no labels or the index lies in no range.
    void GetPageLabel(int32_t index, GOPageLabel& out) const;
    // Gives the page index the label; the pages after it keep theirs.
    void SetPageLabel(int32_t index, const GOPageLabel& label);
    // The root of the name tree under `key` of the catalog's "Names" (the
    // "Dests" or "EmbeddedFiles" tree, say), or an empty handle; with
    // `create` a document without one gets an empty tree. Making one needs
    // the modify permission.
    GADict GetNameTree(const GName& key, bool create);
    // Appends the thread dictionary to the catalog's "Threads" (made when
    // missing). Needs the modify permission.
    void AddThread(const GADict& thread);
    // The page an explicit or named destination points to (made anew and
    // put into the page table), or null.
    GSharedObject<GOPage> GetPageOfDestination(const GAObject& destination);
    // The value of `key` in the name tree below `node`, or the null object.
    static GAObject LookupNameTree(const GADict& node, const GBuffer& key);
    // The wrapper of "OCProperties", or null; with `create` a document
    // without one gets a new dictionary. A wrapper the object layer can no
    // longer read is dropped and made again.
    GOOCProperties* GetOCProperties();
    GOOCProperties* GetOCProperties(bool create);
    // Output intents: the elements of "OutputIntents". The document owns
    // the wrappers; they live until the entry is removed or the document
    // is reset.
    int32_t GetOutputIntentCount() const;
    // Appends one entry per element, null for an element that is no
    // dictionary.
    void GetOutputIntents(GTable<GOOutputIntent*>& out);
    // The wrapper of an intent dictionary; null for anything else.
    GOOutputIntent* GetOutputIntent(const GAObject& object);
    // A new intent dictionary at the end of the array; raises no signal.
    GOOutputIntent* AddOutputIntent();
    // Removes the element at the index (when there is one) and raises 316.
    void RemoveOutputIntent(int32_t index);
    // Whether the catalog had "OutputIntents"; removing it raises 316.
    bool RemoveAllOutputIntents();
    // The document-part tree when the catalog has "DPartRoot", else null.
    GSharedObject<GODPartTree> GetDPartTree();
    // Marks the managed metadata of every document part that is not
    // skipped as suspect.
    void UpdateDPartMetadata();
    // The bookmark root ("Outlines"), or null; with `create` a document
    // without one gets a new dictionary.
    GOBookmark* GetOutlines(bool create);
    // Removes every bookmark and "Outlines" itself.
    void RemoveOutlines();
    // The binding side: 2 (right) when the viewer preferences' "Direction"
    // (or, when that is no name, "PageDirection") is "R2L", else 1 (left).
    int32_t GetBinding() const;
    // Writes "Direction" ("L2R" or "R2L") in place of both entries; false
    // when the document already has that binding. A document without
    // viewer preferences gets them ("Direction" only for right binding).
    bool SetBinding(int32_t binding);
    // Whether the file had to be repaired when it was opened.
    bool NeedsRepair() const { return fDoc.IsValid() && fDoc.WasRepaired(); }
    // The next save signs with a copy of the target.
    void SetSaveTarget(const GOSaveTarget& target);
    bool HasSaveTarget() const { return fSaveTarget != nullptr; }
    // Announces the save (317, then 307), brings the modification dates of
    // Info and XMP (and of PDF/VT document parts) to the moment of saving
    // when the document has an XMP packet, drops the derived state, then
    // writes the file: signed by the save target when one was set (used
    // once), else a plain save. 308 follows a write that succeeded.
    void Save(const GADocSaveParams& params);
    // Whether the object is a dictionary whose "T" text is the name.
    static bool IsFieldNamed(const GAObject& object, const GString& name);

    // Drops what the document derived from its file: the document-part
    // tree, the output-intent and optional-content wrappers (removing an
    // "OCProperties" whose groups were all deleted), the page table and the
    // page count; the last user of the file also drops the object factory's
    // caches of it.
    void Reset(bool lastUser);

    // The object layer's messages about the document's file.
    void Receive(int32_t id, const GADoc& message) override;
    void Receive(int32_t id, const GADocWillSaveMessage& message) override;
    void Receive(int32_t id, const GADocDidSaveMessage& message) override;
    void Receive(int32_t id, const GPair<GADoc, int32_t>& message) override;
    void Receive(int32_t id, const GADocInsertPagesMessage& message) override;
    void Receive(int32_t id, const GADocDeletePagesMessage& message) override;
    void Receive(int32_t id, const GADocDidChangePagesMessage& message) override;
    void Receive(int32_t id, const GADocReplacePagesMessage& message) override;

    // Raises a document signal: 307, 308 and the like with the document,
    // 301 to 306 with the document and a page index.
    void RaiseSignal(int32_t id);
    void RaisePageSignal(int32_t id, int32_t index);
    // Author and keyword lists as one Info text: a double quote toggles
    // quoting (two in a row give one literal quote), a comma or semicolon
    // outside quotes ends an item; items are not trimmed and the last one
    // is always added. Joining quotes an item that holds a comma or a quote
    // and doubles its quotes.
    static void SplitInfoList(const GString& text, GTable<GString>& out);
    static void JoinInfoList(const GTable<GString>& items, GString& out);
    // "True" 2, "False" 3, anything else 1 (unknown).
    static int32_t TrappedValueOf(const GString& text);

    // Document information. The Info dictionary and the XMP packet state
    // the same entries; each Info key has one or more XMP properties
    // ("Keywords" has two). Reads of the XMP side answer 0 (found), 1 (not
    // found, no property for the key, or no packet) or 2 (an array of the
    // other form). Date texts are PDF date texts; an empty date text written
    // to XMP is the current time; a date text that does not parse throws
    // 1119004.
    //
    // Info side: true when the key holds a string, decoded as text.
    bool GetInfoText(const GName& key, GString& out) const;
    // An empty text is written as an empty string, or not at all when the
    // document has no Info dictionary. "ModDate" is kept by the next save.
    void SetInfoText(const GName& key, const GString& text);
    // "Trapped" as a name's text or a string's bytes ("True" or "False" for
    // a boolean); false when absent or unreadable.
    bool GetTrappedText(GBuffer& out) const;
    // "Trapped" as a name; an empty text removes it.
    void SetTrappedName(const GString& text);

    // XMP side. The document's XMP object, kept by the object factory: the
    // one kept, else one read from the catalog, else (with `create`) a new
    // empty one; null otherwise.
    GOXMPMetadata* GetXMP(bool create);
    // Parses the catalog's metadata stream into the object; false when the
    // catalog has none.
    bool ReadCatalogMetadata(GOXMPMetadata& xmp) const;
    static int32_t ReadXMPText(const GOXMPMetadata& xmp, const GName& key, GString& out);
    static int32_t ReadXMPList(const GOXMPMetadata& xmp, const GName& key, GTable<GString>& out);
    static void WriteXMPText(GOXMPMetadata& xmp, const GName& key, const GString& text);
    static void WriteXMPList(GOXMPMetadata& xmp, const GName& key, const GTable<GString>& items);
    // The same from the packet of the catalog (parsed once until the
    // catalog's stream changes); 1 when the catalog has no packet.
    int32_t GetXMPInfoText(const GName& key, GString& out);
    int32_t GetXMPInfoList(const GName& key, GTable<GString>& out);
    // Writes into the document's XMP object (made when needed); "Author"
    // and "Keywords" are lists in Info syntax.
    void SetXMPInfoText(const GName& key, const GString& text);
    int32_t GetXMPTrapped(GString& out);
    // An empty text removes "Trapped".
    void SetXMPTrapped(const GString& text);

    // Both sides. The newer side answers; writes go to both and store the
    // packet. Writes need the modify permission (1122100).
    GString& GetInfoEntry(const GName& key, GString& out);
    void SetInfoEntry(const GName& key, const GString& text);
    bool RemoveInfoEntry(const GName& key);
    // Trapping: 1 unknown, 2 true, 3 false.
    int32_t GetTrapped();
    int32_t GetTrappedFromInfo() const;
    int32_t GetTrappedFromInfo(bool& found) const;
    int32_t GetTrappedFromXMP();
    int32_t GetTrappedFromXMP(bool& found);
    void SetTrapped(int32_t value);
    // Whether the XMP packet is at least as new as the Info dictionary.
    bool IsXMPAuthoritative();
    // Brings Info and XMP into agreement, the newer side winning; without
    // `keepAllAuthors` only the first author stays. True when anything was
    // written.
    bool SyncInfoAndXMP(bool keepAllAuthors);
    // SyncInfoAndXMP, then the packet written back when either side now
    // states something else than before; true only then.
    bool MakeMetadataConsistent(bool allowMultipleAuthors);
    // The same, then the packet is stored when anything was written.
    bool SyncAndStore(bool keepAllAuthors);
    // The XMP names a PDF/VT version ("PDF/VT-1" or "PDF/VT-2").
    bool IsPDFVT();
    // The document's XMP object, when there is one, writes its packet into
    // the catalog.
    void StoreXMP();

    // The scratch document of the started model (null when stopped).
    static GODocument* GetScratchDocument();
    // Deletes the installed scratch document and installs `document`.
    static void SetScratchDocument(GODocument* document);

private:
    // The rest of every constructor but the first: `open`, when given, takes
    // the document's own open of its file, and `holdsOpen` tells whether it
    // holds one already. A failure leaves nothing behind and passes on.
    void Construct(void (GODocument::*open)(bool&), bool holdsOpen);
    void OpenNew(bool& holdsOpen);
    void OpenShared(bool& holdsOpen);
    // Closes the open of the file this document holds; never throws.
    void CloseOwnOpen();
    void ConnectReceivers();
    // Whether a message of the object layer is about this document's file.
    bool IsMine(const GADoc& doc) const;
    // The tree position a page inserted at page index `index` goes to.
    int32_t InsertionDocumentIndex(int32_t index) const;
    // Puts every cached page under the key `rule` gives it; a rule that
    // answers false drops the entry.
    template <class Rule>
    void RekeyPagesBy(Rule rule);
    // The insertion of a new page without permission check or signals.
    void InsertNewPageQuietly(int32_t index, const GRectBase<double>& mediaBox);
    // The same for the removal of a page (with its article beads unlinked,
    // or not for a page that is moved) and the insertion of a page object;
    // object-layer failures pass on.
    void RemovePageQuietly(int32_t index, bool unlinkBeads);
    // The cached pages after `inserted` pages went in at page index `index`
    // (tree position `documentIndex`) move up by as many.
    void RekeyForInsertion(int32_t index, int32_t documentIndex, int32_t inserted);
    void InsertPageQuietly(int32_t index, const GSharedObject<GOPage>& page);
    void Register();
    bool Unregister();
    // Puts every cached page under a new key: toDocument maps page keys to
    // document keys with `map`, otherwise document keys to page keys.
    void RekeyPages(GOPageIndexMapBase* map, bool toDocument);

    // Watches the document's XMP object: just before it serialises its
    // packet the document stamps "MetadataDate" and brings Info and XMP
    // into agreement.
    class XMPObserver : public GObserver {
    public:
        explicit XMPObserver(GODocument& document) : fDocument(document) {}
        using GObserver::Update;
        void Update(GSubject* subject, int32_t hint) override;

    private:
        GODocument& fDocument;
    };
    // The XMP object the factory keeps for the document, never loaded here.
    GOXMPMetadata* KeptXMP() const;
    void AttachXMPObserver(GOXMPMetadata* xmp);
    void DetachXMPObserver();
    void ComputeXMPSyncState();
    // The catalog's packet, parsed once until the stream changes; null when
    // the catalog has none.
    const GOXMPMetadata* CatalogXMP();
    void ForgetCatalogXMP();
    bool HasInfoEntry(const GName& key) const;
    std::string DescribeInfoAndXMP();
    static void WriteXMPRows(GOXMPMetadata& xmp, const GName& key, const GString& single, const GString& text,
                             const GTable<GString>& items);
    static bool ReadAuthorsBag(const GOXMPMetadata& xmp, GTable<GString>& out);

    // Deletes the catalog wrappers without touching the file.
    void DeleteCatalogWrappers();
    void DeleteOutputIntentWrappers();

    GOOCProperties* fOCProperties = nullptr;  // owned
    GODocumentImp* fImp = nullptr;  // owned
    GOSaveTarget* fSaveTarget = nullptr;  // owned
    GADoc fDoc;
    int32_t fPageCount = -1;
    bool fOwnsOpen = false;
    bool fIDRenewalRequested = false;
    bool fInsertingPages = false;
    int32_t fOwnChanges = 0;  // own change signals being sent
    bool fInheritedPushed = false;
    GOPageIndexMapBase* fPageIndexMap = nullptr;  // not owned
    PageTable fPages;
    // The missing Properties resources reported: the page (its object
    // number and generation, else its index) and the name.
    std::set<std::pair<int64_t, std::string>> fReportedMissingProperties;
    GDict<GAObject, GOOutputIntent*, GOObjectIdentity> fOutputIntents;  // values owned
    GSharedObject<GODPartTree> fDPartTree;
    // Where the last LoadPage found its page: the kids it was in, the
    // position after it, the pages left of that position and the end of the
    // range of those kids' node.
    struct PageCursor {
        GAArray kids;
        int32_t next = 0;
        int32_t before = 0;
        int32_t end = 0;
        bool valid = false;
    };
    PageCursor fCursor;
    // 1 not yet known, 0 Info is newer, 2 XMP is at least as new.
    int32_t fXMPSyncState = 1;
    XMPObserver fXMPObserver{*this};
    std::unique_ptr<GOXMPMetadata> fCatalogXMP;
    GAObject fCatalogXMPStream;  // the stream fCatalogXMP was read from
};
