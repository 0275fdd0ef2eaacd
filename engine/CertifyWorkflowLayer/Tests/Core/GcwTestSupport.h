#pragma once
// Helpers shared by the certify workflow's tests.
#include <string>

#include "GString.h"
#include "GUTF8Encoding.h"
#include "GcwCertificateType.h"
#include "GcwClientInterface.h"

namespace gcwtest {

inline std::string U8(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

// A certificate client describing a fixed type; tells when it is deleted.
class ProbeClient : public GcwClientInterface {
public:
    ProbeClient(const char* typeId, int32_t classKind, bool* deleted = nullptr)
        : fType(GBuffer(typeId), GBuffer("1.0"), GString("Probe"), classKind), fDeleted(deleted) {}
    ~ProbeClient() override {
        if (fDeleted) *fDeleted = true;
    }
    void GetToolInfo(ToolInfo& info) override { info.identifier = GBuffer("probe"); }
    bool IsAvailable() override { return true; }
    void DescribeType(GcwCertificateType& type) override { type = fType; }
    bool InitCertificate(const GADoc&, const GBuffer&) override { return true; }

private:
    GcwCertificateType fType;
    bool* fDeleted;
};

}  // namespace gcwtest
