/*
 * Interpolates between two sets of end values by raising one input to a power. Load reads and
 * checks the dictionary at first need and keeps the result in mutable members; the getters and
 * Evaluate call it first. Evaluate then indexes the tables without checks of its own, relying on
 * the sizes Load has verified.
 */
#include "GOFunctionType2.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "GAArray.h"
#include "GADict.h"
#include "GAException.h"
#include "GANumber.h"
#include "GName.h"

GOFunctionType2::GOFunctionType2(const GAObject& object)
    : GOFunction(object), fC0(nullptr), fC1(nullptr), fN(1.0) {}

GOFunctionType2::~GOFunctionType2() {
    delete fC0;
    delete fC1;
}

void GOFunctionType2::Load() const {
    // fC1 marks the loaded state and is set last. A Load that throws leaves it null, so the next
    // call reads the dictionary again.
    if (fC1) return;
    static const GName kKeyN("N");
    static const GName kKeyC0("C0");
    static const GName kKeyC1("C1");
    GADict dict;
    GetFunctionDict(dict);
    GANumber number;
    dict.GetNumber(number, kKeyN);
    const double n = number.GetValue();
    // Held by unique_ptr until all checks have passed, so that a throw below frees both tables.
    std::unique_ptr<GTable<double>> c0(new GTable<double>());
    std::unique_ptr<GTable<double>> c1(new GTable<double>());
    GAObject entry;
    dict.Get(entry, kKeyC0);
    const bool hasC0 = entry.GetType() == kGAArray;
    if (hasC0) AppendNumbers(GAArray(entry), *c0);
    dict.Get(entry, kKeyC1);
    const bool hasC1 = entry.GetType() == kGAArray;
    if (hasC1) AppendNumbers(GAArray(entry), *c1);
    // A missing end takes as many values as the other end has, so that
    // every output has both ends.
    if (!hasC0) c0->SetCount(hasC1 ? c1->Count() : 1), std::fill(c0->Data(), c0->Data() + c0->Count(), 0.0);
    // With both ends missing, C0 has become {0} and C1 becomes {1}, which gives plain x^N.
    if (!hasC1) c1->SetCount(c0->Count()), std::fill(c1->Data(), c1->Data() + c1->Count(), 1.0);
    if (c0->Count() != c1->Count()) throw GAExWrongObjectType();
    if (GetDomainLength() < 2) throw GAExWrongObjectType();
    // Evaluate reads range[2 * i + 1] for each output, so three outputs need six numbers.
    if (HasRange() && GetRange().Count() < 2 * c1->Count()) throw GAExWrongObjectType();
    fN = n;
    fC0 = c0.release();
    fC1 = c1.release();
}

const GTable<double>& GOFunctionType2::GetC0() const {
    Load();
    return *fC0;
}

const GTable<double>& GOFunctionType2::GetC1() const {
    Load();
    return *fC1;
}

double GOFunctionType2::GetN() const {
    Load();
    return fN;
}

int32_t GOFunctionType2::GetOutputCount() const {
    Load();
    return fC1->Count();
}

int32_t GOFunctionType2::GetRangeLength() const { return 2 * GetOutputCount(); }

void GOFunctionType2::Evaluate(const GTable<double>& in, GTable<double>& out) const {
    Load();
    if (in.Count() != 1) {
        out.RemoveAll();
        return;
    }
    const GTable<double>& domain = GetDomain();
    const double x = Clip(in[0], domain[0], domain[1]);
    const double e = std::pow(x, fN);
    const GTable<double>& range = GetRange();
    const bool clip = range.Count() > 0;
    const int32_t count = fC1->Count();
    out.SetCount(count);
    for (int32_t i = 0; i < count; ++i) {
        // With C0 0.2, C1 0.8, N 2 and x 0.5, e is 0.25 and y is 0.2 + 0.6 * 0.25 = 0.35.
        double y = (*fC0)[i] + ((*fC1)[i] - (*fC0)[i]) * e;
        if (clip) y = Clip(y, range[2 * i], range[2 * i + 1]);
        out[i] = y;
    }
}
