#pragma once
// The model's class of "Line" annotations.
#include "GOAnnotation.h"
#include "GString.h"
#include "GPointBase.h"

class GOAnnotLine : public GOAnnotation {
public:
    explicit GOAnnotLine(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotLine() override;

    // Empty when "Contents" is absent or no string.
    void GetContents(GString& out) const { ReadContentsLenient(out); }
    void SetContents(const GString& text) { WriteContents(text); }
    // Start and end of "L"; what cannot be read stays (0, 0).
    void GetLine(GPointBase<double>& start, GPointBase<double>& end) const;
    void SetLine(const GPointBase<double>& start, const GPointBase<double>& end);
    // "None" for an ending that cannot be read; true when both were read.
    bool GetLineEndings(GBuffer& beginning, GBuffer& end) const { return ReadLineEndings(beginning, end); }
    void SetLineEndings(const GBuffer& beginning, const GBuffer& end) { WriteLineEndings(beginning, end); }
    bool GetInteriorColor(GOColorSpec& out) const { return ReadInteriorColor(out); }
    void SetInteriorColor(const GOColorSpec& color) { WriteInteriorColor(color); }
};
