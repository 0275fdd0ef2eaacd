/*
 * Holds the paints of a run and hands out numbers for them. Each Make method gets a paint from
 * PaintFactory or builds it here, then goes through Register, the one place where the manager
 * takes ownership, drops duplicates and gives a number. Numbers are positions in fPaints, and the
 * hash index stores the same numbers, so paints must not be removed or reordered except by Reset,
 * which empties both.
 */
#include "PDFPaintManager.h"

#include <new>

#include "CodedError.h"
#include "PDFColorManager.h"
#include "PDFPaint.h"
#include "PDFPaintFlat.h"
#include "PDFPaintGateway.h"
#include "PaintFactory.h"

namespace {
constexpr uint32_t kDeviceN = KvelSys::Core::FourCharCode("devn");
constexpr uint32_t kSplitDeviceN = KvelSys::Core::FourCharCode("spdn");
}  // namespace

PDFPaintManager::PDFPaintManager() {
    fColors.reset(new (std::nothrow) PDFColorManager());
    if (!fColors) throw PDFPaintError(PDFPaintError::kOutOfMemory);
}

PDFPaintManager::~PDFPaintManager() = default;

void PDFPaintManager::ParametersChanged(KvelSys::ParameterList* list) {
    // The first key wins and is read inverted: devn true gives false here, whatever spdn says. A
    // null list, or one with neither key, sets false again instead of keeping the old value.
    if (list != nullptr && list->Has(kDeviceN))
        fSplitDeviceN = !list->Get<bool>(kDeviceN);
    else if (list != nullptr && list->Has(kSplitDeviceN))
        fSplitDeviceN = list->Get<bool>(kSplitDeviceN);
    else
        fSplitDeviceN = false;
    PassParametersTo(*fColors);
}

int32_t PDFPaintManager::Register(PDFPaint* paint, std::unique_ptr<PDFPaintCreationRecord>) {
    // Ownership is taken first so that a duplicate, or a throw further down, deletes the paint.
    // The paint must not be null, since it is read at once.
    std::unique_ptr<PDFPaint> owned(paint);
    if (paint->GetManagerIndex() != -1) {
        owned.release();  // already ours
        return paint->GetManagerIndex();
    }
    const size_t hash = paint->EqualityHash();
    std::vector<int32_t>& candidates = fByHash[hash];
    for (int32_t index : candidates)
        if (fPaints[index]->IsEqual(*paint)) return index;
    const int32_t index = static_cast<int32_t>(fPaints.size());
    paint->SetManagerIndex(index);
    fPaints.push_back(std::move(owned));
    candidates.push_back(index);
    return index;
}

// A negative number passed here turns into a huge unsigned one, so -1 gives null by the same test
// as an index past the end.
PDFPaint* PDFPaintManager::GetPaint(uint32_t index) const {
    return index < fPaints.size() ? fPaints[index].get() : nullptr;
}

bool PDFPaintManager::IsBlankPaint(int32_t index) const {
    const PDFPaint* paint = GetPaint(static_cast<uint32_t>(index));
    if (paint == nullptr) throw PDFPaintError(PDFPaintError::kIndexOutOfBounds);
    return paint->GetKind() == PDFPaint::kFlat && fColors->IsBlank(paint->GetEntry());
}

int32_t PDFPaintManager::MakeFlatPaint(const GOColorSpec& colour, const GOGraphicsState& state, bool stroke,
                                       const PDFSoftMaskSpec& record, int32_t blendMode,
                                       const GMatrixBase<double>* ctm) {
    return Register(PaintFactory::Instance().MakeColourPaint(colour, state, stroke, fColors.get(), record, blendMode,
                                                             ctm));
}

int32_t PDFPaintManager::MakeShadingPaint(GOElement* shading, bool, const PDFSoftMaskSpec& record, int32_t blendMode,
                                          const GMatrixBase<double>* matrix) {
    return Register(PaintFactory::Instance().MakeShadingPaint(shading, fColors.get(), record, blendMode, matrix));
}

int32_t PDFPaintManager::MakeImagePaint(GOElement* image, const GOGraphicsState* state, bool,
                                        const PDFSoftMaskSpec& record, int32_t blendMode) {
    return Register(PaintFactory::Instance().MakeImagePaint(image, state, fColors.get(), record, blendMode));
}

int32_t PDFPaintManager::MakeEmptyPaint() {
    std::unique_ptr<PDFPaintFlat> paint(new (std::nothrow) PDFPaintFlat());
    if (!paint) throw PDFPaintError(PDFPaintError::kOutOfMemory);
    paint->SetEntry(fColors->UnpaintedEntry());
    paint->SetEmpty(true);
    return Register(paint.release());
}

void PDFPaintManager::FinishPage(PDFPaintGateway& gateway) { gateway.ClearImagesToResample(); }

// Numbers given out earlier are void afterwards: counting starts at 0 again, so an old number may
// name a different paint.
void PDFPaintManager::Reset() {
    fColors->Reset();
    fByHash.clear();
    fPaints.clear();
}
