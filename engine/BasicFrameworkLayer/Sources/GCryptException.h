#pragma once
// The failure of a certificate, key or signature operation. Besides its
// message number it may carry the cryptographic library's own text of what
// went wrong, shown after the engine's message in parentheses.
#include <cstdint>

#include "GBuffer.h"
#include "GException.h"

class GCryptException : public GException {
public:
    explicit GCryptException(int32_t id);
    // `detail` is copied; empty means no detail.
    GCryptException(int32_t id, const GBuffer& detail);
    GCryptException(const GCryptException& other);
    GCryptException& operator=(const GCryptException& other);
    ~GCryptException() override;

    // The full message of GException, followed by " (" detail ")" when
    // there is a detail.
    void GetFullMessage(GLocalizedMessage& out) const override;

    const GBuffer& GetDetail() const { return fDetail; }

private:
    GBuffer fDetail;
};
