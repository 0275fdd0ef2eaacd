#pragma once
// How a copy of an object-model object treats what it may share with the
// original: its clipping object and the resources it names, which may live
// in another document. A strategy lives for one copying run; it names the
// document that receives copied PDF objects and owns the PDF-layer strategy
// that copies them.
#include "GADoc.h"

class GACloneStrategy;
class GOClippingObject;
class GOResource;

class GOCloneStrategy {
public:
    // `pdfStrategy` is owned (null allowed).
    GOCloneStrategy(const GADoc& target, GACloneStrategy* pdfStrategy);
    virtual ~GOCloneStrategy();

    GOCloneStrategy(const GOCloneStrategy&) = delete;
    GOCloneStrategy& operator=(const GOCloneStrategy&) = delete;

    // The clipping object the copy uses (never given null).
    virtual GOClippingObject* CloneClip(GOClippingObject* clip) = 0;
    // The resource the copy uses; null gives null.
    virtual GOResource* CloneResource(GOResource* resource) = 0;

    const GADoc& GetTargetDocument() const { return fTarget; }
    GACloneStrategy* GetPDFStrategy() const { return fPDFStrategy; }

private:
    GADoc fTarget;
    GACloneStrategy* fPDFStrategy;
};
