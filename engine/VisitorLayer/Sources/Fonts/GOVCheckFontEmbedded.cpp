/*
 * Compares a font's embedding with the wanted state and, in two of the four setting pairs, narrows
 * the hits by whether the font can be emulated. Identity and message are derived from the pair, so
 * TakeSettings has to run after either value changes. Both values are stored, but only the first
 * is published as a parameter.
 */
#include "GOVCheckFontEmbedded.h"

#include "GOVFontFacts.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"

namespace {

constexpr const char* kGOVEmbeddedParameter = "MustBeEmbedded";

int32_t GOVEmbeddedMessage(int32_t identity) {
    switch (identity) {
        case 1180: return 4301054;
        case 1182: return 4301055;
        case 1181: return 4301056;
        default: return 4301057;
    }
}

}  // namespace

GOVCheckFontEmbedded::GOVCheckFontEmbedded(int32_t mustBeEmbedded, int32_t variant)
    : GOVFontCheck(IdentityOf(mustBeEmbedded, variant), GOVEmbeddedMessage(IdentityOf(mustBeEmbedded, variant)), 0),
      fMustBeEmbedded(mustBeEmbedded),
      fVariant(variant) {
    PublishParameters();
}

int32_t GOVCheckFontEmbedded::IdentityOf(int32_t mustBeEmbedded, int32_t variant) {
    // The variant works in opposite senses: 1 narrows the "must be embedded" check, while 0
    // narrows the other.
    if (mustBeEmbedded != 0) return variant != 0 ? 1182 : 1180;
    return variant != 0 ? 1181 : 1183;
}

void GOVCheckFontEmbedded::Register() {
    GOVRegistry::RegisterPrototype(new GOVCheckFontEmbedded(1, 0));
    GOVRegistry::RegisterPrototype(new GOVCheckFontEmbedded(1, 1));
    GOVRegistry::RegisterPrototype(new GOVCheckFontEmbedded(0, 1));
    GOVRegistry::RegisterPrototype(new GOVCheckFontEmbedded(0, 0));
}

GOVisitorBase* GOVCheckFontEmbedded::Clone() const { return new GOVCheckFontEmbedded(*this); }

void GOVCheckFontEmbedded::TakeSettings() {
    const int32_t identity = IdentityOf(fMustBeEmbedded, fVariant);
    SetIdentityNumber(identity);
    SetMessages(GOVEmbeddedMessage(identity), 0);
}

void GOVCheckFontEmbedded::SaveParameters(GOValueDict& stored) {
    stored.PutLong(0, fMustBeEmbedded);
    stored.PutLong(1, fVariant);
}

void GOVCheckFontEmbedded::LoadParameters(const GOValueDict& stored) {
    stored.GetLong(0, fMustBeEmbedded);
    stored.GetLong(1, fVariant);
    // Both values must be read first, since the identity depends on the pair: (1, 1) gives 1182,
    // but 1 with an old variant of 0 would give 1180.
    TakeSettings();
    UpdateParameters();
}

void GOVCheckFontEmbedded::PublishParameters() {
    GOVFontFacts::PublishSetting(*this, kGOVEmbeddedParameter, fMustBeEmbedded, true, false);
}

void GOVCheckFontEmbedded::UpdateParameters() {
    GOVFontFacts::PublishSetting(*this, kGOVEmbeddedParameter, fMustBeEmbedded, true, true);
}

// The editors set "MustBeEmbedded" alone: the check becomes the plain
// "not embedded" (1180) or "embedded" (1181) check.
void GOVCheckFontEmbedded::ApplyParameters() {
    GOVFontFacts::ApplySetting(*this, kGOVEmbeddedParameter, fMustBeEmbedded, true);
    // The parameter cannot express the variant, so applying it drops a narrowing by emulation: a
    // check loaded as 1182 becomes 1180, and one loaded as 1183 becomes 1181.
    fVariant = fMustBeEmbedded != 0 ? 0 : 1;
    TakeSettings();
}

int32_t GOVCheckFontEmbedded::Judge(GOFontResource* font, GOTextBase*) {
    const bool embedded = GOVFontFacts::IsEmbedded(font);
    // Past this line the font is in the unwanted state; what follows can only take hits away.
    if (embedded == (fMustBeEmbedded != 0)) return kPass;
    // Variant 1 of "must be embedded" and variant 0 of "must not be" narrow
    // the report by emulation: to fonts a viewer cannot stand in for, and to
    // embedded fonts it could.
    if (fMustBeEmbedded != 0 && fVariant != 0 && GOVFontFacts::CanBeEmulated(font)) return kPass;
    if (fMustBeEmbedded == 0 && fVariant == 0 && !GOVFontFacts::CanBeEmulated(font)) return kPass;
    return kHit;
}
