#pragma once
// A client of the certify workflow: a tool that records itself in the
// certified history and may make certificates of one type.
#include <cstdint>

#include "GBuffer.h"
#include "GNonCopyable.h"
#include "GString.h"

class GADoc;
class GcwCertificateType;

class GcwClientInterface : public GNonCopyable {
public:
    // What the certified history stores about the tool.
    struct ToolInfo {
        GBuffer identifier;
        GBuffer version;
        GString description;
        int32_t kind = 0;
    };

    virtual ~GcwClientInterface() = default;
    virtual void GetToolInfo(ToolInfo& info) = 0;
    virtual bool IsAvailable() = 0;
    // The type of the certificates the client makes.
    virtual void DescribeType(GcwCertificateType& type) = 0;
    // Prepares a certificate just added to the document; false when it could not.
    virtual bool InitCertificate(const GADoc& document, const GBuffer& certificateId) = 0;
};
