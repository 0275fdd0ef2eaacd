#pragma once
// The colours that printers' marks are drawn in, as the mark recognisers
// accept them: CMYK 1 1 1 1, the separation "All" at tint 1, black (the
// separation "Black" at tint 1, gray 0, CMYK 0 0 0 1) and a custom colour,
// each when its flag is on. Comparisons are exact.
#include "GOColorSpec.h"

class GOMarkColors {
public:
    explicit GOMarkColors(bool detectBlack) : fDetect100PercentBlack(detectBlack) {}

    void SetDetectCMYK400(bool on) { fDetectCMYK400 = on; }
    bool GetDetectCMYK400() const { return fDetectCMYK400; }
    void SetDetectSeparationAll(bool on) { fDetectSeparationAll = on; }
    bool GetDetectSeparationAll() const { return fDetectSeparationAll; }
    void SetDetect100PercentBlack(bool on) { fDetect100PercentBlack = on; }
    bool GetDetect100PercentBlack() const { return fDetect100PercentBlack; }
    bool GetDetectExtraColor() const { return fDetectCustom; }
    const GOColorSpec& GetExtraColor() const { return fCustomColor; }
    bool AnyColorDetected() const {
        return fDetectCMYK400 || fDetectSeparationAll || fDetect100PercentBlack || fDetectCustom;
    }

    bool IsMarkColor(const GOColorSpec& color) const;

protected:
    bool fDetectCMYK400 = true;
    bool fDetectSeparationAll = true;
    bool fDetect100PercentBlack;
    bool fDetectCustom = false;
    GOColorSpec fCustomColor;
};
