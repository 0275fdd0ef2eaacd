#pragma once
// A scroll bar imp that behaves like the native control: the position is
// kept within 0..total − visible while visible < total, and every change
// enables or disables the bar and tells the pane.
#include <algorithm>
#include <vector>

#include "KvelUIPaneScrollBar.h"
#include "KvelUIPaneTestSupport.h"

namespace kveluitest {

class RecordingScrollBarImp : public RecordingPaneImp, public KvelUI::KvelUIPaneScrollBarImp {
public:
    explicit RecordingScrollBarImp(KvelUI::KvelUIPane* pane)
        : KvelUI::KvelUIPaneImp(pane), RecordingPaneImp(pane), KvelUIPaneScrollBarImp(pane) {}
    using RecordingPaneImp::Create;
    bool Create(KvelUI::KvelUIPane*, const KvelUI::KvelUIRect& frame, bool vertical) override {
        fCreated.push_back(frame);
        fVertical = vertical;
        fNatural = vertical ? KvelUI::MakeRect(0, 0, 1, 16) : KvelUI::MakeRect(0, 0, 16, 1);
        return true;
    }
    void SetValues(const KvelUI::KvelUIScrollValues& values) override {
        if (values == GetValues()) return;
        fStored = values;
        fSent.push_back(values);
        if (values.visible < values.total) {
            fStored.position = std::max(0, std::min(values.position, values.total - values.visible));
            GetPane()->Enable();
        } else {
            GetPane()->Disable();
        }
        GetPane()->ValueChanged();
    }
    KvelUI::KvelUIScrollValues GetValues() override { return fStored; }

    bool fVertical = false;
    KvelUI::KvelUIScrollValues fStored;
    std::vector<KvelUI::KvelUIScrollValues> fSent;
};

inline RecordingScrollBarImp& BarRecordOf(KvelUI::KvelUIPane& pane) {
    return *dynamic_cast<RecordingScrollBarImp*>(pane.GetImp());
}

}  // namespace kveluitest
