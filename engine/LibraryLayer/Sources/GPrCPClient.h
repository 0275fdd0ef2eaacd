#pragma once
// The engine library's certify-workflow client, the certify step of a run,
// the files that reports kept in certified documents are extracted into,
// and the counted start and stop of the client services (the network
// services and the built-in texts of the server messages).
#include <cstdint>

#include "GcwClientInterface.h"

class GADoc;
class GPathName;

class GPrCPClient : public GcwClientInterface {
public:
    GPrCPClient() = default;
    ~GPrCPClient() override;
    void GetToolInfo(ToolInfo& info) override;
    bool IsAvailable() override { return true; }
    // Not supported by this client: GDCException 9999.
    void DescribeType(GcwCertificateType& type) override;
    bool InitCertificate(const GADoc& document, const GBuffer& certificateId) override;
};

namespace GPrVarnetWorkflow {

// The certify step of a run over the document, by the active
// configuration's certify-workflow parameters (2215 without an active
// configuration): a certified document ends certifying with mode 2; a
// document that is not certified begins with mode 0.
void ApplyVarnetWorkflow(const GADoc& document, bool skipProfileUpdate);

// The effect of a session option on the certified-document tool's: 0 sets
// it to 1 and answers 1, 1 sets it to 0 and answers 0, any other value v
// leaves it and answers v - 1.
int32_t ApplySessionOption(int32_t sessionOption, int32_t& toolOption);

// A new, empty file with extension "rdb" in the folder "SavedDB" of the
// library's temporary folder, created exclusively and readable by the user
// only: no two calls share a file.
void NewSavedReportPath(GPathName& out);

// Counted: the first start starts the network services and registers the
// texts of the server messages; the stop that brings the count to 0 stops
// the network services.
bool StartVarnetClientServices();
void StopVarnetClientServices();

}  // namespace GPrVarnetWorkflow
