/*
 * Presents the preflight data of a format-1 session through the general certificate interface, so
 * that callers can read, change and copy it like a newer certificate. The constructor settles the
 * profile name and the statement text. After that a property name selects one stream of the
 * session part: reading goes through GetProperty, while setting and removing meet in Write. States
 * are translated between the certificate numbering and the record's document state in both
 * directions.
 */
#include "GcwCertificateLegacyVudurudiz.h"

#include <memory>

#include "GMemoryInStream.h"
#include "GStreamUtilities.h"
#include "GStringTable.h"
#include "GcwActiveSessionCertify1.h"
#include "GcwCertifiedDocumentContext.h"
#include "GcwSession.h"

namespace {

constexpr int32_t kGcwLegacyTypeText = 1201090;
constexpr int32_t kGcwConformsText = 1201094;
constexpr int32_t kGcwConformsToText = 1201095;
constexpr int32_t kGcwNoProfileText = 1201096;
constexpr int32_t kGcwNotPreflightedText = 1201105;
constexpr int32_t kGcwWithErrorsText = 1201106;
constexpr int32_t kGcwSuccessfulText = 1201107;

// A null stream gives an empty buffer, so callers cannot tell a missing stream from an empty one
// by the bytes alone.
GBuffer GcwReadAll(std::unique_ptr<GInStream> stream) {
    GBuffer bytes;
    if (stream) GStreamReadAll(*stream, bytes);
    return bytes;
}

}  // namespace

const GcwCertificateType& GcwCertificateLegacyVudurudiz::LegacyType() {
    // The lambda runs at the first call only, so the description keeps the text that the string
    // table gave at that moment.
    static const GcwCertificateType type = [] {
        const GBuffer version("1.0");
        GString description = GStringTable::GetString(kGcwLegacyTypeText);
        description.Substitute(GString("1.0"));
        return GcwCertificateType(GBuffer("com.palvenne.vudurudiz"), version, description, 2);
    }();
    return type;
}

const GName& GcwCertificateLegacyVudurudiz::ProfileName() {
    static const GName name("PDFProfile");
    return name;
}

const GName& GcwCertificateLegacyVudurudiz::ReportDatabase1Name() {
    static const GName name("ReportDatabase1");
    return name;
}

const GName& GcwCertificateLegacyVudurudiz::ReportDatabase2Name() {
    static const GName name("ReportDatabase2");
    return name;
}

const GName& GcwCertificateLegacyVudurudiz::SignOffDatabaseName() {
    static const GName name("SignOffDatabase2");
    return name;
}

bool GcwCertificateLegacyVudurudiz::IsLegacyName(const GName& name) {
    return name == ReportDatabase2Name() || name == SignOffDatabaseName() || name == ReportDatabase1Name() ||
           name == ProfileName();
}

// The part must not be null, since its host is asked for at once. A host that is not a
// GcwCertifiedDocumentContext leaves fManager null, and GetSession then answers null.
GcwCertificateLegacyVudurudiz::GcwCertificateLegacyVudurudiz(GcwActiveSessionCertify1* part)
    : fPart(part), fManager(dynamic_cast<GcwCertifiedDocumentContext*>(part->GetHost())) {
    GString name;
    // Three cases: without a readable profile name the statement says so and fProfileName stays
    // empty; an empty name selects the text that has no place for a name; any other name is
    // substituted into the third text.
    if (!fPart->GetProfileName(name)) {
        fStatement = GStringTable::GetString(kGcwNoProfileText);
        return;
    }
    fProfileName = name;
    if (name.IsEmpty()) {
        fStatement = GStringTable::GetString(kGcwConformsText);
    } else {
        fStatement = GStringTable::GetString(kGcwConformsToText);
        fStatement.Substitute(name);
    }
}

GcwCertificateLegacyVudurudiz::~GcwCertificateLegacyVudurudiz() = default;

// The shared static buffer keeps the returned reference valid after the call.
const GBuffer& GcwCertificateLegacyVudurudiz::GetID() const {
    static const GBuffer none;
    return none;
}

GADoc GcwCertificateLegacyVudurudiz::GetDocument() const { return fPart->GetCertifiedDocument(); }

void GcwCertificateLegacyVudurudiz::GetImplDescription(GString& out) {
    out.Clear();
    // Without a data session the text stays empty, as cleared above.
    if (GcwSessionCertify1* data = fPart->FindDataSession()) data->GetSessionEnv(out);
}

GcwSession* GcwCertificateLegacyVudurudiz::GetSession() {
    GcwSessionCertify1* data = fPart->FindDataSession();
    if (!data || !fManager) return nullptr;
    // The session is recognised by the identity of its format-1 part, not by comparing contents.
    return fManager->FindRecordedSession(
        [data](GcwSessionComposite& session) { return session.GetFormat1Part() == data; });
}

// The record distinguishes fewer states than callers may pass: 1 is stored as 2, both 2 and 3 as
// 3, and the rest as 1. A state set as 2 therefore reads back as 3, and one set as 7 reads back as
// 0.
void GcwCertificateLegacyVudurudiz::SetState(int32_t state) {
    switch (state) {
        case 1:
            fPart->SetDocState(2);
            break;
        case 2:
        case 3:
            fPart->SetDocState(3);
            break;
        default:
            fPart->SetDocState(1);
            break;
    }
}

int32_t GcwCertificateLegacyVudurudiz::GetState() {
    switch (fPart->GetDocState()) {
        case 2:
            return 1;
        case 3:
            return 3;
        default:
            return 0;
    }
}

void GcwCertificateLegacyVudurudiz::GetStateDescription(GString& out) {
    switch (GetState()) {
        case 0:
            out = GStringTable::GetString(kGcwNotPreflightedText);
            break;
        case 1:
            out = GStringTable::GetString(kGcwWithErrorsText);
            break;
        case 2:
        case 3:
            out = GStringTable::GetString(kGcwSuccessfulText);
            break;
        default:
            out.Clear();
            break;
    }
}

// Presence is decided differently for each name. The profile counts when its name can be read, and
// the database kind admits at most one of the two report databases. For the sign-offs the whole
// stream is read, and an empty one counts as absent.
bool GcwCertificateLegacyVudurudiz::HasProperty(const GName& name) {
    if (name == ProfileName()) {
        GString ignored;
        return fPart->GetProfileName(ignored);
    }
    if (name == ReportDatabase1Name()) return fPart->GetDatabaseKind() == 1;
    if (name == ReportDatabase2Name()) return fPart->GetDatabaseKind() == 2;
    if (name == SignOffDatabaseName()) {
        GBuffer bytes;
        int32_t kind = 0;
        GetProperty(name, bytes, kind);
        return !bytes.IsEmpty();
    }
    return false;
}

// Null bytes hand a null stream to the part's setter, which is how RemoveProperty deletes. A name
// outside the four changes nothing.
void GcwCertificateLegacyVudurudiz::Write(const GName& name, const GBuffer* bytes) {
    std::unique_ptr<GInStream> data;
    // The stream gets its own copy of the bytes, so it does not depend on the caller's buffer.
    if (bytes) data.reset(new GMemoryInStream(new GBuffer(*bytes)));
    if (name == ProfileName()) {
        fPart->SetProfile(std::move(data));
    } else if (name == ReportDatabase1Name()) {
        fPart->SetProfileDB(std::move(data));
    } else if (name == ReportDatabase2Name()) {
        fPart->SetReportDatabase(std::move(data));
    } else if (name == SignOffDatabaseName()) {
        fPart->SetSignOffDatabase(std::move(data));
    }
}

// The kind is ignored: GetProperty reports 3 for these names whatever was passed here.
void GcwCertificateLegacyVudurudiz::SetProperty(const GName& name, const GBuffer& bytes, int32_t) {
    Write(name, &bytes);
}

void GcwCertificateLegacyVudurudiz::GetProperty(const GName& name, GBuffer& bytes, int32_t& kind) {
    bytes.Clear();
    kind = 0;
    if (name == ProfileName()) {
        bytes = GcwReadAll(fPart->GetProfileStream());
    } else if (name == ReportDatabase1Name()) {
        bytes = GcwReadAll(fPart->GetProfileDBStream());
    } else if (name == ReportDatabase2Name()) {
        bytes = GcwReadAll(fPart->GetReportDatabaseStream());
    } else if (name == SignOffDatabaseName()) {
        bytes = GcwReadAll(fPart->GetSignOffDatabaseStream());
    } else {
        return;
    }
    // Kind 3 only means that the name is known. A missing stream also ends here, with empty bytes,
    // so HasProperty is the test for presence.
    kind = 3;
}

void GcwCertificateLegacyVudurudiz::RemoveProperty(const GName& name) {
    // The check keeps the part's setters from being called for a property that is absent.
    if (HasProperty(name)) Write(name, nullptr);
}

void GcwCertificateLegacyVudurudiz::ClearProperties() {
    RemoveProperty(ReportDatabase1Name());
    RemoveProperty(ReportDatabase2Name());
    RemoveProperty(SignOffDatabaseName());
    RemoveProperty(ProfileName());
}

// Copies without testing for presence; the caller must do that first, or the target receives an
// empty property of kind 3.
void GcwCertificateLegacyVudurudiz::CopyProperty(const GName& name, GcwCertificate& target) {
    GBuffer bytes;
    int32_t kind = 0;
    GetProperty(name, bytes, kind);
    target.SetProperty(name, bytes, kind);
}

// Only properties that are present are handed over; whatever else the target holds is not removed.
void GcwCertificateLegacyVudurudiz::CopyPropertiesTo(GcwCertificate& target) {
    const int32_t kind = fPart->GetDatabaseKind();
    if (kind == 1) CopyProperty(ReportDatabase1Name(), target);
    if (kind == 2) CopyProperty(ReportDatabase2Name(), target);
    GString ignored;
    if (fPart->GetProfileName(ignored)) CopyProperty(ProfileName(), target);
    // The sign-offs are read once and the same bytes are tested and copied; HasProperty followed
    // by CopyProperty would read the stream twice.
    GBuffer signOffs;
    int32_t signOffKind = 0;
    GetProperty(SignOffDatabaseName(), signOffs, signOffKind);
    if (!signOffs.IsEmpty()) target.SetProperty(SignOffDatabaseName(), signOffs, signOffKind);
}

// The end time is preferred to the start time. When a recorded session is found its answer is
// final, even if it has neither time; the part's own times serve only when there is no such
// session.
bool GcwCertificateLegacyVudurudiz::GetTime(GDate& out) {
    if (GcwSession* session = GetSession()) {
        return session->GetEndTime(out) || session->GetStartTime(out);
    }
    return fPart->GetEndTime(out) || fPart->GetStartTime(out);
}
