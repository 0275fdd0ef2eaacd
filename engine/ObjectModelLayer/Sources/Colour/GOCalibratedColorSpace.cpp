/*
 * Reads and writes arrays of numbers in the parameter dictionary of a CIE-based colour space.
 * ReadNumbers and WriteNumbers do the work for the point accessors and turn object-layer
 * exceptions into a GOSimpleException with the caller's message id. The point readers go through a
 * local array, so their output arguments change only after the whole read has succeeded.
 */
#include "GOCalibratedColorSpace.h"

#include "GAArray.h"
#include "GADoc.h"
#include "GAException.h"
#include "GANumber.h"
#include "GName.h"
#include "GOMessageIDs.h"
#include "GOSimpleException.h"

const GOTypeSet& GOCalibratedColorSpace::ClassTypeSet() {
    // Composed on the first call, so the parent's set is ready whatever the order in which static
    // objects of different files are initialised.
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOUniformColorSpace::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOCalibratedColorSpace::GetTypeSet() const { return ClassTypeSet(); }

GADict GOCalibratedColorSpace::GetParameters() const {
    GADict dict;
    GetArray().GetDict(dict, 1);
    return dict;
}

void GOCalibratedColorSpace::ReadNumbers(const char* key, double* out, int32_t count, const double* fallback,
                                         int32_t errorId) const {
    try {
        GAObject entry;
        GetParameters().Get(entry, GName(key));
        if (entry.GetType() != kGAArray) {
            // No fallback marks the entry as required, as for the white point.
            if (!fallback) throw GOSimpleException(errorId);
            for (int32_t i = 0; i < count; ++i) out[i] = fallback[i];
            return;
        }
        const GAArray array(entry);
        // Surplus elements are ignored: with a count of 3, an array of four numbers gives its
        // first three, while one of two raises the error.
        if (array.GetCount() < count) throw GOSimpleException(errorId);
        for (int32_t i = 0; i < count; ++i) {
            GANumber number;
            array.GetNumber(number, i);
            out[i] = number.GetValue();
        }
    } catch (const GOSimpleException&) {
        // Already carries the right id, so it passes unchanged.
        throw;
    } catch (const GAException&) {
        throw GOSimpleException(errorId);
    }
}

void GOCalibratedColorSpace::WriteNumbers(const char* key, const double* values, int32_t count,
                                          int32_t errorId) const {
    try {
        const GADict dict = GetParameters();
        const GADoc doc = dict.GetDoc();
        GAArray array(doc, kGADirect);
        for (int32_t i = 0; i < count; ++i) array.Append(GANumber(doc, values[i], kGADirect));
        // Put comes last, so a failure while the array is being filled leaves the old entry in
        // place.
        dict.Put(GName(key), array);
    } catch (const GAException&) {
        throw GOSimpleException(errorId);
    }
}

void GOCalibratedColorSpace::ReadWhitePoint(double& x, double& y, double& z) const {
    double v[3];
    ReadNumbers("WhitePoint", v, 3, nullptr, kGOCouldNotGetWhitePoint);
    x = v[0];
    y = v[1];
    z = v[2];
}

void GOCalibratedColorSpace::WriteWhitePoint(double x, double y, double z) const {
    const double v[3] = {x, y, z};
    WriteNumbers("WhitePoint", v, 3, kGOCouldNotSetWhitePoint);
}

void GOCalibratedColorSpace::ReadBlackPoint(double& x, double& y, double& z) const {
    static const double kZero[3] = {0, 0, 0};
    double v[3];
    ReadNumbers("BlackPoint", v, 3, kZero, kGOCouldNotGetBlackPoint);
    x = v[0];
    y = v[1];
    z = v[2];
}

void GOCalibratedColorSpace::WriteBlackPoint(double x, double y, double z) const {
    const double v[3] = {x, y, z};
    WriteNumbers("BlackPoint", v, 3, kGOCouldNotSetBlackPoint);
}
