/*
 * Keeps one process-wide record of the host's numbered texts and of its application name and
 * version, written by the setters and returned by value. Setting an empty text removes the entry.
 */
#include "GPrInterface.h"

#include "GDict.h"

namespace {
struct GPrHostEntries {
    GDict<int32_t, GString> entries;
    GString appName;
    GString appVersion;
};

GPrHostEntries& GPrHost() {
    // Built on first use, so it is ready even for calls made while other statics are constructed.
    static GPrHostEntries host;
    return host;
}
}  // namespace

GString GPrInterface::GetHostInfo(int32_t number) {
    GString value;
    GPrHost().entries.Get(number, value);
    return value;
}

void GPrInterface::SetHostInfo(int32_t number, const GString& value) {
    if (value.IsEmpty())
        GPrHost().entries.Remove(number);
    else
        GPrHost().entries.Set(number, value);
}

GString GPrInterface::GetHostAppName() { return GPrHost().appName; }

GString GPrInterface::GetHostAppVersion() { return GPrHost().appVersion; }

void GPrInterface::SetHostApp(const GString& name, const GString& version) {
    GPrHost().appName = name;
    GPrHost().appVersion = version;
}
