#pragma once
// The model's class of "Polygon" annotations.
#include "GOAnnotation.h"
#include "GPointBase.h"
#include "GString.h"
#include "GTable.h"

class GOAnnotPolygon : public GOAnnotation {
public:
    explicit GOAnnotPolygon(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotPolygon() override;

    // Empty when "Contents" is absent or no string.
    void GetContents(GString& out) const { ReadContentsLenient(out); }
    void SetContents(const GString& text) { WriteContents(text); }
    // The points of "Vertices"; those that cannot be read stay (0, 0).
    void GetVertices(GTable<GPointBase<double>>& out) const { ReadVertices(out); }
    void SetVertices(const GTable<GPointBase<double>>& points) { WritePoints("Vertices", points); }
    // The name of "IT"; "Polygon" and false when it is absent or no name.
    bool GetIntent(GBuffer& out) const;
    void SetIntent(const GBuffer& intent) { WriteName("IT", intent); }
};
