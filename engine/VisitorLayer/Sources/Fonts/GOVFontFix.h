#pragma once
// The base of the fixes that mend the font of the selected text. A font is
// mended once per run, whatever the number of texts that show it (a fix
// that needs the codes of each text says so, and is then offered every
// text, while its report still names the font once). A font the fix has to
// leave as it is gets a failure finding that tells why.
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "GOPDFXSupport.h"
#include "GOVChange.h"
#include "GOVShownGlyphs.h"

class GOFontResource;
class GOTextBase;
class GrRecordConfiguration;

class GOVFontFix : public GOVDefaultChange, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    enum Outcome : int32_t { kUnchanged = 0, kFixed = 1, kLeft = 2 };

    void PrepareRun() override;
    void SetUpMessages() override;
    // Named after its identity (see GOVFontFacts::GetActionName).
    void GetName(GString& out) const override;
    // The font fixes have no settings of their own.
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    int32_t ChangeTextBase(GOTextBase* object) override;

    // Mends the font of a text. On kLeft `leftMessage` is one of the
    // messages given to the constructor, the reason the font was left.
    virtual int32_t Fix(GOFontResource* font, GOTextBase* text, int32_t& leftMessage) = 0;
    // Whether the outcome depends on the font alone, not on the codes shown.
    virtual bool FixesFontAlone() const { return true; }

    // Where the mended fonts are recorded, and the fonts left for a reason;
    // null before the messages are set up.
    GrRecordConfiguration* GetFixedConfiguration() const { return fFixed; }
    GrRecordConfiguration* GetLeftConfiguration(int32_t message) const {
        auto found = fLeft.find(message);
        return found == fLeft.end() ? nullptr : found->second;
    }
    const std::vector<int32_t>& GetLeftMessages() const { return fLeftMessages; }

protected:
    GOVFontFix(int32_t identity, int32_t fixedMessage, std::vector<int32_t> leftMessages);
    GOVFontFix(const GOVFontFix& other);
    GOVShownGlyphs& Shown() { return fShown; }

private:
    int32_t fFixedMessage;
    std::vector<int32_t> fLeftMessages;
    GrRecordConfiguration* fFixed = nullptr;
    std::unordered_map<int32_t, GrRecordConfiguration*> fLeft;
    // The fonts done in this run (every text of them is then passed by) and
    // the fonts already reported as mended and as left, by their PDF object.
    std::unordered_set<const void*> fDone;
    std::unordered_set<const void*> fReportedFixed;
    std::unordered_set<const void*> fReportedLeft;
    GOVShownGlyphs fShown;
};
