/*
 * Holds a palette twice, as the packed bytes it was given and as one byte per sample. The
 * constructor checks the measures, copies the bytes and unpacks them once, so that Expand can turn
 * a line of indexes into colours with one small copy per pixel. Nothing changes a table after
 * that, and IsEqual compares both forms along with the measures.
 */
#include "ColorTable.h"

#include <cstring>
#include <stdexcept>

#include "SampleConverters.h"

namespace KvelImg {

ColorTable::ColorTable(const uint8_t* data, int32_t entries, int32_t components, int32_t bits)
    : fEntries(entries), fComponents(components), fBits(bits) {
    if (entries < 1 || components < 1 || bits < 1 || (data == nullptr))
        throw std::logic_error("empty colour table");
    const int64_t samples = static_cast<int64_t>(entries) * components;
    // Rounds up to whole bytes: 3 entries of 1 component at 4 bits are 12 bits, and (12 + 7) / 8
    // gives 2 bytes.
    const int64_t size = (samples * bits + 7) / 8;
    if (samples > (int64_t{1} << 24) || size > (int64_t{1} << 28))
        throw std::logic_error("colour table too large");
    fSize = static_cast<int32_t>(size);
    fData.assign(data, data + size);
    fExpanded.resize(static_cast<size_t>(samples));
    BitToOneByteConverter(bits).Convert(fExpanded.data(), fData.data(), static_cast<size_t>(samples));
}

bool ColorTable::IsEqual(const ColorTable& other) const {
    return this == &other || (fEntries == other.fEntries && fComponents == other.fComponents && fBits == other.fBits &&
                              fSize == other.fSize && fData == other.fData && fExpanded == other.fExpanded);
}

void ColorTable::Expand(uint8_t* destination, const uint8_t* indices, int32_t indexBits, size_t pixels,
                        int32_t extra) const {
    if (!(indexBits == 1 || indexBits == 2 || indexBits == 4 || indexBits == 8 || indexBits == 16 || indexBits == 32) ||
        extra < 0)
        throw std::logic_error("colour table index depth not implemented");
    const size_t step = static_cast<size_t>(extra) + 1;
    const size_t components = static_cast<size_t>(fComponents);
    // The constructor refuses a table without entries, so this cannot wrap below zero.
    const uint32_t last = static_cast<uint32_t>(fEntries - 1);
    for (size_t p = 0; p < pixels; ++p) {
        const size_t sample = p * step;
        uint32_t index;
        if (indexBits <= 8) {
            index = ReadSample(indices, sample, indexBits);
        } else if (indexBits == 16) {
            uint16_t value;
            // Copied bytewise because the index may lie at an unaligned address; the value is
            // taken in the machine's byte order.
            std::memcpy(&value, indices + 2 * sample, 2);
            index = value;
        } else {
            std::memcpy(&index, indices + 4 * sample, 4);
        }
        if (index > last)
            index = last;
        std::memcpy(destination, fExpanded.data() + index * components, components);
        // With 3 components and 1 extra, a pixel moves the destination on by 4 bytes, and the
        // fourth is not written.
        destination += components + static_cast<size_t>(extra);
    }
}

}  // namespace KvelImg
