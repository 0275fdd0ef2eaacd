/*
 * Measures rows, keeps scroll bars and scroll position in step, and computes and draws the drag
 * feedback for frames that show rows. The functions keep no state of their own: position, offsets
 * and the registered flag belong to the caller and come in as arguments or references. Positions
 * travel both ways, out to the bars through UpdateScrollBars and back through FollowScrollBar,
 * while a drag goes from a pointer position to a row boundary and from there to the line to draw.
 */
#include "KvelUIRowFrames.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "ApplicationFolders.h"
#include "KvelUIApplication.h"
#include "KvelUIDrawing.h"
#include "KvelUIDrawingImage.h"
#include "KvelUIPane.h"
#include "KvelUIPaneListView.h"

namespace KvelUI {
namespace row_frames {

using KvelSys::Core::FourCharCode;

bool HasAllRenderers(const Renderers& renderers) {
    if (renderers.empty()) return false;
    for (const auto& renderer : renderers)
        if (!renderer) return false;
    return true;
}

int32_t MeasureRowHeight(const Renderers& renderers, KvelUIPane& frame, KvelUIPaneListHeader* header) {
    int32_t height = 0;
    for (size_t column = 0; column < renderers.size(); ++column) {
        // The renderer is used without a null test, so HasAllRenderers has to hold before this is
        // called.
        std::unique_ptr<KvelUIPane> cell(renderers[column]->CreatePane(&frame));
        if (!cell) continue;
        int32_t w = 0, h = 0;
        cell->GetPreferredSize(w, h);
        // The cell is deleted before the header hears of its width, so nothing the header sets off
        // can meet this temporary pane.
        cell.reset();
        if (header) header->SetContentMinimumWidth(int32_t(column), w);
        height = std::max(height, h);
    }
    return height;
}

void TakeFocusFromInside(KvelUIPane& frame) {
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    // Walks from the focused pane up through its parents. Focus outside the frame is left alone,
    // and without an application the loop does not run.
    for (KvelUIPane* pane = application ? application->GetFocusPane() : nullptr; pane; pane = pane->GetParent())
        if (pane == &frame) {
            frame.GiveFocus();
            return;
        }
}

void UpdateScrollBars(const KvelUIPane& frame, KvelUIPaneScrollBar* vertical, KvelUIPaneScrollBar* horizontal,
                      KvelUIPaneListHeader* header, const ScrollState& state) {
    const int32_t height = RectHeight(frame.GetFrame()), width = RectWidth(frame.GetFrame());
    if (vertical) {
        // Only whole rows count: a height of 105 with rows of 20 gives a page of 5. A row height
        // of 0 gives 0 instead of a division by zero.
        const int32_t page = state.rowHeight > 0 ? height / state.rowHeight : 0;
        vertical->SetLineStep(1);
        vertical->SetPageStep(page);
        vertical->SetValues({state.rowCount, page, state.firstRow});
    }
    if (horizontal) {
        const int64_t total = header ? header->GetTotalWidth() : 0;
        horizontal->SetLineStep(10);
        horizontal->SetPageStep(width);
        // The total is 64 bits wide and is capped before the cast, so very wide columns cannot
        // turn it negative.
        horizontal->SetValues({int32_t(std::min<int64_t>(total, INT32_MAX)), width, state.horizontalOffset});
    }
}

bool FollowScrollBar(KvelSys::Broadcaster* sender, uint32_t code, KvelSys::BroadcastParameter* payload,
                     KvelUIPaneScrollBar* vertical, KvelUIPaneScrollBar* horizontal, int32_t& firstRow,
                     int32_t& horizontalOffset, bool& moved) {
    moved = false;
    auto* position = dynamic_cast<KvelSys::BroadcastSingleParameter<int32_t>*>(payload);
    int32_t* target = nullptr;
    if (position && vertical && sender == vertical && code == FourCharCode("scrv")) target = &firstRow;
    else if (position && horizontal && sender == horizontal && code == FourCharCode("scrh")) target = &horizontalOffset;
    // A missing payload or one of another type ends here too, since the cast above then gives
    // null.
    if (!target) return false;
    // An unchanged value still returns true: the message was the bar's, but moved stays false and
    // the caller has nothing to shift.
    if (position->GetValue() != *target) {
        *target = position->GetValue();
        moved = true;
    }
    return true;
}

int32_t RowBoundaryAt(double v, int32_t rowHeight, int32_t firstRow, int32_t rowCount) {
    if (rowHeight == 0) return 0;
    // Adding half a row before truncating picks the nearer boundary. With rows of 20 and first row
    // 3, v = 29 gives 4.95 and so 4, while v = 30 gives 5.
    const double boundary = std::trunc((v + rowHeight / 2) / rowHeight + firstRow);
    // Written as a negation so that NaN also ends at 0.
    if (!(boundary > 0)) return 0;
    // The cap is applied as a double, before the cast, because a value beyond int32_t could not be
    // converted.
    return int32_t(std::min<double>(boundary, rowCount));
}

KvelUIRect InsertionLine(int32_t boundary, const ScrollState& state, int32_t left, int32_t right) {
    // Boundary 5 with first row 3 and rows of 20 gives top 40. The product is taken in 64 bits and
    // held to half the int32_t range, which leaves room for top + 2.
    const int32_t top =
        int32_t(std::clamp<int64_t>(int64_t(boundary - state.firstRow) * state.rowHeight, INT32_MIN / 2, INT32_MAX / 2));
    return MakeRect(top, left, top + 2, right);
}

void DrawInsertionLine(KvelUIPane& frame, bool shown, const KvelUIRect& line) {
    KvelUIDrawing drawing(&frame, 2);
    drawing.BeginDrawing();
    if (shown) {
        drawing.SetFillColor(KvelUIRGBColor::Black(), 1.0);
        drawing.FillRect(line);
    }
    drawing.EndDrawing();
}

namespace {

void DrawRows(KvelUIDrawingOnImage& drawing, KvelUIPane& frame, const std::vector<DragImageRow>& rows) {
    for (const DragImageRow& row : rows) {
        if (!row.row || !row.row->IsVisible() || !(row.row->GetPaneState() & kPaneStateSelected)) continue;
        for (KvelUIPane* cell : row.cells) {
            if (!cell || !cell->IsVisible()) continue;
            std::unique_ptr<KvelUIDrawingImage> picture(cell->GetDragImage());
            if (!picture) continue;
            // The cell's place in the frame: its frame moved by each pane
            // between it and the frame.
            KvelUIRect place = cell->GetFrame();
            // Each parent's origin is added until the frame itself is reached: a cell at top 2 in
            // a row at top 40 is drawn at 42.
            for (KvelUIPane* above = cell->GetParent(); above && above != &frame; above = above->GetParent()) {
                const KvelUIRect& by = above->GetFrame();
                place = MakeRect(place.top + by.top, place.left + by.left, place.bottom + by.top, place.right + by.left);
            }
            drawing.DrawImage(*picture, place);
        }
    }
}

}  // namespace

KvelUIDrawingImage* MakeRowsDragImage(KvelUIPane& frame, const std::vector<DragImageRow>& rows) {
    const int32_t width = RectWidth(frame.GetFrame()), height = RectHeight(frame.GetFrame());
    if (width <= 0 || height <= 0) return nullptr;
    auto image = std::make_unique<KvelUIDrawingImage>(KvelUIDrawingImage::kFourBytes, uint32_t(width), uint32_t(height));
    if (image->GetByteCount() == 0) return nullptr;
    {
        // The inner scope ends the drawing object before the picture is updated and handed out. If
        // drawing cannot begin, the picture is returned without any rows drawn.
        KvelUIDrawingOnImage drawing(image.get(), true);
        if (drawing.BeginDrawing()) {
            DrawRows(drawing, frame, rows);
            drawing.EndDrawing();
        }
    }
    if (!image->IsValid()) image->UpdatePlatformImage();
    return image.release();
}

void SetDropTarget(KvelUIPane& frame, bool& registered, bool on) {
    // The caller's flag remembers the last state, so repeated calls do not register or unregister
    // twice. It has to start as false and be changed only here.
    if (on == registered) return;
    registered = on;
    if (on) KvelUIDragManager::Instance().RegisterDropTarget(&frame);
    else KvelUIDragManager::Instance().UnregisterDropTarget(&frame);
}

}  // namespace row_frames
}  // namespace KvelUI
