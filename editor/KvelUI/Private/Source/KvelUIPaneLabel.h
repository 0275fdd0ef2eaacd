#pragma once
#include "KvelUIPaneStaticText.h"

namespace KvelUI {

// The caption beside a field: right-aligned, one line.
class KvelUIPaneLabel : public KvelUIPane {
public:
    KvelUIPaneLabel(KvelUIPane* parent, uint32_t id, const KvelSys::Core::uni16string& text);
    KvelUIPaneLabel(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    uint32_t GetKind() override;

private:
    void MakeControl();

    KvelUIPaneStaticTextImp* fStaticImp = nullptr;
};

}  // namespace KvelUI
