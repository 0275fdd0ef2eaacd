/*
 * Reads the Domain and Range tables that describe a function's inputs and outputs, and gives
 * subclasses helpers for number arrays and decoded stream data. The counts go through GetDomain
 * and GetRange, so even asking for a count may read the PDF object and throw. Both tables are
 * caches filled from const methods; once kept, they are not replaced until the function is
 * destroyed.
 */
#include "GOFunction.h"

#include <memory>

#include "GAArray.h"
#include "GADict.h"
#include "GACloneStrategy.h"
#include "GAException.h"
#include "GAStream.h"
#include "GAValueUtilities.h"
#include "GBuffer.h"
#include "GInStream.h"
#include "GName.h"
#include "GOCloneStrategy.h"
#include "GOObjectFactory.h"

namespace {

const GName& GOFunctionDomainKey() {
    static const GName key("Domain");
    return key;
}

const GName& GOFunctionRangeKey() {
    static const GName key("Range");
    return key;
}

const GTable<double>& GOFunctionNoValues() {
    static const GTable<double> empty;
    return empty;
}

// Validity is tested before the type; a name such as Identity has no dictionary and answers false.
bool GOFunctionHasDict(const GAObject& object) {
    return object.IsValid() && (object.GetType() == kGADict || object.GetType() == kGAStream);
}

}  // namespace

GOFunction::GOFunction(const GAObject& object) : fObject(object), fDomain(nullptr), fRange(nullptr) {}

GOFunction::~GOFunction() {
    delete fDomain;
    delete fRange;
}

void GOFunction::GetFunctionDict(GADict& out) const {
    if (fObject.IsValid() && fObject.GetType() == kGAStream) {
        GAStream(fObject).GetDict(out);
    } else {
        out = GADict(fObject);
    }
}

void GOFunction::AppendNumbers(const GAArray& array, GTable<double>& out) {
    const int32_t count = array.GetCount();
    out.Reserve(out.Count() + count);
    for (int32_t i = 0; i < count; ++i) out.Append(GetArrayNumber(array, i));
}

const GTable<double>& GOFunction::GetDomain() const {
    if (fDomain) return *fDomain;
    // The table is kept only once it is complete: a Domain that failed to
    // read fails again instead of passing for an empty one.
    std::unique_ptr<GTable<double>> domain(new GTable<double>());
    if (GOFunctionHasDict(fObject)) {
        GADict dict;
        GetFunctionDict(dict);
        GAArray array;
        dict.GetArray(array, GOFunctionDomainKey());
        AppendNumbers(array, *domain);
    }
    fDomain = domain.release();
    return *fDomain;
}

const GTable<double>& GOFunction::GetRange() const {
    if (fRange) return *fRange;
    if (!GOFunctionHasDict(fObject)) return GOFunctionNoValues();
    GADict dict;
    GetFunctionDict(dict);
    if (!dict.Has(GOFunctionRangeKey())) return GOFunctionNoValues();
    std::unique_ptr<GTable<double>> range(new GTable<double>());
    GAArray array;
    dict.GetArray(array, GOFunctionRangeKey());
    AppendNumbers(array, *range);
    fRange = range.release();
    return *fRange;
}

// Calls GetRange for its side effect: fRange is set only when a Range entry was read, so an empty
// Range array answers true although GetRangeLength is 0.
bool GOFunction::HasRange() const {
    GetRange();
    return fRange != nullptr;
}

int32_t GOFunction::GetDomainLength() const { return GetDomain().Count(); }
int32_t GOFunction::GetRangeLength() const { return GetRange().Count(); }
int32_t GOFunction::GetInputCount() const { return GetDomainLength() / 2; }
int32_t GOFunction::GetOutputCount() const { return GetRangeLength() / 2; }

bool GOFunction::ReadDecodedData(const GAObject& stream, int32_t maxBytes, GBuffer& out) {
    out.Clear();
    std::unique_ptr<GInStream> input(GAStream(stream).GetInStream(true));
    GBuffer piece;
    while (out.Length() < maxBytes) {
        // Asking only for the remaining room keeps out within maxBytes; a negative count marks the
        // end of the data. With maxBytes 10, a stream of 10 bytes leaves the loop full and the
        // probe below returns true, while one of 11 returns false.
        const int32_t n = input->Read(piece, maxBytes - out.Length());
        if (n < 0) return true;
        out.Append(piece);
    }
    // Full: one more byte tells whether the data end exactly here.
    return input->Read(piece, 1) < 0;
}

GOFunction* GOFunction::Clone(GOCloneStrategy& strategy) const {
    // Works on a local handle, so this function keeps its own object; without a PDF strategy the
    // factory is asked for that same object.
    GAObject object(fObject);
    if (GACloneStrategy* pdf = strategy.GetPDFStrategy()) object.Clone(*pdf, strategy.GetTargetDocument());
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    return factory ? factory->CreateFunction(object) : nullptr;
}
