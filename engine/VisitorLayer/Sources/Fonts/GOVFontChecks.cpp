/*
 * Gathers the registration of the font selections, checks and changes into one function and wraps
 * that function in a registration block. MakeRegistration is the only way in, since the function
 * itself is local to this source. Each class is entered through its own static Register, so this
 * code knows the classes by name only and holds no state.
 */
#include "GOVFontChecks.h"

#include "GOVChangeEmbedFont.h"
#include "GOVUnEmbedFont.h"
#include "GOVChangeFontMetadata.h"
#include "GOVChangeFontWidths.h"
#include "GOVChangeInvalidCharacters.h"
#include "GOVChangeStripOpenType.h"
#include "GOVChangeSubstituteFont.h"
#include "GOVCheckByFontName.h"
#include "GOVCheckCityFonts.h"
#include "GOVCheckFontArtificial.h"
#include "GOVCheckFontComplSubset.h"
#include "GOVCheckFontEmbedded.h"
#include "GOVCheckFontEncoding.h"
#include "GOVCheckFontMetadata.h"
#include "GOVCheckFontToUnicode.h"
#include "GOVCheckFontType.h"
#include "GOVCheckFontVendor.h"
#include "GOVCheckFontWidths.h"
#include "GOVCheckGlyphSet.h"
#include "GOVCheckInvalidCharacters.h"
#include "GOVCheckMissingCharacters.h"
#include "GOVCheckOpenTypeEmbedded.h"
#include "GOVCheckPDFX4TrueTypeFont.h"
#include "GOVCheckTextPointSize.h"
#include "GOVCheckType0CMap.h"
#include "GOVCheckType2CIDToGIDMap.h"
#include "GOVRegistrationBlock.h"
#include "GOVSelectFontCanBeEmulated.h"
#include "GOVSelectFontEmbedded.h"
#include "GOVSelectFontStandard14.h"
#include "GOVSelectFontSubsetted.h"
#include "GOVSelectFontType.h"
#include "GOVSelectOpenTypeEmbedded.h"
#include "GOVSelectParentContentObject.h"
#include "GOVSelectTextPointSize.h"

namespace {
// One call per class: a font selection, check or change added to this group needs its line here,
// or this block will not register it. GOVSelectPDFX4TrueTypeFont has no include of its own name;
// one of the headers above declares it.
void GOVFontChecksRegister() {
    GOVSelectFontEmbedded::Register();
    GOVSelectPDFX4TrueTypeFont::Register();
    GOVCheckPDFX4TrueTypeFont::Register();
    GOVSelectOpenTypeEmbedded::Register();
    GOVSelectFontSubsetted::Register();
    GOVSelectFontType::Register();
    GOVSelectFontStandard14::Register();
    GOVSelectFontCanBeEmulated::Register();
    GOVSelectParentContentObject::Register();
    GOVCheckFontEmbedded::Register();
    GOVChangeEmbedFont::Register();
    GOVUnEmbedFont::Register();
    GOVChangeStripOpenType::Register();
    GOVChangeFontWidths::Register();
    GOVChangeFontMetadata::Register();
    GOVChangeInvalidCharacters::Register();
    GOVCheckOpenTypeEmbedded::Register();
    GOVCheckMissingCharacters::Register();
    GOVCheckInvalidCharacters::Register();
    GOVCheckFontMetadata::Register();
    GOVCheckFontToUnicode::Register();
    GOVCheckGlyphSet::Register();
    GOVCheckType2CIDToGIDMap::Register();
    GOVCheckType0CMap::Register();
    GOVCheckFontEncoding::Register();
    GOVCheckFontWidths::Register();
    GOVCheckFontType::Register();
    GOVCheckFontComplSubset::Register();
    GOVCheckFontArtificial::Register();
    GOVCheckByFontName::Register();
    GOVCheckCityFonts::Register();
    GOVCheckFontVendor::Register();
    GOVChangeSubstituteFont::Register();
    GOVSelectTextPointSize::Register();
    GOVCheckTextPointSize::Register();
}
}  // namespace

namespace GOVFontChecks {
// The block is given the function's address, so when the registrations run is decided by the block
// and not here. Each call allocates a new block and nothing here keeps the pointer; the second
// callback is left null.
GOVRegistrationBlock* MakeRegistration() { return new GOVRegistrationBlock(GOVFontChecksRegister, nullptr); }
}  // namespace GOVFontChecks
