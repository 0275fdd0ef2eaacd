#pragma once
// A page of a document: wraps the page dictionary and writes its boxes,
// rotation and annotation list through the page implementation that the
// implementation factory makes for it.
#include <cstdint>
#include <exception>
#include <vector>

#include "GADict.h"
#include "GAStream.h"
#include "GMatrixBase.h"
#include "GOContainer.h"
#include "GOTransparencyGroup.h"
#include "GOObject.h"
#include "GRectBase.h"
#include "GRefCount.h"
#include "GSharedObject.h"
#include "GTable.h"

class GBuffer;
class GOAnnotation;
class GOColorSpaceResource;
class GODocument;
class GOPageContent;
class GString;
class GOPageImp;
class GOPageSignature;
class GOResourceManager;

class GOPage : public GOObject, public GRefCount, public GOContainer, public GOTransparencyGroup {
public:
    typedef GRectBase<double> Rect;
    enum PageBoxType : int32_t { kMediaBox = 1, kCropBox = 2, kArtBox = 3, kTrimBox = 4, kBleedBox = 5 };

    static constexpr int32_t kKind = 3;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    // Signal sent by NotifyChanged, with a GSharedObject of the page.
    static constexpr int32_t kPageChangedSignal = 314;
    // Signal sent by SetBox and RemoveBox, with a GPair of the page and the box type.
    static constexpr int32_t kPageBoxChangedSignal = 311;
    // Signals sent, in this order, after WriteContent stored a new content.
    static constexpr int32_t kContentRegeneratedSignal = 310;
    static constexpr int32_t kContentWrittenSignal = 309;
    // Orientations of GetOrientation.
    static constexpr int32_t kPortrait = 580;
    static constexpr int32_t kLandscape = 581;
    static constexpr int32_t kSquare = 582;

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
    // Drops what the page has made of its dictionary (parsed content,
    // resources, annotation objects), so that the next GetContent reads the
    // entries as they stand now; unsaved changes to them are lost.
    void ForgetContent();

    // The page's annotation objects, made from "Annots" on the first call
    // and owned by the page. An entry that makes none (no dictionary) is
    // passed over and the failure kept: the later entries still count.
    GTable<GOAnnotation*>& GetAnnotations();
    // How many entries of "Annots" made no annotation.
    int32_t GetAnnotationFailureCount() const { return static_cast<int32_t>(fAnnotationFailures.size()); }
    GOAnnotation* GetAnnotation(int32_t index);
    // The length of "Annots", without making annotation objects.
    int32_t GetAnnotationCount() const;
    // Appends the annotation's dictionary to "Annots"; the page takes the
    // object over and keeps it in its table. Needs the annotation
    // permission for a "Text" annotation, else the modify permission.
    void AddAnnotation(GOAnnotation* annotation);
    // The same; without `announce` the caller tells of the change as part
    // of a larger one (an import of annotations).
    void AddAnnotation(GOAnnotation* annotation, bool announce);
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

    // The matrix from default user space to the view of box `box`: its
    // displayed lower-left corner at the origin, turned by the rotation.
    virtual void GetPageMatrix(GMatrixBase<double>& out, int32_t box) const;
    // The rotation of the nearest node, from the page up, that has one, as
    // stored (not brought to 0..359); 0 when none has.
    virtual int32_t GetRotate() const;

    // --- boxes and attributes ---
    // The box with its inheritance and fallbacks; with `clip` (not for the
    // media box) cut to the media box, all-zero when nothing is left.
    Rect GetBox(int32_t type, bool clip) const;
    // Writes the box; with `adjust` the other boxes are brought into the
    // media box, or the media box grown around them.
    void SetBox(int32_t type, const Rect& box, bool adjust);
    // Removes the page's own box (the media box stays).
    void RemoveBox(int32_t type);
    // Maps every box the page has through `matrix` (in the rotated view of
    // the crop box with `inViewSpace`).
    void TransformBoxes(const GMatrixBase<double>& matrix, bool inViewSpace);
    // kPortrait, kLandscape or kSquare as the page is displayed.
    int32_t GetOrientation(int32_t type) const;
    // Stores the rotation brought to 0..359 unless the page already has it.
    void SetRotate(int32_t degrees);
    // "UserUnit" of the page itself: false and 1 without one.
    bool GetUserUnit(double& out) const;
    bool GetUserUnit(long& out) const;
    void SetUserUnit(double unit);
    bool RemoveUserUnit();
    void RemovePieceInfo();
    void RemovePieceInfoEntry(const GBuffer& name);
    void GetPieceInfoNames(GTable<GString>& out) const;
    // "LastModified" becomes the current time.
    void SetLastModified();
    // The page's transparency group. Setting its colour space writes the
    // page dictionary: a walk over the page does it, never a walk over the
    // content alone, which may run inside the parse of that content.
    bool IsTransparencyGroup() const override;
    void RemoveTransparencyGroup() override;
    GOColorSpaceResource* GetGroupColorSpace() override;
    void SetGroupColorSpace(GOColorSpaceResource* space) override;
    bool IsKnockout() const override;
    void SetKnockout(bool knockout) override;
    bool IsIsolated() const override;
    void SetIsolated(bool isolated) override;
    // The "Group" dictionary, made (or given "S" /Transparency) when needed.
    GADict GetGroupDict();
    // Puts `box` in front of the page's crop box for other viewers; the
    // page's own crop box is kept in the view-mode dictionary.
    virtual void SetAlternateCropBox(const Rect& box);
    virtual void RemoveAlternateCropBox();

    // --- content ---
    // The page's own content streams, in order. An element of a Contents
    // array that is no stream raises the object layer's exception, unless
    // `skipOthers` (reading the content: such an element holds none).
    void CollectContentStreams(GTable<GAStream>& out, bool skipOthers = false);
    // The parsed content, made on the first call and kept.
    GOContent* GetContent() override;
    // Whether the content tree is built.
    bool HasContent() const { return fContent != nullptr; }
    // Streams the content to the visitor object by object, keeping no tree.
    void ProcessContentOnce(GOVisitor& visitor);
    // Writes a changed, completely read content back as the page's content
    // stream (Flate-compressed with `compress`); whether it wrote. A content
    // that was not read completely is never written. When the writing
    // fails the page keeps its content and resources and the failure is
    // thrown. Then, written or not, the changed appearances of the loaded
    // annotations are written back.
    bool WriteContent(bool compress);
    // Puts a generated content in front of the page for other viewers; the
    // page's own content and resources move to the view-mode dictionary.
    virtual void SetAlternateContent(GOContent* content);
    virtual void RemoveAlternateContent();
    void MoveContentToViewModeSupport();

protected:
    int32_t fIndex;
    GADict fDict;
    GODocument* fDocument;  // not owned: pages do not outlive their document

private:
    // The page's own part of WriteContent.
    bool WritePageContent(bool compress);
    // The default colour spaces of the page's resources, read at construction.
    void LoadDefaults();
    // The box as stored on the page or inherited, with the fallbacks.
    Rect LookUpBox(int32_t type) const;
    // Clips or removes a box that does not lie inside the media box.
    void FitBoxToMediaBox(int32_t type, const Rect& media);
    void SendBoxChanged(int32_t type);
    // A change of the boxes or the rotation: the outermost one tells the
    // document's listeners once it is made.
    struct BoxChangeScope;
    void SendContentSignal(int32_t id);
    // Hands the visitor's handler one failure per Properties resource that
    // the content's marked content names and the resources lack, the first
    // time a walk of the page in its document meets it: the page is read
    // on all the same, and the report names each missing resource once.
    void ReportMissingProperties(GOVisitor& visitor, const GOContent& content);

    GOPageImp* fImp;  // owned
    int32_t fBoxChanges = 0;  // box changes under way
    GOResourceManager* fResourceManager = nullptr;  // owned, with its chain of parents
    GTable<GOAnnotation*>* fAnnotations = nullptr;   // owned, with the objects in it
    // Why entries of "Annots" made no annotation; every walk of the page
    // hands them to its visitor's handler.
    std::vector<std::exception_ptr> fAnnotationFailures;
    GOPageContent* fContent = nullptr;               // owned; parsed on first request
    GSharedObject<GOColorSpaceResource> fGroupColorSpace;
};

#include "GConcreteValueImp.h"

// Page boxes travel as action parameters.
template <>
struct GValueTypeOf<GOPage::PageBoxType> {
    static constexpr uint32_t kType = GValueImp::kTypePageBoxType;
};
