/*
 * Records a color space together with a text id that names its family. SetColorSpace derives the
 * name from the space, while Clone and Read carry the existing name along, so it survives when the
 * space itself cannot be rebuilt. Two comparisons exist: IsEqual asks for the same resource
 * object, and IsEquivalent compares the PDF objects behind two resources in depth.
 */
#include "GrValueColorSpace.h"

#include "GADict.h"
#include "GADoc.h"
#include "GAValueUtilities.h"
#include "GName.h"
#include "GODeviceNSpace.h"
#include "GOObjectFactory.h"
#include "GrValueVisitor.h"
#include "GrWriteSupport.h"

int32_t GrValueColorSpace::NameIDOfFamily(int32_t family, bool nChannel) {
    switch (family) {
        case GOColorSpaceResource::kDeviceGray: return 5201031;
        case GOColorSpaceResource::kDeviceRGB: return 5201032;
        case GOColorSpaceResource::kDeviceCMYK: return 5201033;
        case GOColorSpaceResource::kCalGray: return 5201034;
        case GOColorSpaceResource::kCalRGB: return 5201035;
        case GOColorSpaceResource::kLab: return 5201036;
        case GOColorSpaceResource::kICCBased: return 5201037;
        case GOColorSpaceResource::kSeparation: return 5201038;
        // The channel flag matters for this family alone; its second id, 5201045, stands after the
        // run of the others.
        case GOColorSpaceResource::kDeviceN: return nChannel ? 5201045 : 5201039;
        case GOColorSpaceResource::kTilingPattern: return 5201040;
        case GOColorSpaceResource::kUncoloredTilingPattern: return 5201041;
        case GOColorSpaceResource::kPatternWithBase: return 5201042;
        case GOColorSpaceResource::kShadingPattern: return 5201043;
        case GOColorSpaceResource::kIndexed: return 5201044;
        default: return kUnknownNameID;
    }
}

void GrValueColorSpace::SetColorSpace(GOColorSpaceResource* space) {
    fSpace = space;
    if (!space) {
        // Without a space the name still gets an id, so the value can be shown as unknown.
        fName.SetID(kUnknownNameID);
        return;
    }
    const int32_t family = space->GetColorSpaceType();
    // The cast gives null for other spaces, and the test below then passes false for the flag.
    GODeviceNSpace* deviceN = dynamic_cast<GODeviceNSpace*>(space);
    fName.SetID(NameIDOfFamily(family, deviceN && deviceN->IsNChannel()));
}

GAutoPtr<GrValue> GrValueColorSpace::Clone() const {
    GrValueColorSpace* copy = new GrValueColorSpace();
    GAutoPtr<GrValue> result(copy);
    copy->fSpace = fSpace;
    copy->fName.CopyFrom(fName);
    return result;
}

void GrValueColorSpace::Read(const GAObject& object) {
    const GADict dict(object);
    // Cleared first, so an object without a stored space does not keep the one held before.
    fSpace = nullptr;
    GAObject space;
    dict.Get(space, GName("ColorSpace"));
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    // With no factory or no stored space fSpace stays null, and the name is read all the same.
    if (factory && space.GetType() != kGANull) fSpace = factory->CreateColorSpace(space, false);
    GADict name;
    dict.GetDict(name, GName("Name"));
    fName.Read(name);
}

GAObject GrValueColorSpace::Write(const GADoc& doc) const {
    GADict dict = GrNewTypedDict(doc, "ColorSpace", kGADirect);
    // The space belongs to another document, so it is copied into the report's own; without a
    // space the entry is left out, which Read accepts.
    if (fSpace) dict.Put(GName("ColorSpace"), GrCopyIntoReport(fSpace->GetObject(), doc, true));
    dict.Put(GName("Name"), fName.Write(doc));
    return dict;
}

int32_t GrValueColorSpace::Hash() const {
    // Equal values share one resource and so one hash. Different resources may collide, for
    // example two direct objects of the same type and family.
    return fSpace ? GrHashObjectIdentity(fSpace->GetObject(), fSpace->GetColorSpaceType()) : 0;
}

bool GrValueColorSpace::IsEqual(const GrValue& other) const {
    return other.GetKind() == kColorSpace && static_cast<const GrValueColorSpace&>(other).fSpace.Get() == fSpace.Get();
}

bool GrValueColorSpace::IsEquivalent(const GrValue& other) const {
    if (other.GetKind() != kColorSpace) return false;
    GOColorSpaceResource* theirs = static_cast<const GrValueColorSpace&>(other).fSpace.Get();
    // Two values without a space are equivalent; one with and one without are not, and neither
    // case reaches the dereference below.
    if (!fSpace || !theirs) return !fSpace && !theirs;
    return IsDeepEqual(fSpace->GetObject(), theirs->GetObject());
}

void GrValueColorSpace::Accept(GrValueVisitor& visitor) const { visitor.VisitColorSpace(*this); }
