#pragma once
// A signature field over the native PDF object layer: verifies the detached
// PKCS#7 signature of "V" against the byte ranges of the file on disk.
#include "GOSignatureFieldImp.h"

class GOSignatureField;

class GONativeSignatureFieldImp : public GOSignatureFieldImp {
public:
    explicit GONativeSignatureFieldImp(GOSignatureField* served) : fServed(served) {}
    ~GONativeSignatureFieldImp() override;

    GOSignatureField* GetServed() const { return fServed; }

    // The "ByteRange" is trusted only when its ranges start at 0, follow
    // each other, end where the file or one of its revisions ends, and leave
    // out exactly the "Contents" string of the signature dictionary.
    bool Verify() override;

private:
    GOSignatureField* fServed;  // not owned: the served object owns this one
};
