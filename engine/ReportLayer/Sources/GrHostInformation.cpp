/*
 * Keeps the host's numbered entries, name and version in one process-wide store that the static
 * getters and setters share. Nothing here locks it, so calls from several threads need their own
 * ordering.
 */
#include "GrHostInformation.h"

#include "GDict.h"

namespace {
struct GPrHostEntries {
    GDict<int32_t, GString> entries;
    GString appName;
    GString appVersion;
};

GPrHostEntries& GPrHost() {
    // Made on the first call, so other static objects can use it during their own initialisation.
    static GPrHostEntries host;
    return host;
}
}  // namespace

GString GrHostInformation::GetHostInfo(int32_t number) {
    GString value;
    GPrHost().entries.Get(number, value);
    return value;
}

void GrHostInformation::SetHostInfo(int32_t number, const GString& value) {
    if (value.IsEmpty())
        GPrHost().entries.Remove(number);
    else
        GPrHost().entries.Set(number, value);
}

GString GrHostInformation::GetHostAppName() { return GPrHost().appName; }

GString GrHostInformation::GetHostAppVersion() { return GPrHost().appVersion; }

void GrHostInformation::SetHostApp(const GString& name, const GString& version) {
    GPrHost().appName = name;
    GPrHost().appVersion = version;
}
