#pragma once
// The colour runs of one span of a shading: run j covers the next
// runLengths[j] pixels from the span's left end and has the `size`
// components values[size * j] ... values[size * j + size - 1].
#include <cstdint>
#include <vector>

namespace VOZOrivu {

class ColourValue {
public:
    ColourValue() = default;
    ColourValue(const ColourValue&) = default;
    ColourValue& operator=(const ColourValue&) = default;
    virtual ~ColourValue();

    // With size 0 only the empty value. Otherwise whole runs of components,
    // as many as there are runs (values without any run are accepted), no
    // negative run length and every component a number in [0, 1].
    virtual bool isValid() const;

    std::vector<float> values;
    std::vector<int32_t> runLengths;
    uint32_t size = 0;
};

}  // namespace VOZOrivu
