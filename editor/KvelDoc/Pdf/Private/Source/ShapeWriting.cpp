// The leaves of the content writer: shapes become paths, texts engine
// texts, picture fills image XObjects drawn under a clip of the object's
// outline with the path or text kept after them for the stroke.
#include <memory>
#include <optional>
#include <stdexcept>

#include "ApplicationFolders.h"
#include "ClipWriter.h"
#include "ColorantMap.h"
#include "ContentClasses.h"
#include "Document.h"
#include "DocumentSave.h"
#include "EmbeddedPictureSource.h"
#include "ErrorAggregator.h"
#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingObject.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOGraphicsState.h"
#include "GOImage.h"
#include "GOInlineImage.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOText.h"
#include "GTable.h"
#include "ImageWriter.h"
#include "Paint.h"
#include "PdfBindings.h"
#include "PdfContentCreator.h"
#include "PdfPaintWriter.h"
#include "PicturePaint.h"
#include "Text.h"
#include "Transparency.h"
#include "TransparencyWriter.h"
#include "ValueConversions.h"

namespace KvelDoc {

namespace {

using KvelObj::Transformation;

// Both visits ask this before they adopt a binding: a leaf inside a clipping path gets no element
// of its own from them, and they return false for it.
bool LeafInsideClip(ContentObject& object) {
    auto* clippable = dynamic_cast<Clippable*>(&object);
    return clippable != nullptr && clippable->IsInsideClippingPath();
}

bool IsPaintOf(const Fillable::PaintPointer& paint, KvelPaint::Paint::Type type) {
    return KvelPaint::GetType(paint) == type;
}

// Null is accepted, so the result of a failed dynamic_cast can be passed straight in. An element
// without a parent is left alone.
void RemoveLeafElement(GOContentObject* element) {
    if (element == nullptr) return;
    if (GOContent* parent = element->GetParent()) parent->Delete(element);
}

// Editor joins and caps (round, bevel or square, miter or butt as 0, 1, 2)
// as the engine's codes.
int32_t LineCodeToEngine(int32_t value) { return value == 0 ? 1 : (value == 1 ? 2 : 0); }

double LengthToPoints(int32_t units) { return UnitsToPoints(units); }

// Whether an element keeps the colour it holds for the paint: the very paint
// it was read with (or last written for), or a flat paint that still reads
// as its colour, prints as before, where the paint's process tints written
// again would turn an RGB, gray or Lab colour or shading into a CMYK one
// that prints a shade off. A pattern's cell may change on its own: its
// pattern is kept only while the cell needs no writing.
bool KeepsElementColor(const Fillable::PaintPointer& paint, bool held, const GOColorSpec& color, bool overprint,
                       int32_t overprintMode) {
    const KvelPaint::Paint::Type type = KvelPaint::GetType(paint);
    // A picture is painted by an image rather than by a colour of the element, so there is never
    // an element colour to keep for it.
    if (type == KvelPaint::Paint::Picture || type == KvelPaint::Paint::None) return false;
    if (type == KvelPaint::Paint::Pattern) return held && !PdfPaintWriter::PatternNeedsWriting(paint);
    if (held) return true;
    if (type != KvelPaint::Paint::Flat) return false;
    // The element's colour is turned into process tints under its own overprint settings and must
    // equal the paint's tint list exactly. A colour that yields no tints is not kept.
    const std::optional<KvelColor::TintList> tints = ProcessColorTints(color, overprint, overprintMode == 1);
    return tints && *tints == static_cast<const KvelPaint::FlatPaint&>(*paint).GetColor();
}

// The object property under which a shading taken out of the content is kept alive.
constexpr long kKeptShadingKey = static_cast<long>(KvelSys::Core::FourCharCode("ShdK"));

}  // namespace

// Drops the element bound beside the path or text when the new kind of writing has no use for it.
// The update methods call it after the main element is settled, and on every way that drops the
// element the binding's pointer is reset, so it can't point at something already removed.
void PdfContentCreator::RemoveStaleSecondElement(ContentObject& object, PdfContentObject& binding, int32_t kind) {
    GOObject* auxiliary = binding.GetAuxiliaryObject();
    if (auxiliary == nullptr) return;
    // An image may still hold the right picture. Whether it does is decided later, by
    // WritePictureFill or WriteStencilMaskImage.
    if (kind == kWriteImage && dynamic_cast<GOImage*>(auxiliary) != nullptr) return;
    if (auto* shading = dynamic_cast<GOShading*>(auxiliary)) {
        // A shading paint read from it still draws on it: it leaves the
        // content but lives on with the object.
        if (GOContent* parent = shading->GetParent()) parent->Remove(shading);
        // Remove only detaches the shading, where Delete would take it away for good. From here
        // the shared pointer in the object's properties owns it.
        object.GetProperties().Set<std::shared_ptr<GOContentObject>>(kKeptShadingKey,
                                                                     std::shared_ptr<GOContentObject>(shading));
    } else {
        RemoveLeafElement(dynamic_cast<GOContentObject*>(auxiliary));
    }
    binding.SetAuxiliaryObject(nullptr);
}

namespace {

// The element of a leaf: kept, made from the clip the object was, or made
// anew; `wanted` says whether the object needs one at all.
template <class Element, class ClipElement, class FromClip, class NoFill>
Element* UpdateLeafElement(PdfContentCreator& creator, PdfContentObject& binding, bool wanted, bool image,
                           FromClip fromClip, NoFill noFill) {
    // Four cases follow: an element of the right type is kept, or deleted if not wanted; a clip
    // element is turned into a painting one; an element of another type is deleted; and without an
    // element a new one is made. The result is null exactly when none is wanted.
    GOContentObject* engine = binding.GetEngineObject();
    if (auto* existing = dynamic_cast<Element*>(engine)) {
        if (wanted) return existing;
        RemoveLeafElement(existing);
        binding.SetEngineObject(nullptr);
        return nullptr;
    }
    if (auto* clip = dynamic_cast<ClipElement*>(engine)) {
        // The binding lets go of the clip element but does not delete it, and fromClip still reads
        // from it below.
        binding.SetEngineObject(nullptr);
        if (!wanted) return nullptr;
        Element* made = fromClip(*clip);
        binding.SetEngineObject(made);
        // What came from the clip is only a starting point, so every part is marked for writing in
        // the steps that follow.
        binding.SetChanges(PdfContentObject::kAllChanges);
        creator.InsertAfterAnchor(made, creator.GetAnchor(), false);
        return made;
    }
    if (engine != nullptr) {
        RemoveLeafElement(engine);
        binding.SetEngineObject(nullptr);
    }
    if (!wanted) return nullptr;
    auto* made = new Element();
    binding.SetEngineObject(made);
    creator.InsertAfterAnchor(made, creator.GetAnchor(), false);
    // The mask 0x057 is 0x001, 0x002, 0x004, 0x010 and 0x040: outline, matrix, line style, stroke
    // paint and clip. The fill bit 0x008 and the mask bit 0x020 are left out because they concern
    // the image.
    if (image) {
        // The image paints the fill; the element carries the stroke.
        binding.SetChanges(0x057);
        // The fill is switched off in the state at once, or the new element would paint over the
        // image.
        GOGraphicsState state;
        made->GetGraphicsState(state);
        noFill(state);
        made->SetGraphicsState(state);
    } else {
        binding.SetChanges(PdfContentObject::kAllChanges);
    }
    return made;
}

}  // namespace

GOPath* PdfContentCreator::UpdatePathElement(Fillable& object, PdfContentObject& binding, int32_t kind) {
    auto* strokable = dynamic_cast<Strokable*>(&object);
    // With an image painting the fill, a path is needed only to carry a stroke, so an unstroked
    // shape gets null here and callers must test for it.
    const bool wanted = kind != kWriteImage || (strokable != nullptr && strokable->IsStroked());
    GOPath* path = UpdateLeafElement<GOPath, GOClipPath>(
        *this, binding, wanted, kind == kWriteImage,
        [](GOClipPath& clip) {
            GOGraphicsState state;
            clip.GetGraphicsState(state);
            return new GOPath(clip, state);
        },
        [](GOGraphicsState& state) { state.SetFillType(0); });
    RemoveStaleSecondElement(object, binding, kind);
    return path;
}

GOText* PdfContentCreator::UpdateTextElement(Text& object, PdfContentObject& binding, int32_t kind) {
    const bool wanted = kind != kWriteImage || object.IsStroked();
    GOText* text = UpdateLeafElement<GOText, GOClipText>(
        *this, binding, wanted, kind == kWriteImage,
        [](GOClipText& clip) {
            // Only the matrix is taken over from the clip text; the rest of the state starts from
            // its defaults. A clip path, by contrast, hands over its whole state.
            GOGraphicsState state;
            GMatrixBase<double> matrix;
            clip.GetMatrix(matrix);
            state.SetMatrix(matrix);
            return new GOText(clip, state);
        },
        [](GOGraphicsState& state) { state.SetTextFill(0); });
    RemoveStaleSecondElement(object, binding, kind);
    return text;
}

void PdfContentCreator::WriteStrokeStyle(GOGraphicsState& state, Strokable& object) {
    state.SetLineWidth(LengthToPoints(object.GetLineWidth()));
    // The editor's join 0 (round) becomes 1, 1 (bevel) becomes 2 and 2 (miter) becomes 0; caps
    // follow the same table. Widths, dash lengths and the dash phase are converted to points, but
    // the miter limit is passed as it is.
    state.SetLineJoin(LineCodeToEngine(object.GetLineJoin()));
    state.SetLineCap(LineCodeToEngine(object.GetLineCap()));
    state.SetMiterLimit(object.GetMiterLimit());
    GTable<double> dashes;
    for (int32_t length : object.GetDashArray()) dashes.Append(LengthToPoints(length));
    state.SetDash(dashes, LengthToPoints(object.GetDashPhase()));
}

// Writes the changed stroke settings, matrix and clip into `state`, which is the caller's copy:
// nothing reaches the element until the caller sets the state back. The result tells whether that
// is needed. `readElement` must be true only for an element that was already there before this
// visit.
bool PdfContentCreator::WriteStrokePart(Strokable& object, PdfContentObject& binding, GOGraphicsState& state,
                                        bool text, bool readElement) {
    const bool stroked = object.IsStroked();
    bool touched = false;
    // A stroke can't be painted with a picture. The error is reported and the element's stroke
    // settings stay as they are, while the matrix and clip below are still written.
    if (stroked && IsPaintOf(object.StrokePaint(), KvelPaint::Paint::Picture)) {
        ReportSaveError(SaveException::kImageInStroke, object);
    } else {
        if (binding.HasChanges(0x004)) {
            touched = true;
            if (text)
                state.SetTextStroked(stroked);
            else
                state.SetStroked(stroked);
            WriteStrokeStyle(state, object);
            fGeometryChanged = true;
        }
        // The stroked flag is set here as well as above because either bit may be marked without
        // the other.
        if (binding.HasChanges(0x010)) {
            touched = true;
            if (text)
                state.SetTextStroked(stroked);
            else
                state.SetStroked(stroked);
            // Only an element that was there before can keep its colour; a new one has no colour
            // read with the paint and is always written.
            if (stroked && !(readElement && KeepsElementColor(object.StrokePaint(),
                                                             binding.ElementHoldsStrokePaint(object.StrokePaint()),
                                                             state.GetStrokeColor(), state.GetStrokeOverprint(),
                                                             state.GetOverprintMode()))) {
                try {
                    fPaints->WriteStrokePaint(object.StrokePaint(), state);
                    binding.SetElementStrokePaint(object.StrokePaint());
                } catch (const SaveException& error) {
                    // The registration colour stands in for a paint that can't be written, and the
                    // binding records no paint, so the element is not taken to hold one it lacks.
                    ReportSaveError(error.GetKind(), object);
                    fPaints->SetRegistrationStroke(state);
                    binding.SetElementStrokePaint(nullptr);
                }
            }
        }
    }
    // A changed matrix further up moves this element too, even when its own matrix bit is not
    // marked.
    if (binding.HasChanges(0x002) || InheritedMatrixChanged()) {
        SetElementMatrix(state, object, fBase);
        fGeometryChanged = true;
        touched = true;
    }
    if (binding.HasChanges(0x040)) {
        state.SetClip(CombinedCurrentClips().Get());
        touched = true;
    }
    // 0x014 is 0x004 and 0x010, the two stroke bits dealt with here. The matrix bit 0x002 has to
    // stay marked, since the fill and image steps that run later test it too.
    binding.ClearChanges(0x014);
    return touched;
}

bool PdfContentCreator::WriteFillOf(Fillable& object, PdfContentObject& binding, GOGraphicsState& state, bool text,
                                    bool readElement) {
    const bool pattern = IsPaintOf(object.FillPaint(), KvelPaint::Paint::Pattern);
    // A pattern paint is looked at on every visit, because its cell can change without any bit
    // being marked on this object. KeepsElementColor then decides whether it really has to be
    // written.
    const bool write = binding.HasChanges(0x008) || binding.HasChanges(0x002) || InheritedMatrixChanged() || pattern;
    if (write) {
        if (object.IsFilled()) {
            if (text)
                state.SetTextFill(1);
            else
                state.SetFillType(WindingModeToEngine(object.GetFillRule()));
            // The fill type above is set even when the colour is kept, so switching a fill on or
            // changing its rule does not cost the element its original colour.
            if (!(readElement && KeepsElementColor(object.FillPaint(), binding.ElementHoldsFillPaint(object.FillPaint()),
                                                   state.GetFillColor(), state.GetFillOverprint(),
                                                   state.GetOverprintMode()))) {
                try {
                    fPaints->WriteFillPaint(object.FillPaint(), state);
                    binding.SetElementFillPaint(object.FillPaint());
                } catch (const SaveException& error) {
                    ReportSaveError(error.GetKind(), object);
                    fPaints->SetRegistrationFill(state);
                    binding.SetElementFillPaint(nullptr);
                }
            }
        } else if (text) {
            state.SetTextFill(0);
        } else {
            state.SetFillType(0);
        }
    }
    return write;
}

// Writes a shape in up to two passes over its path: outline and stroke first, then either an image
// for a picture or stencil or the plain fill. Each pass reads the graphics state from the path and
// sets it back, so the second one builds on the first. False means that the shape belongs to a
// clip and was not written here.
bool PdfContentCreator::VisitShape(Shape& shape) {
    if (LeafInsideClip(shape)) return false;
    const auto binding = AdoptBinding(shape);
    // A clean picture keeps its image as it is: a picture whose colours the
    // reader could not name would otherwise lose it.
    GOObject* auxiliary = binding->GetAuxiliaryObject();
    const bool image = dynamic_cast<GOImage*>(auxiliary) != nullptr || dynamic_cast<GOInlineImage*>(auxiliary) != nullptr;
    // Patterns are excluded from this shortcut because their cells may have changed while the
    // shape itself shows no change.
    if (binding->GetChanges() == 0 && (binding->GetEngineObject() != nullptr || image) &&
        !IsPaintOf(shape.FillPaint(), KvelPaint::Paint::Pattern) &&
        !IsPaintOf(shape.StrokePaint(), KvelPaint::Paint::Pattern))
        return true;
    const int32_t kind = ObjectWriteKind(shape);
    // Remembered before the update so that a path kept from before can be told from one made just
    // now; only the former may keep its colours.
    GOContentObject* const before = binding->GetEngineObject();
    GOPath* path = UpdatePathElement(shape, *binding, kind);
    const bool readElement = path != nullptr && path == before;
    if (path != nullptr) {
        GOGraphicsState state;
        path->GetGraphicsState(state);
        if (binding->HasChanges(0x001)) {
            // The old outlines must go first, or the shape would be added on top of them.
            ClearSubPaths(*path);
            for (auto at = shape.CompoundsBegin(1, 1.0), end = shape.CompoundsEnd(1, 1.0); at != end; ++at)
                AddOutlinesToPath(**at, *path);
            fGeometryChanged = true;
        }
        WriteStrokePart(shape, *binding, state, false, readElement);
        path->SetGraphicsState(state);
    }
    // A picture without usable colours, whose image isn't kept either, is replaced in the shape
    // itself by a flat paint with an empty tint list. The test below then takes the plain fill
    // branch instead of the image one.
    if (shape.IsFilled() && IsPaintOf(shape.FillPaint(), KvelPaint::Paint::Picture) &&
        !PictureHasColors(*shape.FillPaint()) && !KeepsItsImage(shape)) {
        shape.SetFillPaint(KvelPaint::MakeFlatPaint(KvelColor::TintList()));
    }
    const auto transparency = shape.GetTransparency();
    const bool stencil = transparency && transparency->GetKind() == KvelBlend::Transparency::Stencil;
    // A stencil mask comes before the fill: even a picture fill goes to WriteStencilMaskImage when
    // the shape has one.
    if (stencil || (shape.IsFilled() && IsPaintOf(shape.FillPaint(), KvelPaint::Paint::Picture))) {
        if (stencil)
            WriteStencilMaskImage(shape, *binding);
        else
            WritePictureFill(shape, *binding);
        if (GOPath* stroke = dynamic_cast<GOPath*>(binding->GetEngineObject())) {
            auto* image = dynamic_cast<GOContentObject*>(binding->GetAuxiliaryObject());
            // The stroke has to come after the image in the content to be painted over it.
            PlaceElement(shape, image, false);
            GOGraphicsState state;
            stroke->GetGraphicsState(state);
            // A path kept from before may still have its own fill, which would cover the image now
            // painting it. Only newly made elements had it switched off earlier.
            state.SetFillType(0);
            stroke->SetGraphicsState(state);
        }
        binding->ClearChanges(PdfContentObject::kAllChanges);
        return true;
    }
    if (path != nullptr) {
        GOGraphicsState state;
        path->GetGraphicsState(state);
        WriteFillOf(shape, *binding, state, false, readElement);
        if (TransparencyNeedsWriting(shape)) WriteObjectTransparency(shape, state, *path);
        // The stroke pass cleared only its own bits, so a marked position is still seen here.
        if (binding->HasChanges(0x080)) PlaceElement(shape, fAnchor, false);
        path->SetGraphicsState(state);
    }
    binding->ClearChanges(PdfContentObject::kAllChanges);
    return true;
}

// Follows the same two passes as VisitShape, but has no early return for a clean object. Instead
// it tracks what was touched and sets the graphics state only when something was written.
bool PdfContentCreator::VisitText(Text& text) {
    if (LeafInsideClip(text)) return false;
    const auto binding = AdoptBinding(text);
    const int32_t kind = ObjectWriteKind(text);
    GOContentObject* const before = binding->GetEngineObject();
    GOText* engine = UpdateTextElement(text, *binding, kind);
    const bool readElement = engine != nullptr && engine == before;
    if (engine != nullptr) {
        bool glyphs = false;
        // A text also carries a change flag of its own beside the binding's bits. It is reset once
        // the glyphs are written, so they are not filled again on the next visit.
        if (binding->HasChanges(0x001) || text.GetChanged() != 0) {
            FillEngineText(text, *engine);
            text.SetChanged(0);
            glyphs = true;
            fGeometryChanged = true;
        }
        GOGraphicsState state;
        engine->GetGraphicsState(state);
        const bool matrix = binding->HasChanges(0x002) || glyphs || InheritedMatrixChanged();
        // Refilled glyphs need their matrices written again, so the matrix bit is marked for the
        // stroke and fill steps as well.
        if (glyphs) binding->SetChanges(0x002);
        // An unchanged text keeps its element untouched.
        const bool touched = WriteStrokePart(text, *binding, state, true, readElement);
        if (matrix) {
            SetElementMatrix(state, text, fBase);
            Transformation textMatrix = text.GetTextMatrix();
            // The element's own horizontal scaling is divided out of the text matrix so that it
            // does not count twice: a scaling of 0.5 multiplies the matrix by a horizontal factor
            // of 2. A scaling of 0 is skipped, as it has no inverse.
            const double scaling = engine->GetHorizontalScaling();
            if (scaling != 1.0 && scaling != 0.0) textMatrix *= Transformation(1.0 / scaling, 0, 0, 1, 0, 0);
            engine->SetTextMatrix(ToEngineMatrix(textMatrix));
        }
        if (touched || matrix) engine->SetGraphicsState(state);
    }
    const auto transparency = text.GetTransparency();
    const bool stencil = transparency && transparency->GetKind() == KvelBlend::Transparency::Stencil;
    if (stencil || (text.IsFilled() && IsPaintOf(text.FillPaint(), KvelPaint::Paint::Picture))) {
        if (stencil)
            WriteStencilMaskImage(text, *binding);
        else
            WritePictureFill(text, *binding);
        // As with shapes, the text carrying the stroke goes after the image so that it is painted
        // over it.
        if (GOText* stroke = dynamic_cast<GOText*>(binding->GetEngineObject()))
            InsertAfterAnchor(stroke, dynamic_cast<GOContentObject*>(binding->GetAuxiliaryObject()), false);
        binding->ClearChanges(PdfContentObject::kAllChanges);
        return true;
    }
    if (engine != nullptr) {
        GOGraphicsState state;
        engine->GetGraphicsState(state);
        bool touched = WriteFillOf(text, *binding, state, true, readElement);
        if (TransparencyNeedsWriting(text)) {
            WriteObjectTransparency(text, state, *engine);
            touched = true;
        }
        if (touched) engine->SetGraphicsState(state);
        if (binding->HasChanges(0x080)) InsertAfterAnchor(engine, fAnchor, false);
    }
    binding->ClearChanges(PdfContentObject::kAllChanges);
    return true;
}

namespace {

// The picture's placement, its linear part out of thousandths of a point
// (its translation is in editor units already).
Transformation PicturePlacement(const Transformation& placement) {
    // An `a` of 300000 becomes 300, while the translation is carried over unchanged.
    Transformation out = placement;
    out.a /= 1000, out.b /= 1000, out.c /= 1000, out.d /= 1000;
    return out;
}

}  // namespace

// Makes sure the binding holds an image with the paint's picture, then writes overprint, matrix,
// transparency, position and clip as far as they changed. A paint that isn't a picture is left
// alone.
void PdfContentCreator::WritePictureFill(Fillable& object, PdfContentObject& binding) {
    const auto paint = std::dynamic_pointer_cast<const KvelPaint::PicturePaint>(object.FillPaint());
    if (!paint) return;
    if (auto* inlineImage = dynamic_cast<GOInlineImage*>(binding.GetAuxiliaryObject())) {
        RemoveLeafElement(inlineImage);
        binding.SetAuxiliaryObject(nullptr);
    }
    auto* image = dynamic_cast<GOImage*>(binding.GetAuxiliaryObject());
    // An existing image is replaced only if the fill is marked as changed and the image does not
    // hold this paint's picture; a mere move or new clip reuses it.
    if (image == nullptr || (binding.HasChanges(0x008) && !ImageHoldsPicturePaint(*image, *paint))) {
        GOImage* made = WritePictureImage(*paint, *fDocument, fImages);
        PlaceNewImage(binding, made);
        image = made;
    }
    GOGraphicsState state;
    image->GetGraphicsState(state);
    // A sparse colour space makes the image overprint. The setting is compared on every call
    // because no change bit is tested for it.
    const bool overprint = paint->GetColorSpace().IsSparse();
    bool touched = state.GetFillOverprint() != overprint;
    state.SetFillOverprint(overprint);
    if (binding.HasChanges(0x002) || InheritedMatrixChanged()) {
        touched = true;
        // The placement maps the image into page space itself.
        Transformation matrix = fBase;
        // The object's own matrix plays no part here; the picture's placement is applied within
        // fBase.
        matrix *= PicturePlacement(paint->GetTransformation());
        state.SetMatrix(ToEngineMatrix(matrix));
    }
    if (TransparencyNeedsWriting(object)) {
        WriteObjectTransparency(object, state, *image);
        touched = true;
    }
    if (binding.HasChanges(0x080)) InsertAfterAnchor(image, fAnchor, false);
    // The clip includes the object's outline, so a new outline or matrix calls for a new clip just
    // as a change of the surrounding clips does.
    if (binding.HasChanges(0x040) || binding.HasChanges(0x001) || binding.HasChanges(0x002))
        RecordObjectClip(object, binding, *image);
    binding.ClearChanges(PdfContentObject::kAllChanges);
    if (touched) image->SetGraphicsState(state);
}

// Puts the new image in relation to the stroke element if that is in the current target, else
// after the anchor. The old second element is deleted only then, and all bits are marked so that
// the caller's following steps write the new image in full.
void PdfContentCreator::PlaceNewImage(PdfContentObject& binding, GOImage* made) {
    if (GOContentObject* engine = binding.GetEngineObject(); engine != nullptr && engine->GetParent() == fTarget)
        fTarget->InsertRelative(engine, made, true);
    else
        InsertAfterAnchor(made, fAnchor, false);
    RemoveLeafElement(dynamic_cast<GOContentObject*>(binding.GetAuxiliaryObject()));
    binding.SetAuxiliaryObject(made);
    binding.SetChanges(PdfContentObject::kAllChanges);
}

// Notes the clip an image needs: the clips now in force together with the object's outline.
void PdfContentCreator::RecordObjectClip(Fillable& object, PdfContentObject& binding, GOImage& image) {
    ClipList clips = fCurrentClips;
    GOContentObject* kept = binding.GetEngineObject();
    ClipCreator creator(*this, fBase, fMarkAll);
    ClipListUnion(clips, creator.CreateClip(object));
    // Building the clip works on the same object and may change what its binding refers to, so the
    // stroke element saved above is put back.
    binding.SetEngineObject(kept);
    const GSharedObject<GOClippingObject> clip = ClipListToClippingObject(clips);
    if (!fPendingClips.empty()) {
        auto& pending = fPendingClips.back()[&image];
        // A clip already pending for this image is combined with the new one rather than replaced.
        // With no open level of pending clips nothing is noted.
        pending = pending ? CombineClips(pending, clip) : clip;
    }
}

void PdfContentCreator::WriteStencilMaskImage(Fillable& object, PdfContentObject& binding) {
    const auto mask = KvelBlend::AsStencilMask(object.GetTransparency());
    if (!mask) return;
    auto* image = dynamic_cast<GOImage*>(binding.GetAuxiliaryObject());
    // The image read for the mask serves as long as the mask keeps its
    // picture; a picture fill's image, or another picture, is no stencil.
    bool fresh = image == nullptr || !image->IsImageMask();
    // The pictures are compared only when the mask is marked as changed; otherwise an image that
    // is already a mask is reused as it stands.
    if (!fresh && binding.HasChanges(0x020)) {
        const KvelImg::EmbeddedPictureSource read(*image, false);
        fresh = !mask->GetMaskSource() || !mask->GetMaskSource()->IsSameAs(read);
    }
    if (fresh) {
        GOImage* made = nullptr;
        try {
            made = CreateImageMaskXObject(mask->GetMaskSource(), *fDocument, fImages);
        } catch (const SaveException& error) {
            ReportSaveError(error.GetKind(), object);
            // Leaving here keeps the binding's second element as it was, since PlaceNewImage has
            // not run yet.
            return;
        }
        // A stencil paints nothing until its fill is written.
        made->SetMaskColor(fPaints->NoneColor());
        PlaceNewImage(binding, made);
        image = made;
    }
    GOGraphicsState state;
    image->GetGraphicsState(state);
    if (const auto& fill = object.FillPaint()) state.SetFillOverprint(fill->GetColorSpace().IsSparse());
    if (binding.HasChanges(0x008) || binding.HasChanges(0x002) || InheritedMatrixChanged() ||
        IsPaintOf(object.FillPaint(), KvelPaint::Paint::Pattern)) {
        if (object.IsFilled()) {
            // A stencil takes one paint for all its marked pixels, so a picture can't go through
            // it. The error is reported and the registration colour is used.
            if (IsPaintOf(object.FillPaint(), KvelPaint::Paint::Picture)) {
                ReportSaveError(SaveException::kImageWithStencilMask, object);
                fPaints->SetRegistrationFill(state);
            } else {
                try {
                    fPaints->WriteFillPaint(object.FillPaint(), state);
                } catch (const SaveException& error) {
                    ReportSaveError(error.GetKind(), object);
                    fPaints->SetRegistrationFill(state);
                }
            }
        } else {
            // Nothing to paint through the mask.
            state.SetFillColor(fPaints->NoneColor());
        }
    }
    if (binding.HasChanges(0x002) || InheritedMatrixChanged()) {
        Transformation matrix = fBase;
        // The image follows the mask's placement, not that of a picture paint.
        matrix *= PicturePlacement(mask->GetTransformation());
        state.SetMatrix(ToEngineMatrix(matrix));
    }
    if (binding.HasChanges(0x020)) {
        GTable<double> decode;
        // An inverted mask gets the Decode pair 1 0, any other 0 1.
        decode.Append(mask->IsInverted() ? 1.0 : 0.0);
        decode.Append(mask->IsInverted() ? 0.0 : 1.0);
        image->SetDecode(decode);
    }
    if (binding.HasChanges(0x080)) InsertAfterAnchor(image, fAnchor, false);
    if (binding.HasChanges(0x040) || binding.HasChanges(0x001) || binding.HasChanges(0x002))
        RecordObjectClip(object, binding, *image);
    binding.ClearChanges(PdfContentObject::kAllChanges);
    image->SetGraphicsState(state);
}

// Only `state` is written, so the caller must set it on the element afterwards for the
// transparency to take effect.
void PdfContentCreator::WriteObjectTransparency(Blendable& object, GOGraphicsState& state, GOContentObject&) {
    // A soft mask is placed in page space: by the object's absolute
    // transformation.
    WriteTransparency(object.GetTransparency(), state, object.GetAbsoluteTransformation(), *fDocument, fPatterns,
                      fBase);
}

}  // namespace KvelDoc
