#pragma once
// The abstract private key behind a GPrivateKey handle.
#include "GAllocator.h"
#include "GNonCopyable.h"

class GBuffer;

class GPrivateKeyImp : public GFastAllocatable, private GNonCopyable {
public:
    virtual ~GPrivateKeyImp();

    // The key as unencrypted PEM text (`password` is not used); empty for an
    // empty key. The text is the secret itself: the caller wipes `out` when
    // done and never logs or stores it.
    virtual void GetPEM(GBuffer& out, const GBuffer& password) = 0;

protected:
    GPrivateKeyImp() = default;
};
