/*
 * Shared ground for the value kinds: the order between kinds, the names written under "Type", and
 * the hash and rectangle helpers. A kind's own IsLess asks OrderByKind first and compares payloads
 * only when that returns false, which keeps mixed lists sortable. The hashes promise no more than
 * that the same input gives the same result, so a table using them still needs its equality test.
 */
#include "GrValue.h"

#include <cstring>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GAValueUtilities.h"
#include "GName.h"

namespace {

// Indexed by kind code, so the order must follow the Kind enum; code 3 has to find "StringID".
const char* const kGrValueKindNames[GrValue::kKindCount] = {
    "Empty", "Number",   "String",     "StringID", "Bool",     "Buffer",           "Rect",       "Comparator",
    "Table", "Size",     "ColorSpace", "ObjInfo",  "FileInfo", "WithUnit",         "ReportItemString", "ViewingMode"};

}  // namespace

GrValue::~GrValue() = default;

bool GrValue::IsLess(const GrValue& other) const {
    bool less = false;
    // For two values of one kind less comes back false, so a kind that does not override this has
    // no order among its own values.
    OrderByKind(other, less);
    return less;
}

bool GrValue::OrderByKind(const GrValue& other, bool& less) const {
    const int32_t mine = GetKind();
    const int32_t theirs = other.GetKind();
    less = mine < theirs;
    return mine != theirs;
}

const char* GrValue::KindName(int32_t kind) {
    if (kind < 0 || kind >= kKindCount) return nullptr;
    return kGrValueKindNames[kind];
}

int32_t GrValue::KindOfName(const GBuffer& name) {
    const int32_t kind = GrIndexOfName(name, kGrValueKindNames, kKindCount);
    // An unknown name and "Empty" both give 0, so a caller cannot tell them apart.
    return kind < 0 ? 0 : kind;
}

int32_t GrIndexOfName(const GBuffer& name, const char* const* names, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const int32_t length = static_cast<int32_t>(std::strlen(names[i]));
        // Comparing lengths first keeps "String" from matching "StringID".
        if (name.Length() == length && (length == 0 || std::memcmp(name.Data(), names[i], static_cast<size_t>(length)) == 0))
            return i;
    }
    return -1;
}

int32_t GrHashDouble(double x) {
    // Negative zero compares equal to 0 and leaves here too; multiplied, its sign bit would give
    // it another hash.
    if (x == 0) return 0;
    const double product = x * 2654435769.497231;
    uint64_t bits = 0;
    std::memcpy(&bits, &product, sizeof bits);
    return static_cast<int32_t>(static_cast<uint32_t>(bits >> 32) ^ static_cast<uint32_t>(bits));
}

int32_t GrHashRect(const GRectBase<double>& rect) {
    // Exclusive or ignores order, so swapped coordinates hash alike, and four equal ones cancel to
    // 0.
    return GrHashDouble(rect.left) ^ GrHashDouble(rect.bottom) ^ GrHashDouble(rect.right) ^ GrHashDouble(rect.top);
}

int32_t GrHashObjectIdentity(const GAObject& object, int32_t kind) {
    uint32_t hash = static_cast<uint32_t>(kind) * 2654435761u;
    if (object.GetObjectImp() == nullptr) return static_cast<int32_t>(hash);
    hash ^= static_cast<uint32_t>(object.GetType()) * 40503u;
    // Direct objects of one type and kind share a hash; the number tells indirect ones apart.
    if (object.IsIndirect()) hash ^= object.GetObjectNumber() * 2246822519u;
    return static_cast<int32_t>(hash);
}

int32_t GrHashPointer(const void* pointer) {
    const uint64_t address = reinterpret_cast<uintptr_t>(pointer);
    return static_cast<int32_t>(static_cast<uint32_t>(address >> 32) ^ static_cast<uint32_t>(address));
}

GADict GrNewTypedDict(const GADoc& doc, const char* type, int32_t mode) {
    GADict dict(doc, mode);
    dict.Put(GName("Type"), GAName(doc, GBuffer(type), kGADirect));
    return dict;
}

GAArray GrWriteRect(const GADoc& doc, const GRectBase<double>& rect) {
    GAArray array(doc, kGADirect);
    PutRect(rect.left, rect.bottom, rect.right, rect.top, array);
    return array;
}

void GrReadRect(const GAArray& array, GRectBase<double>& rect) {
    GetRect(array, rect.left, rect.bottom, rect.right, rect.top);
}
