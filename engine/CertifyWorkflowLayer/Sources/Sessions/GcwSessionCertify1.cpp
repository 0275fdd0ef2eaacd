#include "GcwSessionCertify1.h"

#include "GAObjectImp.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GException.h"
#include "GMemoryInStream.h"
#include "GcwHistoryKeys.h"
#include "GcwHistoryValues.h"
#include "GmProfile.h"

namespace K = GcwHistoryKeys;

namespace {

int32_t GcwTypeOf(const GAObject& value) { return value.IsValid() ? value.GetType() : static_cast<int32_t>(kGANull); }

}  // namespace

GcwSessionCertify1::GcwSessionCertify1(GcwSessionHost* host, GcwSessionCertify1* previous)
    : fPrevious(previous), fHost(host) {}

GcwSessionCertify1::~GcwSessionCertify1() = default;

void GcwSessionCertify1::SetOwnProfile(const GAObject& profile) {
    fOwnProfile = true;
    fProfile = profile;
}

GAObject GcwSessionCertify1::GetProfile() {
    // Iterative: a long history must not deepen the stack.
    for (GcwSessionCertify1* session = this; session; session = session->fPrevious)
        if (session->fOwnProfile) return session->fProfile;
    return GAObject();
}

bool GcwSessionCertify1::GetProfileName(GString& out) {
    out.Clear();
    const GAObject profile = GetProfile();
    if (GcwTypeOf(profile) != kGADict) return false;
    try {
        GmProfile(GADict(profile)).GetName(out);
    } catch (const GException&) {
        out.Clear();
    }
    return true;
}

GcwSessionCertify1* GcwSessionCertify1::FindDataSession() {
    static const char* const keys[] = {K::kNewProfile, K::kProfileDB, K::kReportDatabase, K::kSignOffDatabase};
    for (GcwSessionCertify1* session = this; session; session = session->fPrevious) {
        GADict record;
        session->GetRecordDict(record);
        if (!record.IsValid()) continue;
        for (const char* key : keys)
            if (GcwTypeOf(GcwHistoryValues::Get(record, key)) != kGANull) return session;
    }
    return nullptr;
}

int32_t GcwSessionCertify1::GetDatabaseKind() {
    for (GcwSessionCertify1* session = this; session; session = session->fPrevious) {
        GADict record;
        session->GetRecordDict(record);
        if (!record.IsValid()) continue;
        const GAObject report = GcwHistoryValues::Get(record, K::kReportDatabase);
        const GAObject profileDB = GcwHistoryValues::Get(record, K::kProfileDB);
        if (GcwTypeOf(report) == kGAStream) return 2;
        if (GcwTypeOf(profileDB) != kGANull) return GcwTypeOf(profileDB) == kGAStream ? 1 : 0;
        if (GcwTypeOf(report) != kGANull) return 0;
    }
    return 0;
}

std::unique_ptr<GInStream> GcwSessionCertify1::EmptyStream() {
    return std::unique_ptr<GInStream>(new GMemoryInStream(new GBuffer()));
}

std::unique_ptr<GInStream> GcwSessionCertify1::GetDataStream(const GName& key) {
    for (GcwSessionCertify1* session = this; session; session = session->fPrevious) {
        GADict record;
        session->GetRecordDict(record);
        if (!record.IsValid()) continue;
        GAObject value;
        try {
            record.Get(value, key);
        } catch (const GException&) {
            value = GAObject();
        }
        if (GcwTypeOf(value) == kGANull) continue;
        if (GcwTypeOf(value) != kGAStream) break;
        GBuffer* data = new GBuffer();
        try {
            GAStream(value).GetData(*data);
        } catch (...) {
            delete data;
            throw;
        }
        return std::unique_ptr<GInStream>(new GMemoryInStream(data));
    }
    return EmptyStream();
}

std::unique_ptr<GInStream> GcwSessionCertify1::GetProfileDBStream() {
    return GetDatabaseKind() == 1 ? GetDataStream(GName(K::kProfileDB)) : EmptyStream();
}

std::unique_ptr<GInStream> GcwSessionCertify1::GetReportDatabaseStream() {
    return GetDatabaseKind() == 2 ? GetDataStream(GName(K::kReportDatabase)) : EmptyStream();
}

std::unique_ptr<GInStream> GcwSessionCertify1::GetSignOffDatabaseStream() {
    return GetDataStream(GName(K::kSignOffDatabase));
}
