/*
 * Turns an index into a colour of the base space through a table decoded from the lookup bytes.
 * GetColorForIndex has BuildTable fill fTable on first use, ToBaseColor wraps a copy of an entry
 * as a colour, and ToFinalColor resolves that colour further. SetBaseSpace and SetLookup write to
 * the array and then drop the table, so the next lookup decodes it afresh. The base decides how
 * many bytes make one entry, so it has to be set before the lookup. A depth counter per thread
 * ends chains of bases that never reach a final space.
 */
#include "GOIndexedSpace.h"

#include "GAArray.h"
#include "GACloneUtilities.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAFilter.h"
#include "GAFlateFilter.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GAString.h"
#include "GInStream.h"
#include "GOColorSpec.h"
#include "GOIndexedValue.h"
#include "GOMessageIDs.h"
#include "GOObjectFactory.h"
#include "GOProcessingStrategy.h"
#include "GOSimpleException.h"
#include "GOVisitor.h"

namespace {

// More components than any colour space has: a base claiming more is damaged.
constexpr int32_t kIndexedMaxComponents = 32;

// Bases of bases (an Indexed space whose base leads back to it) end here.
thread_local int32_t gIndexedFinalDepth = 0;

// Counts one level for as long as it lives, so the count comes down again on every return and on
// exceptions. GetFinalSpace and ToFinalColor share the counter, and both ask TooDeep before they
// create a guard. Copying is ruled out because a copy would count down without having counted up.
class IndexedDepthGuard {
public:
    IndexedDepthGuard() { ++gIndexedFinalDepth; }
    ~IndexedDepthGuard() { --gIndexedFinalDepth; }
    IndexedDepthGuard(const IndexedDepthGuard&) = delete;
    IndexedDepthGuard& operator=(const IndexedDepthGuard&) = delete;
    static bool TooDeep() { return gIndexedFinalDepth >= GOUniformColorSpace::kMaxResolveSteps; }
};

// Up to `limit` bytes of the stream's decoded data.
void IndexedReadStream(const GAStream& stream, int32_t limit, GBuffer& out) {
    GInStream* in = stream.GetInStream(true);
    out = GBuffer();
    try {
        GBuffer chunk;
        while (out.Length() < limit) {
            // The last request is cut to what is missing: a limit of 5000 is read as 4096 and then
            // 904 bytes. A stream that ends early is no error here; BuildTable refuses too few
            // bytes itself, while SetLookup derives hival from what came.
            const int32_t want = limit - out.Length() < 4096 ? limit - out.Length() : 4096;
            const int32_t got = in->Read(chunk, want);
            if (got <= 0) break;
            out.Append(chunk);
        }
    } catch (...) {
        // The stream belongs to this function, so it has to be deleted before the exception moves
        // on.
        delete in;
        throw;
    }
    delete in;
}

}  // namespace

const GOTypeSet& GOIndexedSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOUniformColorSpace::ClassTypeSet()});
    return set;
}

GOIndexedSpace::GOIndexedSpace(const GAObject& object) : GOUniformColorSpace(object), fBuilt(false) {}

// Neither the base nor the table is copied. The table owns its entries through plain pointers, so
// sharing them would delete them twice; the clone builds its own on first use.
GOIndexedSpace::GOIndexedSpace(const GOIndexedSpace& other, GOCloneStrategy& strategy)
    : GOUniformColorSpace(other, strategy), fBuilt(false) {}

GOIndexedSpace::~GOIndexedSpace() { DropTable(); }

const GOTypeSet& GOIndexedSpace::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOIndexedSpace::Clone(GOCloneStrategy& strategy) const {
    return Registered(new GOIndexedSpace(*this, strategy));
}

void GOIndexedSpace::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    if (!strategy) return;
    // The base is walked once per walk, as every shared resource is.
    GuardedVisit(visitor, [&] {
        GOColorSpaceResource* base = GetBaseSpace();
        // A base that is this very space is left out, as walking it would lead straight back here.
        if (base && base != this) strategy->ProcessChild(base, visitor);
    });
}

void GOIndexedSpace::ClampValue(GOColorValue& value) {
    GOIndexedValue& index = static_cast<GOIndexedValue&>(value);
    const int32_t hival = GetHival();
    // The upper limit comes first so that 0 wins when hival is negative: with hival -1, index 3
    // becomes -1 and then 0.
    if (index.GetIndex() > hival) index.SetIndex(hival);
    if (index.GetIndex() < 0) index.SetIndex(0);
}

GOColorValue* GOIndexedSpace::ConvertValue(GOColorValue* value) {
    return ConvertComponents(value, GOColorValue::kIndexed, 1,
                             [](const GTable<double>& c) { return new GOIndexedValue(GOIndexFromComponent(c[0])); });
}

GOColorValue* GOIndexedSpace::CreateDefaultValue() { return new GOIndexedValue(0); }

GOColorSpaceResource* GOIndexedSpace::GetBaseSpace() {
    if (!fBase) {
        GAObject base;
        GetArray().Get(base, 1);
        // Without a factory fBase stays empty, and the next call tries again.
        if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) fBase = factory->CreateColorSpace(base, false);
    }
    return fBase.Get();
}

GOColorSpaceResource* GOIndexedSpace::GetFinalSpace() {
    if (IndexedDepthGuard::TooDeep()) return nullptr;
    IndexedDepthGuard guard;
    GOColorSpaceResource* base = GetBaseSpace();
    // Catches a space that is its own base at once; loops over several spaces are left to the
    // depth counter.
    if (!base || base == this) return nullptr;
    return base->GetFinalSpace();
}

GOColorSpec* GOIndexedSpace::ToBaseColor(const GOColorValue& value) {
    // The kind has to be checked before the static_cast below, which would accept any value.
    if (value.GetKind() != GOColorValue::kIndexed) return nullptr;
    const GOColorNValue* entry = GetColorForIndex(static_cast<const GOIndexedValue&>(value).GetIndex());
    // The entry is cloned because the table keeps its own and deletes it in DropTable, while the
    // returned colour may live longer.
    return entry ? new GOColorSpec(GetBaseSpace(), entry->Clone()) : nullptr;
}

GOColorSpec* GOIndexedSpace::ToFinalColor(const GOColorValue& value) {
    if (IndexedDepthGuard::TooDeep()) return nullptr;
    IndexedDepthGuard guard;
    GOColorSpec* step = ToBaseColor(value);
    if (!step) return nullptr;
    GOColorSpec* final = nullptr;
    try {
        if (step->GetColorSpace() != this) final = step->Resolve();
    } catch (...) {
        delete step;
        throw;
    }
    // The intermediate colour is only a step on the way; the caller gets the resolved one alone,
    // or null.
    delete step;
    return final;
}

int32_t GOIndexedSpace::GetRanges(GTable<GORange>& out) {
    out.RemoveAll();
    out.Append(GORange{0.0, static_cast<double>(GetHival())});
    return 1;
}

// The space must not be null. The lookup is left as it is, so a base with more components may find
// it too short: 768 bytes serve 256 entries of 3 components, but 4 components need 1024, and
// BuildTable then throws until a new lookup is set.
void GOIndexedSpace::SetBaseSpace(GOColorSpaceResource* space) {
    const GAArray array = GetArray();
    GAObject object = space->GetObject();
    GAAdoptObject(object, array.GetDoc(), array.IsInline());
    array.Put(1, object);
    fBase = space;
    // The entries were scaled with the old base's ranges and mean nothing in the new one.
    DropTable();
}

int32_t GOIndexedSpace::GetHival() {
    try {
        GANumber hival;
        GetArray().GetNumber(hival, 2);
        return hival.GetLong();
    } catch (const GAException&) {
        throw GOSimpleException(kGOCouldNotGetHival);
    }
}

GAObject GOIndexedSpace::GetLookup() {
    GAObject lookup;
    GetArray().Get(lookup, 3);
    return lookup;
}

void GOIndexedSpace::SetLookupData(GInStream& data) {
    const GADoc doc = GetArray().GetDoc();
    GTable<GAFilter> filters;
    filters.Append(GAFlateFilter(1, 1, 1, 8));
    const GAStream stream(doc, GADict(doc, kGADirect), data, filters, 0);
    // Goes through SetLookup so that hival is set to match the data and the old table is dropped.
    SetLookup(stream);
}

void GOIndexedSpace::SetLookup(const GAObject& lookup) {
    GOColorSpaceResource* base = GetBaseSpace();
    // The cast is valid only for a uniform base. Any other base, or none, gives 0 and is refused
    // on the next line, before the division by n further down.
    const int32_t n = base && base->IsUniform() ? static_cast<GOUniformColorSpace*>(base)->GetComponentCount() : 0;
    if (n <= 0 || n > kIndexedMaxComponents) throw GOSimpleException(kGOCouldNotSetColorTable);
    try {
        const GAArray array = GetArray();
        const bool isInline = array.IsInline();
        const GADoc doc = array.GetDoc();
        GBuffer bytes;
        if (lookup.GetType() == kGAString) {
            GAString(lookup).GetBytes(bytes);
        } else if (lookup.GetType() == kGAStream) {
            // Entries past the 256th can never be looked up.
            IndexedReadStream(GAStream(lookup), kMaxEntries * n, bytes);
        } else {
            throw GOSimpleException(kGOCouldNotSetColorTable);
        }
        // Only whole entries count: with 3 components, 768 bytes give 768 / 3 - 1 = 255, and so do
        // 770, whose last two bytes are ignored. Fewer bytes than one entry give -1, which
        // BuildTable refuses.
        const int32_t hival = bytes.Length() / n - 1;
        array.Put(2, GANumber(doc, hival, isInline ? kGAInline : kGADirect));
        // An inline array holds the bytes themselves as a hex string, even when they came as a
        // stream; any other array takes the lookup object as given.
        if (isInline) {
            const GAString text(doc, bytes, kGAInline);
            text.SetHex(true);
            array.Put(3, text);
        } else {
            array.Put(3, lookup);
        }
    } catch (const GOSimpleException&) {
        // Handled ahead of GAException so that the exception thrown above keeps its own code.
        throw;
    } catch (const GAException&) {
        throw GOSimpleException(kGOCouldNotSetColorTable);
    }
    DropTable();
}

const GOColorNValue* GOIndexedSpace::GetColorForIndex(int32_t index) {
    if (!fBuilt) BuildTable();
    if (fTable.IsEmpty()) return nullptr;
    if (index < 0) index = 0;
    // Clamped to the table as built, not to hival: with 16 entries, index 300 gives entry 15.
    if (index >= fTable.Count()) index = fTable.Count() - 1;
    return fTable[index];
}

// Every pointer GetColorForIndex has handed out is invalid after this.
void GOIndexedSpace::DropTable() {
    for (int32_t i = 0; i < fTable.Count(); ++i) delete fTable[i];
    fTable.RemoveAll();
    fBuilt = false;
}

void GOIndexedSpace::BuildTable() {
    // Also clears entries left by an earlier attempt that threw halfway, since fBuilt is set only
    // at the very end.
    DropTable();
    const int32_t hival = GetHival();
    if (hival < 0) throw GOSimpleException(kGOCouldNotGetColorTable);
    // The sum is formed only for a hival below 256, so even the largest integer cannot overflow
    // here.
    const int32_t entries = hival < kMaxEntries ? hival + 1 : kMaxEntries;
    GOColorSpaceResource* base = GetBaseSpace();
    if (!base || base == this || !base->IsUniform()) throw GOSimpleException(kGOCouldNotGetColorTable);
    GTable<GORange> ranges;
    const int32_t n = static_cast<GOUniformColorSpace*>(base)->GetRanges(ranges);
    if (n <= 0 || n > kIndexedMaxComponents || ranges.Count() != n) throw GOSimpleException(kGOCouldNotGetColorTable);
    // At most 256 * 32 = 8192, as both factors are limited above.
    const int32_t needed = entries * n;
    GBuffer bytes;
    try {
        GAObject lookup;
        GetArray().Get(lookup, 3);
        if (lookup.GetType() == kGAString) {
            GAString(lookup).GetBytes(bytes);
        } else if (lookup.GetType() == kGAStream) {
            IndexedReadStream(GAStream(lookup), needed, bytes);
        } else {
            throw GOSimpleException(kGOCouldNotGetColorTable);
        }
    } catch (const GOSimpleException&) {
        throw;
    } catch (const GAException&) {
        throw GOSimpleException(kGOCouldNotGetColorTable);
    }
    // The loop below reads the bytes without further checks and relies on this one. Surplus bytes
    // are ignored.
    if (bytes.Length() < needed) throw GOSimpleException(kGOCouldNotGetColorTable);
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.Data());
    for (int32_t e = 0; e < entries; ++e) {
        GOColorNValue* entry = new GOColorNValue(0);
        GTable<double> components;
        for (int32_t i = 0; i < n; ++i) {
            // Spreads the byte values 0 to 255 over the component's range in the base space: with
            // a range of (0, 1) byte 51 gives 0.2, and with (-128, 127) the scale is 1, so byte 0
            // gives -128 and byte 128 gives 0.
            const double scale = (ranges[i].max - ranges[i].min) / 255.0;
            components.Append(data[e * n + i] * scale + ranges[i].min);
        }
        entry->SetComponents(components);
        fTable.Append(entry);
    }
    fBuilt = true;
}
