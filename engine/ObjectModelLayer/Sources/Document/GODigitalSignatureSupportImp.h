#pragma once
// Adds and removes the signature fields of a document, each with its widget
// annotation; the factory's one instance serves every document.
#include <cstdint>

#include "GADict.h"
#include "GNonCopyable.h"

class GADoc;
class GString;

class GODigitalSignatureSupportImp : public GNonCopyable {
public:
    virtual ~GODigitalSignatureSupportImp();

    // A new root signature field named `partialName` that is also a widget
    // with the rectangle (x0, y0, x1, y1) and the appearance dictionary
    // (may be empty) on the page; signal 747. Nothing without that page.
    virtual void AddSignatureField(const GADoc& document, const GString& partialName, int32_t pageIndex,
                                   const int32_t rect[4], const GADict& appearance) = 0;
    // The last root field of that partial name goes, with its widgets;
    // "AcroForm" goes when no field is left; signal 748.
    virtual void RemoveSignatureField(const GADoc& document, const GString& name) = 0;
};
