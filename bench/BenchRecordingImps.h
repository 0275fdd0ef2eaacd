#pragma once
// The imp factory of the UI benchmarks: recording imps for the panes a
// list or tree view is made of (scroll bars, the list header, containers
// and windows), none for the others; and the cells of their rows.
#include "KvelUIImpFactory.h"
#include "KvelUIModel.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIValueModels.h"

namespace benchui {

KvelUI::KvelUIImpFactory* MakeRecordingImps();

// Cells 18 high that take the row's text.
class TextCells : public KvelUI::KvelUIModelRenderer {
public:
    KvelUI::KvelUIPane* CreatePane(KvelUI::KvelUIPane* parent) override {
        auto* cell = new KvelUI::KvelUIPaneContaining(parent, KvelUI::MakeRect(0, 0, 18, 60));
        cell->SetMinimumSize(60, 18);
        return cell;
    }
    void Update(KvelUI::KvelUIPane* pane, KvelUI::KvelUIModel* model, uint32_t) override {
        auto* text = static_cast<KvelUI::KvelUIStringModel*>(model);
        pane->SetText(text ? text->GetValue() : KvelSys::Core::uni16string());
    }
};

}  // namespace benchui
