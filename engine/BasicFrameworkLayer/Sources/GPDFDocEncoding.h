#pragma once
// The encoding of PDF text strings outside content streams: the PDFDoc
// codes of the Latin character set, read as Unicode through its code table.
#include "GSimpleEncoding.h"

class GPDFDocEncoding : public GSimpleEncoding {
public:
    GPDFDocEncoding();

    // The shared instance, made on first use when none was set.
    static GPDFDocEncoding* Instance();
    // Takes a counted reference to `instance` and releases the previous one
    // (null just releases).
    static void SetInstance(GPDFDocEncoding* instance);
};
