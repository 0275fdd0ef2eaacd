#pragma once
// A page of a document: wraps the page dictionary and writes its boxes,
// rotation and annotation list through the page implementation that the
// implementation factory makes for it.
#include <cstdint>

#include "GADict.h"
#include "GMatrixBase.h"
#include "GOContainer.h"
#include "GOObject.h"
#include "GRectBase.h"
#include "GRefCount.h"
#include "GTable.h"

class GOAnnotation;
class GODocument;
class GOPageImp;
class GOPageSignature;
class GOResourceManager;

class GOPage : public GOObject, public GRefCount, public GOContainer {
public:
    typedef GRectBase<double> Rect;
    enum PageBoxType : int32_t { kMediaBox = 1, kCropBox = 2, kArtBox = 3, kTrimBox = 4, kBleedBox = 5 };

    static constexpr int32_t kKind = 3;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    // Signal sent by NotifyChanged, with a GSharedObject of the page.
    static constexpr int32_t kPageChangedSignal = 314;

    // A page of no document, over no dictionary.
    GOPage();
    // A new page: a new indirect page dictionary with "Type", empty
    // "Resources" and the media box, not yet in the page tree.
    GOPage(GODocument* document, const GRectBase<double>& mediaBox);
    // A page over an existing page dictionary, kept under `index`.
    GOPage(GODocument* document, const GADict& dict, int32_t index);
    // A copy: shares the dictionary and the document, has no index.
    GOPage(const GOPage& source, GOCloneStrategy& strategy);
    ~GOPage() override;

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;
    // Sends signal 314 with the page.
    virtual void NotifyChanged();
    // Describes the objects of the page in painting order, so that they can
    // be found again later in a fresh copy of the page.
    void ComputeSignature(GOPageSignature& out);

    // The page's resources, then those of every ancestor that has a
    // "Resources" entry, nearest first. Built on the first call and kept.
    GOResourceManager* GetResourceManager() override;
    // Whether the resource manager is built.
    bool HasResourceManager() const { return fResourceManager != nullptr; }
    // The page's view-mode dictionary; with `create` a new one is stored
    // when there is none, otherwise an empty handle is the answer.
    GADict GetViewModeSupport(bool create);
    // Drops what the page derived from its dictionary; the next request
    // builds it again.
    virtual void ReleaseCaches();

    // The page's annotation objects, made from "Annots" on the first call
    // and owned by the page.
    GTable<GOAnnotation*>& GetAnnotations();
    GOAnnotation* GetAnnotation(int32_t index);
    // The length of "Annots", without making annotation objects.
    int32_t GetAnnotationCount() const;
    // Appends the annotation's dictionary to "Annots"; the page takes the
    // object over and keeps it in its table. Needs the annotation
    // permission for a "Text" annotation, else the modify permission.
    void AddAnnotation(GOAnnotation* annotation);
    // Takes the annotation's dictionary out of "Annots" and deletes the
    // object; whether "Annots" got shorter.
    bool RemoveAnnotation(GOAnnotation* annotation);

    const GADict& GetDict() const { return fDict; }
    GODocument* GetDocument() const { return fDocument; }
    // The page index: the stored key, translated by the document's page-index
    // map when one is installed.
    int32_t GetIndex() const;
    // Stored by the document whenever it caches or re-keys the page.
    void SetIndex(int32_t index) { fIndex = index; }
    GOPageImp* GetImp() const { return fImp; }

    // Before the page leaves the page tree: its article beads are cut out of
    // their threads, and a thread left without beads leaves the catalog.
    void UnlinkArticleBeads();
    // The first bead after `bead`, following "N", that lies on another page;
    // an empty handle when the thread comes back to `bead` or ends first.
    GADict NextBeadOffPage(const GADict& bead) const;

    // The page-dictionary key of a box type; any other value is the media box.
    static const char* BoxKey(int32_t type);
    // Whether the page has the box: media and crop boxes may be inherited
    // from the page tree, the others are the page's own.
    bool HasBox(int32_t type) const;

    // The matrix from default user space to the page space of box `box`;
    // the identity until the page boxes are built.
    virtual void GetPageMatrix(GMatrixBase<double>& out, int32_t box) const;
    // The rotation of the nearest node, from the page up, that has one, as
    // stored (not brought to 0..359); 0 when none has.
    virtual int32_t GetRotate() const;

protected:
    int32_t fIndex;
    GADict fDict;
    GODocument* fDocument;  // not owned: pages do not outlive their document

private:
    // The default colour spaces of the page's resources, read at construction.
    void LoadDefaults();

    GOPageImp* fImp;  // owned
    GOResourceManager* fResourceManager = nullptr;  // owned, with its chain of parents
    GTable<GOAnnotation*>* fAnnotations = nullptr;   // owned, with the objects in it
};
