#pragma once
// The parts of a certificate's subject name that the engine shows.
#include "GBuffer.h"
#include "GString.h"

struct GX509Subject {
    GString commonName;
    GString organization;
    GString organizationalUnit;
    // The two-letter country code, as its bytes.
    GBuffer country;
};
