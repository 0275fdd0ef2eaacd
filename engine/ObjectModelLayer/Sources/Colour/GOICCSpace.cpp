/*
 * Works directly on the space's array, whose element 1 is the profile stream. The component count
 * and the ranges are read from that stream's dictionary at every call, and the setters write
 * there; only the alternate space is kept in the object. GetAlternateSpace ties the parts
 * together: it tries the dictionary, then a GOICCProfileReader on the decoded profile, then the
 * component count. A GAException from the object layer is turned into a GOSimpleException whose
 * code names the operation that failed.
 */
#include "GOICCSpace.h"

#include <memory>

#include "GAArray.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAFilter.h"
#include "GANumber.h"
#include "GAShallowCloneStrategy.h"
#include "GInStream.h"
#include "GName.h"
#include "GOColorValue.h"
#include "GODeviceCMYKSpace.h"
#include "GODeviceGraySpace.h"
#include "GODeviceRGBSpace.h"
#include "GOICCProfileReader.h"
#include "GOMessageIDs.h"
#include "GOObjectFactory.h"
#include "GOSimpleException.h"
#include "GOVisitor.h"

const GOTypeSet& GOICCSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOCalibratedColorSpace::ClassTypeSet()});
    return set;
}

GOICCSpace::GOICCSpace(const GAObject& object) : GOCalibratedColorSpace(object) {}

// The alternate space is not taken over from the other object, so a clone looks it up again from
// its own array.
GOICCSpace::GOICCSpace(const GOICCSpace& other, GOCloneStrategy& strategy) : GOCalibratedColorSpace(other, strategy) {}

GOICCSpace::~GOICCSpace() = default;

const GOTypeSet& GOICCSpace::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOICCSpace::Clone(GOCloneStrategy& strategy) const { return Registered(new GOICCSpace(*this, strategy)); }

void GOICCSpace::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
}

GAStream GOICCSpace::GetProfile() const {
    GAStream stream;
    GetArray().GetStream(stream, 1);
    return stream;
}

GADict GOICCSpace::GetProfileDict() const {
    GADict dict;
    GetProfile().GetDict(dict);
    return dict;
}

GOColorValue* GOICCSpace::CreateDefaultValue() { return new GOColorNValue(GetComponentCount()); }

int32_t GOICCSpace::GetComponentCount() {
    int32_t n = 0;
    try {
        GANumber number;
        GetProfileDict().GetNumber(number, GName("N"));
        n = number.GetLong();
    } catch (const GAException&) {
        throw GOSimpleException(kGOCouldNotGetComponentCount);
    }
    // The upper limit also bounds the loops in GetRanges and the size of a default value, which
    // rely on this count.
    if (n < 1 || n > kMaxComponents) throw GOSimpleException(kGOCouldNotGetComponentCount);
    return n;
}

int32_t GOICCSpace::GetRanges(GTable<GORange>& out) {
    out.RemoveAll();
    try {
        const int32_t n = GetComponentCount();
        GAObject range;
        GetProfileDict().Get(range, GName("Range"));
        // Anything but an array counts as no Range at all and gives the default pairs. From an
        // array, component i takes elements 2i and 2i + 1, so with N = 3 the last pair is elements
        // 4 and 5, and elements beyond those are ignored.
        if (range.GetType() == kGAArray) {
            const GAArray array(range);
            for (int32_t i = 0; i < n; ++i) {
                GANumber low, high;
                array.GetNumber(low, 2 * i);
                array.GetNumber(high, 2 * i + 1);
                out.Append(GORange{low.GetValue(), high.GetValue()});
            }
        } else {
            for (int32_t i = 0; i < n; ++i) out.Append(GORange{0.0, 1.0});
        }
        return n;
    } catch (const GAException&) {
        // Pairs may already have been added when a later number fails, so the caller gets an empty
        // table, not half of one.
        out.RemoveAll();
        throw GOSimpleException(kGOCouldNotGetRange);
    }
}

// n is stored without a check; it has to lie within 1 to kMaxComponents, because GetComponentCount
// throws for anything else it finds there.
void GOICCSpace::SetComponentCount(int32_t n) {
    try {
        const GADict dict = GetProfileDict();
        dict.Put(GName("N"), GANumber(dict.GetDoc(), n, kGADirect));
    } catch (const GAException&) {
        throw GOSimpleException(kGOCouldNotSetComponentCount);
    }
}

GOColorSpaceResource* GOICCSpace::GetAlternateSpace() {
    if (fAlternate) return fAlternate.Get();
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GAObject alternate;
    try {
        GetProfileDict().Get(alternate, GName("Alternate"));
    } catch (const GAException&) {
        throw GOSimpleException(kGOICCMissingAlternate);
    }
    if (alternate.GetType() != kGANull) {
        // Made lazily like every space: an alternate that names this space
        // again is this space, not a walk.
        fAlternate = factory->CreateColorSpace(alternate, false);
        return fAlternate.Get();
    }
    {
        // The reader only refers to the stream, so the stream is declared first and outlives it;
        // both are gone at the end of the block, also when reading throws.
        std::unique_ptr<GInStream> profile(GetProfileStream());
        GOICCProfileReader reader(*profile);
        fAlternate = reader.GetAlternateSpace(GetArray().GetDoc());
    }
    const int32_t n = GetComponentCount();
    if (!fAlternate) {
        // Reached when the profile's header names none of the spaces the reader knows. Only 1, 3
        // and 4 components imply a device space; a count of 2, for example, ends in the exception.
        switch (n) {
            case 1: fAlternate = factory->GetDeviceGraySpace(); break;
            case 3: fAlternate = factory->GetDeviceRGBSpace(); break;
            case 4: fAlternate = factory->GetDeviceCMYKSpace(); break;
            default: throw GOSimpleException(kGOICCMissingAlternate);
        }
    }
    return fAlternate.Get();
}

// The values are a flat list, low before high for each component in turn. For {0, 100, -128, 127}
// GetRanges reads back (0, 100) for component 0 and (-128, 127) for component 1, so the list needs
// two numbers per component.
void GOICCSpace::SetRanges(const GTable<double>& values) {
    try {
        const GADict dict = GetProfileDict();
        const GADoc doc = dict.GetDoc();
        GAArray array(doc, kGADirect);
        for (int32_t i = 0; i < values.Count(); ++i) array.Append(GANumber(doc, values[i], kGADirect));
        dict.Put(GName("Range"), array);
    } catch (const GAException&) {
        throw GOSimpleException(kGOCouldNotSetRange);
    }
}

GInStream* GOICCSpace::GetProfileStream() {
    try {
        return GetProfile().GetInStream(true);
    } catch (const GAException&) {
        throw GOSimpleException(kGOCouldNotGetICCProfile);
    }
}

void GOICCSpace::SetProfileData(GInStream& data) {
    try {
        const GAArray array = GetArray();
        const GADoc doc = array.GetDoc();
        // The new stream starts from a copy of the old dictionary, so entries such as N, Range and
        // Alternate carry over to the new profile. The caller has to change them if the new data
        // differ in component count.
        GAObject copy = GetProfileDict();
        GAShallowCloneStrategy shallow;
        copy.Clone(shallow, doc);
        const GADict dict(copy);
        // The old length belongs to the old bytes and says nothing about the new data.
        dict.Remove(GName("Length"));
        // The data are stored as given: filter entries of the old stream
        // would describe an encoding they do not have.
        dict.Remove(GName("Filter"));
        dict.Remove(GName("DecodeParms"));
        const GTable<GAFilter> none;
        const GAStream stream(doc, dict, data, none, 0);
        // The array is changed last: if building the new stream fails, the space still refers to
        // its old profile.
        array.Put(1, stream);
    } catch (const GAException&) {
        throw GOSimpleException(kGOCouldNotSetICCProfile);
    }
}
