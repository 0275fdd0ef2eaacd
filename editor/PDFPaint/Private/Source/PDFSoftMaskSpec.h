#pragma once
// What a paint keeps of the soft mask it was painted under: how its colour
// turns into mask values (luminosity, alpha, a gray image feeding black),
// the mask's transfer function and the value outside the mask's objects.
#include <cstdint>

#include "GOFunction.h"
#include "GSharedObject.h"

class GOSoftMaskDict;
class PDFColorManager;
class PDFPaint;
class PDFPaintManager;

class PDFSoftMaskSpec {
public:
    enum Kind : int32_t { kLuminosity = 0, kAlpha = 1, kImageMask = 2, kNone = 3 };

    void Reset();
    // Records of kind kNone never differ; transfer functions are compared
    // as objects.
    bool Differs(const PDFSoftMaskSpec& other) const;
    // The transfer function's first output clamped to [0, 1]; x without one.
    double ApplyTransfer(double x) const;
    // Reads the mask dictionary; its backdrop colour (or the group space's
    // initial colour) becomes a registered flat paint of the manager.
    void Build(GOSoftMaskDict& mask, PDFPaintManager& manager, bool alphaIsShape);
    // The mask value for one colour of the paint, one value per ink.
    double Value(const PDFPaint& paint, const double* inkValues, const PDFColorManager& inks) const;
    // `count` mask values at the centres of `count` equal steps along the
    // line, from the paint's samples.
    void ValuesAlongLine(double startY, double endY, double startX, double endX, double* out, int32_t count,
                         const PDFColorManager& inks, const PDFPaint& paint, bool filtered) const;

    int32_t kind = kNone;
    int32_t alphaIsShape = 0;
    GSharedObject<GOFunction> transfer;
    double backdrop = 0;
};
