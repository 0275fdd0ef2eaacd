#pragma once
// The report generator's counted starts. The font support's first start
// installs the holder of the reports' alternate fonts, its last stop removes
// it; the file the holder reads is handed over in between. The generator's
// first start makes the report layer's global texts and tables and loads the
// alternate fonts; its last stop releases the globals again. The library's
// start-up starts the font support, hands over the file, and then starts
// the generator; its shut-down stops them in reverse. Starts and stops come
// from the start-up and shut-down thread; the counts have no lock.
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

    // Needs the document model started (the fonts live in its scratch
    // document).
    static bool Start();
    // A stop without a matching start changes nothing.
    static void Stop();
    static int32_t GetStartCount();
};
