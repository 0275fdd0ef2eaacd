#pragma once
// Where views tell that their visible area changed, and which document
// window is in front: listeners hear the viewers their filter accepts and
// take themselves out when they go. UI thread only.
#include <vector>

namespace KvelDoc {
namespace UI {

class ContentViewer;
class DocumentWindow;

class ViewRectangleListener {
public:
    ViewRectangleListener();
    ViewRectangleListener(const ViewRectangleListener&) = delete;
    ViewRectangleListener& operator=(const ViewRectangleListener&) = delete;
    virtual ~ViewRectangleListener();
    virtual bool Accepts(ContentViewer* viewer) { return true; }
    virtual void ViewRectangleChanged(ContentViewer* viewer) = 0;
};

class ViewOptionDispatcher {
public:
    static ViewOptionDispatcher& Instance();

    void ViewRectangleChanged(ContentViewer* viewer);
    // The window in front (again): its view's options are read afresh.
    void SetFrontWindow(DocumentWindow* window);
    DocumentWindow* GetFrontWindow() const { return fFrontWindow; }
    // How often a front window was set, for those that follow it.
    int GetFrontWindowChanges() const { return fFrontWindowChanges; }
    // A window that goes is no longer in front.
    void ForgetWindow(DocumentWindow* window);

    void AddListener(ViewRectangleListener* listener);
    void RemoveListener(ViewRectangleListener* listener);

private:
    ViewOptionDispatcher() = default;
    std::vector<ViewRectangleListener*> fListeners;
    DocumentWindow* fFrontWindow = nullptr;
    int fFrontWindowChanges = 0;
};

}  // namespace UI
}  // namespace KvelDoc
