#pragma once
// The base of the checks that judge the font of the selected text: a font
// is reported once per page on which selected text uses it, with its name
// (subset tag removed) as "FontName". The text drives the hit, so a
// selection that restricts the text (a region, say) restricts the report.
// A font the check cannot judge is reported as such under a message of its
// own, never passed. Every report also marks the shared compliance flag.
// A check of a rule about rendering may be set to skip text that paints
// nothing.
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"
#include "GOVShownGlyphs.h"

class GOFontResource;
class GOTextBase;
class GrRecordConfiguration;

class GOVFontCheck : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    enum Verdict : int32_t { kPass = 0, kHit = 1, kNotCheckable = 2 };

    void PrepareRun() override;
    void BeginPage(GOPage* object) override;
    void LogTextBase(GOTextBase* object) override;
    // Fonts are judged by the text that shows them: a selected document is
    // no hit of its own (else every compliance run would fail here).
    void LogDocument(GODocument*) override {}
    void SetUpMessages() override;
    // Named after its identity (see GOVFontFacts::GetActionName).
    void GetName(GString& out) const override;

    // The verdict on the font of a text showing the text's codes.
    virtual int32_t Judge(GOFontResource* font, GOTextBase* text) = 0;
    // Whether the verdict depends on the font alone, not on the codes shown:
    // the font is then judged once per run.
    virtual bool JudgesFontAlone() const { return false; }
    // Whether the rule can be one about fonts used for rendering only (as
    // ISO 19005-1 6.3.3.2, 6.3.4 and 6.3.6 and their twins in ISO 19005-2
    // are).
    virtual bool ConcernsRendering() const { return false; }
    // Set by the builders of standards whose rule holds for fonts used for
    // rendering only: text that paints nothing (rendering mode 3, as in an
    // OCR layer over a scan) is then left out, and a font it shares with
    // painted text is judged by that text. Other runs judge every text.
    void LeaveOutTextThatPaintsNothing(bool on) { fRenderedTextOnly = on; }
    bool JudgesRenderedTextOnly() const { return fRenderedTextOnly && ConcernsRendering(); }
    // Where the fonts that cannot be judged are recorded; null before the
    // messages are set up and for checks that judge every font.
    GrRecordConfiguration* GetNotCheckableConfiguration() const { return fNotCheckable; }

protected:
    // `notCheckableMessage` 0: every font can be judged.
    GOVFontCheck(int32_t identity, int32_t hitMessage, int32_t notCheckableMessage);
    GOVFontCheck(const GOVFontCheck& other);
    void SetMessages(int32_t hitMessage, int32_t notCheckableMessage);
    // The shown codes and the font tables read for them during this run.
    GOVShownGlyphs& Shown() { return fShown; }

private:
    int32_t fHitMessage;
    int32_t fNotCheckableMessage;
    GrRecordConfiguration* fNotCheckable = nullptr;
    // The fonts reported on the current page, by their PDF object.
    std::unordered_set<const void*> fReported;
    std::unordered_map<const void*, int32_t> fFontVerdicts;
    GOVShownGlyphs fShown;
    bool fRenderedTextOnly = false;
};
