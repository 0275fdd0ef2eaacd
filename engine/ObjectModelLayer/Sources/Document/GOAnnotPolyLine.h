#pragma once
// The model's class of "PolyLine" annotations.
#include "GOAnnotation.h"
#include "GOColorValue.h"
#include "GPointBase.h"
#include "GString.h"
#include "GTable.h"

class GOAnnotPolyLine : public GOAnnotation {
public:
    explicit GOAnnotPolyLine(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotPolyLine() override;

    // Empty when "Contents" is absent or no string.
    void GetContents(GString& out) const { ReadContentsLenient(out); }
    void SetContents(const GString& text) { WriteContents(text); }
    // The points of "Vertices"; those that cannot be read stay (0, 0).
    void GetVertices(GTable<GPointBase<double>>& out) const { ReadVertices(out); }
    void SetVertices(const GTable<GPointBase<double>>& points) { WritePoints("Vertices", points); }
    // "None" for an ending that cannot be read; true when both were read.
    bool GetLineEndings(GBuffer& beginning, GBuffer& end) const { return ReadLineEndings(beginning, end); }
    void SetLineEndings(const GBuffer& beginning, const GBuffer& end) { WriteLineEndings(beginning, end); }
    // The three numbers of "IC" as they stand, without a colour space;
    // false, with `out` untouched, when they cannot be read.
    bool GetInteriorColor(GORGBValue& out) const;
    void SetInteriorColor(const GORGBValue& components);
};
