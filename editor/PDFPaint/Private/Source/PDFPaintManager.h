#pragma once
// The paints of one flattening run, numbered in registration order, and
// the colour manager whose entries they refer to. Registering a paint equal
// to one already held deletes the new one and answers the number of the
// first equal paint, found among the paints of the same equality hash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "GMatrixBase.h"
#include "GRectBase.h"
#include "Parametrized.h"

class GOColorSpec;
class GOElement;
class GOGraphicsState;
class PDFColorManager;
class PDFPaint;
class PDFSoftMaskSpec;

// How a paint was made (0 blank, 7 mix, …), for callers that trace runs;
// the manager takes it and keeps nothing of it.
struct PDFPaintCreationRecord {
    int32_t kind = 0;
    int32_t upper = -1;
    int32_t lower = -1;
    GRectBase<double> region;
};

class PDFPaintManager : public KvelSys::Parametrized {
public:
    PDFPaintManager();
    ~PDFPaintManager() override;
    PDFPaintManager(const PDFPaintManager&) = delete;
    PDFPaintManager& operator=(const PDFPaintManager&) = delete;

    // Takes the paint (and the record); the paint's number, or that of the
    // first registered paint equal to it, in which case it is deleted.
    int32_t Register(PDFPaint* paint, std::unique_ptr<PDFPaintCreationRecord> record = nullptr);
    // Null past the end.
    PDFPaint* GetPaint(uint32_t index) const;
    int32_t GetPaintCount() const { return static_cast<int32_t>(fPaints.size()); }
    // A flat paint painting no ink above 0. Paint error 0x31 for a number
    // that is not a paint's.
    bool IsBlankPaint(int32_t index) const;

    int32_t MakeFlatPaint(const GOColorSpec& colour, const GOGraphicsState& state, bool stroke,
                          const PDFSoftMaskSpec& record, int32_t blendMode, const GMatrixBase<double>* ctm);
    // Paint error 0x40 until shadings and images have paint kinds.
    int32_t MakeShadingPaint(GOElement* shading, bool handOver, const PDFSoftMaskSpec& record, int32_t blendMode,
                             const GMatrixBase<double>* matrix);
    int32_t MakeImagePaint(GOElement* image, const GOGraphicsState* state, bool handOver,
                           const PDFSoftMaskSpec& record, int32_t blendMode);
    // Every ink unpainted; all empty paints share the first one's number.
    int32_t MakeEmptyPaint();

    // The end of a page: the gateway's images to resample are done with.
    void FinishPage(class PDFPaintGateway& gateway);
    void Reset();

    PDFColorManager* GetColorManager() const { return fColors.get(); }
    bool GetSplitDeviceN() const { return fSplitDeviceN; }

protected:
    void ParametersChanged(KvelSys::ParameterList* list) override;

private:
    std::vector<std::unique_ptr<PDFPaint>> fPaints;
    // Registered paints by equality hash, in registration order.
    std::unordered_map<size_t, std::vector<int32_t>> fByHash;
    std::unique_ptr<PDFColorManager> fColors;
    bool fSplitDeviceN = false;
};
