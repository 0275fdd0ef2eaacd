/*
 * Compares whether an embedded font is a subset with what MustBeSubsetted asks for, and hits when
 * they differ. Fonts the question does not apply to pass first. Both registered prototypes take
 * simple and composite fonts alike.
 */
#include "GOVCheckFontComplSubset.h"

#include "GOFontResource.h"
#include "GOVFontFacts.h"
#include "GOVRegistry.h"

GOVCheckFontComplSubset::GOVCheckFontComplSubset(int32_t mustBeSubsetted, int32_t compositeOnly)
    : GOVFontSettingsCheck({{"MustBeSubsetted", mustBeSubsetted, true}, {nullptr, compositeOnly, true}}, 0) {
    TakeSettings();
}

void GOVCheckFontComplSubset::Register() {
    GOVRegistry::RegisterPrototype(new GOVCheckFontComplSubset(1, 0));
    GOVRegistry::RegisterPrototype(new GOVCheckFontComplSubset(0, 0));
}

GOVisitorBase* GOVCheckFontComplSubset::Clone() const { return new GOVCheckFontComplSubset(*this); }

int32_t GOVCheckFontComplSubset::Judge(GOFontResource* font, GOTextBase*) {
    const int32_t type = GOVFontFacts::GetTypeCode(font);
    if (type == GOVFontFacts::kCodeType3 || !GOVFontFacts::IsEmbedded(font)) return kPass;
    if (GetCompositeOnly() != 0 && type != GOVFontFacts::kCodeComposite) return kPass;
    // With MustBeSubsetted 1 a complete font compares false with true and hits; with 0 it passes.
    return GOVFontFacts::IsSubset(font) == (GetMustBeSubsetted() != 0) ? kPass : kHit;
}
