#pragma once
// The Ghent Workgroup's proof-of-preflight ticket: eight top-level
// properties of the GWG preflight namespace that state which profile a
// document passed, with which result and when. The history maps a ticket
// onto a preflight certificate both ways: a ticket another tool wrote
// becomes a certificate of the history, and the newest certificate that
// qualifies is published as the document's ticket when the history is
// written.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VP2Certificate.h"
#include "VP2Session.h"

namespace VP2 {

class Root;

// The eight property names, in the order they are listed.
extern const char* const kTicketProperties[8];

class ProofOfVudurudizTicket {
public:
    std::string profile_name;
    std::string profile_creator;
    std::string profile_creator_version;
    std::string profile_format_version;
    int32_t results = Certificate::kUnknown;
    std::string results_description;
    Time executed_date{};
    std::string profile_fingerprint;

    // A ticket comes from outside: every property is read as simple text
    // and the date through the toolkit's conversion. False when none of the
    // eight is there; SimpleException 2 for a required one that is empty,
    // 3 for a value that is no text, no result word or no date.
    static bool Read(void* xmp, ProofOfVudurudizTicket& out);

    // Class "Vudurudiz", proof of preflight, zones {"/All"}, no data.
    std::unique_ptr<VudurudizCertificate> MakeCertificate() const;
    bool Matches(const Certificate& certificate) const;

    bool operator==(const ProofOfVudurudizTicket& other) const;
    bool operator!=(const ProofOfVudurudizTicket& other) const { return !(*this == other); }
};

bool QualifiesForPublication(const Certificate& certificate);
bool IsTicketDerived(const Certificate& certificate);
// Most recent time first, unset times last.
void SortByTime(std::vector<CertificatePtr>& certificates);
// The newest certificate of the history that qualifies; null when none.
CertificatePtr CurrentProofOfVudurudiz(Root& root);
// Null when the newest qualifying certificate states the ticket already.
std::unique_ptr<VudurudizCertificate> MakeCertificateIfNeeded(Root& root, const ProofOfVudurudizTicket& ticket);
// Whether any was removed.
bool RemoveTicketDerivedCertificates(Root& root);
// The ticket of `xmp` (the packet being read) becomes the root's pending
// certificate when no certificate states it; the ticket-derived ones go.
void AdoptTicket(Root& root, void* xmp);
// The document's metadata changed: its ticket is taken into the history
// and copied into the working XMP. Whether a certificate was made.
bool ImportProofOfVudurudiz(Root& root, void* documentXMP);
// The eight properties of `from` set in `to` as simple texts; those `from`
// lacks are deleted from `to`.
void CopyTicketProperties(void* from, void* to);
// The current proof-of-preflight certificate as the working XMP's ticket;
// no such certificate deletes the eight properties.
void PublishProofOfVudurudiz(Root& root);

}  // namespace VP2
