#pragma once
// The mixing context: composites a source paint over a backdrop paint with
// the source's blend mode, each weighted by its alpha and the mask paint of
// its alpha, into a new paint that is not registered. One process-wide
// instance, made on first use; asked for after its destruction at exit it
// throws std::logic_error "Dead Reference Detected". Mixes run one at a
// time, on the thread that flattens.
//
// Flat paints mix into a flat paint. Shading and image paints have no kind
// yet: a mix involving one raises paint error 0x40.
#include <cstdint>
#include <memory>

#include "GRectBase.h"

class GODocument;
class PDFBlendMode;
class PDFColorManager;
class PDFPaint;
class PDFPaintGateway;

class PDFPaintBlender {
public:
    static PDFPaintBlender& Instance();

    PDFPaintBlender();
    ~PDFPaintBlender();
    PDFPaintBlender(const PDFPaintBlender&) = delete;
    PDFPaintBlender& operator=(const PDFPaintBlender&) = delete;

    // Null when the blend-mode number selects no mode.
    PDFPaint* Mix(PDFPaint* source, PDFPaint* backdrop, PDFColorManager* inks, GODocument* document,
                  const GRectBase<double>& region, PDFPaintGateway* gateway);
    // Makes the mode of the paint's blend-mode number (0 to 17); false
    // for any other number.
    bool SelectBlendMode(const PDFPaint& paint);
    const PDFBlendMode* GetBlendMode() const { return fBlendMode.get(); }
    PDFPaint* MixFlat(PDFPaint* source, PDFPaint* backdrop);

    double GetResolution() const { return fResolution; }
    void SetResolution(double resolution) { fResolution = resolution; }
    bool GetResampleImages() const { return fResampleImages; }
    void SetResampleImages(bool resample) { fResampleImages = resample; }

private:
    // A flat mask with a record weighs its paint once.
    double FlatWeight(const PDFPaint& paint, const PDFPaint* mask) const;

    std::unique_ptr<PDFBlendMode> fBlendMode;
    PDFColorManager* fInks = nullptr;
    PDFPaintGateway* fGateway = nullptr;
    PDFPaint* fSourceMask = nullptr;
    PDFPaint* fBackdropMask = nullptr;
    GODocument* fDocument = nullptr;
    GRectBase<double> fRegion;
    double fResolution = 300;
    bool fResampleImages = false;
};
