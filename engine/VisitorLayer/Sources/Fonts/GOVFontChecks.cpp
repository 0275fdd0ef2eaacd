#include "GOVFontChecks.h"

#include "GOVCheckFontEmbedded.h"
#include "GOVCheckMissingCharacters.h"
#include "GOVCheckOpenTypeEmbedded.h"
#include "GOVRegistrationBlock.h"
#include "GOVSelectFontCanBeEmulated.h"
#include "GOVSelectFontEmbedded.h"
#include "GOVSelectFontStandard14.h"
#include "GOVSelectFontSubsetted.h"
#include "GOVSelectFontType.h"
#include "GOVSelectOpenTypeEmbedded.h"
#include "GOVSelectParentContentObject.h"

namespace {
void GOVFontChecksRegister() {
    GOVSelectFontEmbedded::Register();
    GOVSelectOpenTypeEmbedded::Register();
    GOVSelectFontSubsetted::Register();
    GOVSelectFontType::Register();
    GOVSelectFontStandard14::Register();
    GOVSelectFontCanBeEmulated::Register();
    GOVSelectParentContentObject::Register();
    GOVCheckFontEmbedded::Register();
    GOVCheckOpenTypeEmbedded::Register();
    GOVCheckMissingCharacters::Register();
}
}  // namespace

namespace GOVFontChecks {
GOVRegistrationBlock* MakeRegistration() { return new GOVRegistrationBlock(GOVFontChecksRegister, nullptr); }
}  // namespace GOVFontChecks
