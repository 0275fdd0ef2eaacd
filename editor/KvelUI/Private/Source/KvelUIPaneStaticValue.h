#pragma once
// A native read-only text whose value a checker of the data-entry family
// formats: callers give the checker a value and it writes the text.
#include "KvelUICheckData.h"
#include "KvelUIPaneStaticText.h"

namespace KvelUI {

class KvelUIPaneStaticValue : public KvelUIPane, public KvelUICheckDataPane {
public:
    // The checker's kind from "chck" ("basi" when missing); an unknown kind
    // leaves the pane without one.
    KvelUIPaneStaticValue(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    ~KvelUIPaneStaticValue() override;

    uint32_t GetKind() override;
    KvelUICheckDataEntry* GetCheckData() const { return fChecker; }

    KvelSys::Core::uni16string GetPaneText() override;
    void SetPaneText(const KvelSys::Core::uni16string& text) override { SetText(text); }
    bool BroadcastPaneMessage(uint32_t code) override { return BroadcastMessage(code); }
    void Redraw() override { Invalidate(); }

private:
    KvelUICheckDataEntry* fChecker = nullptr;
    KvelUIPaneStaticTextImp* fStaticImp = nullptr;
};

}  // namespace KvelUI
