#pragma once
// The work behind one shading dictionary (types 1 to 3) or shading stream
// (types 4 to 7): the colour at a point of the shading's space, its colour
// space, box, Background and Domain, and which components it can paint with
// ink. One subclass per shading type; the shading resource owns exactly one
// and chooses it by "ShadingType".
//
// Entries are read from the PDF object on first use and kept. Changing the
// object by other means than SetColorSpace does not reach the caches: the
// engine changes a shading's colour space only through this class and
// replaces whole shadings through new resources.
//
// Used from one thread at a time, like the rest of the object model.
#include <cstdint>

#include "GAObject.h"
#include "GAllocator.h"
#include "GOShadingMesh.h"
#include "GPointBase.h"
#include "GRectBase.h"
#include "GSharedObject.h"
#include "GTable.h"

class GADict;
class GFunction;
class GOColorNValue;
class GOColorSpaceResource;
class GOFunction;

class GOShadingImp : public GFastAllocatable {
public:
    // Takes a reference to the object; reads nothing.
    explicit GOShadingImp(const GAObject& object);
    virtual ~GOShadingImp();
    GOShadingImp(const GOShadingImp&) = delete;
    GOShadingImp& operator=(const GOShadingImp&) = delete;

    // 1 to 7.
    virtual int32_t GetShadingType() const = 0;
    // The colour at a point of the shading's space. `extend` extends the
    // geometry of types 1 to 3 beyond their ends; for the triangle meshes it
    // asks for the colour of the nearest edge when no triangle holds the
    // point. False when the shading gives the point no colour.
    virtual bool GetColorAtPoint(const GPointBase<double>& point, GOColorNValue& color, bool extend) = 0;
    // The "ColorSpace" (cached); 1117001 when it is missing or has no
    // components (a pattern space).
    virtual GOColorSpaceResource* GetColorSpace();
    // Writes the space's object under "ColorSpace" and caches the space;
    // 1117003 when the object layer fails on the way.
    virtual void SetColorSpace(GOColorSpaceResource* space);
    virtual const GAObject& GetObject() const { return fObject; }
    // BBox ∩ the type's extent, computed once: infinite without either,
    // all zero when they are disjoint. A "BBox" that cannot be read throws
    // the object layer's wrong-type exception once; later calls answer the
    // all-zero box.
    virtual GRectBase<double> GetBBox(GRectBase<double>& out);
    virtual const GTable<double>& GetBackground();
    // The "Domain" numbers; the types with a default answer it when there
    // is none.
    virtual void GetDomain(GTable<double>& out);
    // One flag per component of the colour space: 1 when the shading can
    // paint it with something other than the space's no-ink value. This
    // base flags every component.
    virtual void GetUsedComponents(GTable<char>& out, bool withBackground);
    // The bounds that the type's geometry gives, when it gives any.
    virtual bool GetExtent(GRectBase<double>& out) = 0;
    // Stores the colour-space object (made usable in the shading's
    // document) under "ColorSpace" and drops what was derived from the
    // previous one.
    virtual void SetColorSpaceObject(const GAObject& object);
    // The value under "ColorSpace", the null object when there is none.
    virtual void GetColorSpaceObject(GAObject& out);
    // Reads "Background" while none has been found.
    virtual void LoadBackground();

    // Reads "Function" once: one entry per function, an empty entry where
    // the factory makes no function.
    void LoadFunctions();
    int32_t GetFunctionCount() const { return fFunctions.Count(); }
    GOFunction* GetFunction(int32_t index) const { return fFunctions[index].Get(); }
    // The functions as one (new, the caller's), or null without functions
    // or when an entry is empty.
    GFunction* CreateFunctionAdapter();

    // Sets flags[i] for every output i of `function` that may differ from x;
    // flags already set stay set. A null function may give anything.
    static void FlagFunctionOutputs(GOFunction* function, double x, GTable<char>& flags);
    // The point of the segment e-f nearest to p, and the squared distance.
    static double NearestPointOnSegment(const GPointBase<double>& p, const GPointBase<double>& e,
                                        const GPointBase<double>& f, GPointBase<double>& nearest);

protected:
    // The shading's dictionary: the object, or the stream's dictionary.
    void GetDict(GADict& out) const;
    // The used-components analysis of the types defined by functions.
    void FindUsedComponents(GTable<char>& out, bool withBackground);
    // Colour components of the inputs: the single function's outputs, or
    // the first output of each function. False when a function is missing,
    // gives no output or an input is not a number: the shading then gives
    // no colour rather than evaluate nonsense.
    bool EvaluateFunctions(const GTable<double>& in, GTable<double>& out) const;
    // Called when the colour space changes: a subclass drops what it built
    // from the old one (the meshes, whose layout depends on it).
    virtual void DropColorSpaceCaches() {}
    // The Background as the colour (true), or false without one: the
    // answer for a point outside the shading's geometry.
    bool ColorOutside(GOColorNValue& color);
    // Applies the Extend rules to a parameter of the axial and radial
    // types (0 at the start, 1 at the end): a parameter before the start or
    // past the end moves to that end when it is extended, and is refused
    // otherwise. NaN is always refused. The rules look at the parameter
    // rather than at t, so that a Domain running from high to low keeps
    // its inside.
    static bool AdmitAxisParameter(double& s, bool extendStart, bool extendEnd);
    // "Extend" (both false without it) and "Domain" (0 1 without it) of
    // the axial and radial types.
    static void ReadAxisEntries(const GADict& dict, bool& extendStart, bool& extendEnd, double& t0, double& t1);
    // Mesh types: the number m of colour values per vertex or corner (1
    // with functions, else the colour space's components).
    int32_t MeshValueCount();
    // Mesh types: several functions must give every component
    // (GAExWrongObjectType otherwise).
    void CheckMeshFunctions();
    // Mesh types whose vertices or patches carry an edge flag (free-form
    // triangles, patches): reads the layout and the data, refusing data
    // whose first flag continues a triangle or patch that does not exist.
    void LoadFlaggedMesh(GOShadingMesh::Layout& layout, GBuffer& data);
    // Mesh types: the colour components of m values (the values
    // themselves, or the functions at the first one).
    bool MeshValuesToComponents(const double* values, int32_t m, GTable<double>& out) const;
    // Triangle meshes: the colour at p (see GetColorAtPoint).
    bool MeshColorAtPoint(const GOShadingMesh& mesh, const GPointBase<double>& p, GOColorNValue& color, bool nearest);
    // The colour at parameter s of the axial and radial types.
    bool ColorAtAxisParameter(double s, double t0, double t1, GOColorNValue& color);

private:
    static void FlagFunctionOutputsAt(GOFunction* function, double x, GTable<char>& flags, int32_t depth);

    GAObject fObject;
    GSharedObject<GOColorSpaceResource> fColorSpace;
    GTable<GSharedObject<GOFunction>> fFunctions;
    bool fFunctionsLoaded;
    GTable<double> fBackground;
    GRectBase<double>* fBBox;  // owned; null until computed
};
