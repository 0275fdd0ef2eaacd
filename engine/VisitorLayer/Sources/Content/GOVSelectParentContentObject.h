#pragma once
// Selects the content objects whose font the selection before it selected.
// A text visit walks its font first, so when the text is judged the font
// already holds this step's answer: the answer it had (a font resource
// keeps its own verdict).
#include <cstdint>

#include "GOFontResource.h"
#include "GOVFontSelection.h"
#include "GOVRegistry.h"

class GOVSelectParentContentObject : public GOVFontSelection {
public:
    static constexpr int32_t kIdentity = 4747;
    GOVSelectParentContentObject() : GOVFontSelection(kIdentity, nullptr, 0, false) {}
    static void Register() { GOVRegistry::RegisterPrototype(new GOVSelectParentContentObject()); }
    GOVisitorBase* Clone() const override { return new GOVSelectParentContentObject(*this); }
protected:
    bool SelectFont(GOFontResource* font) override { return font->IsSelected(); }
};
