#pragma once
// A pane that shows one title in a header bar, sized by its text.
#include "KvelUIPane.h"
#include "KvelUIPaneImp.h"

namespace KvelUI {

class KvelUIPaneColumnHeaderImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneColumnHeaderImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame) = 0;
};

class KvelUIPaneColumnHeader : public KvelUIPane {
public:
    KvelUIPaneColumnHeader(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    uint32_t GetKind() override;
};

}  // namespace KvelUI
