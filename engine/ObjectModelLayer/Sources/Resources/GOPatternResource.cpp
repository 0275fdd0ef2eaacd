/*
 * Shared ground of the pattern colour spaces: finding the dictionary, reading and writing its
 * matrix, and comparing two patterns by their PDF objects. A pattern may be a plain dictionary or
 * a stream, and GetPatternDict hides that difference.
 */
#include "GOPatternResource.h"

#include "GAArray.h"
#include "GAObject.h"
#include "GAException.h"
#include "GADoc.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GName.h"
#include "GOUniformColorSpace.h"

const GOTypeSet& GOPatternResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOColorSpaceResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOPatternResource::GetTypeSet() const { return ClassTypeSet(); }

GOPatternResource::GOPatternResource(const GOPatternResource& other, GOCloneStrategy& strategy)
    : GOColorSpaceResource(other, GOCloneColorSpaceObject(other.GetObject(), strategy)) {}

GADict GOPatternResource::GetPatternDict() const {
    const GAObject& object = GetObject();
    if (object.IsValid() && object.GetType() == kGAStream) {
        GADict dict;
        GAStream(object).GetDict(dict);
        return dict;
    }
    return GADict(object);
}

void GOPatternResource::ReadPatternMatrix(const GADict& dict, GMatrixBase<double>& out) {
    // The identity is set first and replaced only after all six numbers are read, so an exception
    // midway leaves the identity and not a half-read matrix.
    out = GMatrixBase<double>();
    GAObject entry;
    dict.Get(entry, GName("Matrix"));
    if (!entry.IsValid() || entry.GetType() != kGAArray) return;
    const GAArray array(entry);
    double v[6];
    for (int32_t i = 0; i < 6; ++i) {
        GANumber n;
        array.GetNumber(n, i);
        v[i] = n.GetValue();
    }
    out = GMatrixBase<double>(v[0], v[1], v[2], v[3], v[4], v[5]);
}

void GOPatternResource::WritePatternMatrix(const GADict& dict, const GMatrixBase<double>& matrix) {
    const GADoc doc = dict.GetDoc();
    GAObject entry;
    dict.Get(entry, GName("Matrix"));
    GAArray array;
    if (entry.IsValid() && entry.GetType() == kGAArray) {
        array = GAArray(entry);
        // The existing array is refilled in place and not put again, so anything else that refers
        // to the same array sees the new matrix too.
        array.Clear();
    } else {
        array = GAArray(doc, kGADirect);
        dict.Put(GName("Matrix"), array);
    }
    // The order matches ReadPatternMatrix: a shift by 10 and 20 is written as 1 0 0 1 10 20.
    for (double v : {matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f})
        array.Append(GANumber(doc, v, kGADirect));
}

bool GOPatternResource::IsEquivalentPattern(GOColorSpaceResource* other) {
    if (!other) return false;
    if (other == this) return true;
    try {
        // The cheap type test spares the deep comparison, which has to walk both objects.
        if (other->GetColorSpaceType() != GetColorSpaceType()) return false;
        return GAObject::IsDeeplyEquivalent(GetObject(), other->GetObject());
    } catch (const GAException&) {
        return false;
    }
}
