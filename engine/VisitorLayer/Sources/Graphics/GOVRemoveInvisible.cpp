/*
 * Builds the selection program for removing unpainted texts and paths, and supplies the identity,
 * name and messages of that action. The finding is left to GOVSelectInvisible, and the removal to
 * the inherited hooks.
 */
#include "GOVRemoveInvisible.h"

#include "GOFormContent.h"
#include "GOMarkedContainerContent.h"
#include "GOPageContent.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GOVSelectInvisible.h"
#include "GOVSelectOperator.h"
#include "GStringTable.h"

namespace {
constexpr int32_t kGOVRemoveInvisibleName = 405216;
constexpr int32_t kGOVRemoveInvisibleMessage = 4308434;
// Goes to the record report, while the ID above goes to SetMessageID; the two are not
// interchangeable.
constexpr int32_t kGOVRemoveInvisibleLine = 308434;
constexpr uint32_t kGOVRemoveInvisibleCertify = 0x1F000;
}  // namespace

GOVRemoveInvisible::GOVRemoveInvisible() {
    for (int32_t kind : {GOPageContent::kKind, GOFormContent::kKind, GOMarkedContainerContent::kKind})
        GetStrategy().AddTypes(GOTypeSet(kind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVRemoveInvisibleCertify);
}

void GOVRemoveInvisible::Register() { GOVRegistry::RegisterPrototype(new GOVRemoveInvisible()); }

void GOVRemoveInvisible::GetName(GString& out) const { GStringTable::GetString(kGOVRemoveInvisibleName, out); }

void GOVRemoveInvisible::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    // The order matters: the selection is duplicated, the copy is combined with the invisible
    // objects, the removal acts on that result, and the final pop balances the duplicate.
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kDuplicate));
    AppendStep(out, new GOVSelectInvisible());
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kAnd));
    AppendStep(out, Clone());
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kPop));
}

void GOVRemoveInvisible::SetUpMessages() { SetMessageID(kGOVRemoveInvisibleMessage); }

bool GOVRemoveInvisible::WriteRecordReport(XAReportRecordCursor& record) {
    return WriteFixedRecord(record, kGOVRemoveInvisibleLine);
}
