#pragma once
// The model's class of text markup annotations: "Highlight", "Underline", "StrikeOut" and "Squiggly".
#include "GOAnnotation.h"
#include "GString.h"
#include "GPointBase.h"
#include "GTable.h"

class GOAnnotMarkup : public GOAnnotation {
public:
    explicit GOAnnotMarkup(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotMarkup() override;

    // Empty when "Contents" is absent or no string.
    void GetContents(GString& out) const { ReadContentsLenient(out); }
    void SetContents(const GString& text) { WriteContents(text); }
    // The points of "QuadPoints"; an odd last number is ignored and a read
    // that fails keeps the points before it.
    void GetQuadPoints(GTable<GPointBase<double>>& out) const;
    void SetQuadPoints(const GTable<GPointBase<double>>& points) { WritePoints("QuadPoints", points); }
};
