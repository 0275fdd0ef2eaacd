/*
 * Serves one document's flattening run as the entry point to its paints, which callers name by
 * number. Making, copying, masking and mixing all build an unregistered paint and hand it to the
 * paint manager, which returns the number; WritePaint turns a number back into page content.
 * Mixing goes through the process-wide blender, and paint equality has a process-wide switch too,
 * so one gateway at most may be alive. ParametersChanged sets those shared settings together with
 * the gateway's own.
 */
#include "PDFPaintGateway.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <stdexcept>

#include "CodedError.h"
#include "FlattenerParameters.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOForm.h"
#include "GOGraphicsState.h"
#include "GOMarkedContainer.h"
#include "GOSoftMaskDict.h"
#include "PDFColorManager.h"
#include "PDFPaint.h"
#include "PDFPaintBlender.h"
#include "PDFPaintFlat.h"
#include "PDFPaintManager.h"
#include "PaintFactory.h"
#include "PaintRunScope.h"
#include "PictureBuffer.h"

namespace {

using KvelSys::Core::FourCharCode;

// The alpha below which Mix treats a paint as absent; HasZeroMaskBackdrop uses the same bound for
// a mask's backdrop.
constexpr double kNegligibleAlpha = 0.0001;

std::atomic<bool> gGatewayAlive{false};

// An absent key reads as false, so leaving a flag out of the list switches it off.
bool Flag(const KvelSys::ParameterList& list, uint32_t key) { return list.Has(key) && list.Get<bool>(key); }

// Restores a paint's transparency after a compensated mix, thrown or not.
class CompensationScope {
public:
    // The swap runs in the initialiser and relies on fPaint being declared before fMode. The mode
    // it returns is what the destructor needs to undo it.
    explicit CompensationScope(PDFPaint& paint) : fPaint(paint), fMode(paint.SwapForCompensation()) {}
    ~CompensationScope() { fPaint.RestoreAfterCompensation(fMode); }

private:
    PDFPaint& fPaint;
    int32_t fMode;
};

}  // namespace

PDFPaintGateway::PDFPaintGateway(GODocument* document) : fDocument(document) {
    // Tested before the flag is taken, so a call without a document does not block the next
    // gateway.
    if (document == nullptr) throw std::invalid_argument("a paint gateway needs a document");
    // Sets and tests the flag in one step, so two threads cannot both get through.
    if (gGatewayAlive.exchange(true)) throw PaintRunBusy();
    // The process-wide settings start from their defaults: nothing of an
    // earlier run carries over.
    SetIgnoreSMaskInEquality(false);
    PDFPaintBlender::Instance().SetResolution(300);
    PDFPaintBlender::Instance().SetResampleImages(false);
    try {
        fManager.reset(new (std::nothrow) PDFPaintManager());
        if (!fManager) throw PDFPaintError(PDFPaintError::kOutOfMemory);
        fManager->GetColorManager()->ReadInkTypes(document->GetGADoc());
    } catch (...) {
        // The destructor does not run when a constructor throws, so the flag has to be given back
        // here.
        gGatewayAlive.store(false);
        throw;
    }
}

PDFPaintGateway::~PDFPaintGateway() {
    // The manager and its paints go before the flag is cleared, so a new gateway cannot start
    // while they still exist.
    fManager.reset();
    SetIgnoreSMaskInEquality(false);
    gGatewayAlive.store(false);
}

void PDFPaintGateway::ParametersChanged(KvelSys::ParameterList* list) {
    using namespace FlattenerParameters;
    if (list == nullptr) return;
    // Each setting is read afresh: a missing key falls back to false, 0 or, for the resolution,
    // 300, and does not keep the earlier value. A null list changes nothing.
    SetIgnoreSMaskInEquality(Flag(*list, FourCharCode("trap")));
    fAlim = Flag(*list, FourCharCode("alim"));
    fAfim = Flag(*list, FourCharCode("afim"));
    fImim = Flag(*list, FourCharCode("imim"));
    fKeep = Flag(*list, FourCharCode("keep"));
    fOwka = Flag(*list, FourCharCode("owka"));
    fSwob = Flag(*list, FourCharCode("swob"));
    fKeth = list->Has(FourCharCode("keth")) ? list->Get<float>(FourCharCode("keth")) : 0.0f;
    fDsth = list->Has(FourCharCode("dsth")) ? static_cast<float>(list->Get<double>(FourCharCode("dsth"))) : 0.0f;
    fTsth = list->Has(FourCharCode("tsth")) ? static_cast<float>(list->Get<double>(FourCharCode("tsth"))) : 0.0f;
    fKeepZOrder = Flag(*list, FourCharCode("zord"));
    Text target, ink;
    // The target name counts only with its flag "ttsc" set, the ink name only with one of three
    // flags set. Otherwise an empty name is passed on, which replaces one from an earlier list.
    if (Flag(*list, FourCharCode("ttsc")) && list->Has(FourCharCode("tscn"))) target = list->Get<Text>(FourCharCode("tscn"));
    if (list->Has(kInkSeparationName) && (Flag(*list, FourCharCode("trap")) || Flag(*list, FourCharCode("knop")) || Flag(*list, FourCharCode("retv"))))
        ink = list->Get<Text>(kInkSeparationName);
    fManager->GetColorManager()->SetSeparationNames(target, ink);
    PDFPaintBlender& blender = PDFPaintBlender::Instance();
    blender.SetResolution(list->Has(kResolution) ? list->Get<double>(kResolution) : 300.0);
    blender.SetResampleImages(Flag(*list, FourCharCode("rsim")));
    PassParametersTo(*fManager);
}

void PDFPaintGateway::Reset() {
    // Clears what belongs to the paints of a run; the gateway's fields set by ParametersChanged
    // stay as they are.
    fManager->Reset();
    fImagesToResample.clear();
    fScopeDepth = 0;
    fScopeImages.clear();
}

void PDFPaintGateway::FinishPage(GOContent*) { fManager->FinishPage(*this); }

PDFPaint* PDFPaintGateway::GetPaint(int32_t index) const {
    // Negative numbers mean no paint and must be caught before the cast, which would turn −1 into
    // 4294967295.
    return index < 0 ? nullptr : fManager->GetPaint(static_cast<uint32_t>(index));
}

int32_t PDFPaintGateway::GetPaintCount() const { return fManager->GetPaintCount(); }

// For callers that have no answer to give for an unknown number; the others use GetPaint and
// handle null themselves.
PDFPaint* PDFPaintGateway::PaintOrThrow(int32_t index) const {
    PDFPaint* paint = GetPaint(index);
    if (paint == nullptr) throw PDFPaintError(PDFPaintError::kIndexOutOfBounds);
    return paint;
}

bool PDFPaintGateway::IsBlankPaint(int32_t index) const { return fManager->IsBlankPaint(index); }

bool PDFPaintGateway::HasZeroMaskBackdrop(int32_t index) const {
    const PDFPaint* paint = GetPaint(index);
    if (paint == nullptr || paint->GetSoftMaskSpec().kind == PDFSoftMaskSpec::kNone) return false;
    return paint->GetSoftMaskSpec().backdrop < kNegligibleAlpha;
}

int32_t PDFPaintGateway::GetPaintClass(int32_t index) const {
    const PDFPaint* paint = GetPaint(index);
    if (paint == nullptr) return 2;
    // Asked before the kind, so an empty paint gives 6 whatever its kind.
    if (paint->IsEmpty()) return 6;
    switch (paint->GetKind()) {
        case PDFPaint::kFlat: break;
        case PDFPaint::kShading: return 4;
        case PDFPaint::kImage: return 1;
        default: return 2;
    }
    // Black classes 1 and 3 both give 0 here; IsBlackOverprint is the one that tells class 3
    // apart.
    switch (fManager->GetColorManager()->BlackClass(paint->GetEntry())) {
        case 1:
        case 3: return 0;
        case 2: return 3;
        case 4: return 5;
        default: return 2;
    }
}

bool PDFPaintGateway::IsBlackOverprint(int32_t index) const {
    const PDFPaint* paint = GetPaint(index);
    return paint != nullptr && paint->GetKind() == PDFPaint::kFlat &&
           fManager->GetColorManager()->BlackClass(paint->GetEntry()) == 3;
}

int32_t PDFPaintGateway::GetInkTypeFlags(int32_t index) const {
    const PDFPaint* paint = PaintOrThrow(index);
    PDFColorManager& inks = *fManager->GetColorManager();
    const int32_t n = inks.GetInkCount();
    const double* v = inks.GetEntryValues(paint->GetEntry());
    // A vector with the same value for every ink gives no flags, even when that value is above 0;
    // a single ink therefore gives 0 too.
    if (n == 0 || std::all_of(v, v + n, [&](double x) { return x == v[0]; })) return 0;
    int32_t flags = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (!(v[i] > 0)) continue;
        const int32_t type = inks.GetInkType(i);
        // Type number t sets bit t − 1, so a type of 3 adds 4. Types outside the range add
        // nothing.
        if (type >= PDFColorManager::kStandard && type <= PDFColorManager::kTechnical) flags |= 1 << (type - 1);
    }
    return flags;
}

// The order of the two numbers matters: with {−1, 0.3} first and {0.5, 0} second the answer is
// true, the other way round it is false.
bool PDFPaintGateway::PaintsUnpaintedInk(int32_t index, int32_t other) const {
    const PDFColorManager& inks = *fManager->GetColorManager();
    const double* a = inks.GetEntryValues(PaintOrThrow(index)->GetEntry());
    const double* b = inks.GetEntryValues(PaintOrThrow(other)->GetEntry());
    for (int32_t i = 0; i < inks.GetInkCount(); ++i)
        if (a[i] == -1 && b[i] != 0) return true;
    return false;
}

bool PDFPaintGateway::SamePaintedInks(int32_t index, int32_t other) const {
    const PDFPaint* first = PaintOrThrow(index);
    const PDFPaint* second = PaintOrThrow(other);
    // An empty paint matches nothing, not even itself.
    if (first->IsEmpty() || second->IsEmpty()) return false;
    const PDFColorManager& inks = *fManager->GetColorManager();
    const double* a = inks.GetEntryValues(first->GetEntry());
    const double* b = inks.GetEntryValues(second->GetEntry());
    // Compares which inks are painted, not how strongly: {0.2, −1} matches {0.9, −1}, while {0,
    // −1} and {−1, −1} differ because 0 counts as painted.
    for (int32_t i = 0; i < inks.GetInkCount(); ++i)
        if ((a[i] < 0) != (b[i] < 0)) return false;
    return true;
}

double PDFPaintGateway::ColourDifference(int32_t index, int32_t other, const double*) const {
    const PDFPaint* first = GetPaint(index);
    const PDFPaint* second = GetPaint(other);
    // 1 is the answer whenever the two cannot be compared: an unknown number here, a kind other
    // than flat below.
    if (first == nullptr || second == nullptr) return 1;
    if (first->GetKind() == PDFPaint::kFlat && second->GetKind() == PDFPaint::kFlat)
        return fManager->GetColorManager()->MaxInkDifference(first->GetEntry(), second->GetEntry());
    return 1;
}

void PDFPaintGateway::BuildRecord(PDFSoftMaskSpec& record, GOSoftMaskDict* softMask, bool alphaIsShape) {
    // Reset comes first so that, without a soft mask, the record holds nothing from an earlier
    // use.
    record.Reset();
    if (softMask != nullptr) record.Build(*softMask, *fManager, alphaIsShape);
}

int32_t PDFPaintGateway::MakeFlatPaint(const GOColorSpec& colour, const GOGraphicsState& state, bool stroke,
                                       GOSoftMaskDict* softMask, int32_t blendMode,
                                       const GMatrixBase<double>* matrix) {
    PDFSoftMaskSpec record;
    BuildRecord(record, softMask, state.GetAlphaIsShape());
    return fManager->MakeFlatPaint(colour, state, stroke, record, blendMode, matrix);
}

int32_t PDFPaintGateway::MakeShadingPaint(GOElement* shading, int32_t, bool handOver, GOSoftMaskDict* softMask,
                                          int32_t blendMode, const GMatrixBase<double>* matrix) {
    PDFSoftMaskSpec record;
    // The alpha-is-shape setting comes from the element here and for images, but from the graphics
    // state for flat paints. A null element reads as false.
    BuildRecord(record, softMask, shading != nullptr && shading->GetAlphaIsShape());
    return fManager->MakeShadingPaint(shading, handOver, record, blendMode, matrix);
}

int32_t PDFPaintGateway::MakeImagePaint(GOElement* image, const GOGraphicsState* state, bool handOver, int32_t,
                                        int32_t, GOSoftMaskDict* softMask, int32_t blendMode) {
    PDFSoftMaskSpec record;
    BuildRecord(record, softMask, image != nullptr && image->GetAlphaIsShape());
    return fManager->MakeImagePaint(image, state, handOver, record, blendMode);
}

int32_t PDFPaintGateway::MakeEmptyPaint() { return fManager->MakeEmptyPaint(); }

int32_t PDFPaintGateway::MakeBlankPaint() {
    std::unique_ptr<PDFPaintFlat> paint(new (std::nothrow) PDFPaintFlat());
    if (!paint) throw PDFPaintError(PDFPaintError::kOutOfMemory);
    paint->SetEntry(0);
    // Goes through RegisterResult so that the paint gets a creation record when these are kept; −1
    // says it has no upper or lower paint.
    return RegisterResult(paint.release(), 0, -1, -1, GRectBase<double>());
}

int32_t PDFPaintGateway::FlattenShadingAt(int32_t index, const double*) {
    // A shading is refused; any other number, unknown ones included, comes back unchanged.
    const PDFPaint* paint = GetPaint(index);
    if (paint != nullptr && paint->GetKind() == PDFPaint::kShading) throw PDFPaintError(PDFPaintError::kUnknownPaintType);
    return index;
}

PDFPaint* PDFPaintGateway::ClonePaint(const PDFPaint* paint) {
    if (paint == nullptr) return nullptr;
    // The kind test has to come before the cast below, which is valid only for a flat paint. The
    // copy belongs to the caller until it is registered.
    if (paint->GetKind() != PDFPaint::kFlat) throw PDFPaintError(PDFPaintError::kUnknownPaintType);
    PDFPaint* copy = new (std::nothrow) PDFPaintFlat(static_cast<const PDFPaintFlat&>(*paint));
    if (copy == nullptr) throw PDFPaintError(PDFPaintError::kOutOfMemory);
    return copy;
}

// Hands the paint over to the manager. As equal paints share one number, the number returned may
// be that of an earlier paint, so callers go on with the number and not the pointer.
int32_t PDFPaintGateway::RegisterResult(PDFPaint* paint, int32_t kind, int32_t upper, int32_t lower,
                                        const GRectBase<double>& region) {
    std::unique_ptr<PDFPaintCreationRecord> record;
    if (fRecord) {
        record.reset(new PDFPaintCreationRecord());
        record->kind = kind;
        record->upper = upper;
        record->lower = lower;
        record->region = region;
    }
    return fManager->Register(paint, std::move(record));
}

int32_t PDFPaintGateway::CopyPaint(int32_t index, bool clearAll) {
    // Registered paints are shared through their numbers, so the change is made on a copy and the
    // paint behind `index` keeps its transparency.
    std::unique_ptr<PDFPaint> copy(ClonePaint(PaintOrThrow(index)));
    if (clearAll) copy->MakeTransparent();
    copy->ClearGroupAlpha();
    return fManager->Register(copy.release());
}

int32_t PDFPaintGateway::ApplyGroupToCopy(int32_t index, const PDFTransparency& group,
                                          const GRectBase<double>& region) {
    std::unique_ptr<PDFPaint> copy(ClonePaint(PaintOrThrow(index)));
    copy->ApplyGroup(group, region, fManager.get(), fDocument);
    return fManager->Register(copy.release());
}

void PDFPaintGateway::ApplyMask(PDFTransparency& target, int32_t maskIndex, int32_t recordIndex,
                                const GRectBase<double>& region) {
    // The record is read from the paint at recordIndex, not from the mask, so that number must be
    // valid even when there is no mask paint.
    const PDFSoftMaskSpec& record = PaintOrThrow(recordIndex)->GetSoftMaskSpec();
    double value;
    if (maskIndex < 0) {
        // With no mask paint over the area, the mask has the value of its backdrop.
        value = record.backdrop;
    } else {
        PDFPaint* mask = PaintOrThrow(maskIndex);
        // A mask that varies over the region cannot be reduced to one number, so it is attached as
        // a paint. A flat one becomes a plain factor on the group alpha further down.
        if (mask->GetKind() != PDFPaint::kFlat) {
            target.ApplySoftMask(mask, region, fManager.get(), fDocument);
            return;
        }
        const PDFColorManager& inks = *fManager->GetColorManager();
        value = record.Value(*mask, inks.GetEntryValues(mask->GetEntry()), inks);
    }
    target.ApplyGroupAlpha(value, record.alphaIsShape != 0);
}

int32_t PDFPaintGateway::ApplyMaskToCopy(int32_t index, int32_t maskIndex, int32_t recordIndex,
                                         const GRectBase<double>& region) {
    std::unique_ptr<PDFPaint> copy(ClonePaint(PaintOrThrow(index)));
    ApplyMask(*copy, maskIndex, recordIndex, region);
    return fManager->Register(copy.release());
}

int32_t PDFPaintGateway::Mix(int32_t upper, int32_t lower, const GRectBase<double>& region,
                             const PDFTransObject& initialAlpha, int32_t, bool knockout) {
    PDFPaint* source = GetPaint(upper);
    PDFPaint* backdrop = GetPaint(lower);
    if (source == nullptr || backdrop == nullptr) return 0;
    PDFColorManager* inks = fManager->GetColorManager();
    std::unique_ptr<PDFPaint> result;
    // The three shortcuts avoid the blender when one paint decides the colour alone: an opaque
    // source in mode 0, or a partner with negligible alpha. Their order matters, as an opaque
    // source wins before either alpha is looked at.
    if (source->IsOpaque(inks) && source->blendMode == 0) {
        result.reset(ClonePaint(source));
    } else if (backdrop->alpha.value < kNegligibleAlpha) {
        result.reset(ClonePaint(source));
        result->SetEntry(inks->PaintedEntry(source->GetEntry()));
    } else if (source->alpha.value < kNegligibleAlpha) {
        result.reset(ClonePaint(backdrop));
    } else {
        // An empty paint adds nothing, so the other one's existing number is returned; no
        // transparency is composed and no paint is registered.
        if (source->IsEmpty()) return lower;
        if (backdrop->IsEmpty()) return upper;
        result.reset(PDFPaintBlender::Instance().Mix(source, backdrop, inks, fDocument, region, this));
    }
    // Only the blender can give null here, when it has no mode for the source; the clones are made
    // from paints already known to exist.
    if (!result) {
        ReportPaintError(*this, PDFPaintError::kCouldNotCreatePaint);
        return 0;
    }
    // The colours are settled by now; this step works out the result's transparency from both
    // paints and the initial alpha.
    if (knockout)
        result->ComposeKnockout(*source, *backdrop, initialAlpha, region, fManager.get(), fDocument);
    else
        result->ComposeOver(*source, *backdrop, initialAlpha, region, fManager.get(), fDocument);
    // The source's soft-mask record takes precedence; the backdrop's is used only when the source
    // has none.
    if (source->GetSoftMaskSpec().kind != PDFSoftMaskSpec::kNone)
        result->SetSoftMaskSpec(source->GetSoftMaskSpec());
    else if (backdrop->GetSoftMaskSpec().kind != PDFSoftMaskSpec::kNone)
        result->SetSoftMaskSpec(backdrop->GetSoftMaskSpec());
    // The source's blend mode has already gone into the ink values. Keeping it would apply it a
    // second time in the next mix.
    result->SetBlendMode(0);
    result->SetSMask(source->GetSMask());
    return RegisterResult(result.release(), 7, upper, lower, region);
}

int32_t PDFPaintGateway::MixCompensated(int32_t upper, int32_t lower, const GRectBase<double>& region) {
    PDFPaint* source = GetPaint(upper);
    PDFPaint* backdrop = GetPaint(lower);
    if (source == nullptr || backdrop == nullptr) return 0;
    // With an opaque group or practically no backdrop there is nothing to remove, so the source's
    // own number comes back. The bound is ten times tighter than kNegligibleAlpha.
    if (source->groupAlpha.IsOpaque() || backdrop->alpha.value < 0.00001) return upper;
    std::unique_ptr<PDFPaint> result;
    {
        // The block ends the swap before SetTransparency below copies from the source; without it
        // the result would take over the swapped state.
        CompensationScope compensation(*source);
        result.reset(PDFPaintBlender::Instance().Mix(source, backdrop, fManager->GetColorManager(), fDocument,
                                                     region, this));
    }
    if (!result) {
        ReportPaintError(*this, PDFPaintError::kCouldNotCreatePaint);
        return 0;
    }
    result->SetTransparency(*source);
    return RegisterResult(result.release(), 7, upper, lower, region);
}

void PDFPaintGateway::BeginScope() { ++fScopeDepth; }

void PDFPaintGateway::EndScope(int32_t) {
    // Scopes nest, and only the end of the outermost one releases the pictures: after two
    // BeginScope calls the first EndScope leaves depth 1 and returns. The test keeps a surplus
    // call from going below 0.
    if (fScopeDepth > 0) --fScopeDepth;
    if (fScopeDepth != 0) return;
    // No paint holds a sampler yet; what pictures the scope read go back
    // to the cache's budget.
    fScopeImages.clear();
    KvelImg::PictureBufferCache::Instance().Trim();
}

const char* PDFPaintGateway::MarkerTag(int32_t marker) {
    switch (marker) {
        case kTrapMarker: return "ZRN_Trap";
        case kFlattenedMarker: return "ZRN_Flattened";
        case kShirofuchiMarker: return "ZRN_Shirofuchi";
        case kDebugMarker: return "ZRN_Debug";
        default: return "";
    }
}

GOContentObject* PDFPaintGateway::WritePaint(int32_t index, GOContent* list, GOElement* path, GOElement* reference,
                                             bool before, int32_t marker, const GMatrixBase<double>* ctm) {
    // Owns the path from the start, so each early return deletes it; it is released only once a
    // list has taken the path.
    std::unique_ptr<GOElement> owned(path);
    PDFPaint* paint = GetPaint(index);
    if (paint == nullptr) return nullptr;
    // A reference counts only while it sits in a list, and that must be the target list unless
    // fKeepZOrder is set. Otherwise the paint is written as if none had been given.
    if (reference != nullptr &&
        (reference->GetParent() == nullptr || (reference->GetParent() != list && !fKeepZOrder)))
        reference = nullptr;
    if (marker == kNoMarker) {
        if (reference != nullptr) {
            // A form clips its content to its bounding box, so the box is widened to hold the
            // path. A box of (0, 0, 100, 100) and a path reaching from (50, 50) to (120, 80) give
            // (0, 0, 120, 100); a path inside leaves it alone.
            if (auto* form = dynamic_cast<GOForm*>(reference->GetParent()->GetOwner())) {
                GRectBase<double> box, drawn;
                form->GetBBox(box);
                path->GetBoundingBox(drawn);
                if (drawn.left < box.left || drawn.bottom < box.bottom || drawn.right > box.right ||
                    drawn.top > box.top)
                    form->SetBBox(GRectBase<double>(std::min(box.left, drawn.left), std::min(box.bottom, drawn.bottom),
                                                    std::max(box.right, drawn.right), std::max(box.top, drawn.top)));
            }
        }
        paint->CreateElement(fDocument, list, fManager.get(), path, reference, before, false, ctm);
        // The parent shows whether the path was placed. A flat paint that writes no ink leaves it
        // without one, and the path is then deleted on return.
        if (path->GetParent() == nullptr) return nullptr;
        return owned.release();
    }
    std::unique_ptr<GOMarkedContainer> container(new GOMarkedContainer(GBuffer(MarkerTag(marker))));
    // Within the container there is nothing to stand beside, so no reference is passed; the
    // container itself is placed by it below.
    paint->CreateElement(fDocument, container->GetContent(), fManager.get(), path, nullptr, before, false, ctm);
    if (path->GetParent() != nullptr) owned.release();
    // A container that received nothing is dropped, so no empty marked content reaches the page.
    if (container->GetContent()->GetCount() == 0) return nullptr;
    GOMarkedContainer* made = container.release();
    if (reference != nullptr)
        reference->GetParent()->InsertRelative(reference, made, before);
    else
        list->Append(made);
    return made;
}
