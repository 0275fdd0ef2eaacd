#pragma once
// A PDF document of the object model, over the object layer's document. It
// owns the implementation that edits its page tree and hands out one page
// object per page, kept in its page table while anybody holds it.
#include <cstdint>

#include "GAArray.h"
#include "GADoc.h"
#include "GDict.h"
#include "GOObject.h"
#include "GRectBase.h"
#include "GSharedObject.h"

class GBuffer;
class GFileType;
class GODocumentImp;
class GOPage;
class GOPageIndexMapBase;
class GPathName;

class GODocument : public GOObject {
public:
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

    // The page count of the page tree (never the mapped sequence), read on
    // first use; -1 when it cannot be read.
    int32_t GetPageCount();
    void ReadPageCount();
    // The page of a page index. 1119000 when it cannot be had.
    virtual GSharedObject<GOPage> GetPage(int32_t index);
    // The page object of a tree position, or null.
    GOPage* LoadPage(int32_t documentIndex);
    // The tree position of a page dictionary, from its ancestors.
    int32_t IndexOfPageDictionary(const GADict& page) const;
    // Drops the page objects that only the table holds.
    void PurgePages();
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
    // Gives the document a catalog with a page-tree root.
    virtual void EnsureCatalog();

    // Drops what the document derived from its file: the page table and the
    // page count; the last user of the file also drops the object factory's
    // caches of it.
    void Reset(bool lastUser);

    // The scratch document of the started model (null when stopped).
    static GODocument* GetScratchDocument();
    // Deletes the installed scratch document and installs `document`.
    static void SetScratchDocument(GODocument* document);

private:
    void Construct();
    void Register();
    bool Unregister();
    // Puts every cached page under a new key: toDocument maps page keys to
    // document keys with `map`, otherwise document keys to page keys.
    void RekeyPages(GOPageIndexMapBase* map, bool toDocument);

    GODocumentImp* fImp = nullptr;  // owned
    GADoc fDoc;
    int32_t fPageCount = -1;
    bool fOwnsOpen = false;
    bool fIDRenewalRequested = false;
    GOPageIndexMapBase* fPageIndexMap = nullptr;  // not owned
    PageTable fPages;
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
};
