#pragma once
// A region of one rectangle: its box is the shape. The combining
// operations give every one-rectangle answer in this form.
#include "RessImpl.h"

namespace VOZOrivu {
namespace Private {

class RessImpl_Rect : public RessImpl {
public:
    explicit RessImpl_Rect(const RessRect& rect) : RessImpl(rect) {}

    void Translate(int32_t dx, int32_t dy) override;
    bool Equals(const RessImpl& other) const override;
    int32_t ComplexityHint() const override { return 1; }
    void AppendRowSpans(int32_t y, std::vector<RessSpan>& spans) const override;
    bool Contains(int32_t x, int32_t y) const override;
    int64_t Area() const override;
};

}  // namespace Private
}  // namespace VOZOrivu
