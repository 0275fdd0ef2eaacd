/*
 * Carries one failure configuration and its message for others to record under, and writes the
 * report line for such records. PrepareRun clears the pointer and SetUpMessages creates the
 * configuration, so GetFailureConfiguration gives null between the two.
 */
#include "GOVCheckICMPresent.h"

#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GStringTable.h"

namespace {

constexpr int32_t kGOVICMPresentName = 492580;
constexpr int32_t kGOVICMPresentMessage = 4308465;
constexpr int32_t kGOVICMPresentLine = 308465;
constexpr int32_t kGOVICMPresentCategory = 14;

}  // namespace

GOVCheckICMPresent::GOVCheckICMPresent() {
    SetIdentityNumber(kIdentity);
    GetStrategy().AddTypes(GOTypeSet(GODocument::kKind));
    SetCertifyCategory(0u);
}

// The configuration is not copied: fFailure starts as null in the clone, which gets its own from
// SetUpMessages.
GOVCheckICMPresent::GOVCheckICMPresent(const GOVCheckICMPresent& other) : GOVDefaultCheck(other) {}

void GOVCheckICMPresent::Register() { GOVRegistry::RegisterPrototype(new GOVCheckICMPresent()); }

GOVisitorBase* GOVCheckICMPresent::Clone() const { return new GOVCheckICMPresent(*this); }

void GOVCheckICMPresent::GetName(GString& out) const { GStringTable::GetString(kGOVICMPresentName, out); }

void GOVCheckICMPresent::PrepareRun() {
    GOVDefaultCheck::PrepareRun();
    // Drops the pointer from the run before, so that nobody records under a configuration that
    // belongs to it.
    fFailure = nullptr;
}

void GOVCheckICMPresent::SetUpMessages() {
    fFailure = CreateConfiguration(GetFailureLevel(), kGOVICMPresentCategory);
    SetConfigurationMessage(fFailure, kGOVICMPresentMessage);
}

bool GOVCheckICMPresent::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GOVDocumentSupport::WriteLine(word, GStringTable::GetString(kGOVICMPresentLine));
    // The result tells the caller whether the line was a warning.
    return word == GOVDocumentSupport::kWordWarning;
}
