#pragma once
// Free functions over colour spaces that checks, fixes and reports share:
// the kind of a colorant name, the space under Indexed and pattern spaces,
// grayness and the display names of the families.
#include <cstdint>

#include "GBuffer.h"
#include "GString.h"

class GOColorSpaceResource;

// The kinds of colorant: "None", "All", a process ink, any other (a spot).
enum GOColorantKind : int32_t {
    kGOColorantNone = 1,
    kGOColorantAll = 2,
    kGOColorantProcess = 4,
    kGOColorantSpot = 8
};

// The kind of a colorant name, compared byte for byte ("black" is a spot).
int32_t GOGetColorantKind(const GBuffer& name);
// Follows the base spaces of Indexed, shading-pattern and uncoloured-pattern
// spaces to the first space of another family; null when a chain of bases
// comes back on itself or runs deeper than any sound file needs.
GOColorSpaceResource* GOGetUnderlyingSpace(GOColorSpaceResource* space);
// Whether colours of the space are shades of gray.
bool GOIsGrayColorSpace(GOColorSpaceResource* space);
// The display name of a family ("Unknown" for anything unnamed).
GString GOGetColorSpaceTypeName(int32_t type);
