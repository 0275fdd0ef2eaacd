/*
 * Turns the entries of a shading's dictionary into colours, bounds and component flags for the
 * subclasses to build on. An axial or radial parameter goes through AdmitAxisParameter and
 * ColorAtAxisParameter to EvaluateFunctions; a point in a triangle mesh goes through
 * MeshColorAtPoint and MeshValuesToComponents, which calls EvaluateFunctions only when there are
 * functions. These evaluation steps use fFunctions as it stands, so LoadFunctions has to run
 * before them. Apart from colours, FindUsedComponents asks the FlagFunctionOutputs analysis which
 * outputs can leave the no-ink value, and it flags a component whenever it cannot tell.
 */
#include "GOShadingImp.h"

#include <cmath>
#include <limits>
#include <memory>

#include "GAArray.h"
#include "GABool.h"
#include "GACloneUtilities.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAStream.h"
#include "GAValueUtilities.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GOColorValue.h"
#include "GOFunction.h"
#include "GOFunctionRef.h"
#include "GOFunctionType0.h"
#include "GOFunctionType2.h"
#include "GOFunctionType3.h"
#include "GOObjectFactory.h"
#include "GOShadingMesh.h"
#include "GOSimpleException.h"
#include "GOUniformColorSpace.h"
#include "GShadingFunctionAdapter.h"
#include "GSmartPtr.h"

namespace {

// Reading and writing the entry share this one key, which is built on the first call.
const GName& ShadingImpKeyColorSpace() {
    static const GName key("ColorSpace");
    return key;
}

void ShadingImpSetAll(GTable<char>& flags) {
    for (int32_t i = 0; i < flags.Count(); ++i) flags[i] = 1;
}

// An empty table counts as all set, so the stitching loop that uses this as its stop test ends at
// once when there is nothing to flag.
bool ShadingImpAllSet(const GTable<char>& flags) {
    for (int32_t i = 0; i < flags.Count(); ++i) {
        if (!flags[i]) return false;
    }
    return true;
}

}  // namespace

GOShadingImp::GOShadingImp(const GAObject& object)
    : fObject(object), fFunctionsLoaded(false), fBBox(nullptr) {}

GOShadingImp::~GOShadingImp() { delete fBBox; }

void GOShadingImp::GetDict(GADict& out) const {
    if (fObject.IsValid() && fObject.GetType() == kGAStream) {
        GAStream(fObject).GetDict(out);
    } else {
        out = GADict(fObject);
    }
}

// The space is cached only after it passes the check, so a failing entry is looked up again and
// throws again on each call. The returned pointer is the one held by fColorSpace.
GOColorSpaceResource* GOShadingImp::GetColorSpace() {
    if (fColorSpace) return fColorSpace.Get();
    GAObject object;
    GetColorSpaceObject(object);
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GOColorSpaceResource* space = nullptr;
    if (factory && object.GetType() != kGANull) space = factory->CreateColorSpace(object, false);
    // Callers static_cast the result to GOUniformColorSpace to ask for its component count. This
    // test is what makes that cast valid for a space created here.
    if (!space || !space->GetTypeSet().Intersects(GOUniformColorSpace::ClassTypeSet())) {
        throw GOSimpleException(1117001);
    }
    fColorSpace = space;
    return space;
}

void GOShadingImp::SetColorSpace(GOColorSpaceResource* space) {
    // A GOException passes through unchanged, with its own error; a GAException from the object
    // layer is translated to 1117003.
    try {
        SetColorSpaceObject(space->GetObject());
    } catch (const GOException&) {
        throw;
    } catch (const GAException&) {
        throw GOSimpleException(1117003);
    }
    // Has to follow SetColorSpaceObject, which resets fColorSpace to null. When the write throws,
    // this line is not reached and the new space is not cached.
    fColorSpace = space;
}

void GOShadingImp::SetColorSpaceObject(const GAObject& object) {
    GAObject value(object);
    // Works on a copy because the parameter is const, and runs before the dictionary is touched:
    // if adopting the object throws, the entry and the caches are still the old ones.
    GAAdoptObject(value, fObject.GetDoc(), false);
    GADict dict;
    GetDict(dict);
    dict.Put(ShadingImpKeyColorSpace(), value);
    fColorSpace = nullptr;
    // Called last, when the new entry is in place and the old space is gone, so an override that
    // reads the colour space again gets the new one.
    DropColorSpaceCaches();
}

void GOShadingImp::GetColorSpaceObject(GAObject& out) {
    GADict dict;
    GetDict(dict);
    dict.Get(out, ShadingImpKeyColorSpace());
}

GRectBase<double> GOShadingImp::GetBBox(GRectBase<double>& out) {
    if (!fBBox) {
        // The cache exists before anything is read, so that a box that
        // cannot be read answers empty from now on instead of failing again.
        fBBox = new GRectBase<double>();
        static const GName kKeyBBox("BBox");
        GADict dict;
        GetDict(dict);
        GRectBase<double> box;
        if (dict.Has(kKeyBBox)) {
            GAArray array;
            dict.GetArray(array, kKeyBBox);
            const double e0 = GetArrayNumber(array, 0);
            const double e1 = GetArrayNumber(array, 1);
            const double e2 = GetArrayNumber(array, 2);
            const double e3 = GetArrayNumber(array, 3);
            // The array may name any two opposite corners, so the coordinates are sorted: 10 0 0 5
            // becomes the box 0 0 10 5.
            box = GRectBase<double>(std::fmin(e0, e2), std::fmin(e1, e3), std::fmax(e0, e2), std::fmax(e1, e3));
        } else {
            // Infinite bounds are neutral in the Intersect below: an extent of 0 0 5 5 comes
            // through unchanged.
            const double inf = std::numeric_limits<double>::infinity();
            box = GRectBase<double>(-inf, -inf, inf, inf);
        }
        GRectBase<double> extent;
        if (GetExtent(extent)) box.Intersect(extent);
        *fBBox = box;
    }
    out = *fBBox;
    return out;
}

void GOShadingImp::LoadBackground() {
    if (!fBackground.IsEmpty()) return;
    static const GName kKeyBackground("Background");
    GADict dict;
    GetDict(dict);
    if (!dict.Has(kKeyBackground)) return;
    GAArray array;
    dict.GetArray(array, kKeyBackground);
    // Collected in a local table and stored at the end, so an exception halfway leaves fBackground
    // empty and not half filled. Because emptiness is the only "not read" mark, a missing or empty
    // Background is looked up again on each call.
    GTable<double> values;
    for (int32_t i = 0; i < array.GetCount(); ++i) values.Append(GetArrayNumber(array, i));
    fBackground = values;
}

const GTable<double>& GOShadingImp::GetBackground() {
    LoadBackground();
    return fBackground;
}

void GOShadingImp::GetDomain(GTable<double>& out) {
    out.RemoveAll();
    static const GName kKeyDomain("Domain");
    GADict dict;
    GetDict(dict);
    GAObject value;
    dict.Get(value, kKeyDomain);
    if (value.GetType() != kGAArray) return;
    const GAArray array(value);
    for (int32_t i = 0; i < array.GetCount(); ++i) {
        GAObject element;
        array.Get(element, i);
        // Elements that are not numbers are dropped without leaving a gap, so the values after
        // them move forward: 0, null, 1 gives 0 and 1.
        if (element.GetType() == kGANumber) out.Append(GetArrayNumber(array, i));
    }
}

void GOShadingImp::GetUsedComponents(GTable<char>& out, bool) {
    out.RemoveAll();
    GOColorSpaceResource* space = GetColorSpace();
    const int32_t n = static_cast<GOUniformColorSpace*>(space)->GetComponentCount();
    for (int32_t i = 0; i < n; ++i) out.Append(1);
}

// The loaded flag is set only on success, so a call that throws leaves no functions behind and the
// next call tries again. A missing entry also counts as loaded, with an empty table.
void GOShadingImp::LoadFunctions() {
    if (fFunctionsLoaded) return;
    static const GName kKeyFunction("Function");
    GADict dict;
    GetDict(dict);
    if (!dict.Has(kKeyFunction)) {
        fFunctionsLoaded = true;
        return;
    }
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GAObject value;
    dict.Get(value, kKeyFunction);
    GTable<GSharedObject<GOFunction>> functions;
    auto make = [&](const GAObject& object) {
        // A function that cannot be made still takes its place as an empty entry, so the index of
        // each later function keeps matching its colour component. Users of the table have to test
        // for these entries.
        functions.Append(GSharedObject<GOFunction>(factory ? factory->CreateFunction(object) : nullptr));
    };
    if (value.GetType() == kGAArray) {
        const GAArray array(value);
        for (int32_t i = 0; i < array.GetCount(); ++i) {
            GAObject element;
            array.Get(element, i);
            make(element);
        }
    } else {
        make(value);
    }
    fFunctions = functions;
    fFunctionsLoaded = true;
}

GFunction* GOShadingImp::CreateFunctionAdapter() {
    GADict dict;
    GetDict(dict);
    LoadFunctions();
    if (fFunctions.IsEmpty()) return nullptr;
    GTable<GSmartPtr<GFunction>> parts;
    for (int32_t i = 0; i < fFunctions.Count(); ++i) {
        if (!fFunctions[i]) return nullptr;
        // The adapter owns what it holds: it gets references to the counted functions.
        parts.Append(GSmartPtr<GFunction>(new GOFunctionRef(fFunctions[i].Get())));
    }
    return new GShadingFunctionAdapter(parts);
}

// Does not load the functions itself: before LoadFunctions has run it simply returns false. On
// false, `out` may already hold some outputs of the earlier functions, so callers must not use it.
bool GOShadingImp::EvaluateFunctions(const GTable<double>& in, GTable<double>& out) const {
    out.RemoveAll();
    for (int32_t i = 0; i < in.Count(); ++i) {
        // Infinite inputs are refused here as well as NaN.
        if (!std::isfinite(in[i])) return false;
    }
    const int32_t count = fFunctions.Count();
    if (count == 0) return false;
    for (int32_t i = 0; i < count; ++i) {
        if (!fFunctions[i]) return false;
    }
    // One function supplies all components, for example three outputs for an RGB colour. With
    // several functions, each supplies just one component, in table order.
    if (count == 1) {
        fFunctions[0]->Evaluate(in, out);
        return !out.IsEmpty();
    }
    GTable<double> part;
    for (int32_t i = 0; i < count; ++i) {
        fFunctions[i]->Evaluate(in, part);
        if (part.IsEmpty()) return false;
        out.Append(part[0]);
    }
    return true;
}

void GOShadingImp::ReadAxisEntries(const GADict& dict, bool& extendStart, bool& extendEnd, double& t0, double& t1) {
    static const GName kKeyExtend("Extend");
    static const GName kKeyDomain("Domain");
    extendStart = extendEnd = false;
    if (dict.Has(kKeyExtend)) {
        GAArray array;
        dict.GetArray(array, kKeyExtend);
        GABool flag;
        array.GetBool(flag, 0);
        extendStart = flag.GetValue();
        array.GetBool(flag, 1);
        extendEnd = flag.GetValue();
    }
    t0 = 0;
    t1 = 1;
    if (dict.Has(kKeyDomain)) {
        GAArray array;
        dict.GetArray(array, kKeyDomain);
        t0 = GetArrayNumber(array, 0);
        t1 = GetArrayNumber(array, 1);
    }
}

bool GOShadingImp::ColorOutside(GOColorNValue& color) {
    const GTable<double>& background = GetBackground();
    if (background.IsEmpty()) return false;
    color.SetComponents(background);
    return true;
}

bool GOShadingImp::AdmitAxisParameter(double& s, bool extendStart, bool extendEnd) {
    // Tested first because NaN fails both comparisons below and would otherwise be admitted.
    if (std::isnan(s)) return false;
    if (s < 0.0) {
        if (!extendStart) return false;
        s = 0.0;
    } else if (s > 1.0) {
        if (!extendEnd) return false;
        s = 1.0;
    }
    return true;
}

bool GOShadingImp::ColorAtAxisParameter(double s, double t0, double t1, GOColorNValue& color) {
    GTable<double> in;
    // Maps 0 to t0 and 1 to t1 linearly, also for a falling Domain: s = 0.25 with t0 = 2 and t1 =
    // 0 gives 1.5.
    in.Append(t0 + s * (t1 - t0));
    GTable<double> components;
    if (!EvaluateFunctions(in, components)) return false;
    color.SetComponents(components);
    return true;
}

int32_t GOShadingImp::MeshValueCount() {
    LoadFunctions();
    if (!fFunctions.IsEmpty()) return 1;
    return static_cast<GOUniformColorSpace*>(GetColorSpace())->GetComponentCount();
}

void GOShadingImp::LoadFlaggedMesh(GOShadingMesh::Layout& layout, GBuffer& data) {
    static const GName kKeyBitsPerCoordinate("BitsPerCoordinate");
    static const GName kKeyBitsPerComponent("BitsPerComponent");
    static const GName kKeyBitsPerFlag("BitsPerFlag");
    GADict dict;
    GetDict(dict);
    LoadBackground();
    layout.bitsPerCoordinate = GOShadingMesh::ReadInteger(dict, kKeyBitsPerCoordinate);
    layout.bitsPerComponent = GOShadingMesh::ReadInteger(dict, kKeyBitsPerComponent);
    layout.bitsPerFlag = GOShadingMesh::ReadInteger(dict, kKeyBitsPerFlag);
    GOShadingMesh::ReadDecode(dict, layout.decode);
    LoadFunctions();
    // MeshValueCount depends on the functions and, without them, on the colour space, so a layout
    // read here is valid only for the current colour space.
    layout.valueCount = MeshValueCount();
    // Comes before the data is read because the shift on the first byte below relies on a checked
    // bitsPerFlag.
    GOShadingMesh::CheckLayout(layout, true);
    CheckMeshFunctions();
    GOShadingMesh::ReadData(GetObject(), data);
    // The first flag sits in the top bits of the first byte, and only its two low bits count. With
    // 2 bits per flag, a first byte of 0x40 is shifted by 6 and gives 1, which is refused. Empty
    // data passes.
    if (data.Length() > 0 && ((data[0] >> (8 - layout.bitsPerFlag)) & 3) != 0) throw GAExWrongObjectType();
}

void GOShadingImp::CheckMeshFunctions() {
    LoadFunctions();
    // No function means the vertex values are the components themselves, and a single function may
    // give them all, so neither case is checked. From two functions on, each gives one component:
    // three functions for a four-component space throw, while surplus functions are accepted.
    if (fFunctions.Count() < 2) return;
    if (fFunctions.Count() < static_cast<GOUniformColorSpace*>(GetColorSpace())->GetComponentCount()) {
        throw GAExWrongObjectType();
    }
}

// With functions, a vertex carries one value, as MeshValueCount lays down, so only values[0] is
// used. Functions that have not been loaded look like none, and the values would then be taken for
// components.
bool GOShadingImp::MeshValuesToComponents(const double* values, int32_t m, GTable<double>& out) const {
    if (fFunctions.IsEmpty()) {
        out.RemoveAll();
        out.AppendRange(values, m);
        return true;
    }
    GTable<double> in;
    in.Append(values[0]);
    return EvaluateFunctions(in, out);
}

bool GOShadingImp::MeshColorAtPoint(const GOShadingMesh& mesh, const GPointBase<double>& p, GOColorNValue& color,
                                    bool nearest) {
    GTable<double> values;
    bool inside = false;
    // A true result with `inside` false means that the values come from the nearest edge. A false
    // result means that the mesh has no answer for the point, which leaves the Background.
    if (mesh.Evaluate(p, nearest, values, inside)) {
        if (!inside && mesh.GetTriangleCount() == 0) {
            // No triangle to be near to: no ink at all.
            GTable<double> zeros;
            const int32_t n = static_cast<GOUniformColorSpace*>(GetColorSpace())->GetComponentCount();
            for (int32_t i = 0; i < n; ++i) zeros.Append(0.0);
            color.SetComponents(zeros);
            return true;
        }
        GTable<double> components;
        // A point that the mesh covers but the functions cannot colour gets no colour; it does not
        // fall back to the Background.
        if (!MeshValuesToComponents(values.Data(), values.Count(), components)) return false;
        color.SetComponents(components);
        return true;
    }
    return ColorOutside(color);
}

void GOShadingImp::FindUsedComponents(GTable<char>& out, bool withBackground) {
    out.RemoveAll();
    GOColorSpaceResource* space = GetColorSpace();
    const int32_t n = static_cast<GOUniformColorSpace*>(space)->GetComponentCount();
    for (int32_t i = 0; i < n; ++i) out.Append(0);
    double noInk;
    switch (space->GetColorSpaceType()) {
        // For tints and CMYK, 0 is no ink; for gray it is 1, which is white. The remaining spaces
        // have no such value per component here, so all their components are flagged.
        case GOColorSpaceResource::kSeparation:
        case GOColorSpaceResource::kDeviceN:
        case GOColorSpaceResource::kDeviceCMYK: noInk = 0.0; break;
        case GOColorSpaceResource::kDeviceGray: noInk = 1.0; break;
        default: ShadingImpSetAll(out); return;
    }
    if (withBackground) {
        const GTable<double>& background = GetBackground();
        // For example, a CMYK Background of 0 0 1 0 flags only the third component. The function
        // analysis below can add flags but does not clear them.
        for (int32_t i = 0; i < n && i < background.Count(); ++i) out[i] = background[i] != noInk;
    }
    LoadFunctions();
    if (fFunctions.Count() == 1) {
        FlagFunctionOutputs(fFunctions[0].Get(), noInk, out);
    } else {
        for (int32_t i = 0; i < n && i < fFunctions.Count(); ++i) {
            if (out[i]) continue;
            // The analysis matches output 0 to flags[0]. Function i gives component i through its
            // first output, so it gets a table of its own and the result is copied to place i.
            GTable<char> one;
            one.Append(0);
            FlagFunctionOutputs(fFunctions[i].Get(), noInk, one);
            out[i] = one[0];
        }
    }
}

void GOShadingImp::FlagFunctionOutputs(GOFunction* function, double x, GTable<char>& flags) {
    FlagFunctionOutputsAt(function, x, flags, 0);
}

void GOShadingImp::FlagFunctionOutputsAt(GOFunction* function, double x, GTable<char>& flags, int32_t depth) {
    // Whatever cannot be analysed may paint anything.
    if (!function || depth > GOFunctionType3::kMaxNesting) {
        ShadingImpSetAll(flags);
        return;
    }
    try {
        switch (function->GetFunctionType()) {
            case GOFunction::kSampledFunction: {
                const GOFunctionType0& sampled = static_cast<const GOFunctionType0&>(*function);
                const int32_t m = sampled.GetInputCount();
                const int32_t n = sampled.GetOutputCount();
                const GTable<double>& range = sampled.GetRange();
                GTable<double> zeros;
                for (int32_t k = 0; k < m; ++k) zeros.Append(0.0);
                GTable<double> first;
                sampled.GetSampleValues(zeros, first);
                const GTable<double>& samples = sampled.GetSamples();
                for (int32_t i = 0; i < n && i < flags.Count(); ++i) {
                    if (flags[i]) continue;
                    // A Range closed to the single value x clamps the output to x whatever the
                    // samples hold.
                    if (2 * i + 1 < range.Count() && range[2 * i] == x && range[2 * i + 1] == x) continue;
                    if (i < first.Count() && first[i] != x) {
                        flags[i] = 1;
                        continue;
                    }
                    // Samples of the n outputs are interleaved, so output 1 of 3 is found at 1, 4,
                    // 7 and so on. The first value is already known to equal x; if all later
                    // samples equal the first, the output is constant and stays unflagged. The
                    // samples are compared with each other, not with x.
                    for (int32_t k = i + n; k < samples.Count(); k += n) {
                        if (samples[k] != samples[i]) {
                            flags[i] = 1;
                            break;
                        }
                    }
                }
                return;
            }
            case GOFunction::kExponentialFunction: {
                const GOFunctionType2& exponential = static_cast<const GOFunctionType2&>(*function);
                const GTable<double>& c0 = exponential.GetC0();
                const GTable<double>& c1 = exponential.GetC1();
                const double exponent = exponential.GetN();
                const bool hasRange = exponential.HasRange();
                const GTable<double>& range = exponential.GetRange();
                for (int32_t i = 0; i < c1.Count() && i < flags.Count(); ++i) {
                    if (flags[i]) continue;
                    if (hasRange && range[2 * i] == x && range[2 * i + 1] == x) continue;
                    // Constant outputs: both ends equal, or x^0, which is 1
                    // for every input (also 0^0 as evaluated).
                    bool constant = false;
                    // With exponent 0 the result is C0 + 1 * (C1 - C0), which is C1; with equal
                    // ends it is C1 too. One value therefore serves both constant cases.
                    double value = c1[i];
                    if (c0[i] == c1[i] || exponent == 0.0) constant = true;
                    // A constant is clamped before it is compared: C0 = C1 = -0.5 with Range 0 1
                    // gives 0, so for x = 0 the output is not flagged.
                    if (constant && hasRange) {
                        if (value < range[2 * i]) value = range[2 * i];
                        if (value > range[2 * i + 1]) value = range[2 * i + 1];
                    }
                    if (!constant || value != x) flags[i] = 1;
                }
                return;
            }
            case GOFunction::kStitchingFunction: {
                const GOFunctionType3& stitching = static_cast<const GOFunctionType3&>(*function);
                stitching.Load();
                if (stitching.GetFunctionCount() == 0) {
                    ShadingImpSetAll(flags);
                    return;
                }
                // Flags add up over the parts, since any of them may supply the output. The bounds
                // between the parts are not considered, and the loop stops once there is nothing
                // left to flag.
                for (int32_t k = 0; k < stitching.GetFunctionCount() && !ShadingImpAllSet(flags); ++k) {
                    FlagFunctionOutputsAt(stitching.GetFunction(k), x, flags, depth + 1);
                }
                return;
            }
            default: ShadingImpSetAll(flags); return;
        }
    } catch (const GException&) {
        // A function that cannot be read cannot promise to stay off an ink.
        ShadingImpSetAll(flags);
    }
}

double GOShadingImp::NearestPointOnSegment(const GPointBase<double>& p, const GPointBase<double>& e,
                                           const GPointBase<double>& f, GPointBase<double>& nearest) {
    const double dx = f.x - e.x;
    const double dy = f.y - e.y;
    // This is the squared length, the divisor that the projection needs. It is 0 when e and f
    // coincide; t then stays 0 and the nearest point is e.
    const double length = dx * dx + dy * dy;
    double t = 0.0;
    if (length > 0.0) {
        // Projects p on the line and clamps to the segment: for e = (0, 0), f = (4, 0) and p = (6,
        // 3), t is 24 / 16 = 1.5 and becomes 1, so the nearest point is (4, 0) and the result 4 +
        // 9 = 13.
        t = ((p.x - e.x) * dx + (p.y - e.y) * dy) / length;
        // Written as a negation so that a NaN t also becomes 0.
        if (!(t >= 0.0)) t = 0.0;
        if (t > 1.0) t = 1.0;
    }
    nearest = GPointBase<double>(e.x + t * dx, e.y + t * dy);
    const double ex = p.x - nearest.x;
    const double ey = p.y - nearest.y;
    return ex * ex + ey * ey;
}
