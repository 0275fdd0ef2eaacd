/*
 * Maps comparison codes to names and back through one table, so that a comparator is persisted by
 * name and not by number. Read turns the stored name into a code with CodeOfName, and Write does
 * the reverse with NameOfCode.
 */
#include "GrValueComparator.h"

#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GName.h"
#include "GrValueVisitor.h"

namespace {

// The position fixes the code, which is index plus one, so reordering the names would change what
// GetCode answers for stored files.
const char* const kGrComparatorNames[GrValueComparator::kNameCount] = {
    "<", "<=", "=", "!=", ">=", ">", "!<", "!>", "almost equal", "almost equal or equal to"};

}  // namespace

const char* GrValueComparator::NameOfCode(int32_t code) {
    if (code < 1 || code > kNameCount) return nullptr;
    return kGrComparatorNames[code - 1];
}

int32_t GrValueComparator::CodeOfName(const GBuffer& name) {
    // An index of -1 for an unknown name becomes 0; "!=" at index 3 becomes code 4.
    return GrIndexOfName(name, kGrComparatorNames, kNameCount) + 1;
}

GAutoPtr<GrValue> GrValueComparator::Clone() const { return GAutoPtr<GrValue>(new GrValueComparator(fCode)); }

void GrValueComparator::Read(const GAObject& object) {
    GAName name;
    GADict(object).GetName(name, GName("Comparator"));
    GBuffer bytes;
    name.GetString(bytes);
    fCode = CodeOfName(bytes);
}

GAObject GrValueComparator::Write(const GADoc& doc) const {
    GADict dict = GrNewTypedDict(doc, "Comparator", kGADirect);
    const char* name = NameOfCode(fCode);
    dict.Put(GName("Comparator"), GAName(doc, GBuffer(name ? name : kNoName), kGADirect));
    return dict;
}

bool GrValueComparator::IsEqual(const GrValue& other) const {
    return other.GetKind() == kComparator && static_cast<const GrValueComparator&>(other).fCode == fCode;
}

void GrValueComparator::Accept(GrValueVisitor& visitor) const { visitor.VisitComparator(*this); }
