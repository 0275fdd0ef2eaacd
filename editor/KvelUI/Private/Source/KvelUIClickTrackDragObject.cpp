#include "KvelUIClickTrackDragObject.h"

#include <cmath>
#include <limits>

namespace KvelUI {

namespace {

// Half away from zero, held inside the coordinate range (a point far
// outside hits nothing either way).
int32_t RoundCoordinate(double value) {
    if (!(value == value)) return std::numeric_limits<int32_t>::min();
    const double rounded = std::round(value);
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

template <class Callback, class Parameters>
bool Answer(const Callback& callback, const Parameters& parameters, KvelUIClickTrackDragObject& object) {
    return callback ? callback(parameters, object) : false;
}

}  // namespace

const std::any* KvelUIClickTrackDragObject::GetParameter(uint32_t key) const {
    const auto it = fParameters.find(key);
    return it == fParameters.end() ? nullptr : &it->second;
}

void KvelUIClickTrackDragObjects::Add(KvelUIClickTrackDragObject* object) {
    if (object) fObjects.emplace_back(object);
}

void KvelUIClickTrackDragObjects::Clear() {
    fObjects.clear();
    fDragging = false;
    fCurrent = nullptr;
}

KvelUIClickTrackDragObject* KvelUIClickTrackDragObjects::FindAt(const KvelUIPointD& point) const {
    const int32_t v = RoundCoordinate(point.v);
    const int32_t h = RoundCoordinate(point.h);
    for (const auto& object : fObjects)
        if (object->Contains(v, h)) return object.get();
    return nullptr;
}

bool KvelUIClickTrackDragObjects::MouseButton(const MouseButtonActionParameters& parameters) {
    if (parameters.otherButton) return false;
    if (parameters.pressed) {
        fCurrent = FindAt(parameters.point);
        fDragging = false;
        return fCurrent ? Answer(fCurrent->fOnMouseDown, parameters, *fCurrent) : false;
    }
    KvelUIClickTrackDragObject* current = fCurrent;
    bool answer = false;
    if (fDragging) {
        TrackMouseActionParameters end;
        end.pressed = true;
        end.point = parameters.point;
        end.modifiers = parameters.modifiers;
        end.final = true;
        if (current) answer = Answer(current->fOnDragEnd, end, *current);
        fDragging = false;
    } else if (current) {
        answer = Answer(current->fOnMouseUp, parameters, *current);
    }
    fCurrent = nullptr;
    return answer;
}

bool KvelUIClickTrackDragObjects::TrackMouse(const TrackMouseActionParameters& parameters) {
    if (!parameters.pressed) {
        KvelUIClickTrackDragObject* under = FindAt(parameters.point);
        return under ? Answer(under->fOnMouseMove, parameters, *under) : false;
    }
    if (!fCurrent) return false;
    if (fDragging) return Answer(fCurrent->fOnDrag, parameters, *fCurrent);
    fDragging = true;
    return Answer(fCurrent->fOnDragStart, parameters, *fCurrent);
}

}  // namespace KvelUI
