#pragma once
// Cell panes of lists and tables that show texts: a string model's value,
// a fixed text, or any model through a formatter that every cell of the
// renderer shares.
#include <memory>

#include "KvelUIModel.h"
#include "KvelUIPane.h"

namespace KvelUI {

class KvelUILayout;

class KvelUIPaneFactory {
public:
    virtual ~KvelUIPaneFactory() = default;
    virtual KvelUIPane* CreatePane(KvelUIPane* parent) = 0;
};

// A container holding one static text inside a margin.
class KvelUIStringModelRenderer : public KvelUIModelRenderer {
public:
    KvelUIStringModelRenderer(int32_t margin, int32_t truncation) : fMargin(margin), fTruncation(truncation) {}
    KvelUIPane* CreatePane(KvelUIPane* parent) override;
    // The string model's value; empty for no model or another kind.
    void Update(KvelUIPane* pane, KvelUIModel* model, uint32_t value) override;

private:
    int32_t fMargin;
    int32_t fTruncation;
};

// A fixed text 5 pixels in from the left.
class KvelUIStaticTextFactory : public KvelUIPaneFactory {
public:
    KvelUIStaticTextFactory(const KvelSys::Core::uni16string& text, int32_t alignment, int32_t truncation)
        : fText(text), fAlignment(alignment), fTruncation(truncation) {}
    KvelUIPane* CreatePane(KvelUIPane* parent) override;

private:
    KvelSys::Core::uni16string fText;
    int32_t fAlignment;
    int32_t fTruncation;
};

// The layout of a static-text cell for a draw state: the margin; 9 pixels
// on the left unless bit 6 is set; 5 on the right when bit 5 is set or
// the text is not left-aligned.
KvelUILayout* MakeStaticTextCellLayout(KvelUIPane* text, int32_t margin, int32_t alignment, uint32_t drawState);

// Cells show their model through the renderer's formatter, which lives as
// long as the renderer or any of its cells.
class KvelUIStaticTextRenderer : public KvelUIModelRenderer {
public:
    // Takes the formatter (null: cells show nothing).
    KvelUIStaticTextRenderer(KvelUIModelFormatter* formatter, int32_t margin, int32_t alignment, int32_t truncation);
    void SetSizingText(const KvelSys::Core::uni16string& text) { fSizingText = text; }
    // Windowless cells (the default) or native static texts.
    void SetLightweight(bool on) { fLightweight = on; }
    bool IsLightweight() const { return fLightweight; }

    KvelUIPane* CreatePane(KvelUIPane* parent) override;
    void Update(KvelUIPane* pane, KvelUIModel* model, uint32_t value) override;

private:
    std::shared_ptr<KvelUIModelFormatter> fFormatter;
    int32_t fMargin;
    int32_t fAlignment;
    int32_t fTruncation;
    KvelSys::Core::uni16string fSizingText;
    bool fLightweight = true;
};

}  // namespace KvelUI
