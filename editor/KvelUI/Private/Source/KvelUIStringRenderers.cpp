#include "KvelUIStringRenderers.h"

#include "KvelUIOtherLayouts.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneLightweight.h"
#include "KvelUIPaneStaticText.h"
#include "KvelUIPaneStaticTextLightweight.h"
#include "KvelUIValueModels.h"

namespace KvelUI {

namespace {

// Each cell owns one; all of them share the renderer's formatter.
class SharedFormatter : public KvelUIModelFormatter {
public:
    explicit SharedFormatter(std::shared_ptr<KvelUIModelFormatter> target) : fTarget(std::move(target)) {}
    KvelSys::Core::uni16string Format(KvelUIModel* model) override {
        return fTarget ? fTarget->Format(model) : KvelSys::Core::uni16string();
    }

private:
    std::shared_ptr<KvelUIModelFormatter> fTarget;
};

KvelUIPane* FirstChild(KvelUIPane* pane) { return pane && pane->GetChildCount() > 0 ? pane->GetChild(0) : nullptr; }

}  // namespace

KvelUIPane* KvelUIStringModelRenderer::CreatePane(KvelUIPane* parent) {
    auto* cell = new KvelUIPaneContaining(parent, MakeRect(0, 0, 20, 100));
    auto* text = new KvelUIPaneStaticText(cell, 0);
    text->SetTruncation(fTruncation);
    auto* layout = new KvelUIBorderLayout(fMargin, 0);
    layout->SetCenterPane(text, kSizePolicyFill, kSizePolicyFill);
    cell->SetLayout(layout);
    return cell;
}

void KvelUIStringModelRenderer::Update(KvelUIPane* pane, KvelUIModel* model, uint32_t value) {
    KvelUIPane* text = FirstChild(pane);
    if (!text) return;
    auto* strings = dynamic_cast<KvelUIStringModel*>(model);
    text->SetText(strings ? strings->GetValue() : KvelSys::Core::uni16string());
}

KvelUIPane* KvelUIStaticTextFactory::CreatePane(KvelUIPane* parent) {
    auto* cell = new KvelUIPaneContaining(parent, MakeRect(0, 0, 20, 100));
    auto* text = new KvelUIPaneStaticText(cell, 0, fText, fAlignment);
    text->SetTruncation(fTruncation);
    auto* layout = new KvelUIBorderLayout(0, 0);
    layout->SetLeftLayout(new KvelUIAreaLayout(5, 0));
    layout->SetCenterPane(text, kSizePolicyFill, kSizePolicyFill);
    cell->SetLayout(layout);
    return cell;
}

KvelUILayout* MakeStaticTextCellLayout(KvelUIPane* text, int32_t margin, int32_t alignment, uint32_t drawState) {
    auto* layout = new KvelUIBorderLayout(margin, 0);
    if (!(drawState & (1u << 6))) layout->SetLeftLayout(new KvelUIAreaLayout(9, 0));
    if ((drawState & (1u << 5)) || alignment != 0) layout->SetRightLayout(new KvelUIAreaLayout(5, 0));
    layout->SetCenterPane(text, kSizePolicyFill, kSizePolicyFill);
    return layout;
}

KvelUIStaticTextRenderer::KvelUIStaticTextRenderer(KvelUIModelFormatter* formatter, int32_t margin, int32_t alignment,
                                                   int32_t truncation)
    : fFormatter(formatter), fMargin(margin), fAlignment(alignment), fTruncation(truncation) {}

KvelUIPane* KvelUIStaticTextRenderer::CreatePane(KvelUIPane* parent) {
    KvelUIPane* cell = nullptr;
    KvelUIPane* text = nullptr;
    if (fLightweight) {
        cell = new KvelUIPaneContainingLightweight(parent, 0);
        auto* windowless = new KvelUIPaneStaticTextLightweight(cell, 0);
        windowless->SetTruncation(fTruncation);
        windowless->SetAlignment(fAlignment);
        windowless->SetFormatter(new SharedFormatter(fFormatter));
        if (!fSizingText.empty()) windowless->SetSampleText(fSizingText);
        text = windowless;
    } else {
        cell = new KvelUIPaneContaining(parent, MakeRect(0, 0, 20, 100));
        auto* native = new KvelUIPaneStaticText(cell, 0);
        native->SetTruncation(fTruncation);
        native->SetAlignment(fAlignment);
        native->SetFormatter(new SharedFormatter(fFormatter));
        if (!fSizingText.empty()) native->SetSampleText(fSizingText);
        text = native;
    }
    cell->SetLayout(MakeStaticTextCellLayout(text, fMargin, fAlignment, 0));
    return cell;
}

void KvelUIStaticTextRenderer::Update(KvelUIPane* pane, KvelUIModel* model, uint32_t value) {
    KvelUIPane* text = FirstChild(pane);
    if (!text) return;
    if (auto* windowless = dynamic_cast<KvelUIPaneStaticTextLightweight*>(text))
        windowless->SetModel(model);
    else if (auto* native = dynamic_cast<KvelUIPaneStaticText*>(text))
        native->SetModel(model);
    pane->SetLayout(MakeStaticTextCellLayout(text, fMargin, fAlignment, pane->GetPaneState()));
    pane->Layout();
}

}  // namespace KvelUI
