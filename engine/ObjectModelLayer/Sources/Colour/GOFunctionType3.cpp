/*
 * Picks one of several sub-functions by where the input falls, rescales the input for it and hands
 * on its outputs, clipped to the Range. Load builds and checks everything in locals and stores it
 * at the end; Evaluate calls it first and then indexes bounds, encode and functions without
 * further checks. Values pass to and from the sub-function through two scratch tables of the
 * object, so evaluations of one object must not overlap.
 */
#include "GOFunctionType3.h"

#include "GAArray.h"
#include "GADict.h"
#include "GAException.h"
#include "GName.h"
#include "GOFunctionCreator.h"

GOFunctionType3::GOFunctionType3(const GAObject& object) : GOFunction(object), fLoaded(false), fNesting(1) {}

GOFunctionType3::~GOFunctionType3() {}

void GOFunctionType3::Load() const {
    if (fLoaded) return;
    static const GName kKeyFunctions("Functions");
    static const GName kKeyBounds("Bounds");
    static const GName kKeyEncode("Encode");
    GADict dict;
    GetFunctionDict(dict);
    const GTable<double>& domain = GetDomain();
    if (domain.Count() < 2) throw GAExWrongObjectType();

    GAArray functions;
    dict.GetArray(functions, kKeyFunctions);
    const int32_t k = functions.GetCount();
    if (k < 1) throw GAExWrongObjectType();

    GTable<double> bounds;
    // The Domain ends frame the Bounds, so that subdomain i runs from bounds[i] to bounds[i + 1].
    // Domain 0 1 with Bounds 0.25 0.5 gives {0, 0.25, 0.5, 1} for three functions.
    bounds.Append(domain[0]);
    GAArray boundsArray;
    dict.GetArray(boundsArray, kKeyBounds);
    AppendNumbers(boundsArray, bounds);
    bounds.Append(domain[1]);
    if (bounds.Count() != k + 1) throw GAExWrongObjectType();
    for (int32_t i = 0; i < k; ++i) {
        // Equal bounds make an empty subdomain, which evaluation tolerates;
        // decreasing ones (or NaN) leave no subdomain to choose.
        if (!(bounds[i + 1] >= bounds[i])) throw GAExWrongObjectType();
    }

    GTable<double> encode;
    GAObject entry;
    dict.Get(entry, kKeyEncode);
    if (entry.GetType() == kGAArray) AppendNumbers(GAArray(entry), encode);
    // Extra numbers are tolerated, since only the first 2 * k are read.
    if (encode.Count() < 2 * k) throw GAExWrongObjectType();

    const bool hasRange = HasRange();
    const int32_t rangePairs = GetRange().Count() / 2;
    GTable<GSharedObject<GOFunction>> made;
    made.Reserve(k);
    int32_t nesting = 1;
    for (int32_t i = 0; i < k; ++i) {
        GAObject element;
        functions.Get(element, i);
        GSharedObject<GOFunction> function(GOFunctionCreator::CreateFunction(element));
        if (!function) throw GAExWrongObjectType();
        if (function->GetFunctionType() == kStitchingFunction) {
            // The type code makes this cast valid. GetNesting loads the sub-function, so its depth
            // is known here; the deepest one decides.
            const int32_t below = static_cast<const GOFunctionType3*>(function.Get())->GetNesting();
            if (below + 1 > nesting) nesting = below + 1;
        }
        // Checked for each sub-function, because Evaluate may choose any of them and their output
        // counts may differ.
        if (hasRange && function->GetOutputCount() > rangePairs) throw GAExWrongObjectType();
        made.Append(function);
    }
    if (nesting > kMaxNesting) throw GAExWrongObjectType();

    // No member has been touched before this point, so a throw above leaves the function unloaded
    // and a later call starts again.
    fBounds = bounds;
    fEncode = encode;
    fFunctions = made;
    fNesting = nesting;
    fSubInput.SetCount(1);
    fLoaded = true;
}

const GTable<double>& GOFunctionType3::GetBounds() const {
    Load();
    return fBounds;
}

const GTable<double>& GOFunctionType3::GetEncode() const {
    Load();
    return fEncode;
}

int32_t GOFunctionType3::GetFunctionCount() const {
    Load();
    return fFunctions.Count();
}

GOFunction* GOFunctionType3::GetFunction(int32_t index) const {
    Load();
    return index >= 0 && index < fFunctions.Count() ? fFunctions[index].Get() : nullptr;
}

int32_t GOFunctionType3::GetNesting() const {
    Load();
    return fNesting;
}

int32_t GOFunctionType3::GetOutputCount() const {
    Load();
    return fFunctions[0]->GetOutputCount();
}

int32_t GOFunctionType3::GetRangeLength() const {
    Load();
    return fFunctions[0]->GetRangeLength();
}

void GOFunctionType3::Evaluate(const GTable<double>& in, GTable<double>& out) const {
    Load();
    if (in.Count() < 1) {
        out.RemoveAll();
        return;
    }
    const int32_t k = fFunctions.Count();
    const double x = Clip(in[0], fBounds[0], fBounds[k]);
    // The search stops at k - 1, which keeps the Domain's end in the last subdomain. With bounds
    // {0, 0.5, 1}, x = 0.5 gives i = 1.
    int32_t i = 0;
    while (i < k - 1 && x >= fBounds[i + 1]) ++i;
    const double low = fBounds[i];
    const double high = fBounds[i + 1];
    const double e0 = fEncode[2 * i];
    const double e1 = fEncode[2 * i + 1];
    double mapped = e0;
    // An empty subdomain would divide by zero, so it maps to its first Encode number. The last one
    // is reached at x = Domain end when the last bound equals that end.
    if (high != low) {
        // For x 0.75 between 0.5 and 1 with Encode 1 0, -1 * 0.25 / 0.5 = -0.5 is added to 1 and
        // gives 0.5.
        const long double scaled = static_cast<long double>(e1 - e0) * (static_cast<long double>(x) - low);
        mapped = static_cast<double>(e0 + scaled / (static_cast<long double>(high) - low));
    }
    fSubInput[0] = mapped;
    fFunctions[i]->Evaluate(fSubInput, fSubOutput);
    const GTable<double>& range = GetRange();
    const int32_t pairs = range.Count() / 2;
    const int32_t count = fSubOutput.Count();
    out.SetCount(count);
    for (int32_t j = 0; j < count; ++j) {
        const double v = fSubOutput[j];
        out[j] = j < pairs ? Clip(v, range[2 * j], range[2 * j + 1]) : v;
    }
}
