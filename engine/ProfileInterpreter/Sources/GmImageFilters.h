#pragma once
// The filter settings that the image fixes of profiles make: the same
// parameters for the image categories and for the standards.
#include <cstdint>

#include "GACCITTFilterImp.h"
#include "GADCTFilterImp.h"
#include "GAFilter.h"
#include "GAFlateFilterImp.h"
#include "GAJBIG2FilterImp.h"
#include "GAJPXFilterImp.h"
#include "GALZWFilterImp.h"
#include "GARunLengthFilterImp.h"
#include "GSizeBase.h"

namespace GmImageFilters {

inline GAFilter JPEG(int32_t quality) { return GAFilter(new GADCTFilterImp(-1, 0, 0, 1, quality)); }
inline GAFilter ZIP() { return GAFilter(new GAFlateFilterImp(1, 1, 1, 8)); }
inline GAFilter LZW() { return GAFilter(new GALZWFilterImp(1, 1, 8, 1, 1)); }
inline GAFilter RunLength() { return GAFilter(new GARunLengthFilterImp()); }
inline GAFilter JPEG2000() { return GAFilter(new GAJPXFilterImp(GSizeBase<int32_t>(), 0, 0, 0, false)); }
inline GAFilter JBIG2() { return GAFilter(new GAJBIG2FilterImp()); }
// Columns 1728 is a fax line's width, not the image's.
inline GAFilter CCITT() { return GAFilter(new GACCITTFilterImp(0, false, false, 1728, 0, true, false, 0)); }

// The JPEG quality of a stored choice 0 to 4 (100, 75, 50, 25, 5); -1 for
// any other choice.
inline int32_t JPEGQuality(int32_t stored) {
    static const int32_t kQualities[] = {100, 75, 50, 25, 5};
    return stored >= 0 && stored <= 4 ? kQualities[stored] : -1;
}

}  // namespace GmImageFilters
