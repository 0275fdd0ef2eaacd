#pragma once
// The counted start of the report generator's font support: the first start
// installs the holder of the reports' alternate fonts, its last stop removes
// it; the file the holder reads is handed over before the report layer
// starts (GrReportStartUp), which loads the fonts. Starts and stops come
// from the start-up and shut-down thread; the count has no lock.
#include <cstdint>

class GPathName;

class GrReportGeneratorLayer {
public:
    static bool StartFontSupport();
    // A stop without a matching start changes nothing.
    static void StopFontSupport();
    static int32_t GetFontSupportCount();

    // The file of the reports' alternate fonts; empty for none.
    static void SetAlternateFontsFile(const GPathName& file);
    static const GPathName& GetAlternateFontsFile();
};
