/*
 * Lays a varnish object over the paths, text, images, forms and shadings the walk meets. The
 * Change methods take the colour from GetVarnishColor, which makes it once and keeps it until
 * VisitDocument drops it. CopyPainted and CopyMask start from a copy of the source,
 * CoverWithRectangle from a fresh graphics state; all three end in InsertAfter, which takes
 * ownership, places the object and records the hit. Without a current document no colour can be
 * made, and nothing is inserted.
 */
#include "GOVChangeCreateVarnish.h"

#include <algorithm>
#include <memory>

#include "GADoc.h"
#include "GOCloneStrategyShallow.h"
#include "GOColorSpaceResource.h"
#include "GOContent.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOFormContent.h"
#include "GOGraphicsState.h"
#include "GOImage.h"
#include "GOInlineImage.h"
#include "GOObjectFactory.h"
#include "GOPageContent.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOSubPath.h"
#include "GOText.h"
#include "GOTintValue.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectOperator.h"
#include "GOVSelectStackToUser.h"
#include "GOVSetLastAdded.h"
#include "GOValueDict.h"
#include "GSharedObject.h"
#include "GStringTable.h"

namespace {
constexpr int32_t kGOVVarnishName = 410360;
constexpr int32_t kGOVVarnishMessage = 4308112;
constexpr int32_t kGOVVarnishReport = 308112;
constexpr uint32_t kGOVVarnishCategory = 0xC01F080u;
constexpr int32_t kGOVVarnishNonZero = 2;

// Marks a new object as added last.
void GOVVarnishMarkAdded(GOObject* object) {
    GOVSetLastAdded mark(true);
    mark.VisitObject(object);
}

// Clears the selection stack of a new object.
void GOVVarnishClearSelection(GOObject* object) { GOVSelectOperator(GOVSelectOperator::kClearStack).Apply(object); }

// A shallow copy of the object, of its own class; null otherwise.
template <class Object>
Object* GOVVarnishCopy(Object* source) {
    // Clone answers with the base type, so the cast decides whether the copy is usable. One of
    // another class is deleted here, and callers only have to test for null.
    GOCloneStrategyShallow shallow;
    GOObject* made = source->Clone(shallow);
    auto* copy = dynamic_cast<Object*>(made);
    if (!copy) delete made;
    return copy;
}
// A recoloured fill keeps the source's way of filling.
void GOVVarnishKeepFill(GOPath& copy, const GOPath& source) { copy.SetFillRule(source.GetFillRule()); }
void GOVVarnishKeepFill(GOText& copy, const GOText& source) { copy.SetFilled(source.GetFill()); }
}  // namespace

GOVChangeCreateVarnish::GOVChangeCreateVarnish(const GString& name, bool overprint)
    : fName(name), fOverprint(overprint) {
    // Contents of pages and of forms are both walked, so an object inside a form gets its varnish
    // in that form's content, not in the page's.
    GetStrategy().AddTypes(GOTypeSet(GOPageContent::kKind));
    GetStrategy().AddTypes(GOTypeSet(GOFormContent::kKind));
    // What is inserted lies behind the walk and is not met again.
    GetStrategy().SetVisitsBackwards(true);
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVVarnishCategory);
}

// A colour already made goes along, so a copy taken during a document paints with the same
// Separation space instead of making a second one.
GOVChangeCreateVarnish::GOVChangeCreateVarnish(const GOVChangeCreateVarnish& other)
    : GOVDefaultChange(other), fName(other.fName), fOverprint(other.fOverprint), fVarnish(other.fVarnish) {}

void GOVChangeCreateVarnish::Register() {
    GOVRegistry::RegisterPrototype(new GOVChangeCreateVarnish(GString(), false));
}

void GOVChangeCreateVarnish::VisitDocument(GODocument* object) {
    // Dropped before the walk starts, since the walk leads to the Change methods that use it. The
    // old space was created in the previous document and must not end up in objects of this one.
    fVarnish = GOColorSpec();
    GOVDefaultChange::VisitDocument(object);
}

GOVisitorBase* GOVChangeCreateVarnish::Clone() const {
    auto* clone = new GOVChangeCreateVarnish(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeCreateVarnish::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kSelectAll));
    AppendStep(out, new GOVSetLastAdded(false));
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kPop));
    AppendStep(out, Clone());
}

void GOVChangeCreateVarnish::GetName(GString& out) const { GStringTable::GetString(kGOVVarnishName, out); }

// The keys 1 and 2 are the stored format: LoadParameters reads the same numbers with the same
// types.
void GOVChangeCreateVarnish::SaveParameters(GOValueDict& stored) {
    stored.PutString(1, fName);
    stored.PutBool(2, fOverprint);
}

void GOVChangeCreateVarnish::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::TakeString(stored, 1, fName);
    GOVDocumentSupport::TakeBool(stored, 2, fOverprint);
    UpdateParameters();
}

void GOVChangeCreateVarnish::PublishParameters() {
    SetParameter(GBuffer("VarnishName"), GValue(fName));
    SetParameter(GBuffer("Overprint"), GValue(fOverprint));
}

void GOVChangeCreateVarnish::UpdateParameters() {
    ReplaceParameter(GBuffer("VarnishName"), GValue(fName));
    ReplaceParameter(GBuffer("Overprint"), GValue(fOverprint));
}

// Takes the published values back into the fields. A colour already made keeps its old ink name,
// because GetVarnishColor reads fName only while it has no colour; a new name takes effect after
// the next VisitDocument.
void GOVChangeCreateVarnish::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "VarnishName", fName);
    GOVDocumentSupport::ReadParameter(*this, "Overprint", fOverprint);
}

void GOVChangeCreateVarnish::SetUpMessages() {
    SetMessage(kGOVVarnishMessage);
    SetRecordText(GBuffer("VarnishName"), fName);
}

bool GOVChangeCreateVarnish::WriteRecordReport(XAReportRecordCursor& record) {
    return WriteFixedRecord(record, kGOVVarnishReport);
}

const GOColorSpec& GOVChangeCreateVarnish::GetVarnishColor() {
    // Having a space marks the colour as made. Without a current document the empty colour is
    // returned and nothing is remembered, so a later call tries again; callers therefore test
    // HasColorSpace.
    if (fVarnish.HasColorSpace()) return fVarnish;
    GODocument* document = GOContext::CurrentDocument();
    if (!document) return fVarnish;
    GSharedObject<GOColorSpaceResource> space(
        GOObjectFactory::GetInstance()->CreateCMYKSeparationSpace(document->GetGADoc(), fName, 0, 0, 0, 0));
    // Tint 1.0 is the full varnish ink, while the four zeros given for the alternate leave cyan,
    // magenta, yellow and black empty.
    fVarnish = GOColorSpec(space.Get(), new GOTintValue(1.0));
    return fVarnish;
}

int32_t GOVChangeCreateVarnish::InsertAfter(GOElement* source, GOContentObject* made) {
    // Held from the start, so that each failing way out deletes the object. It is released only
    // once InsertRelative has accepted it, because the content owns it from then on.
    std::unique_ptr<GOContentObject> held(made);
    const GTable<GOContent*>& contents = GOContext::ContentStack();
    GOContent* content = contents.Count() > 0 ? contents[contents.Count() - 1] : nullptr;
    if (!content || content->InsertRelative(source, held.get(), false) < 0) return 0;
    held.release();
    LogHit();
    return 3;
}

template <class Painted>
int32_t GOVChangeCreateVarnish::CopyPainted(Painted* source) {
    const GOColorSpec& varnish = GetVarnishColor();
    if (!varnish.HasColorSpace()) return 0;
    Painted* copy = GOVVarnishCopy(source);
    if (!copy) return 0;
    // Fill and stroke are treated apart: a path that does both gets the varnish for both, and one
    // that only strokes does not begin to fill.
    if (copy->IsFilled()) {
        copy->SetFillOverprint(fOverprint);
        copy->SetFillColor(varnish);
        GOVVarnishKeepFill(*copy, *source);
    }
    if (copy->IsStroked()) {
        copy->SetStrokeOverprint(fOverprint);
        copy->SetStrokeColor(varnish);
        copy->SetStroked(true);
    }
    GOVVarnishClearSelection(copy);
    GOVSelectStackToUser().VisitObject(copy);
    // Marked before the insertion, because InsertAfter deletes the copy when it cannot place it
    // and the pointer is then no longer valid.
    GOVVarnishMarkAdded(copy);
    return InsertAfter(source, copy);
}

int32_t GOVChangeCreateVarnish::ChangePath(GOPath* object) { return object ? CopyPainted(object) : 0; }

int32_t GOVChangeCreateVarnish::ChangeText(GOText* object) { return object ? CopyPainted(object) : 0; }

// An image mask is a stencil painted in one colour, so a recoloured copy keeps its exact shape,
// where a rectangle would cover the whole image square.
template <class Image>
int32_t GOVChangeCreateVarnish::CopyMask(Image* source) {
    const GOColorSpec& varnish = GetVarnishColor();
    if (!varnish.HasColorSpace()) return 0;
    Image* copy = GOVVarnishCopy(source);
    if (!copy) return 0;
    copy->SetMaskColor(varnish);
    copy->SetFillOverprint(fOverprint);
    copy->SetStrokeOverprint(fOverprint);
    GOVVarnishMarkAdded(copy);
    GOVVarnishClearSelection(copy);
    return InsertAfter(source, copy);
}

int32_t GOVChangeCreateVarnish::CoverWithRectangle(GOElement* source, const GRectBase<double>& rect,
                                                   const GMatrixBase<double>& matrix, bool stroked) {
    const GOColorSpec& varnish = GetVarnishColor();
    if (!varnish.HasColorSpace()) return 0;
    GOGraphicsState state;
    state.SetMatrixState(source->GetMatrixState());
    state.SetTransparencyState(source->GetTransparencyState());
    state.SetClip(source->GetClip());
    // The transparency state was just taken from the source. It is made this state's own before
    // the setters below, so that nothing they write can reach the source.
    state.MakeTransparencyStateUnique();
    state.SetFillColor(varnish);
    state.SetStrokeColor(varnish);
    state.SetFillOverprint(fOverprint);
    state.SetStrokeOverprint(fOverprint);
    // Replaces the matrix that came with the source's matrix state, since `rect` is measured in
    // the coordinates of `matrix`.
    state.SetMatrix(matrix);
    state.SetStroked(stroked);
    std::unique_ptr<GOPath> path(new GOPath());
    path->SetGraphicsState(state);
    auto* rectangle = new GOSubPath();
    rectangle->SetRectangle(rect);
    path->AppendSubPath(rectangle);
    path->SetFillRule(kGOVVarnishNonZero);
    path->SetStroked(stroked);
    GOVVarnishMarkAdded(path.get());
    return InsertAfter(source, path.release());
}

int32_t GOVChangeCreateVarnish::ChangeImage(GOImage* object) {
    if (!object) return 0;
    if (object->IsImageMask()) return CopyMask(object);
    GMatrixBase<double> matrix;
    object->GetMatrix(matrix);
    // An image fills the unit square of its own space, so its matrix places the rectangle: with
    // [200 0 0 100 50 60] it covers x from 50 to 250 and y from 60 to 160.
    return CoverWithRectangle(object, GRectBase<double>(0, 0, 1, 1), matrix, false);
}

int32_t GOVChangeCreateVarnish::ChangeInlineImage(GOInlineImage* object) {
    if (!object) return 0;
    if (object->IsImageMask()) return CopyMask(object);
    GMatrixBase<double> matrix;
    object->GetMatrix(matrix);
    return CoverWithRectangle(object, GRectBase<double>(0, 0, 1, 1), matrix, false);
}

int32_t GOVChangeCreateVarnish::ChangeBeginForm(GOForm* object) {
    if (!object) return 0;
    GRectBase<double> box;
    object->GetBoundingBox(box);
    // The box is already in the coordinates of the surrounding content, hence the identity matrix;
    // the form's own matrix would place it a second time.
    return CoverWithRectangle(object, box, GMatrixBase<double>(), false);
}

int32_t GOVChangeCreateVarnish::ChangeShading(GOShading* object) {
    if (!object) return 0;
    // The shading's box as placed, already cut by its clip, then by the
    // square that bounds an unclipped shading.
    GRectBase<double> box;
    object->GetBoundingBox(box);
    // Each side is limited on its own: a box reaching from -20000 to 300 in x becomes -15000 to
    // 300.
    GRectBase<double> cut(std::max(box.left, -kShadingLimit), std::max(box.bottom, -kShadingLimit),
                          std::min(box.right, kShadingLimit), std::min(box.top, kShadingLimit));
    // A box wholly beyond the limit turns over: 16000 to 17000 gives left 16000 and right 15000.
    // It becomes an empty rectangle, which is still handed on for insertion. The negated tests
    // also catch NaN, for which both comparisons are false.
    if (!(cut.left < cut.right) || !(cut.bottom < cut.top)) cut = GRectBase<double>(0, 0, 0, 0);
    return CoverWithRectangle(object, cut, GMatrixBase<double>(), true);
}
