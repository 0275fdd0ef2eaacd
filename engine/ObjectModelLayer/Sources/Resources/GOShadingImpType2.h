#pragma once
// An axial shading (ShadingType 2): the colour varies along the axis from
// the start point to the end point of "Coords" and is constant across it.
#include "GOShadingImp.h"

class GOShadingImpType2 : public GOShadingImp {
public:
    // The object must be a dictionary (GAExWrongObjectType otherwise).
    explicit GOShadingImpType2(const GAObject& object);

    int32_t GetShadingType() const override { return 2; }
    // A point whose projection falls before the start or past the end is
    // outside unless that end is extended (by Extend or by `extend`). An
    // axis whose ends coincide gives every point the outside answer.
    bool GetColorAtPoint(const GPointBase<double>& point, GOColorNValue& color, bool extend) override;
    // 0 1 when the dictionary has no Domain.
    void GetDomain(GTable<double>& out) override;
    void GetUsedComponents(GTable<char>& out, bool withBackground) override;
    // Only an axis parallel to x or y with an end not extended bounds the
    // shading.
    bool GetExtent(GRectBase<double>& out) override;

    // Reads Coords (at least four numbers), Extend, Domain, Background and
    // the functions once.
    void Load();
    // "Coords" as it is now in the dictionary.
    void GetCoords(GPointBase<double>& start, GPointBase<double>& end) const;
    void GetExtend(bool& start, bool& end) {
        Load();
        start = fExtendStart;
        end = fExtendEnd;
    }

private:
    double fX0, fY0, fX1, fY1;
    double fT0, fT1;
    bool fExtendStart, fExtendEnd;
    bool fLoaded;
};
