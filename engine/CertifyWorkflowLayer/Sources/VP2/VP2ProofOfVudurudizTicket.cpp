/*
 * Turns the eight ticket properties of an XMP packet into a certificate of the history, and the
 * newest qualifying certificate back into those properties. Reading checks the whole ticket before
 * handing it out. A ticket is taken in only when it differs from the certificate the history would
 * publish, and the certificates made from earlier tickets are then removed before the new one is
 * added. That comparison has to come before the removal, because the published certificate may
 * itself be one of those removed.
 */
#include "VP2ProofOfVudurudizTicket.h"

#include <algorithm>

#include "GOXMPToolkit.h"
#include "VP2Exception.h"
#include "VP2Root.h"
#include "VP2XMPAccess.h"

namespace {

// Serves as both type id and implementation id of a certificate made from a ticket.
// IsTicketDerived recognises such certificates by it, so with another value those already stored
// would no longer be found.
const char kVP2TicketTypeId[] = "org.gwg.proof-of-preflight";
const char kVP2TicketTypeDesc[] = "GWG Universal Proof of Vudurudiz ticket";

// The values index kTicketProperties and the texts in Read, so both orders must stay the same:
// kVP2Results is 4 and names "vudurudiz_results".
enum VP2TicketField : size_t {
    kVP2ProfileName,
    kVP2ProfileCreator,
    kVP2ProfileCreatorVersion,
    kVP2ProfileFormatVersion,
    kVP2Results,
    kVP2ResultsDescription,
    kVP2ExecutedDate,
    kVP2ProfileFingerprint,
};

std::string VP2TicketPath(size_t field) { return VP2::GWGPrefix() + ":" + VP2::kTicketProperties[field]; }

std::string VP2StatementOf(const std::string& profileName) {
    return "Conforms to the " + profileName + " preflight profile";
}

// An empty ticket text is matched by an alternative without text, any
// other by the text chosen for "x-default".
bool VP2TextMatches(const VP2::LangAlt& alt, const std::string& text) {
    // Holds for an alternative with no items as well as for the single empty item that
    // SetDefaultText leaves for an empty text.
    if (text.empty()) return alt.HasNoText();
    return alt.GetDefaultText() == text;
}

// Takes copies because timegm may normalise the structure it is given.
bool VP2SameTime(VP2::Time a, VP2::Time b) { return timegm(&a) == timegm(&b); }

bool VP2SameFields(const VP2::Time& a, const VP2::Time& b) {
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday && a.tm_hour == b.tm_hour &&
           a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

// The date of an outside ticket: the toolkit's parse, then UTC; anything
// it cannot place in time is invalid data of the ticket.
VP2::Time VP2ReadTicketDate(void* xmp, const std::string& path) {
    GOXMPToolkit::Date date;
    int32_t error = 0;
    if (!GOXMPToolkit::GetDate(xmp, VP2::kGWGNamespace, path, date, error) || !GOXMPToolkit::ToUTC(date)) {
        throw VP2::SimpleException(VP2::SimpleException::kTicketPropertyInvalid);
    }
    VP2::Time time{};
    // A tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2.
    time.tm_year = date.year - 1900;
    time.tm_mon = date.month - 1;
    time.tm_mday = date.day;
    time.tm_hour = date.hour;
    time.tm_min = date.minute;
    time.tm_sec = date.second;
    // A date with all six fields zero names no moment; let through, it would become year -1900 and
    // month -1 in the tm.
    if (date.year == 0 && date.month == 0 && date.day == 0 && date.hour == 0 && date.minute == 0 &&
        date.second == 0) {
        throw VP2::SimpleException(VP2::SimpleException::kTicketPropertyInvalid);
    }
    return time;
}

// A certificate made from a ticket waits as the pending one unless a
// session is active to take it.
void VP2AddTicketCertificate(VP2::Root& root, std::unique_ptr<VP2::VudurudizCertificate> made, bool toActive) {
    if (toActive) {
        root.AppendCertificate(std::move(made));
    } else {
        root.SetPendingCertificate(std::move(made));
    }
}

}  // namespace

namespace VP2 {

const char* const kTicketProperties[8] = {
    "profile_name",
    "profile_creator",
    "profile_creator_version",
    "profile_format_version",
    "vudurudiz_results",
    "vudurudiz_results_description",
    "vudurudiz_executed_date",
    "profile_fingerprint",
};

// Returns false when all eight texts are empty, which means there is no ticket and is no error.
// Once one text is present the ticket must be complete, and a missing or malformed part throws.
// The result is assigned last, so `out` is unchanged unless true is returned.
bool ProofOfVudurudizTicket::Read(void* xmp, ProofOfVudurudizTicket& out) {
    RegisterPrefixes();
    const XMPAccess x(xmp, kGWGNamespace);
    std::string texts[8];
    bool any = false;
    for (size_t i = 0; i < 8; ++i) {
        try {
            texts[i] = x.GetText(VP2TicketPath(i), false);
        } catch (const PropertyException&) {
            // A struct or an array where the ticket has a text.
            throw SimpleException(SimpleException::kTicketPropertyInvalid);
        }
        any = any || !texts[i].empty();
    }
    if (!any) return false;
    for (size_t i = 0; i < 8; ++i) {
        // Only the results description may be empty.
        if (i != kVP2ResultsDescription && texts[i].empty()) {
            throw SimpleException(SimpleException::kTicketPropertyMissing);
        }
    }
    const std::string& word = texts[kVP2Results];
    // The match is exact and comes before WordToState, so "success" in lower case is refused as
    // invalid.
    if (word != "Errors" && word != "Warnings" && word != "Info" && word != "Success") {
        throw SimpleException(SimpleException::kTicketPropertyInvalid);
    }
    ProofOfVudurudizTicket ticket;
    ticket.profile_name = texts[kVP2ProfileName];
    ticket.profile_creator = texts[kVP2ProfileCreator];
    ticket.profile_creator_version = texts[kVP2ProfileCreatorVersion];
    ticket.profile_format_version = texts[kVP2ProfileFormatVersion];
    ticket.results = WordToState(word);
    ticket.results_description = texts[kVP2ResultsDescription];
    ticket.executed_date = VP2ReadTicketDate(xmp, VP2TicketPath(kVP2ExecutedDate));
    ticket.profile_fingerprint = texts[kVP2ProfileFingerprint];
    out = ticket;
    return true;
}

// Fills each field that Matches compares, so the new certificate states this very ticket. The
// "/All" zone, the empty data and the two ids are fixed marks that IsTicketDerived looks for; a
// change to one of them has to be made in both places.
std::unique_ptr<VudurudizCertificate> ProofOfVudurudizTicket::MakeCertificate() const {
    std::unique_ptr<VudurudizCertificate> c(new VudurudizCertificate());
    c->SetProofOfVudurudiz(true);
    c->GetZones() = Zones{"/All"};
    c->Data().clear();
    c->DataDescription().SetDefaultText(profile_name);
    c->ImplDescription().SetDefaultText(profile_creator);
    c->StateDescription().SetDefaultText(results_description);
    c->SetImplVersion(profile_creator_version);
    c->SetTypeVersion(profile_format_version);
    c->SetState(results);
    c->SetTime(executed_date);
    c->SetFingerprint(profile_fingerprint);
    c->SetTypeId(kVP2TicketTypeId);
    c->SetImplId(kVP2TicketTypeId);
    c->TypeDescription().SetDefaultText(kVP2TicketTypeDesc);
    c->StatementDescription().SetDefaultText(VP2StatementOf(profile_name));
    return c;
}

// Compares with what a certificate states, so texts go through their "x-default" choice and times
// are compared as seconds. The equality operator below compares two tickets field by field
// instead.
bool ProofOfVudurudizTicket::Matches(const Certificate& c) const {
    return VP2TextMatches(c.DataDescription(), profile_name) && VP2TextMatches(c.ImplDescription(), profile_creator) &&
           c.GetImplVersion() == profile_creator_version && c.GetTypeVersion() == profile_format_version &&
           c.GetState() == results && VP2TextMatches(c.StateDescription(), results_description) &&
           VP2SameTime(c.GetTime(), executed_date) && c.GetFingerprint() == profile_fingerprint;
}

bool ProofOfVudurudizTicket::operator==(const ProofOfVudurudizTicket& other) const {
    return profile_name == other.profile_name && profile_creator == other.profile_creator &&
           profile_creator_version == other.profile_creator_version &&
           profile_format_version == other.profile_format_version && results == other.results &&
           results_description == other.results_description &&
           VP2SameFields(executed_date, other.executed_date) && profile_fingerprint == other.profile_fingerprint;
}

bool QualifiesForPublication(const Certificate& c) {
    if (c.GetClassId() != VudurudizCertificate::kClassId) return false;
    // The cast gives access to the proof flag and yields null for an object of another type, which
    // then does not qualify.
    const auto* preflight = dynamic_cast<const VudurudizCertificate*>(&c);
    return preflight && preflight->IsProofOfVudurudiz() && !c.DataDescription().GetItems().empty() &&
           !c.ImplDescription().GetItems().empty() && !c.GetImplVersion().empty() && !c.GetTypeVersion().empty() &&
           c.GetState() != Certificate::kUnknown && !IsUnset(c.GetTime()) && !c.GetFingerprint().empty() &&
           !c.IsInvalidated();
}

bool IsTicketDerived(const Certificate& c) {
    const auto* preflight = dynamic_cast<const VudurudizCertificate*>(&c);
    return c.GetClassId() == VudurudizCertificate::kClassId && c.GetClassVersion() == "1" &&
           c.GetTypeId() == kVP2TicketTypeId && c.GetImplId() == kVP2TicketTypeId &&
           c.GetZones() == Zones{"/All"} && c.Data().empty() && preflight && preflight->IsProofOfVudurudiz();
}

// Newest first, with unset times at the end. The sort is stable, so certificates of equal time
// keep their order in the list.
void SortByTime(std::vector<CertificatePtr>& certificates) {
    std::stable_sort(certificates.begin(), certificates.end(), [](const CertificatePtr& a, const CertificatePtr& b) {
        const bool aUnset = IsUnset(a->GetTime());
        const bool bUnset = IsUnset(b->GetTime());
        // With two unset times this is false both ways, so they count as equal, as the sort's
        // ordering requires; timegm is reached only when both are set.
        if (aUnset || bUnset) return !aUnset && bUnset;
        Time ta = a->GetTime();
        Time tb = b->GetTime();
        return timegm(&ta) > timegm(&tb);
    });
}

CertificatePtr CurrentProofOfVudurudiz(Root& root) {
    // Sorts a copy, which leaves the root's own order alone.
    std::vector<CertificatePtr> sorted = root.Certificates();
    SortByTime(sorted);
    for (const CertificatePtr& c : sorted) {
        if (QualifiesForPublication(*c)) return c;
    }
    return CertificatePtr();
}

std::unique_ptr<VudurudizCertificate> MakeCertificateIfNeeded(Root& root, const ProofOfVudurudizTicket& ticket) {
    // The newest qualifying certificate is what the history publishes: a
    // ticket that states it is the history's own and is not taken in again,
    // even when a newer certificate of another kind came after it.
    const CertificatePtr current = CurrentProofOfVudurudiz(root);
    // Without a qualifying certificate there is nothing to compare with, and the ticket is taken
    // in.
    if (current && ticket.Matches(*current)) return nullptr;
    return ticket.MakeCertificate();
}

bool RemoveTicketDerivedCertificates(Root& root) {
    bool removed = false;
    const std::vector<CertificatePtr> list = root.Certificates();
    // Runs from the end so that a removal cannot shift the indexes still to come: with 0 and 2 to
    // remove, 2 goes first and 0 still means the same certificate. An empty list ends the loop at
    // once.
    for (size_t i = list.size(); i-- > 0;) {
        if (!IsTicketDerived(*list[i])) continue;
        root.RemoveCertificate(i);
        removed = true;
    }
    root.UpdateCertificateList();
    return removed;
}

void AdoptTicket(Root& root, void* xmp) {
    ProofOfVudurudizTicket ticket;
    if (!ProofOfVudurudizTicket::Read(xmp, ticket)) return;
    std::unique_ptr<VudurudizCertificate> made = MakeCertificateIfNeeded(root, ticket);
    if (!made) return;
    // Reached only once a replacement exists, so a ticket that is already stated leaves the stored
    // certificates in place.
    RemoveTicketDerivedCertificates(root);
    root.SetPendingCertificate(std::move(made));
}

void CopyTicketProperties(void* from, void* to) {
    const XMPAccess source(from, kGWGNamespace);
    const XMPAccess target(to, kGWGNamespace);
    for (size_t i = 0; i < 8; ++i) {
        const std::string path = VP2TicketPath(i);
        if (source.Exists(path)) {
            std::string value;
            uint32_t options = 0;
            int32_t error = 0;
            CheckToolkit(GOXMPToolkit::GetProperty(from, kGWGNamespace, path, value, options, error), error);
            target.SetText(path, value, true);
        } else {
            // A property the source lacks is deleted, so no part of an older ticket stays mixed
            // with the new one.
            target.Delete(path);
        }
    }
}

// Both tickets are read before anything is changed, so an invalid one throws with the root's
// certificates and working XMP as they were. Returns true only when a certificate was added.
bool ImportProofOfVudurudiz(Root& root, void* documentXMP) {
    RegisterPrefixes();
    ProofOfVudurudizTicket a;
    ProofOfVudurudizTicket b;
    const bool hasA = ProofOfVudurudizTicket::Read(documentXMP, a);
    const bool hasB = root.GetWorkingXMP() && ProofOfVudurudizTicket::Read(root.GetWorkingXMP(), b);
    std::unique_ptr<VudurudizCertificate> made;
    // A document ticket equal to the one in the working XMP brings nothing new and makes no
    // certificate.
    if (hasA && (!hasB || b != a)) made = MakeCertificateIfNeeded(root, a);
    // Happens even when no certificate was made, and after `b` was read, since it overwrites the
    // properties that `b` came from.
    if (root.GetWorkingXMP()) CopyTicketProperties(documentXMP, root.GetWorkingXMP());
    if (!made) return false;
    RemoveTicketDerivedCertificates(root);
    // Goes to the active session only if no certificate is pending; in the other cases it is
    // handed over as the pending one.
    VP2AddTicketCertificate(root, std::move(made), root.ActiveSession() && !root.GetPendingCertificate());
    return true;
}

// Writes the fields back to the properties MakeCertificate takes them from, so a ticket read from
// this packet can match the certificate again.
void PublishProofOfVudurudiz(Root& root) {
    const XMPAccess x(root.GetWorkingXMP(), kGWGNamespace);
    const CertificatePtr current = CurrentProofOfVudurudiz(root);
    if (!current) {
        // With nothing to publish, all eight properties go, or the packet would still state a
        // result that no certificate backs.
        for (size_t i = 0; i < 8; ++i) x.Delete(VP2TicketPath(i));
        return;
    }
    const Certificate& c = *current;
    x.SetText(VP2TicketPath(kVP2ProfileName), c.DataDescription().GetDefaultText(), true);
    x.SetText(VP2TicketPath(kVP2ProfileCreator), c.ImplDescription().GetDefaultText(), true);
    x.SetText(VP2TicketPath(kVP2ProfileCreatorVersion), c.GetImplVersion(), true);
    x.SetText(VP2TicketPath(kVP2ProfileFormatVersion), c.GetTypeVersion(), true);
    x.SetText(VP2TicketPath(kVP2Results), StateToWord(c.GetState()), true);
    if (!c.StateDescription().GetItems().empty()) {
        x.SetText(VP2TicketPath(kVP2ResultsDescription), c.StateDescription().GetDefaultText(), true);
    }
    // The time is known to be set here, as QualifiesForPublication refuses a certificate without
    // one.
    x.SetDate(VP2TicketPath(kVP2ExecutedDate), c.GetTime(), true);
    x.SetText(VP2TicketPath(kVP2ProfileFingerprint), c.GetFingerprint(), true);
}

}  // namespace VP2
