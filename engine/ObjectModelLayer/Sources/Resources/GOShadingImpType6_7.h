#pragma once
// Coons patch meshes (ShadingType 6) and tensor-product patch meshes
// (ShadingType 7): patches bounded by cubic Bezier curves with a colour at
// each corner. Every patch is kept as the 16 control points of a
// tensor-product patch; a Coons patch gets the four inner points that make
// the tensor-product surface the same as its Coons surface.
//
// The stream is read and its layout checked once (Load); the patches are
// decoded at the first colour request and kept until the colour space
// changes.
#include <vector>

#include "GBuffer.h"
#include "GOShadingImp.h"
#include "GOShadingMesh.h"

class GOShadingImpType6_7 : public GOShadingImp {
public:
    // The 16 control points, point (i, j) following u with i and v with j.
    struct Patch {
        double x[4][4];
        double y[4][4];
    };
    // The coarsest sub-patch the point search stops at, in shading space.
    static constexpr double kSearchTolerance = 1.0 / 16.0;
    // How deep the search subdivides: far below any visible difference,
    // and a bound for patches that never shrink (NaN, huge coordinates).
    static constexpr int32_t kMaxSearchDepth = 24;
    // How many sub-patches one search may look at: a folded patch whose
    // quarters all hold the point at every level ends there.
    static constexpr int32_t kMaxSearchSteps = 1 << 14;

    // The object must be a stream (GAExWrongObjectType otherwise). A
    // ShadingType of 6 makes a Coons mesh, any other a tensor-product mesh.
    explicit GOShadingImpType6_7(const GAObject& object);
    ~GOShadingImpType6_7() override;

    int32_t GetShadingType() const override { return fShadingType; }
    // The colour of the last patch that holds the point, at the largest
    // (v, u) that maps to it; `extend` has no effect.
    bool GetColorAtPoint(const GPointBase<double>& point, GOColorNValue& color, bool extend) override;
    bool GetExtent(GRectBase<double>& out) override;

    // Reads and checks the entries and the data once. A layout that does
    // not fit together, a first patch that shares an edge with a patch that
    // does not exist and functions that do not give every component are
    // refused with GAExWrongObjectType.
    void Load();
    int32_t GetPatchCount();
    // Patch `index` and its four corner colours (m values each, c0 to c3).
    void GetPatch(int32_t index, Patch& out, GTable<double>& colors);
    int32_t GetDecodeCount() const { return fDecodeCount; }

    // The Coons surface of the patch's twelve boundary points at (u, v).
    static double EvaluateCoonsX(const Patch& patch, double u, double v);
    static double EvaluateCoonsY(const Patch& patch, double u, double v);
    // The parameters (u, v) of p in the patch: a corner of a sub-patch of
    // parameter size `size` no larger than dx by dy that holds p, the one
    // of largest v, then u. False when no sub-patch holds p.
    static bool FindPatchParameters(const Patch& patch, double& u, double& v, double size, const GPointBase<double>& p,
                                    double dx, double dy);
    // The quarter of the patch of the lower (0) or upper (1) halves of u
    // and v.
    static void SubdividePatch(int32_t uHalf, int32_t vHalf, const Patch& patch, Patch& out);
    // The lower (0) or upper (1) half of a cubic curve, in place.
    static void HalveCurve(int32_t half, double& p0, double& p1, double& p2, double& p3);

protected:
    void DropColorSpaceCaches() override;

private:
    void DecodePatches();
    static bool FindPatchParametersAt(const Patch& patch, double& u, double& v, double size,
                                      const GPointBase<double>& p, double dx, double dy, int32_t depth,
                                      int32_t& steps);

    int32_t fShadingType;
    Patch fPatch;  // the patch being decoded; a shared edge comes from here
    GOShadingMesh::Layout fLayout;
    GBuffer fData;
    bool fLoaded;
    bool fDecoded;
    int32_t fValueCount;
    std::vector<Patch> fPatches;
    std::vector<double> fColors;  // 4 * m values per patch
    std::vector<double> fBoxes;   // left, bottom, right, top per patch
    int32_t fDecodeCount;
};
