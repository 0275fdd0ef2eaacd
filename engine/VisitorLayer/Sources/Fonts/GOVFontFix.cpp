/*
 * Runs a font fix over the texts of a document and sees to it that each font is reported once as
 * mended and once as left at most. ChangeTextBase finds the font of a text, hands both to the
 * subclass's Fix and turns the outcome into a log entry and a return value. SetUpMessages creates
 * the configurations those entries go to, and PrepareRun empties the per-run sets that remember
 * fonts by their PDF object.
 */
#include "GOVFontFix.h"

#include <utility>

#include "GBuffer.h"
#include "GOFontResource.h"
#include "GOTextBase.h"
#include "GOTypeSet.h"
#include "GOVFontFacts.h"
#include "GString.h"

GOVFontFix::GOVFontFix(int32_t identity, int32_t fixedMessage, std::vector<int32_t> leftMessages)
    : fFixedMessage(fixedMessage), fLeftMessages(std::move(leftMessages)) {
    // Every object with a text part, and every content the page paints:
    // forms, tiling-pattern cells, Type 3 glyph procedures and annotation
    // appearances show fonts of their own.
    GetStrategy().AddTypes(GOTypeSet(24));
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetIdentityNumber(identity);
}

// Only the message numbers are copied here. The configurations and the sets of fonts start empty,
// so a copy needs its own SetUpMessages and PrepareRun.
GOVFontFix::GOVFontFix(const GOVFontFix& other)
    : GOVDefaultChange(other),
      GOPDFXSupport::GOPartialPDFXCheck(other),
      fFixedMessage(other.fFixedMessage), fLeftMessages(other.fLeftMessages) {}

void GOVFontFix::SetUpMessages() {
    fFixed = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fFixed, fFixedMessage);
    fLeft.clear();
    for (int32_t message : fLeftMessages) {
        GrRecordConfiguration* left = CreateConfiguration(GetFailureLevel());
        SetConfigurationMessage(left, message);
        fLeft[message] = left;
    }
}

void GOVFontFix::PrepareRun() {
    fDone.clear();
    fReportedFixed.clear();
    fReportedLeft.clear();
    fShown.Clear();
    GOVDefaultChange::PrepareRun();
}

int32_t GOVFontFix::ChangeTextBase(GOTextBase* object) {
    GOFontResource* font = GOVFontFacts::FontOf(object);
    if (!font) return 0;
    // The PDF object is the key, so two font resources over the same object count as one font.
    const void* key = font->GetObject().GetObjectImp();
    if (fDone.count(key)) return 0;
    int32_t leftMessage = 0;
    const int32_t outcome = Fix(font, object, leftMessage);
    // A font left once stays left: its later texts are not tried again.
    if (FixesFontAlone() || outcome == kLeft) fDone.insert(key);
    if (outcome == kUnchanged) return 0;
    const GString name = GOVFontFacts::ReportName(font);
    if (outcome == kLeft) {
        SetFailed();
        auto left = fLeft.find(leftMessage);
        // A reason that was not among the constructor's messages has no configuration and is not
        // logged, though the failure is still set.
        if (fReportedLeft.insert(key).second && left != fLeft.end() && ShouldLog(left->second))
            LogConfigurationWithText(left->second, GBuffer("FontName"), name);
        return 0;
    }
    if (fReportedFixed.insert(key).second && fFixed) LogConfigurationWithText(fFixed, GBuffer("FontName"), name);
    return 2;
}

void GOVFontFix::GetName(GString& out) const {
    if (!GOVFontFacts::GetActionName(GetIdentityCode(), out)) GOVDefaultChange::GetName(out);
}
