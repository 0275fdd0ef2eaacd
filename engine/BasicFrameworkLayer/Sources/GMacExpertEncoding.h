#pragma once
// The PDF encoding of expert fonts (small capitals, old-style figures,
// fractions); the Unicode values come from the glyph list.
#include "GSimpleEncoding.h"

class GMacExpertEncoding : public GSimpleEncoding {
public:
    GMacExpertEncoding();

    // The shared instance, made on first use when none was set.
    static GMacExpertEncoding* Instance();
    // Takes a counted reference to `instance` and releases the previous one
    // (null just releases).
    static void SetInstance(GMacExpertEncoding* instance);
};
