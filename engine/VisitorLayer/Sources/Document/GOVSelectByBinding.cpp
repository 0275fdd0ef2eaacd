/*
 * Selects a whole document by comparing its binding side with a required one. The required side
 * sits in a field and in a published parameter, and each way in treats odd values differently: the
 * constructor takes them as they are, loading turns them into left, and ApplyParameters ignores
 * them.
 */
#include "GOVSelectByBinding.h"

#include "GODocument.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVSelBindingName = 405104;
constexpr int32_t kGOVSelBindingDescription = 405105;
constexpr int32_t kGOVSelBindingLeft = 405092;
constexpr int32_t kGOVSelBindingRight = 405093;
constexpr uint32_t kGOVSelBindingCategory = 0xe3fe0000u;
}  // namespace

GOVSelectByBinding::GOVSelectByBinding(int32_t binding) : fBinding(binding) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVSelBindingCategory);
}

void GOVSelectByBinding::Register() { GOVRegistry::RegisterPrototype(new GOVSelectByBinding(1)); }

GOVisitorBase* GOVSelectByBinding::Clone() const {
    GOVSelectByBinding* clone = new GOVSelectByBinding(*this);
    clone->PublishParameters();
    return clone;
}

void GOVSelectByBinding::GetName(GString& out) const { GStringTable::GetString(kGOVSelBindingName, out); }

void GOVSelectByBinding::GetDescription(GString& out) const {
    GString side;
    // The constructor does not check its argument, so a value other than 1 and 2 can get here and
    // leaves the side text empty.
    if (fBinding == 1 || fBinding == 2)
        side = GStringTable::GetString(fBinding == 2 ? kGOVSelBindingRight : kGOVSelBindingLeft);
    out = GOVDocumentSupport::FormatText(kGOVSelBindingDescription, side);
}

void GOVSelectByBinding::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fBinding); }

void GOVSelectByBinding::LoadParameters(const GOValueDict& stored) {
    // Starting from 0 and not from the current field means that a value left unread ends as 1,
    // whatever binding was set before.
    int32_t value = 0;
    GOVDocumentSupport::LoadLong(stored, 1, value);
    fBinding = value == 2 ? 2 : 1;
    UpdateParameters();
}

void GOVSelectByBinding::PublishParameters() { SetParameter(GBuffer("Binding"), GValue(fBinding)); }
void GOVSelectByBinding::UpdateParameters() { ReplaceParameter(GBuffer("Binding"), GValue(fBinding)); }

void GOVSelectByBinding::ApplyParameters() {
    // Starting from the current field keeps it when the parameter gives no new value. With a
    // binding of 2 and a parameter of 5 the field stays 2, and the parameter itself is not
    // rewritten here.
    int32_t value = fBinding;
    GOVDocumentSupport::ReadParameter(*this, "Binding", value);
    if (value == 1 || value == 2) fBinding = value;
}

bool GOVSelectByBinding::Decide(GODocument& document) { return document.GetBinding() == fBinding; }
