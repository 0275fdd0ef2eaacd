#pragma once
// What the certify workflow tells its clients: a message of a kind (0
// certificate added, 1 modified, 2 removed, 3 certified document about to be
// saved, 5 certified document changed), delivered synchronously to the
// observers of a certificate type. The sender owns the message; observers
// must not keep it.
#include <cstdint>

#include "GADoc.h"
#include "GBuffer.h"
#include "GNonCopyable.h"
#include "GTable.h"

class GcwClientMessage : public GNonCopyable {
public:
    virtual int32_t GetKind() const = 0;
    virtual ~GcwClientMessage() = default;
};

// About the certified document as a whole (kinds 3 and 5): every observer
// of every type gets it.
class GcwClientMessageCertDoc : public GcwClientMessage {
public:
    GcwClientMessageCertDoc(const GADoc& document, int32_t kind) : fDocument(document), fKind(kind) {}
    int32_t GetKind() const override { return fKind; }
    const GADoc& GetDocument() const { return fDocument; }

private:
    GADoc fDocument;
    int32_t fKind;
};

// About one certificate: only the observers of its type get it.
class GcwClientMessageAboutSingleCertificate : public GcwClientMessage {
public:
    const GADoc& GetDocument() const { return fDocument; }
    const GBuffer& GetCertificateID() const { return fCertificateID; }

protected:
    GcwClientMessageAboutSingleCertificate(const GADoc& document, const GBuffer& certificateId)
        : fDocument(document), fCertificateID(certificateId) {}

private:
    GADoc fDocument;
    GBuffer fCertificateID;
};

class GcwClientMessageAddedCertificate : public GcwClientMessageAboutSingleCertificate {
public:
    GcwClientMessageAddedCertificate(const GADoc& document, const GBuffer& certificateId)
        : GcwClientMessageAboutSingleCertificate(document, certificateId) {}
    int32_t GetKind() const override { return 0; }
};

class GcwClientMessageModifiedCertificate : public GcwClientMessageAboutSingleCertificate {
public:
    GcwClientMessageModifiedCertificate(const GADoc& document, const GBuffer& certificateId)
        : GcwClientMessageAboutSingleCertificate(document, certificateId) {}
    int32_t GetKind() const override { return 1; }
};

class GcwClientMessageRemovedCertificate : public GcwClientMessageAboutSingleCertificate {
public:
    GcwClientMessageRemovedCertificate(const GADoc& document, const GBuffer& certificateId)
        : GcwClientMessageAboutSingleCertificate(document, certificateId) {}
    int32_t GetKind() const override { return 2; }
};

// A client that hears about the certificate types it observes. Its
// registrations go with it, the last first; by then the derived part is
// gone, so messages sent meanwhile do not reach it.
class GcwClientObserver {
public:
    virtual ~GcwClientObserver();
    virtual void Receive(GcwClientMessage* message) = 0;

    // Registers with the workflow for the type; twice for one type delivers
    // each message twice.
    void Observe(const GBuffer& typeId);
    const GTable<GBuffer>& GetObservedTypes() const { return fTypeIds; }

private:
    GTable<GBuffer> fTypeIds;
};
