/*
 * Splits a message into lines when its text is set and later paints them as a centred block.
 * Setting the text only fills the line list. Drawing measures those lines at font size 1, works
 * out one scale for the whole block and paints with that scale, so a new pane size needs no change
 * to the stored lines.
 */
#include "KvelUIMessagePane.h"

#include <algorithm>
#include <cmath>

#include "KvelUIDrawingImage.h"

namespace KvelUI {

using KvelSys::Core::uni16string;

KvelUIMessagePane::KvelUIMessagePane(KvelUIPane* parent) : KvelUIPaneCustom(parent, KvelUIRect()) {}

// Cuts at each marker and keeps what lies between, empty pieces included: "a__NEWLINE__b" gives
// "a" and "b", and an empty text gives one empty line. The base class still receives the whole
// text with its markers.
bool KvelUIMessagePane::DoSetText(const uni16string& text) {
    static const uni16string marker = u"__NEWLINE__";
    fLines.clear();
    size_t start = 0;
    for (size_t found = text.find(marker); found != uni16string::npos; found = text.find(marker, start)) {
        fLines.push_back(text.substr(start, found - start));
        start = found + marker.size();
    }
    fLines.push_back(text.substr(start));
    return KvelUIPaneCustom::DoSetText(text);
}

void KvelUIMessagePane::Draw(const KvelUIRect&) {
    KvelUIDrawing drawing(this, 0);
    const KvelUIRect& frame = GetFrame();
    DrawMessage(drawing, RectWidth(frame), RectHeight(frame));
}

void KvelUIMessagePane::DrawMessage(KvelUIDrawingBase& drawing, int32_t width, int32_t height) {
    drawing.BeginDrawing();
    drawing.SetFillColor(KvelUIRGBColor(1, 1, 1), 1.0);
    // MakeRect takes top, left, bottom, right, hence height before width.
    drawing.FillRect(MakeRect(0, 0, height, width));
    if (!fLines.empty()) {
        drawing.SetFontSize(1);
        drawing.SetFontName("Helvetica");
        const float grey = 200.0f / 255.0f;
        drawing.SetFillColor(KvelUIRGBColor(grey, grey, grey), 1.0);
        std::vector<KvelUIDrawingPoint> sizes;
        double blockWidth = 0, blockHeight = 0;
        for (const uni16string& line : fLines) {
            sizes.push_back(drawing.GetImp()->MeasureText(line));
            blockWidth = std::max(blockWidth, sizes.back().x);
            blockHeight += sizes.back().y;
        }
        const double lines = static_cast<double>(fLines.size());
        // The gap is 1.25 times the average line height and lies only between lines: two lines of
        // height 1 give 1 + 1 + 1.25 = 3.25.
        const double leading = 1.25 * (blockHeight / lines);
        blockHeight += leading * (lines - 1);
        // A block without width or height would scale without bound: there
        // is nothing to show then.
        if (blockWidth > 0 && blockHeight > 0) {
            // The tighter limit wins. A 10 by 3.25 block in a 400 by 300 pane gets min(20, 30.8) =
            // 20.
            const double scale = std::min(width / blockWidth * 0.5, height / blockHeight / 3);
            if (std::isfinite(scale) && scale > 0) {
                drawing.SetFontSize(scale);
                // Heights grow upwards here: the last line is drawn first,
                // the ones before it above.
                double pen = (height + blockHeight * scale) * 0.5;
                for (size_t i = fLines.size(); i-- > 0;) {
                    drawing.SetTextPosition((width - sizes[i].x * scale) * 0.5, pen);
                    drawing.GetImp()->ShowText(fLines[i]);
                    pen += (sizes[i].y + leading) * scale;
                }
            }
        }
    }
    drawing.EndDrawing();
}

}  // namespace KvelUI
