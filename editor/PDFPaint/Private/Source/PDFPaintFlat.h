#pragma once
// A paint of one ink-value vector: tints 0 to 1 per ink, −1 for an ink it
// leaves as it is beneath.
//
// Written back, it becomes one element in DeviceCMYK, a Separation or a
// DeviceN where one colour space carries its values, else a stack of
// overprinting copies of the element, one per colour part, the element
// itself on top.
#include "PDFPaint.h"

class PDFPaintFlat : public PDFPaint {
public:
    PDFPaintFlat() : PDFPaint(kFlat) {}
    PDFPaintFlat(const PDFPaintFlat& other) = default;

    bool IsEqual(const PDFPaint& other) const override;
    // n bytes a sample, trunc(v × 255.99); an unpainted ink gives 0.
    void SampleLine(double startY, double endY, double startX, double endX, unsigned char* out, int32_t count,
                    const PDFColorManager* inks, bool filtered) const override;
    int32_t GetSampleSize(const PDFColorManager* inks) const override;
    void GetEntryRange(PDFColorManager* inks, const GRectBase<double>& region, int32_t& lowest, int32_t& highest,
                       int32_t& mean) const override;
    // Returns the element; it is placed only when some ink is written.
    GOElement* CreateElement(GODocument* document, GOContent* list, PDFPaintManager* manager, GOElement* element,
                             GOElement* reference, bool before, bool darken, const GMatrixBase<double>* ctm) override;
    void GetInkValues(const PDFColorManager* inks, const double point[2], double* values) const override;
    bool IsOpaque(const PDFColorManager* inks) const override { return PDFPaint::IsOpaque(inks); }
};
