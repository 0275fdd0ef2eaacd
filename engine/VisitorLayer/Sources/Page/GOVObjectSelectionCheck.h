#pragma once
// What the checks of rotated, skewed and flipped objects share: each
// reports every content element, clipping path and clipping text of page
// and form contents that its selection picks, with one message, and writes
// one report line per record with its severity and hit count.
#include <cstdint>

#include "GOVCheck.h"

class GOVObjectSelectionCheck : public GOVDefaultCheck {
public:
    // Takes the selection.
    GOVObjectSelectionCheck(int32_t identity, int32_t nameText, int32_t message, int32_t reportLine,
                            GOVisitorBase* selection);
    GOVObjectSelectionCheck(const GOVObjectSelectionCheck& other);

    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogElement(GOElement* object) override;
    void LogClipText(GOClipText* object) override;
    void LogClipPath(GOClipPath* object) override;

private:
    int32_t fNameText;
    int32_t fMessage;
    int32_t fReportLine;
};
