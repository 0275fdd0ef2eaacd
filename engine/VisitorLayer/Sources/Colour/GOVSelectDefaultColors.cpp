/*
 * Runs one of two separate tests, chosen by fCheckPDFX, so that a hook of the inactive mode
 * returns false. With the flag on, SelectDocument stores the kind of output intent, and the page,
 * form, Type 3 font and tiling pattern hooks compare the device families of their object with it
 * through Conflicts. The document must therefore be visited before its contents. With the flag
 * off, the hooks for painted objects ask a GOVHasUsedDefaultColors visitor, after checking the
 * content stack for pattern-like content.
 */
#include "GOVSelectDefaultColors.h"

#include "GOColorSpaceResource.h"
#include "GOContent.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOImage.h"
#include "GOInlineImage.h"
#include "GOPDFXSupport.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOSoftMaskContent.h"
#include "GOText.h"
#include "GOTilingColorSpace.h"
#include "GOTilingPatternContent.h"
#include "GOType3FontResource.h"
#include "GOType3GlyphContent.h"
#include "GOVDocumentSupport.h"
#include "GOVHasUsedDefaultColors.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVSelectDefaultColorsName = 492855;

// Whether the object paints in a default colour space of the resources in
// force.
template <class T>
bool GOVUsesDefaultColors(T* object, void (GOVHasUsedDefaultColors::*visit)(T*)) {
    // A new visitor for each object, so that a find in one object cannot carry over to the next.
    GOVHasUsedDefaultColors used;
    (used.*visit)(object);
    return used.HasFound();
}

}  // namespace

// Default-colour mode; the standard 0 is not used by the tests of this mode.
GOVSelectDefaultColors::GOVSelectDefaultColors() : fCheckPDFX(false), fStandard(0) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1000u);
    SetGroupingClass(kGroupAnywhere);
    PublishParameters();
}

// Any standard, even 0, turns the output-intent mode on.
GOVSelectDefaultColors::GOVSelectDefaultColors(int32_t standard) : fCheckPDFX(true), fStandard(standard) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1000u);
    SetGroupingClass(kGroupAnywhere);
    PublishParameters();
}

// The intent kind is copied too, so a clone made after SelectDocument judges by the same intent.
GOVSelectDefaultColors::GOVSelectDefaultColors(const GOVSelectDefaultColors& other)
    : GOVDefaultSelect(other), fCheckPDFX(other.fCheckPDFX), fStandard(other.fStandard), fKind(other.fKind) {
    PublishParameters();
}

void GOVSelectDefaultColors::Register() { GOVRegistry::RegisterPrototype(new GOVSelectDefaultColors()); }

GOVisitorBase* GOVSelectDefaultColors::Clone() const { return new GOVSelectDefaultColors(*this); }

void GOVSelectDefaultColors::GetName(GString& out) const {
    GStringTable::GetString(kGOVSelectDefaultColorsName, out);
}

// A check for standard 6 writes keys 1 and 2 with version 2. A check for a standard that is not
// PDF/A writes key 1 alone with version 1, and reads back with standard 0.
void GOVSelectDefaultColors::SaveParameters(GOValueDict& stored) {
    stored.PutBool(1, fCheckPDFX);
    // The standard matters to the PDF/A rules only; both levels are kept so
    // that a PDF/A-2 rule reads back as itself.
    const bool withStandard = fCheckPDFX && GOPDFXSupport::IsPDFAKind(fStandard);
    if (withStandard) stored.PutLong(2, fStandard);
    GOVDocumentSupport::StoreVersion(stored, withStandard ? 2 : 1);
}

// The version decides which keys are read; with a version other than 1 or 2 the mode and the
// standard stay as they are.
void GOVSelectDefaultColors::LoadParameters(const GOValueDict& stored) {
    const int32_t version = GetStoredVersion(stored);
    if (version == 1) {
        GOVDocumentSupport::TakeBool(stored, 1, fCheckPDFX);
        // Clears a standard left from before, since version 1 stores none.
        fStandard = 0;
    } else if (version == 2) {
        GOVDocumentSupport::TakeBool(stored, 1, fCheckPDFX);
        GOVDocumentSupport::LoadLong(stored, 2, fStandard);
    }
    UpdateParameters();
}

// Only the mode is a parameter. The name must be the same here, in UpdateParameters and in
// ApplyParameters.
void GOVSelectDefaultColors::PublishParameters() { SetParameter(GBuffer("CheckPDFX3"), GValue(fCheckPDFX)); }

void GOVSelectDefaultColors::UpdateParameters() { ReplaceParameter(GBuffer("CheckPDFX3"), GValue(fCheckPDFX)); }

// The standard is the rule's: switching the mode does not change it.
void GOVSelectDefaultColors::ApplyParameters() { GOVDocumentSupport::ReadParameter(*this, "CheckPDFX3", fCheckPDFX); }

// Searches the whole stack and not just its innermost entry: a form drawn inside a tiling pattern
// still counts as pattern content. The answer depends on where the walk stands, so it holds only
// for the object being visited.
bool GOVSelectDefaultColors::InPatternLikeContent() {
    const GTable<GOContent*>& contents = GOContext::ContentStack();
    for (int32_t i = 0; i < contents.Count(); ++i) {
        GOContent* content = contents[i];
        if (dynamic_cast<GOSoftMaskContent*>(content) || dynamic_cast<GOTilingPatternContent*>(content) ||
            dynamic_cast<GOType3GlyphContent*>(content))
            return true;
    }
    return false;
}

// Collects the device families the owner uses, then keeps those that the intent kind does not
// cover. An owner that uses RGB and gray under an RGB intent (kind 5) gives an empty table for
// PDF/A, but kFamilyGray for another standard. A null owner gives an empty table.
GTable<int32_t> GOVSelectDefaultColors::Conflicts(GOObject* owner, int32_t kind, int32_t standard) {
    GTable<int32_t> out;
    if (!owner) return out;
    // The cie flag is only there to receive a result; calibrated colours take no part in the
    // conflicts.
    bool gray = false, rgb = false, cmyk = false, cie = false;
    const bool pdfa = GOPDFXSupport::IsPDFAKind(standard);
    // The appearances of annotations paint under the intent in both PDF/A
    // parts; PDF/A-1 holds the annotations' own colours to it too.
    GOPDFXSupport::GetUsedDeviceFamilies(owner, gray, rgb, cmyk, cie, false, true, standard == 6, pdfa);
    bool conflictCMYK = false, conflictRGB = false, conflictGray = false;
    switch (kind) {
        // Under a gray intent only gray is covered, whatever the standard.
        case 3:
            conflictCMYK = cmyk;
            conflictRGB = rgb;
            break;
        // Under a CMYK intent gray is accepted as well, so RGB is the one family left to conflict.
        case 4: conflictRGB = rgb; break;
        case 5:
            conflictCMYK = cmyk;
            // Gray under an RGB intent is accepted for PDF/A only.
            conflictGray = gray && !pdfa;
            break;
        case 1:
        case 2:
            // With no intent, or one that is not told, PDF/A has nothing to tie device colours to,
            // so all three families conflict; for other standards none does.
            if (pdfa) {
                conflictCMYK = cmyk;
                conflictRGB = rgb;
                conflictGray = gray;
            }
            break;
        default: break;
    }
    // The fixed order of these tests gives the family order that callers are promised, independent
    // of the order of use in the content.
    if (conflictCMYK) out.Append(kFamilyCMYK);
    if (conflictRGB) out.Append(kFamilyRGB);
    if (conflictGray) out.Append(kFamilyGray);
    return out;
}

// The mode is tested first, so the owner's content is not searched in default-colour mode.
bool GOVSelectDefaultColors::ConflictTest(GOObject* owner) const {
    return fCheckPDFX && !Conflicts(owner, fKind, fStandard).IsEmpty();
}

// The cheap tests come before the stack search. The untyped pointer is only compared with null,
// which lets one helper serve all object types.
bool GOVSelectDefaultColors::DefaultColorTestApplies(const void* object) const {
    return !fCheckPDFX && object && !InPatternLikeContent();
}

bool GOVSelectDefaultColors::SelectDocument(GODocument* object) {
    // Called for its effect on fKind; the document itself is never selected. Without this step
    // fKind keeps its initial 2, no output intent, and the later conflict tests would judge by
    // that.
    if (fCheckPDFX && object) fKind = GOPDFXSupport::GetOutputIntentKind(*object, fStandard);
    return false;
}

bool GOVSelectDefaultColors::SelectBeginPage(GOPage* object) { return ConflictTest(object); }

bool GOVSelectDefaultColors::SelectBeginForm(GOForm* object) { return ConflictTest(object); }

bool GOVSelectDefaultColors::SelectBeginType3FontResource(GOType3FontResource* object) {
    return ConflictTest(object);
}

bool GOVSelectDefaultColors::SelectColorSpaceResource(GOColorSpaceResource* object) {
    // The type test keeps other colour spaces away from the content search, which makes sense only
    // for a space with content of its own.
    return object && object->GetColorSpaceType() == GOColorSpaceResource::kTilingPattern && ConflictTest(object);
}

bool GOVSelectDefaultColors::SelectPath(GOPath* object) {
    // The visitor runs only when the mode and the position in the walk allow it; the other paint
    // hooks below follow the same pattern with their own visit method.
    return DefaultColorTestApplies(object) && GOVUsesDefaultColors(object, &GOVHasUsedDefaultColors::VisitPath);
}

bool GOVSelectDefaultColors::SelectText(GOText* object) {
    return DefaultColorTestApplies(object) && GOVUsesDefaultColors(object, &GOVHasUsedDefaultColors::VisitText);
}

bool GOVSelectDefaultColors::SelectImage(GOImage* object) {
    return DefaultColorTestApplies(object) && GOVUsesDefaultColors(object, &GOVHasUsedDefaultColors::VisitImage);
}

bool GOVSelectDefaultColors::SelectInlineImage(GOInlineImage* object) {
    return DefaultColorTestApplies(object) && GOVUsesDefaultColors(object, &GOVHasUsedDefaultColors::VisitInlineImage);
}

bool GOVSelectDefaultColors::SelectShading(GOShading* object) {
    return DefaultColorTestApplies(object) && GOVUsesDefaultColors(object, &GOVHasUsedDefaultColors::VisitShading);
}

// Standard 6 gives "(6)"; in default-colour mode the stored standard is left out.
std::string GOVSelectDefaultColors::DescribeArguments() const {
    return fCheckPDFX ? "(" + std::to_string(fStandard) + ")" : "()";
}
