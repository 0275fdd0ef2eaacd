#pragma once
// The Separation and DeviceN spaces a colour manager has written, found
// again by the set of inks they are made for, so that every paint of the
// same inks shares one space object.
#include <cstdint>
#include <vector>

#include "GAObject.h"

class GADoc;
class PDFColorManager;

class InkSpaceCache {
public:
    // The inks of a value vector that a space must carry: those above 0,
    // and in an overprint vector (one holding −1) those at 0 too. One bit
    // per ink position.
    static uint64_t UsedInks(const double* values, int32_t inkCount);
    // One of the first inkCount values is −1: inks not painted are left alone.
    static bool IsOverprint(const double* values, int32_t inkCount);

    // The cached space of the vector's used inks, built on a miss.
    GAObject SpaceFor(const PDFColorManager& inks, const GADoc& document, const double* values, int32_t& family);
    void Clear() { fSpaces.clear(); }

    // The sampled tint transform's data for the inks of `used`: one CMYK
    // sample of four bytes per corner of the input cube, ink j of the used
    // inks (in ink order) at full tint where bit j of the sample number is
    // set.
    static std::vector<uint8_t> TintSamples(const PDFColorManager& inks, uint64_t used);

private:
    struct Cached {
        uint64_t used;
        GAObject space;
        int32_t family;
    };

    std::vector<Cached> fSpaces;
};
