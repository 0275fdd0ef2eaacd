#pragma once
// The file database's client for preflight profiles: opens stored profiles,
// acquires working copies for editing and makes new profiles.
#include "GfmFileBaseFactory.h"

class GmtProfileDBClient : public GfmFileBaseFactoryClient {
public:
    // Only the profile type, and only a PDF file that holds a valid profile;
    // engine errors answer none.
    GFileType* OpenFile(const GPathName& path, GFileType* type, GfmFileHolder& holder) override;
    GfmAcquiredHolder CreateNew(GFileType* type) override;
    GfmAcquiredHolder Acquire(const GPathName& path, GFileType* type) override;
};
