/*
 * Copies paints, pictures, shadings, colour functions and contents from one document into a target
 * document, so that objects moved across do not lean on the source's engine objects. The free
 * functions at the end copy an object's attributes and ask the context for copies of its paints; a
 * pattern paint leads on to its cell, whose own copying is handed the same context. One context
 * serves a whole copy, because its maps, keyed by source address, are what let shared sources end
 * up with shared copies and let self-references end. Where nothing has to change, the source
 * pointer itself is returned, so callers can compare pointers to see whether a copy was made. The
 * target may be null; the registries are then skipped and engine resources go to the scratch
 * document.
 */
#include "CopyContext.h"

#include "ClonedPictureSource.h"
#include "Document.h"
#include "GADoc.h"
#include "GOCloneStrategyMergeRes.h"
#include "GODocument.h"
#include "GOShading.h"
#include "PatternPaint.h"
#include "PictureData.h"
#include "PicturePaint.h"
#include "ShadingPaint.h"

namespace KvelDoc {

std::shared_ptr<const KvelPaint::Paint> CopyContext::CopyPaint(const std::shared_ptr<const KvelPaint::Paint>& paint) {
    // Flat paints and paints of unknown kinds hold nothing of a document.
    if (!paint) return paint;
    const KvelPaint::Paint::Type type = paint->GetType();
    // This is a range test, so it relies on the order of the enumerators: a paint type that needs
    // copying has to lie between FunctionShading and Pattern, or it is shared as it is.
    if (type < KvelPaint::Paint::FunctionShading || type > KvelPaint::Paint::Pattern) return paint;
    // Objects that shared a paint share its copy; the source is held so
    // that its address keys nothing else while the context lives. When
    // every form is copied, each user of a pattern gets a cell of its own.
    if (type == KvelPaint::Paint::Pattern && Has(kCopyForms)) return CopyPaintOnce(paint);
    const auto cached = fPaints.find(paint.get());
    if (cached != fPaints.end()) return cached->second.second;
    const std::shared_ptr<const KvelPaint::Paint> copy = CopyPaintOnce(paint);
    // The entry is made after the copy is finished, so a pattern reached again from inside its own
    // cell is not found here. That recursion ends in CopyShared, which finds the cell's copy under
    // way.
    fPaints[paint.get()] = std::make_pair(paint, copy);
    return copy;
}

// Copies without looking in fPaints. The pictures and cells inside the paint still go through
// fCopies, so two calls for one picture paint give two paints over the same picture copy.
std::shared_ptr<const KvelPaint::Paint> CopyContext::CopyPaintOnce(const std::shared_ptr<const KvelPaint::Paint>& paint) {
    switch (paint->GetType()) {
        case KvelPaint::Paint::FunctionShading:
        case KvelPaint::Paint::LinearShading:
        case KvelPaint::Paint::CircularShading:
        case KvelPaint::Paint::FreeFormShading:
        case KvelPaint::Paint::LatticeFormShading:
        case KvelPaint::Paint::CoonsPatchShading:
        case KvelPaint::Paint::TensorPatchShading:
            return CopyShading(paint);
        case KvelPaint::Paint::Picture:
            return CopyPicturePaint(paint);
        case KvelPaint::Paint::Pattern:
            return CopyPatternPaint(paint);
        default:
            return paint;
    }
}

namespace {

// Whether a function or one of its parts refers to engine objects: only
// then is a clone strategy needed.
bool RefersToEngine(const std::shared_ptr<const KvelPaint::ColorFunction>& function) {
    std::vector<const KvelPaint::ColorFunction*> pending{function.get()};
    while (!pending.empty()) {
        const KvelPaint::ColorFunction* at = pending.back();
        pending.pop_back();
        if (at == nullptr) continue;
        if (at->GetType() == KvelPaint::ColorFunction::Default) return true;
        if (at->GetType() == KvelPaint::ColorFunction::Stitching)
            for (const auto& part : static_cast<const KvelPaint::StitchingColorFunction&>(*at).GetFunctions())
                pending.push_back(part.get());
    }
    return false;
}

// The functions of engine shadings go into the engine document kept for
// resources of no open document, so that the copy no longer refers to the
// engine objects of the source's document.
template <class Factory>
std::shared_ptr<const KvelPaint::Paint> WithCopiedFunction(Factory& factory, CopyContext& context) {
    if (RefersToEngine(factory.GetColorFunction())) {
        GOCloneStrategyMergeRes strategy(GADoc::GetScratchDoc());
        // GetColorFunction gives access to the factory's own pointer, so the assignment changes
        // what CreatePaint builds and leaves the source paint as it was.
        factory.GetColorFunction() = context.CopyColorFunction(factory.GetColorFunction(), strategy);
    }
    return factory.CreatePaint();
}

}  // namespace

// The concrete class decides here, not the type value. Linear and circular shadings carry a colour
// function that may need copying, while the default shading paint carries an engine shading; a
// paint of none of these classes is returned unchanged.
std::shared_ptr<const KvelPaint::Paint> CopyContext::CopyShading(const std::shared_ptr<const KvelPaint::Paint>& paint) {
    if (const auto* linear = dynamic_cast<const KvelPaint::LinearShadingPaint*>(paint.get())) {
        KvelPaint::LinearShadingPaintFactory factory(*linear);
        return WithCopiedFunction(factory, *this);
    }
    if (const auto* circular = dynamic_cast<const KvelPaint::CircularShadingPaint*>(paint.get())) {
        KvelPaint::CircularShadingPaintFactory factory(*circular);
        return WithCopiedFunction(factory, *this);
    }
    if (const auto* other = dynamic_cast<const KvelPaint::DefaultShadingPaint*>(paint.get())) {
        KvelPaint::DefaultShadingPaintFactory factory(*other);
        // The engine shading belongs to the source document's content and
        // goes with it; the copy keeps a clone of its own, its resources
        // merged into the target's engine document.
        if (const GOShading* shading = other->GetEngineShading()) {
            // Without a target, or with one that has no engine document, the clone's resources are
            // merged into the scratch document instead.
            GODocument* engine = fTarget != nullptr ? fTarget->GetEngineDocument() : nullptr;
            GOCloneStrategyMergeRes strategy(engine != nullptr ? engine->GetGADoc() : GADoc::GetScratchDoc());
            // The shared pointer takes ownership of the new clone at once, and the factory then
            // passes that ownership on to the paint.
            std::shared_ptr<const GOShading> clone(static_cast<GOShading*>(shading->Clone(strategy)));
            factory.SetOwnedEngineShading(clone);
        }
        return factory.CreatePaint();
    }
    return paint;
}

// Engine functions are copied through the strategy, stitching functions are rebuilt around copied
// parts, and other kinds are shared. For a stitching of an engine function and a null part, the
// result is a new stitching with a copied engine function and a null part.
std::shared_ptr<const KvelPaint::ColorFunction> CopyContext::CopyColorFunction(const std::shared_ptr<const KvelPaint::ColorFunction>& function,
                                                                    GOCloneStrategy& strategy) {
    if (!function) return function;
    if (function->GetType() == KvelPaint::ColorFunction::Default)
        return static_cast<const KvelPaint::DefaultColorFunction&>(*function).CopyForDocument(strategy);
    if (function->GetType() != KvelPaint::ColorFunction::Stitching) return function;
    const std::shared_ptr<KvelPaint::ColorFunction> copy = function->Clone();
    // The parts are replaced in the clone, not in the source function, which other paints may
    // still be using. The const cast is needed because the parts are held as non-const pointers
    // while the recursion returns const ones.
    for (auto& part : static_cast<KvelPaint::StitchingColorFunction&>(*copy).GetFunctions())
        part = std::const_pointer_cast<KvelPaint::ColorFunction>(CopyColorFunction(part, strategy));
    return copy;
}

// Tries three places in turn: this context's earlier copies, a picture the target's registry
// already has, and last a new registration. The result may be the source picture itself, which
// CopyPicturePaint checks for.
std::shared_ptr<KvelImg::PictureSource> CopyContext::CopyPictureSource(
    const std::shared_ptr<KvelImg::PictureSource>& picture) {
    if (!picture) return picture;
    const auto cached = fCopies.find(picture.get());
    if (cached != fCopies.end()) return std::static_pointer_cast<KvelImg::PictureSource>(cached->second);
    PictureRegistry* registry = fTarget != nullptr ? &fTarget->GetRegistries().GetPictures() : nullptr;
    std::shared_ptr<KvelImg::PictureSource> result = registry != nullptr ? registry->Find(*picture) : nullptr;
    if (!result) {
        // Pixels still read from PDF content depend on its document.
        std::shared_ptr<KvelImg::PictureSource> independent = picture;
        // Source kind 0 is the one that still depends on the PDF content, so it is replaced by a
        // clone; other kinds can be registered or returned as they are.
        if (picture->GetSourceKind() == 0) {
            independent = std::make_shared<KvelImg::ClonedPictureSource>(*picture);
            PictureRegistry::NoteCopy(independent, picture);
        }
        result = registry != nullptr ? registry->Register(independent) : independent;
    }
    fCopies[picture.get()] = result;
    // Holding the source keeps its address from being reused by another picture, which would then
    // wrongly match the entry in fCopies.
    fKept.push_back(picture);
    return result;
}

std::shared_ptr<const KvelPaint::Paint> CopyContext::CopyPicturePaint(const std::shared_ptr<const KvelPaint::Paint>& paint) {
    const auto& picturePaint = static_cast<const KvelPaint::PicturePaint&>(*paint);
    const KvelPaint::PicturePointer& picture = picturePaint.GetPicture();
    if (!picture) return paint;
    const std::shared_ptr<KvelImg::PictureSource> source = CopyPictureSource(picture->GetSource());
    // The same source means that nothing in the paint depends on the old document, so the paint
    // can be shared whole.
    if (source == picture->GetSource()) return paint;
    // Paints that shared one picture share its copy.
    KvelPaint::PicturePointer copied;
    const auto cached = fCopies.find(picture.get());
    if (cached != fCopies.end()) {
        copied = std::static_pointer_cast<KvelImg::PictureData>(cached->second);
    } else {
        // The new picture data starts from the copied source alone, so the name and file
        // specification have to be carried over by hand.
        copied = KvelImg::PictureData::Create(source);
        copied->SetName(picture->GetName());
        copied->SetFileSpec(picture->GetFileSpec());
        fCopies[picture.get()] = copied;
        fKept.push_back(picture);
    }
    KvelPaint::PicturePaintFactory factory(picturePaint);
    factory.GetPicture() = copied;
    return factory.CreatePaint();
}

std::shared_ptr<const KvelPaint::Paint> CopyContext::CopyPatternPaint(const std::shared_ptr<const KvelPaint::Paint>& paint) {
    const auto& pattern = static_cast<const KvelPaint::PatternPaint&>(*paint);
    const KvelPaint::CellPointer& cell = pattern.GetCell();
    const std::shared_ptr<FormContent> copied = std::dynamic_pointer_cast<FormContent>(CopyFormContent(cell));
    // A null cell, a copy that is not a form, and a cell that needed no copy all leave the paint
    // shared.
    if (!copied || copied == cell) return paint;
    KvelPaint::PatternPaintFactory factory(pattern);
    factory.GetContent() = copied;
    return factory.CreatePaint();
}

// With force set, a new copy is made even if one exists, and it replaces the older entry in
// fCopies. If the content can make no shell, the content itself is returned and nothing is
// recorded.
std::shared_ptr<Content> CopyContext::CachedCopy(const std::shared_ptr<Content>& content, bool force) {
    const auto found = fCopies.find(content.get());
    if (found != fCopies.end() && !force) return std::static_pointer_cast<Content>(found->second);
    std::shared_ptr<Content> copy(content->MakeShell(*this));
    if (!copy) return content;
    // The empty shell is recorded before CopyFrom fills it. A content that refers to itself then
    // finds this copy during the filling instead of starting another without end.
    fCopies[content.get()] = copy;
    copy->CopyFrom(*content, *this);
    return copy;
}

// The flag decides between sharing and separate copies. Suppose content A is placed twice: without
// the flag the second call returns the first copy, A1; with it, A is no longer in fInProgress by
// then, so a second copy, A2, is made. A reference to A met while A1 is being filled gets A1 in
// both cases.
std::shared_ptr<Content> CopyContext::CopyShared(const std::shared_ptr<Content>& content, uint32_t forceFlag) {
    if (!content) return content;
    if (!Has(forceFlag) && content->GetDocument() == fTarget) return content;
    // A content already being copied (one that refers to itself) gets the
    // copy under way.
    const auto found = fCopies.find(content.get());
    if (found != fCopies.end() && (!Has(forceFlag) || fInProgress.count(content.get()) != 0))
        return std::static_pointer_cast<Content>(found->second);
    fInProgress.insert(content.get());
    std::shared_ptr<Content> copy;
    try {
        copy = CachedCopy(content, true);
    } catch (...) {
        // The mark must go on failure too, or a later forced call in this context would take the
        // copy for one still under way.
        fInProgress.erase(content.get());
        throw;
    }
    fInProgress.erase(content.get());
    return copy;
}

std::shared_ptr<Content> CopyContext::CopyFormContent(const std::shared_ptr<Content>& content) {
    const std::shared_ptr<Content> copy = CopyShared(content, kCopyForms);
    if (copy == content || fTarget == nullptr) return copy;
    // The registry's answer is returned rather than the copy, so callers must use the result of
    // this call.
    return fTarget->GetRegistries().GetForms().Register(copy);
}

// Masks answer to kCopyDeep, not kCopyForms, and their copies are not entered in the target's form
// registry.
std::shared_ptr<Content> CopyContext::CopyMaskContent(const std::shared_ptr<Content>& content) {
    return CopyShared(content, kCopyDeep);
}

std::shared_ptr<FormContent> CopyContext::CopyMaskForm(const std::shared_ptr<FormContent>& form) {
    // The cast is unchecked: it relies on the shell made by a form being a form as well.
    return std::static_pointer_cast<FormContent>(CopyMaskContent(form));
}

std::shared_ptr<KvelImg::PictureSource> CopyContext::CopyMaskPicture(
    const std::shared_ptr<KvelImg::PictureSource>& picture) {
    return CopyPictureSource(picture);
}

std::shared_ptr<FormContent> CopyContext::MakeEmptyMaskForm() { return std::make_shared<FormContent>(fTarget); }

void CopyCommonAttributes(const Blendable& source, Blendable& destination) {
    destination.SetTransformation(source.GetTransformation(), Transformable::kGeometryOnly);
    destination.PushSelection(source.IsSelected());
    destination.SetHidden(source.IsHidden());
    destination.SetLocked(source.IsLocked());
    destination.SetClippingPath(source.IsClippingPath());
}

// Transparency is cloned through the context even within one document, unlike paints. A source
// without transparency clears the destination's.
void CopyBlendableAttributes(const Blendable& source, Blendable& destination, CopyContext& context) {
    const auto transparency = source.GetTransparency();
    destination.SetTransparency(transparency ? transparency->Clone(context) : nullptr);
    CopyCommonAttributes(source, destination);
}

void CopyStrokableAttributes(const Strokable& source, Strokable& destination, CopyContext& context) {
    // Within the source's document the paints are shared; into another
    // they are the context's copies.
    const Document* sourceDocument = source.GetContent() != nullptr ? source.GetContent()->GetDocument() : nullptr;
    // A source in no content counts as having a null document, so its paints are copied for a real
    // target and shared if the target is null too.
    const bool across = sourceDocument != context.GetTargetDocument();
    const auto paint = [&](const Fillable::PaintPointer& p) { return across ? context.CopyPaint(p) : p; };
    destination.SetLineWidth(source.GetLineWidth());
    destination.SetLineJoin(source.GetLineJoin());
    destination.SetMiterLimit(source.GetMiterLimit());
    destination.SetLineCap(source.GetLineCap());
    destination.SetDashArray(source.GetDashArray());
    destination.SetDashPhase(source.GetDashPhase());
    // Stroke and fill go through the same context, so a shading used for both is copied once and
    // stays shared in the destination.
    destination.SetStrokePaint(paint(source.StrokePaint()));
    destination.SetFillRule(source.GetFillRule());
    destination.SetFillPaint(paint(source.FillPaint()));
    CopyBlendableAttributes(source, destination, context);
}

}  // namespace KvelDoc
