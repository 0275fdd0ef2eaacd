#pragma once
// The engine library's certify-workflow client, the certify step of a run,
// the files that reports kept in certified documents are extracted into,
// and the counted start and stop of the client services (the network
// services and the built-in texts of the server messages).
#include <cstdint>

#include "GcwClientInterface.h"

class GADoc;
class GPathName;

// The number that the certify-workflow core handed out for the library
// interface, under which the active configuration registers its
// application information; -1 while there is no library interface.
void GPrSetLibraryClientId(int32_t clientId);
int32_t GPrGetLibraryClientId();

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
// document that is not certified begins with mode 0. A document that begins,
// or a certified one whose profile is to be replaced (unless the update is
// skipped), takes the configuration's profile as its certified profile.
void ApplyVarnetWorkflow(const GADoc& document, bool skipProfileUpdate);

// Gives the active session of a certified document its comment and the
// tool its session option (see ApplySessionOption), and answers as that
// does; 0, with nothing done, for a document that is not certified.
int32_t UpdateCertifiedSession(const GADoc& document);

// The effect of a session option on the certified-document tool's: 0 sets
// it to 1 and answers 1, 1 sets it to 0 and answers 0, any other value v
// leaves it and answers v - 1.
int32_t ApplySessionOption(int32_t sessionOption, int32_t& toolOption);

// A new, empty file with extension "rdb" ("rdb2" with `secondFormat`) in
// the folder "SavedDB" of the library's temporary folder, created
// exclusively and readable by the user only: no two calls share a file.
void NewSavedReportPath(GPathName& out, bool secondFormat = false);

// Extracts the preflight report that a certified document keeps for its
// current preflight record into a new saved-report file: `kind` 2 for a
// report database of the second format, 1 for the first. GDCException 3403
// when the document keeps none.
void ExtractSavedReport(const GADoc& document, GPathName& path, int32_t& kind);
// The same for the sign-off part of that report; whether it was written.
bool ExtractSavedSignOffs(const GADoc& document, GPathName& path);

// Counted: the first start starts the network services and registers the
// texts of the server messages; the stop that brings the count to 0 stops
// the network services.
bool StartVarnetClientServices();
void StopVarnetClientServices();

}  // namespace GPrVarnetWorkflow
