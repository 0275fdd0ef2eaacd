#pragma once
// A short message of one or more lines drawn in grey on white, scaled to
// the pane: never more than half its width or a third of its height. Shown
// in place of a panel's content (a connection missing, nothing selected).
// Lines are separated by "__NEWLINE__" in the text.
#include <vector>

#include "KvelUIPaneCustom.h"
#include "Uni16String.h"

namespace KvelUI {

class KvelUIMessagePane : public KvelUIPaneCustom {
public:
    explicit KvelUIMessagePane(KvelUIPane* parent);

    void Draw(const KvelUIRect& update) override;
    bool DoSetText(const KvelSys::Core::uni16string& text) override;
    // The message in a drawing of that size.
    void DrawMessage(KvelUIDrawingBase& drawing, int32_t width, int32_t height);
    const std::vector<KvelSys::Core::uni16string>& GetLines() const { return fLines; }

private:
    std::vector<KvelSys::Core::uni16string> fLines;
};

}  // namespace KvelUI
