/*
 * Lets a selection judge fonts whether it is offered a font resource or a text, and carries its
 * one optional setting between storage, named parameter and member. Both Select methods end in the
 * subclass's SelectFont, which never sees a null font. A null parameter name turns every setting
 * method into a no-op.
 */
#include "GOVFontSelection.h"

#include "GOFontResource.h"
#include "GOVFontFacts.h"
#include "GOValueDict.h"

GOVFontSelection::GOVFontSelection(int32_t identity, const char* parameter, int32_t value, bool isBoolean)
    : fParameter(parameter), fValue(value), fIsBoolean(isBoolean) {
    SetIdentityNumber(identity);
    // Inside the constructor this runs this class's version, even if a subclass overrides it. The
    // name pointer is kept as given, so its text must outlive the selection.
    PublishParameters();
}

bool GOVFontSelection::SelectFontResource(GOFontResource* object) { return object && SelectFont(object); }

bool GOVFontSelection::SelectTextBase(GOTextBase* object) {
    GOFontResource* font = GOVFontFacts::FontOf(object);
    return font && SelectFont(font);
}

void GOVFontSelection::SaveParameters(GOValueDict& stored) {
    if (fParameter) stored.PutLong(0, fValue);
}

void GOVFontSelection::LoadParameters(const GOValueDict& stored) {
    if (!fParameter) return;
    stored.GetLong(0, fValue);
    UpdateParameters();
}

void GOVFontSelection::PublishParameters() {
    if (fParameter) GOVFontFacts::PublishSetting(*this, fParameter, fValue, fIsBoolean, false);
}

void GOVFontSelection::UpdateParameters() {
    if (fParameter) GOVFontFacts::PublishSetting(*this, fParameter, fValue, fIsBoolean, true);
}

void GOVFontSelection::ApplyParameters() {
    if (fParameter) GOVFontFacts::ApplySetting(*this, fParameter, fValue, fIsBoolean);
}

void GOVFontSelection::GetName(GString& out) const {
    if (!GOVFontFacts::GetActionName(GetIdentityCode(), out)) GOVDefaultSelect::GetName(out);
}
