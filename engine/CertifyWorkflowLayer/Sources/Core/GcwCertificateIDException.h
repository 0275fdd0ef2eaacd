#pragma once
// A certificate id that the document does not have (message 1201200).
#include "GBuffer.h"
#include "GException.h"

class GcwCertificateIDException : public GException {
public:
    static constexpr int32_t kMessageID = 1201200;

    explicit GcwCertificateIDException(const GBuffer& certificateId)
        : GException(kMessageID), fCertificateID(certificateId) {}

    const GBuffer& GetCertificateID() const { return fCertificateID; }

private:
    GBuffer fCertificateID;
};
