/*
 * Compares one stored name with the name GOVFontFacts reports for a font and hits when they are
 * equal. The stored name is kept under key 0 and mirrored in a published parameter, from which
 * ApplyParameters takes it back.
 */
#include "GOVCheckByFontName.h"

#include "GOVDocumentSupport.h"
#include "GOVFontFacts.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GValue.h"

namespace {
constexpr const char* kGOVByFontNameParameter = "FontName";
}

GOVCheckByFontName::GOVCheckByFontName(const GString& fontName)
    : GOVFontCheck(kIdentity, 4301162, 0), fFontName(fontName) {
    PublishParameters();
}

// The prototype carries an empty name, so it passes every font until a name is loaded or applied.
void GOVCheckByFontName::Register() { GOVRegistry::RegisterPrototype(new GOVCheckByFontName(GString())); }

GOVisitorBase* GOVCheckByFontName::Clone() const { return new GOVCheckByFontName(*this); }

void GOVCheckByFontName::SaveParameters(GOValueDict& stored) { stored.PutString(0, fFontName); }

void GOVCheckByFontName::LoadParameters(const GOValueDict& stored) {
    stored.GetString(0, fFontName);
    // Without this the published parameter would still show the name from before loading.
    UpdateParameters();
}

void GOVCheckByFontName::PublishParameters() { SetParameter(GBuffer(kGOVByFontNameParameter), GValue(fFontName)); }

void GOVCheckByFontName::UpdateParameters() { ReplaceParameter(GBuffer(kGOVByFontNameParameter), GValue(fFontName)); }

void GOVCheckByFontName::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, kGOVByFontNameParameter, fFontName);
}

int32_t GOVCheckByFontName::Judge(GOFontResource* font, GOTextBase*) {
    // An empty name names no font.
    if (fFontName.IsEmpty()) return kPass;
    return GOVFontFacts::ReportName(font) == fFontName ? kHit : kPass;
}
