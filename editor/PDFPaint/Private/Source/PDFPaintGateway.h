#pragma once
// The one object through which the flattener uses the paint model: it
// makes paints from PDF colours, answers questions about paints by their
// numbers, mixes two paints into a third, applies soft masks and groups,
// and writes paints back into page content, optionally inside marked
// content. Warnings go to the error logger of the run's "errl" parameter.
//
// The paint model's single objects are shared by the whole process, so a
// second gateway made while one lives is refused with PaintRunBusy.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "GMatrixBase.h"
#include "GRectBase.h"
#include "Parametrized.h"
#include "PDFTransparency.h"

class GOColorSpec;
class GOContent;
class GOContentObject;
class GODocument;
class GOElement;
class GOGraphicsState;
class GOSoftMaskDict;
class PDFPaint;
class PDFPaintManager;

class PDFPaintGateway : public KvelSys::Parametrized {
public:
    // Marker kinds of written output.
    enum Marker : int32_t { kNoMarker = 0, kTrapMarker = 1, kFlattenedMarker = 2, kShirofuchiMarker = 3, kDebugMarker = 127 };

    explicit PDFPaintGateway(GODocument* document);
    ~PDFPaintGateway() override;
    PDFPaintGateway(const PDFPaintGateway&) = delete;
    PDFPaintGateway& operator=(const PDFPaintGateway&) = delete;

    void Reset();
    void FinishPage(GOContent* pageContent);

    PDFPaint* GetPaint(int32_t index) const;
    int32_t GetPaintCount() const;
    bool IsBlankPaint(int32_t index) const;
    bool HasZeroMaskBackdrop(int32_t index) const;
    // 2 for no paint or an unclassed kind, 6 the empty paint, 4 shading,
    // 1 image; flat: 0 black alone, 3 black with other inks, 5 every
    // process ink full, 2 no black.
    int32_t GetPaintClass(int32_t index) const;
    bool IsBlackOverprint(int32_t index) const;
    // The OR of 1 Standard, 2 Opaque, 4 Varnish, 8 Technical over the inks
    // the paint puts above 0; 0 when every ink has the same value.
    int32_t GetInkTypeFlags(int32_t index) const;
    bool PaintsUnpaintedInk(int32_t index, int32_t other) const;
    bool SamePaintedInks(int32_t index, int32_t other) const;
    double ColourDifference(int32_t index, int32_t other, const double point[2]) const;

    int32_t MakeFlatPaint(const GOColorSpec& colour, const GOGraphicsState& state, bool stroke,
                          GOSoftMaskDict* softMask, int32_t blendMode, const GMatrixBase<double>* matrix);
    // Shadings and images have no paint kind yet: paint error 0x40, the
    // object stays unflattened.
    int32_t MakeShadingPaint(GOElement* shading, int32_t unused, bool handOver, GOSoftMaskDict* softMask,
                             int32_t blendMode, const GMatrixBase<double>* matrix);
    int32_t MakeImagePaint(GOElement* image, const GOGraphicsState* state, bool handOver, int32_t wrapperOption,
                           int32_t flags, GOSoftMaskDict* softMask, int32_t blendMode);
    int32_t MakeEmptyPaint();
    int32_t MakeBlankPaint();
    // A shading paint's colour at the point as a flat paint; any other
    // paint's own number.
    int32_t FlattenShadingAt(int32_t index, const double point[2]);

    // A copy of the paint; the kinds other than flat have no copy yet
    // (paint error 0x40).
    static PDFPaint* ClonePaint(const PDFPaint* paint);
    int32_t CopyPaint(int32_t index, bool clearAll);
    int32_t ApplyGroupToCopy(int32_t index, const PDFTransparency& group, const GRectBase<double>& region);
    void ApplyMask(PDFTransparency& target, int32_t maskIndex, int32_t recordIndex, const GRectBase<double>& region);
    int32_t ApplyMaskToCopy(int32_t index, int32_t maskIndex, int32_t recordIndex, const GRectBase<double>& region);
    // The number of the paint of `upper` over `lower`; 0 after reporting
    // paint error 0x71 when no paint could be made.
    int32_t Mix(int32_t upper, int32_t lower, const GRectBase<double>& region, const PDFTransObject& initialAlpha,
                int32_t unused, bool knockout);
    int32_t MixCompensated(int32_t upper, int32_t lower, const GRectBase<double>& region);
    void BeginScope();
    void EndScope(int32_t keep);

    // Writes the path in the paint's colour into the list, beside the
    // reference, or inside a marked-content section of the marker's tag.
    // Takes the path: what is not placed is deleted, and then the answer is
    // null.
    GOContentObject* WritePaint(int32_t index, GOContent* list, GOElement* path, GOElement* reference, bool before,
                                int32_t marker, const GMatrixBase<double>* ctm);
    static const char* MarkerTag(int32_t marker);

    PDFPaintManager* GetPaintManager() const { return fManager.get(); }
    void SetRecordFlag(bool record) { fRecord = record; }
    int32_t GetScopeDepth() const { return fScopeDepth; }
    void ClearImagesToResample() { fImagesToResample.clear(); }

protected:
    void ParametersChanged(KvelSys::ParameterList* list) override;

private:
    PDFPaint* PaintOrThrow(int32_t index) const;
    void BuildRecord(class PDFSoftMaskSpec& record, GOSoftMaskDict* softMask, bool alphaIsShape);
    int32_t RegisterResult(PDFPaint* paint, int32_t kind, int32_t upper, int32_t lower,
                           const GRectBase<double>& region);

    GODocument* fDocument;
    std::unique_ptr<PDFPaintManager> fManager;
    bool fAlim = false, fAfim = false, fImim = false, fKeep = false;
    float fKeth = 0;
    bool fOwka = false, fSwob = false;
    float fDsth = 0, fTsth = 0;
    int32_t fScopeDepth = 0;
    std::vector<int32_t> fScopeImages;
    bool fRecord = false;
    std::set<int32_t> fImagesToResample;
    bool fKeepZOrder = false;
};
