/*
 * Decides whether a font's state of being embedded as OpenType agrees with a mode, and keeps that
 * mode in step with the stored dictionary and the published parameter. The message number is
 * derived from the mode, so loading or applying a mode has to be followed by TakeSettings; the
 * constructor passes the matching message to the base itself.
 */
#include "GOVCheckOpenTypeEmbedded.h"

#include "GOVFontFacts.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"

namespace {

constexpr const char* kGOVOpenTypeParameter = "MustBeOpenTypeEmbedded";

int32_t GOVOpenTypeMessage(int32_t mode) { return mode != 0 ? 4301059 : 4301058; }

}  // namespace

GOVCheckOpenTypeEmbedded::GOVCheckOpenTypeEmbedded(int32_t mode)
    : GOVFontCheck(kIdentity, GOVOpenTypeMessage(mode), 0), fMode(mode) {
    PublishParameters();
}

void GOVCheckOpenTypeEmbedded::Register() { GOVRegistry::RegisterPrototype(new GOVCheckOpenTypeEmbedded(0)); }

GOVisitorBase* GOVCheckOpenTypeEmbedded::Clone() const { return new GOVCheckOpenTypeEmbedded(*this); }

void GOVCheckOpenTypeEmbedded::TakeSettings() { SetMessages(GOVOpenTypeMessage(fMode), 0); }

void GOVCheckOpenTypeEmbedded::SaveParameters(GOValueDict& stored) { stored.PutLong(0, fMode); }

void GOVCheckOpenTypeEmbedded::LoadParameters(const GOValueDict& stored) {
    stored.GetLong(0, fMode);
    TakeSettings();
    UpdateParameters();
}

void GOVCheckOpenTypeEmbedded::PublishParameters() {
    GOVFontFacts::PublishSetting(*this, kGOVOpenTypeParameter, fMode, true, false);
}

void GOVCheckOpenTypeEmbedded::UpdateParameters() {
    GOVFontFacts::PublishSetting(*this, kGOVOpenTypeParameter, fMode, true, true);
}

void GOVCheckOpenTypeEmbedded::ApplyParameters() {
    GOVFontFacts::ApplySetting(*this, kGOVOpenTypeParameter, fMode, true);
    TakeSettings();
}

// Both sides are reduced to a truth value and must agree: with mode 0 an OpenType font gives true
// == false, a hit, while with mode 1 the same font passes.
int32_t GOVCheckOpenTypeEmbedded::Judge(GOFontResource* font, GOTextBase*) {
    return GOVFontFacts::IsOpenTypeEmbedded(font) == (fMode != 0) ? kPass : kHit;
}
