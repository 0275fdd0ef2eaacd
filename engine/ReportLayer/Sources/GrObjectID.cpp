#include "GrObjectID.h"

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GANumber.h"
#include "GAValueUtilities.h"
#include "GName.h"
#include "GNumerics.h"
#include "GrValue.h"

namespace {

const char* const kGrObjectIDKindNames[GrObjectID::kKindCount] = {
    "Empty",        "AnyObjectID", "ContentObject", "AnnotID", "PageID", "DocID",
    "RemContObjID", "UniqueID",    "ReportID",      "Area",    "Fallback"};

}  // namespace

GrObjectID::~GrObjectID() = default;

const char* GrObjectID::KindName(int32_t kind) {
    if (kind < 0 || kind >= kKindCount) return nullptr;
    return kGrObjectIDKindNames[kind];
}

int32_t GrObjectID::KindOfName(const GBuffer& name) {
    const int32_t kind = GrIndexOfName(name, kGrObjectIDKindNames, kKindCount);
    return kind < 0 ? 0 : kind;
}

bool GrRectsNearlyEqual(const GRectBase<double>& a, const GRectBase<double>& b) {
    const GEngineTolerance t = GGetEngineTolerance();
    return GIsEqualDouble4(a.left, a.bottom, a.right, a.top, b.left, b.bottom, b.right, b.top, t.tolerance,
                           t.relative);
}

int32_t GrReadInt(const GADict& dict, const char* key) {
    GANumber number;
    dict.GetNumber(number, GName(key));
    return number.GetLong();
}
