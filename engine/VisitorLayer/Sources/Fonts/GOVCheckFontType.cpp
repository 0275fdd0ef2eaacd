/*
 * Matches a font against one type code held in the settings, with one switch that widens the match
 * and one that narrows it. Register adds one prototype for each code from 1 to 7, and the identity
 * and the message both follow from that code, so a new code needs an entry in both tables. Judge
 * leaves the type test to GOVFontFacts and keeps no state between fonts.
 */
#include "GOVCheckFontType.h"

#include "GOVFontFacts.h"
#include "GOVRegistry.h"

GOVCheckFontType::GOVCheckFontType(int32_t fontType, int32_t ignoreDoubleByte, int32_t ignoreEmbedAsOpenType)
    : GOVFontSettingsCheck({{"FontType", fontType, false},
                            {"IgnoreDoubleByte", ignoreDoubleByte, true},
                            {"IgnoreEmbedAsOpenType", ignoreEmbedAsOpenType, true}},
                           0) {
    TakeSettings();
}

void GOVCheckFontType::Register() {
    for (int32_t code = 1; code <= 7; ++code) GOVRegistry::RegisterPrototype(new GOVCheckFontType(code, 0, 0));
}

GOVisitorBase* GOVCheckFontType::Clone() const { return new GOVCheckFontType(*this); }

int32_t GOVCheckFontType::IdentityOf(int32_t fontType) {
    switch (fontType) {
        case GOVFontFacts::kCodeType1: return 1129;
        case GOVFontFacts::kCodeType3: return 1132;
        case GOVFontFacts::kCodeComposite: return 1128;
        case GOVFontFacts::kCodeMultipleMaster: return 1130;
        case GOVFontFacts::kCodeTrueType: return 1131;
        case GOVFontFacts::kCodeCompositeType1: return 3304;
        case GOVFontFacts::kCodeCompositeTrueType: return 3305;
        default: return -1;
    }
}

int32_t GOVCheckFontType::MessageOfSettings() const {
    switch (GetFontType()) {
        case GOVFontFacts::kCodeType1: return 4301151;
        case GOVFontFacts::kCodeType3: return 4301154;
        case GOVFontFacts::kCodeMultipleMaster: return 4301152;
        case GOVFontFacts::kCodeTrueType: return 4301153;
        case GOVFontFacts::kCodeCompositeType1: return 4301155;
        case GOVFontFacts::kCodeCompositeTrueType: return 4301156;
        // The plain composite code has no case of its own, so it shares 4301150 with unknown
        // codes.
        default: return 4301150;
    }
}

int32_t GOVCheckFontType::Judge(GOFontResource* font, GOTextBase*) {
    // Tested before the type, so a font embedded as OpenType passes even when its type code
    // matches.
    if (GetIgnoreEmbedAsOpenType() != 0 && GOVFontFacts::IsOpenTypeEmbedded(font)) return kPass;
    const int32_t code = GetFontType();
    if (GOVFontFacts::IsOfType(font, code)) return kHit;
    // The font is not of the code itself here. With IgnoreDoubleByte 0 a TrueType check still goes
    // on and hits a composite font over a TrueType program.
    if (GetIgnoreDoubleByte() != 0) return kPass;
    // The composite fonts over programs of the type.
    if (code == GOVFontFacts::kCodeType1 && GOVFontFacts::IsOfType(font, GOVFontFacts::kCodeCompositeType1)) return kHit;
    if (code == GOVFontFacts::kCodeTrueType && GOVFontFacts::IsOfType(font, GOVFontFacts::kCodeCompositeTrueType))
        return kHit;
    return kPass;
}
