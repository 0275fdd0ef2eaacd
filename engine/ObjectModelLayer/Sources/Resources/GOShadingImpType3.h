#pragma once
// A radial shading (ShadingType 3): the colour of a point is that of the
// circle through it, among the circles blended from the start circle to
// the end circle of "Coords".
#include "GOShadingImp.h"

class GOShadingImpType3 : public GOShadingImp {
public:
    // Checks nothing: an object that is not a dictionary fails at first use.
    explicit GOShadingImpType3(const GAObject& object);

    int32_t GetShadingType() const override { return 3; }
    // Of the circles through the point, the one with the largest parameter
    // that the Extend rules admit. An equation that every radius solves
    // defines no circle: the point is outside.
    bool GetColorAtPoint(const GPointBase<double>& point, GOColorNValue& color, bool extend) override;
    // 0 1 when the dictionary has no Domain.
    void GetDomain(GTable<double>& out) override;
    void GetUsedComponents(GTable<char>& out, bool withBackground) override;
    // The box of both circles, unless the radii are equal or the larger
    // circle's end is extended.
    bool GetExtent(GRectBase<double>& out) override;

    // Reads Coords (at least six numbers), Extend, Domain, Background and
    // the functions once.
    void Load();
    // "Coords" as it is now in the dictionary.
    void GetCoords(GPointBase<double>& startCentre, double& startRadius, GPointBase<double>& endCentre,
                   double& endRadius) const;
    void GetExtend(bool& start, bool& end);

private:
    double fX0, fY0, fR0, fX1, fY1, fR1;
    double fT0, fT1;
    bool fExtendStart, fExtendEnd;
    bool fLoaded;
};
