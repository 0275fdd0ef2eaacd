#pragma once
// Edited content written back into engine content. Every editable object's
// binding points at the engine element written for it last time and says
// what changed since: the writer keeps an unchanged element untouched,
// rewrites only the changed aspects of a changed one, makes elements for
// new objects, and leaves the engine content in the order of the editable
// tree. Groups with a transparency become form XObjects, layers optional
// content, objects inside a clipping path the clips of their group.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "ClipLists.h"
#include "ContentClasses.h"
#include "GSharedObject.h"
#include "Geometry.h"
#include "ImageWriter.h"

class GOClippingObject;
class GOContent;
class GOContentObject;
class GODocument;
class GOForm;
class GOImage;
class GOGraphicsState;
class GOMarkedContainer;
class GOObject;
class GOPath;
class GOText;

namespace KvelDoc {

class PdfContentObject;
class PdfPaintWriter;
class PdfPatternCache;

// Writes the whole content into the target and answers whether a geometry,
// glyph run, stroke style or matrix was rewritten. A content whose binding
// cannot be updated in place (no engine content, or a pattern's cell) is
// written from scratch: the target is emptied first, and no binding keeps
// a link into what was written. Callers outside the writer pass false for
// both inherited flags. A tree nested deeper than any walk of it can go
// raises SaveException (unknown) before anything is written.
bool CreatePdfContent(GOContent& target, Content& content, PdfPatternCache& patterns, bool inheritedTransform,
                      bool inheritedChange, const KvelObj::Transformation& base);
// The same for the children of a group (the group itself is left alone),
// under the given clips.
bool CreatePdfGroupContent(GOContent& target, Group& group, PdfPatternCache& patterns, bool inheritedTransform,
                           bool inheritedChange, const KvelObj::Transformation& base, bool markAll,
                           const ClipList& clips);

// Makes the writer the document model's writer of contents into forms.
void RegisterPdfFormContentWriter();

// The kinds of writing an object needs.
enum : int32_t { kWritePlain = 0, kWriteImage = 5, kWriteForm = 7 };
// A form, or a group with a transparency, is written as a form XObject; a
// fillable filled with a picture that has colours, or one whose
// transparency is a stencil mask, as an image.
int32_t ObjectWriteKind(ContentObject& object);
// The paint's colours have entries or the registration flag.
bool PictureHasColors(const KvelPaint::Paint& paint);
// A picture fill whose image already holds it, colours the editor cannot
// name included: its image is kept as it is rather than lost.
bool KeepsItsImage(Fillable& object);

class PdfContentCreator : public VisitorBase {
public:
    PdfContentCreator(GOContent& target, GODocument& document, Content* content, PdfPatternCache& patterns,
                      const KvelObj::Transformation& base, bool markAll, const ClipList& clips, Group* root,
                      bool inheritedTransform, bool inheritedChange);
    ~PdfContentCreator() override;
    PdfContentCreator(const PdfContentCreator&) = delete;
    PdfContentCreator& operator=(const PdfContentCreator&) = delete;

    bool VisitForm(Form& object) override;
    bool VisitLayer(Layer& object) override;
    bool VisitMarkedGroup(MarkedGroup& object) override;
    bool VisitGroup(Group& object) override;
    bool VisitText(Text& object) override;
    bool VisitShape(Shape& object) override;
    bool VisitContent(Content& object) override;
    void LeaveForm(Form& object) override { EndGroup(object); }
    void LeaveLayer(Layer& object) override { EndGroup(object); }
    void LeaveMarkedGroup(MarkedGroup& object) override { EndGroup(object); }
    void LeaveGroup(Group& object) override { EndGroup(object); }
    void LeaveContentObject(ContentObject& object) override { EndContentObject(object); }
    void LeaveContent(Content& object) override;

    bool IsGeometryChanged() const { return fGeometryChanged; }

    // The object's binding, its elements moved into the target after the
    // anchor (a clipping path's stay where they are).
    std::shared_ptr<PdfContentObject> AdoptBinding(ContentObject& object);
    // Takes the element out of its content and puts it next to the anchor
    // (before it with the flag), or at the front without an anchor.
    void InsertAfterAnchor(GOContentObject* element, GOContentObject* anchor, bool before);
    // The binding's engine object, wrapped in the marked content its mark
    // writer asks for, next to the anchor.
    void PlaceElement(ContentObject& object, GOContentObject* anchor, bool before);
    // The base composed with the object's absolute transformation.
    void SetElementMatrix(GOGraphicsState& state, ContentObject& object, const KvelObj::Transformation& base);
    bool InheritedMatrixChanged() const;
    bool TransparencyNeedsWriting(ContentObject& object);
    static bool IsWrappedInMarkedContent(ContentObject& object);
    static bool HasOwnElement(ContentObject& object);
    // The group's box, in its own space, as the form's "BBox".
    static void SetFormBoundingBox(GOForm& form, Group& group);
    // The current clips as one clipping object (none for no clips).
    GSharedObject<GOClippingObject> CombinedCurrentClips() const;

    GOContentObject* GetAnchor() const { return fAnchor; }
    GODocument& GetDocument() const { return *fDocument; }
    PdfPaintWriter& GetPaintWriter() { return *fPaints; }
    const KvelObj::Transformation& GetBaseTransformation() const { return fBase; }
    bool IsMarkAll() const { return fMarkAll; }

private:
    // The common start of group visits: the group's pending clips and clips
    // pushed, its binding adopted; null (and whether to descend) for a group
    // inside a clip or the root group.
    std::shared_ptr<PdfContentObject> EnterGroup(Group& group, bool& descend);
    void EndGroup(Group& group);
    void EndContentObject(ContentObject& object);
    void PushGroupClips(Group& group);
    void PopGroupClips(Group& group);
    ClipList BuildClips(Group& group);
    void PushPendingClips() { fPendingClips.emplace_back(); }
    void ApplyPendingClips();
    void PushStacks(ContentObject& object, const PdfContentObject& binding);
    // The form of a layer or marked group written as a form XObject.
    GOForm* WriteFormGroup(Group& group, PdfContentObject& binding);
    void PlaceFormInContainer(Group& group, PdfContentObject& binding, GOMarkedContainer* container);
    // Whether the transparency needed writing.
    bool WriteFormTransparency(Group& group, GOForm& form, GOGraphicsState& state);
    bool WriteMarkedGroupWithRecord(Group& group, PdfContentObject& binding);
    void WriteFormOpi(Form& form);
    GOMarkedContainer* FindReadContainer(MarkedGroup& group);
    bool WriteChildrenInto(GOContent& target, Group& group, const KvelObj::Transformation& base, bool markAll,
                           const ClipList& clips);

    // Leaves.
    GOPath* UpdatePathElement(Fillable& object, PdfContentObject& binding, int32_t kind);
    GOText* UpdateTextElement(Text& object, PdfContentObject& binding, int32_t kind);
    void RemoveStaleSecondElement(ContentObject& object, PdfContentObject& binding, int32_t kind);
    void WriteStrokeStyle(GOGraphicsState& state, Strokable& object);
    // Each answers whether it changed the state. `readElement`: the state is
    // that of the element the object was read from (or last written as).
    bool WriteFillOf(Fillable& object, PdfContentObject& binding, GOGraphicsState& state, bool text,
                     bool readElement);
    bool WriteStrokePart(Strokable& object, PdfContentObject& binding, GOGraphicsState& state, bool text,
                         bool readElement);
    void WritePictureFill(Fillable& object, PdfContentObject& binding);
    void WriteStencilMaskImage(Fillable& object, PdfContentObject& binding);
    // A new image of the object, before its stroke element (or after the
    // anchor) in the place of the image it had; every aspect is written.
    void PlaceNewImage(PdfContentObject& binding, GOImage* made);
    // The clip of the object's own outline within the current clips, given
    // to the image when its group or content ends.
    void RecordObjectClip(Fillable& object, PdfContentObject& binding, GOImage& image);
    void WriteObjectTransparency(Blendable& object, GOGraphicsState& state, GOContentObject& element);
    void ReportSaveError(int32_t kind, ContentObject& object);

    friend class ClipCreator;

    GOContent* fTarget;
    GODocument* fDocument;
    PdfPatternCache& fPatterns;
    std::unique_ptr<PdfPaintWriter> fPaints;
    ImageCache fImages;
    KvelObj::Transformation fBase;
    bool fMarkAll;
    std::vector<ClipList> fClipStack;
    ClipList fCurrentClips;
    GOContentObject* fAnchor = nullptr;
    Group* fRoot;
    std::vector<bool> fInheritedTransform;
    std::vector<bool> fInheritedChange;
    bool fGeometryChanged = false;
    std::map<GOContentObject*, GOMarkedContainer*> fMarkedContainers;
    std::vector<std::map<GOContentObject*, GSharedObject<GOClippingObject>>> fPendingClips;
};

}  // namespace KvelDoc
