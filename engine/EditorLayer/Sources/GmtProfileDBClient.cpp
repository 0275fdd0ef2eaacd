/*
 * Serves the file database's requests for preflight profiles, turning down a null or foreign file
 * type before the path is touched. Opening also tests for PDF format and hands the file over
 * through the caller's holder. Creating and acquiring share one validity check, which turns an
 * unusable object into an empty holder.
 */
#include "GmtProfileDBClient.h"

#include <memory>

#include "GException.h"
#include "GFileFormat.h"
#include "GFileType.h"
#include "GmAcquiredFile.h"
#include "GmProfileFile.h"

namespace {

bool ProfileDBClientIsProfileType(const GFileType* type) {
    return type && type->GetKind() == kFileTypeVudurudizProfile;
}

// A usable acquired profile, or nothing (the object is deleted).
GfmAcquiredHolder ProfileDBClientUsable(std::unique_ptr<GmAcquiredProfile> acquired) {
    if (!acquired->IsValid()) return GfmAcquiredHolder();
    return GfmAcquiredHolder(acquired.release());
}

}  // namespace

GFileType* GmtProfileDBClient::OpenFile(const GPathName& path, GFileType* type, GfmFileHolder& holder) {
    try {
        if (!ProfileDBClientIsProfileType(type) || !GFileFormat::TestFile(path, kFileFormatPDF)) return nullptr;
        std::unique_ptr<GmProfileFile> file(new GmProfileFile(path, false));
        if (!file->IsValid()) return nullptr;
        // Ownership passes only after the validity check, so the earlier nullptr returns leave the
        // caller's holder untouched and the unique_ptr deletes the rejected file.
        holder.reset(file.release());
        return type;
    } catch (const GException&) {
        return nullptr;
    }
}

GfmAcquiredHolder GmtProfileDBClient::CreateNew(GFileType* type) {
    if (!ProfileDBClientIsProfileType(type)) return GfmAcquiredHolder();
    return ProfileDBClientUsable(std::unique_ptr<GmAcquiredProfile>(new GmAcquiredProfile()));
}

GfmAcquiredHolder GmtProfileDBClient::Acquire(const GPathName& path, GFileType* type) {
    if (!ProfileDBClientIsProfileType(type)) return GfmAcquiredHolder();
    return ProfileDBClientUsable(std::unique_ptr<GmAcquiredProfile>(new GmAcquiredProfile(path)));
}
