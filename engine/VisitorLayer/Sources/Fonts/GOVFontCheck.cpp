/*
 * Turns the text visited on a page into font reports, asking the derived check's Judge for a
 * verdict and logging each failing font once per page. Two stores keyed by the font's PDF object
 * keep the work down: the fonts already reported, emptied for each page, and the verdicts that
 * depend on the font alone, kept for the run. PrepareRun empties both along with the shown glyphs.
 */
#include "GOVFontCheck.h"

#include "GOFontResource.h"
#include "GOTextBase.h"
#include "GOTypeSet.h"
#include "GOVFontFacts.h"

GOVFontCheck::GOVFontCheck(int32_t identity, int32_t hitMessage, int32_t notCheckableMessage)
    : fHitMessage(hitMessage), fNotCheckableMessage(notCheckableMessage) {
    // Every object with a text part, and every content the page paints:
    // forms, tiling-pattern cells, Type 3 glyph procedures and annotation
    // appearances show fonts of their own.
    GetStrategy().AddTypes(GOTypeSet(24));
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetIdentityNumber(identity);
}

// A copy takes over the settings but no run state: its stores start empty and its not-checkable
// configuration stays null until SetUpMessages runs on it.
GOVFontCheck::GOVFontCheck(const GOVFontCheck& other)
    : GOVDefaultCheck(other),
      GOPDFXSupport::GOPartialPDFXCheck(other),
      fHitMessage(other.fHitMessage),
      fNotCheckableMessage(other.fNotCheckableMessage),
      fRenderedTextOnly(other.fRenderedTextOnly) {}

void GOVFontCheck::SetMessages(int32_t hitMessage, int32_t notCheckableMessage) {
    fHitMessage = hitMessage;
    fNotCheckableMessage = notCheckableMessage;
}

void GOVFontCheck::SetUpMessages() {
    SetMessage(fHitMessage);
    fNotCheckable = nullptr;
    if (fNotCheckableMessage) {
        fNotCheckable = CreateConfiguration(GetLevel());
        SetConfigurationMessage(fNotCheckable, fNotCheckableMessage);
    }
}

void GOVFontCheck::PrepareRun() {
    fReported.clear();
    fFontVerdicts.clear();
    fShown.Clear();
    GOVDefaultCheck::PrepareRun();
}

void GOVFontCheck::BeginPage(GOPage* object) {
    fReported.clear();
    GOVDefaultCheck::BeginPage(object);
}

void GOVFontCheck::LogTextBase(GOTextBase* object) {
    GOFontResource* font = GOVFontFacts::FontOf(object);
    if (!font || (JudgesRenderedTextOnly() && GOVFontFacts::PaintsNothing(object))) return;
    // The key is the underlying PDF object, so resources that share one object count as one font.
    const void* key = font->GetObject().GetObjectImp();
    if (fReported.count(key)) return;
    int32_t verdict = kPass;
    if (JudgesFontAlone()) {
        auto known = fFontVerdicts.find(key);
        // The verdict is reused across pages, while fReported is not: a failing font used on pages
        // 1 and 2 is judged once and reported twice.
        if (known == fFontVerdicts.end()) known = fFontVerdicts.emplace(key, Judge(font, object)).first;
        verdict = known->second;
    } else {
        verdict = Judge(font, object);
    }
    // A pass is not remembered in fReported, so where the shown codes matter, a later text in the
    // same font is judged afresh and can still fail.
    if (verdict == kPass) return;
    fReported.insert(key);
    // Set for both failing verdicts, even when no not-checkable message exists or its logging is
    // declined.
    SetFailed();
    const GString name = GOVFontFacts::ReportName(font);
    if (verdict == kHit) {
        LogHitWithText(GBuffer("FontName"), name);
    } else if (fNotCheckable && ShouldLog(fNotCheckable)) {
        LogConfigurationWithText(fNotCheckable, GBuffer("FontName"), name);
    }
}

void GOVFontCheck::GetName(GString& out) const {
    if (!GOVFontFacts::GetActionName(GetIdentityCode(), out)) GOVDefaultCheck::GetName(out);
}
