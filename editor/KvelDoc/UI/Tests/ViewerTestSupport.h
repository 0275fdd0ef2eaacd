#pragma once
// A viewer with a plain geometry (a hundred world units a pixel, y turned
// down, 500 pixels high) that records what the viewer asks of it, and
// layers that record what reaches them.
#include <string>
#include <vector>

#include "ContentLayer.h"
#include "ContentViewer.h"

namespace docuitest {

class RecordingViewer : public KvelDoc::UI::ContentViewer {
public:
    // Removed here, while this class's overrides still exist; once the base destructor runs, a
    // virtual call would no longer reach them.
    ~RecordingViewer() override { RemoveAllLayers(); }

    // The rectangle is stored as given, without fitting it to the screen, even when fChanges makes
    // the call report that nothing changed.
    bool SetVisibleRect(const KvelObj::Rectangle& rect) override {
        fVisible.push_back(rect);
        fRect = rect;
        return fChanges;
    }
    double GetZoom() override { return 1; }
    bool SetZoom(double) override { return false; }
    KvelObj::Point GetCenter() override { return KvelObj::GetCenter(fRect); }
    bool CenterOn(const KvelObj::Point&) override { return false; }
    int32_t GetRotation() override { return fRotation; }
    bool SetRotation(int32_t degrees) override {
        fRotations.push_back(degrees);
        fRotation = degrees;
        return true;
    }
    void ViewChanged(const KvelObj::Rectangle& rect) override { fChanged.push_back(rect); }
    KvelObj::Rectangle GetVisibleWorldRect() override { return fRect; }
    KvelUI::KvelUIRect GetScreenRect() override { return KvelUI::MakeRect(0, 0, 500, 800); }
    // Depends on neither the visible rectangle nor the rotation, so expected pixels stay the same
    // whatever a test sets. World (10000, 20000) becomes x 100 and y 500 - 200 = 300.
    KvelObj::Transformation GetTransformation() override { return KvelObj::Transformation(0.01, 0, 0, -0.01, 0, 500); }
    double WorldLengthToScreen(int32_t length) override { return length * 0.01; }
    // The screen point takes its vertical part first, so y is passed before x.
    KvelUI::KvelUIPointD WorldToScreen(const KvelObj::Point& p) override {
        const KvelObj::Point s = GetTransformation().Apply(p);
        return {double(s.y), double(s.x)};
    }
    KvelUI::KvelUIRect WorldRectToScreen(const KvelObj::Rectangle& r) override {
        const KvelObj::Rectangle s = GetTransformation().Apply(r);
        return KvelUI::MakeRect(s.y, s.x, static_cast<int32_t>(s.Top()), static_cast<int32_t>(s.Right()));
    }
    // Fractions of a world unit are cut towards zero: 1.239 pixels give 123.
    int32_t ScreenLengthToWorld(double pixels) override { return static_cast<int32_t>(pixels * 100); }
    KvelObj::Point ScreenToWorld(const KvelUI::KvelUIPointD& p) override {
        return GetTransformation().Inverse().Apply(KvelObj::PointFromDoubles(p.h, p.v));
    }
    // Starts at the bottom edge with a negative height, which the flipped y turns positive. A
    // rectangle from 300 down to 400 pixels begins at world y (500 - 400) * 100 = 10000 and is
    // 10000 high.
    KvelObj::Rectangle ScreenRectToWorld(const KvelUI::KvelUIRect& r) override {
        return GetTransformation().Inverse().Apply(
            KvelObj::Rectangle(r.left, r.bottom, KvelUI::RectWidth(r), -KvelUI::RectHeight(r)));
    }
    void RebuildSubpanes() override { ++fRebuilds; }
    void InvalidateRect(const KvelUI::KvelUIRect& rect, KvelDoc::UI::ContentLayer* layer) override {
        fInvalidated.push_back({rect, layer});
    }
    void SetCursor(int32_t) override {}

    struct Invalidation {
        KvelUI::KvelUIRect rect;
        KvelDoc::UI::ContentLayer* layer;
    };
    bool fChanges = true;
    KvelObj::Rectangle fRect{0, 0, 72000, 72000};
    int32_t fRotation = 0;
    std::vector<int32_t> fRotations;
    std::vector<KvelObj::Rectangle> fVisible;
    std::vector<KvelObj::Rectangle> fChanged;
    std::vector<Invalidation> fInvalidated;
    int fRebuilds = 0;
};

// Writes "name:event" into a log that outlives it.
template <class Base>
class LoggingLayer : public Base {
public:
    using Point = typename Base::Point;
    // One flag answers for clicks and drags alike; whether the layer takes an input does not alter
    // what it records.
    LoggingLayer(std::vector<std::string>* log, std::string name, bool handles)
        : fLog(log), fName(std::move(name)), fHandles(handles) {}
    ~LoggingLayer() override { fLog->push_back(fName + ":deleted"); }
    // Asks for the viewer during the call itself, so a test can tell what the layer could already
    // see when it was attached or detached. The this-> is needed because the base is a template
    // parameter.
    void Attached(bool on) override {
        fLog->push_back(fName + (on ? ":attached" : ":detached"));
        fViewerWhenTold = this->GetViewer();
    }
    bool Click(const KvelDoc::UI::MouseClickParameters<typename Base::Coordinates>& click) override {
        fLog->push_back(fName + ":click");
        fClicks.push_back(click);
        return fHandles;
    }
    bool StartDrag(const KvelDoc::UI::MouseDragParameters<typename Base::Coordinates>& drag) override {
        fLog->push_back(fName + ":start");
        fDrags.push_back(drag);
        return fHandles;
    }
    // Leaves the menu as it is and notes only that it was asked, and at which point in the layer's
    // own coordinates.
    void AddContextMenuItems(KvelUI::KvelUIMenu&, const Point& point) override {
        fLog->push_back(fName + ":menu");
        fMenuPoints.push_back(point);
    }
    std::vector<std::string>* fLog;
    std::string fName;
    bool fHandles;
    KvelDoc::UI::ContentViewer* fViewerWhenTold = nullptr;
    std::vector<KvelDoc::UI::MouseClickParameters<typename Base::Coordinates>> fClicks;
    std::vector<KvelDoc::UI::MouseDragParameters<typename Base::Coordinates>> fDrags;
    std::vector<Point> fMenuPoints;
};

using LoggingWorldLayer = LoggingLayer<KvelDoc::UI::ContentWorldLayer>;
using LoggingScreenLayer = LoggingLayer<KvelDoc::UI::ContentScreenLayer>;

}  // namespace docuitest
