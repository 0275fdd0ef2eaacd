#pragma once
// The report generator's counted starts: its font support, and the
// generator itself. The library's start-up starts the font support, hands
// over the alternate-fonts file, and later starts the generator, whose first
// start loads the report fonts' alternates from that file; the last stops
// let go of them again. Starts and stops come from the start-up and
// shut-down thread; the counts have no lock.
#include <cstdint>

class GPathName;

class GrReportGeneratorLayer {
public:
    static bool StartFontSupport();
    // A stop without a matching start changes nothing.
    static void StopFontSupport();
    static int32_t GetFontSupportCount();

    // The file of the report fonts' alternates; empty for none. Read by the
    // next first start.
    static void SetAlternateFontsFile(const GPathName& file);
    static const GPathName& GetAlternateFontsFile();

    static bool Start();
    // A stop without a matching start changes nothing.
    static void Stop();
    static int32_t GetStartCount();
};
