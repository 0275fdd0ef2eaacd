#pragma once
// The host information entries that the host application stores by number
// through the engine's library interface, as the report layer reads them.
#include <cstdint>

#include "GString.h"

class GrHostInformation {
public:
    enum {
        kHostReportAuthor = 2000004,  // author of reports, may be empty
    };
    GrHostInformation() = delete;

    // Empty when the entry was never stored.
    static GString GetHostInfo(int32_t number);
    // An empty value removes the entry.
    static void SetHostInfo(int32_t number, const GString& value);
    // The host application's name and version ("" when not stored).
    static GString GetHostAppName();
    static GString GetHostAppVersion();
    static void SetHostApp(const GString& name, const GString& version);
};
