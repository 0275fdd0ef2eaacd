#pragma once
// Paints for the paint model's tests: flat paints over chosen ink values
// and a sampled paint whose samples have as many components as asked.
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

#include "PDFColorManager.h"
#include "PDFPaint.h"
#include "PDFPaintFlat.h"

namespace painttest {

// The values first, the other inks `others`.
inline int32_t Entry(PDFColorManager& inks, std::initializer_list<double> values, double others = 0) {
    std::vector<double> all(PDFInkEntry::kValues, others);
    std::copy(values.begin(), values.end(), all.begin());
    return inks.InternValues(all.data());
}

inline std::unique_ptr<PDFPaintFlat> Flat(int32_t entry) {
    std::unique_ptr<PDFPaintFlat> paint(new PDFPaintFlat());
    paint->SetEntry(entry);
    return paint;
}

// Every sample is the same run of `components` bytes, byte i = bytes[i].
class SampledPaint : public PDFPaint {
public:
    SampledPaint(int32_t kind, std::vector<unsigned char> bytes) : PDFPaint(kind), fBytes(std::move(bytes)) {}
    void SampleLine(double, double, double, double, unsigned char* out, int32_t count, const PDFColorManager*,
                    bool) const override {
        for (int32_t s = 0; s < count; ++s) std::copy(fBytes.begin(), fBytes.end(), out + size_t(s) * fBytes.size());
    }
    int32_t GetSampleSize(const PDFColorManager*) const override { return static_cast<int32_t>(fBytes.size()); }
    void GetEntryRange(PDFColorManager*, const GRectBase<double>&, int32_t& lowest, int32_t& highest,
                       int32_t& mean) const override {
        lowest = highest = mean = GetEntry();
    }
    GOElement* CreateElement(GODocument*, GOContent*, PDFPaintManager*, GOElement* element, GOElement*, bool, bool,
                             const GMatrixBase<double>*) override {
        return element;
    }
    void GetInkValues(const PDFColorManager* inks, const double*, double* values) const override {
        for (int32_t i = 0; i < inks->GetInkCount(); ++i) values[i] = 0;
    }

private:
    std::vector<unsigned char> fBytes;
};

}  // namespace painttest
