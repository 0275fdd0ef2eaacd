#pragma once
// Hot regions inside a pane that track clicks and drags themselves (the
// dividers of a split view, for example): each has a rectangle and six
// callbacks; a set of them routes a pane's presses, releases and moves.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "KvelUIGeometry.h"

namespace KvelUI {

// A press or a release in the pane's coordinates. Records of any button
// but the primary one are marked and left to others.
struct MouseButtonActionParameters {
    KvelUIPointD point;
    bool pressed = false;
    int32_t modifiers = 0;
    int32_t clickCount = 0;
    bool otherButton = false;
};

// A move, or the end of a drag (final).
struct TrackMouseActionParameters {
    bool pressed = false;
    KvelUIPointD point;
    int32_t modifiers = 0;
    bool final = false;
};

class KvelUIClickTrackDragObject {
public:
    using ButtonCallback = std::function<bool(const MouseButtonActionParameters&, KvelUIClickTrackDragObject&)>;
    using TrackCallback = std::function<bool(const TrackMouseActionParameters&, KvelUIClickTrackDragObject&)>;

    explicit KvelUIClickTrackDragObject(const KvelUIRect& rectangle) : fRectangle(rectangle) {}
    virtual ~KvelUIClickTrackDragObject() = default;

    const KvelUIRect& GetRectangle() const { return fRectangle; }
    void SetRectangle(const KvelUIRect& rectangle) { fRectangle = rectangle; }
    // Bounds included.
    bool Contains(int32_t v, int32_t h) const {
        return v >= fRectangle.top && v <= fRectangle.bottom && h >= fRectangle.left && h <= fRectangle.right;
    }

    // Values kept with the object under four-character keys, deleted with it.
    void SetParameter(uint32_t key, std::any value) { fParameters[key] = std::move(value); }
    // Null when none.
    const std::any* GetParameter(uint32_t key) const;

    // Each answers false until set.
    ButtonCallback fOnMouseDown;
    ButtonCallback fOnMouseUp;
    TrackCallback fOnDragStart;
    TrackCallback fOnDrag;
    TrackCallback fOnDragEnd;
    TrackCallback fOnMouseMove;

private:
    KvelUIRect fRectangle;
    std::map<uint32_t, std::any> fParameters;
};

class KvelUIClickTrackDragObjects {
public:
    // Takes the object over.
    void Add(KvelUIClickTrackDragObject* object);
    void Clear();
    // Both coordinates rounded half away from zero; the first object
    // whose rectangle holds the point, or null.
    KvelUIClickTrackDragObject* FindAt(const KvelUIPointD& point) const;
    bool MouseButton(const MouseButtonActionParameters& parameters);
    bool TrackMouse(const TrackMouseActionParameters& parameters);

    bool IsDragging() const { return fDragging; }
    KvelUIClickTrackDragObject* GetCurrent() const { return fCurrent; }
    size_t Count() const { return fObjects.size(); }

private:
    bool fDragging = false;
    std::vector<std::unique_ptr<KvelUIClickTrackDragObject>> fObjects;
    KvelUIClickTrackDragObject* fCurrent = nullptr;
};

}  // namespace KvelUI
