/*
 * Passes view rectangle changes to listeners that register themselves on construction and leave on
 * destruction, and records the front window. The listeners and the window are held as raw
 * pointers, so each must be withdrawn before it dies.
 */
#include "ViewOptionDispatcher.h"

#include <algorithm>

namespace KvelDoc {
namespace UI {

ViewRectangleListener::ViewRectangleListener() { ViewOptionDispatcher::Instance().AddListener(this); }

ViewRectangleListener::~ViewRectangleListener() { ViewOptionDispatcher::Instance().RemoveListener(this); }

ViewOptionDispatcher& ViewOptionDispatcher::Instance() {
    // Constructed during the first listener's constructor at the latest, so it outlives listeners
    // with static storage.
    static ViewOptionDispatcher dispatcher;
    return dispatcher;
}

void ViewOptionDispatcher::ViewRectangleChanged(ContentViewer* viewer) {
    // A copy: a listener may come or go while it hears.
    const std::vector<ViewRectangleListener*> listeners = fListeners;
    for (ViewRectangleListener* listener : listeners) {
        // If listener A deletes B, B is still in the copy; this check skips it before it is
        // dereferenced.
        if (std::find(fListeners.begin(), fListeners.end(), listener) == fListeners.end()) continue;
        if (listener->Accepts(viewer)) listener->ViewRectangleChanged(viewer);
    }
}

void ViewOptionDispatcher::SetFrontWindow(DocumentWindow* window) {
    fFrontWindow = window;
    // Counts calls, even when the window is the same.
    ++fFrontWindowChanges;
}

void ViewOptionDispatcher::ForgetWindow(DocumentWindow* window) {
    if (fFrontWindow == window) fFrontWindow = nullptr;
}

void ViewOptionDispatcher::AddListener(ViewRectangleListener* listener) {
    if (std::find(fListeners.begin(), fListeners.end(), listener) == fListeners.end()) fListeners.push_back(listener);
}

void ViewOptionDispatcher::RemoveListener(ViewRectangleListener* listener) {
    fListeners.erase(std::remove(fListeners.begin(), fListeners.end(), listener), fListeners.end());
}

}  // namespace UI
}  // namespace KvelDoc
