#pragma once
// The view over one content of a document (a page or a form): the named
// layers that draw it and answer the input over it, the content shown and
// the window that holds the view, each content's remembered rotation, and
// the reaction to page changes and to the current content. The geometry is
// the concrete view's (the content pane). A change of the view can fly to
// its target through a timer-driven repeater.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BasicProperties.h"
#include "ChangesNotifier.h"
#include "ContentLayer.h"
#include "KvelUIRepeater.h"
#include "Uni16String.h"
#include "ViewCoordinates.h"

namespace KvelDoc {
class Content;
class Document;
class FormContent;
namespace UI {

class DocumentWindow;
class ViewRepeater;

// The view values remembered for each content shown, by the content's
// identity.
class ViewProperties {
public:
    using Store = KvelProp::BasicProperties<KvelSys::Core::uni16string>;
    Store& For(const Content* content);
    bool Has(const Content* content) const;

private:
    std::map<uint64_t, Store> fStores;
};

class ContentViewer : public KvelDoc::CurrentChangedListener, public KvelDoc::DocumentListener {
public:
    // The page changes followed: changed as a whole, removed, inserted.
    enum : uint32_t { kPagesChanged = 0x400, kPagesRemoved = 0x800, kPagesInserted = 0x1000 };

    ContentViewer();
    // A subclass removes its layers in its own destructor: a layer told
    // that it goes may still ask its viewer for the geometry.
    ~ContentViewer() override;
    ContentViewer(const ContentViewer&) = delete;
    ContentViewer& operator=(const ContentViewer&) = delete;

    void CurrentDocumentChanged(Document* document) override {}
    void CurrentContentChanged(Content* content) override;

    virtual bool SetVisibleRect(const KvelObj::Rectangle& rect) = 0;
    virtual double GetZoom() = 0;
    virtual bool SetZoom(double zoom) = 0;
    virtual KvelObj::Point GetCenter() = 0;
    virtual bool CenterOn(const KvelObj::Point& point) = 0;
    virtual int32_t GetRotation() = 0;
    virtual bool SetRotation(int32_t degrees) = 0;
    virtual void ViewChanged(const KvelObj::Rectangle& rect) = 0;
    virtual KvelObj::Rectangle GetVisibleWorldRect() = 0;
    virtual KvelUI::KvelUIRect GetScreenRect() = 0;
    virtual KvelObj::Transformation GetTransformation() = 0;
    virtual double WorldLengthToScreen(int32_t length) = 0;
    virtual KvelUI::KvelUIPointD WorldToScreen(const KvelObj::Point& point) = 0;
    virtual KvelUI::KvelUIRect WorldRectToScreen(const KvelObj::Rectangle& rect) = 0;
    virtual int32_t ScreenLengthToWorld(double pixels) = 0;
    virtual KvelObj::Point ScreenToWorld(const KvelUI::KvelUIPointD& point) = 0;
    virtual KvelObj::Rectangle ScreenRectToWorld(const KvelUI::KvelUIRect& rect) = 0;
    virtual void RebuildSubpanes() = 0;
    virtual void InvalidateRect(const KvelUI::KvelUIRect& rect, ContentLayer* layer) = 0;
    virtual void BeginTextInput() {}
    virtual void EndTextInput() {}
    virtual void SetCursor(int32_t cursor) = 0;

    void DocumentChanged(Document* document, const DocumentChanges& changes) override;

    void SetWindow(DocumentWindow* window) { fWindow = window; }
    DocumentWindow* GetWindow() const { return fWindow; }
    Content* GetContent() const { return fContent; }
    void SetContent(Content* content);
    ViewProperties& GetViewProperties() { return fViewProperties; }
    ViewProperties::Store& GetContentProperties() { return fViewProperties.For(fContent); }

    // The viewer takes the layer. A name in use by another layer replaces
    // that one in its place; the same layer again is only told once more
    // that it is attached.
    void AddLayer(const std::string& name, ContentLayer* layer);
    // Before the layer of the first name (at the end when there is none).
    void InsertLayer(const std::string& before, const std::string& name, ContentLayer* layer);
    void RemoveLayer(const std::string& name);
    ContentLayer* FindLayer(const std::string& name) const;
    virtual void RemoveAllLayers();
    // Bottom first.
    std::vector<ContentLayer*> GetLayers() const;

    // At once for a duration of 0 (or less), else a flight of that many
    // seconds; whether the view changed (or the flight started).
    bool SetView(const KvelObj::Rectangle& rect, double seconds);
    // The flights under way.
    size_t GetFlightCount() const { return fFlights.size(); }

    // The rotation key that the view module publishes: its property 22.
    static KvelSys::Core::uni16string RotationKey();

private:
    friend class ViewRepeater;
    struct Entry {
        std::string name;
        ContentLayer* layer;
    };
    void Attach(ContentLayer* layer);
    void Detach(ContentLayer* layer);
    void NotifyViewChanged(const KvelObj::Rectangle& rect);
    void ShowPlaceholder(Document* document);
    void ForgetFlight(ViewRepeater* flight);

    DocumentWindow* fWindow = nullptr;
    Content* fContent = nullptr;
    std::vector<Entry> fLayers;
    ViewProperties fViewProperties;
    int32_t fRemovedPageIndex = -1;
    // The index of the shown page when it was last seen in its document.
    int32_t fShownPageIndex = -1;
    std::shared_ptr<FormContent> fPlaceholder;
    std::vector<ViewRepeater*> fFlights;
};

// Steps a viewer's visible area from one rectangle to another, eased, and
// zooming out in the middle of long moves. It ends at the target however
// late its last tick comes, and deletes itself then.
class ViewRepeater : public KvelUI::KvelUIRepeater {
public:
    static constexpr double kInterval = 0.02;
    static constexpr double kFraction = 0.3;

    ViewRepeater(ContentViewer* viewer, const KvelObj::Rectangle& start, const KvelObj::Rectangle& target,
                 double seconds);
    ~ViewRepeater() override;

    void Fire() override;
    // One step at that many seconds after the start; false after the last,
    // which has deleted the repeater.
    bool Tick(double elapsed);

    double GetDuration() const { return fDuration; }
    double GetZoomOut() const { return fZoomOut; }
    double GetMidpointFraction() const { return fMidpoint; }
    const KvelObj::Rectangle& GetMiddle() const { return fMiddle; }
    // The rectangle shown at that many seconds.
    KvelObj::Rectangle RectangleAt(double elapsed) const;

private:
    friend class ContentViewer;
    ContentViewer* fViewer;
    int64_t fStartMilliseconds;
    KvelObj::Rectangle fStart;
    KvelObj::Rectangle fTarget;
    KvelObj::Rectangle fMiddle;
    double fDuration;
    double fMidpoint = 0.5;
    double fZoomOut = 1;
};

// Whether the viewer the function yields shows the content (by the
// content's own equality) or a page of the document. An empty function
// raises std::bad_function_call.
struct ViewerShowsContent {
    ViewerShowsContent(std::function<ContentViewer*()> viewer, const Content* content)
        : fViewer(std::move(viewer)), fContent(content) {}
    bool operator()() const;
    std::function<ContentViewer*()> fViewer;
    const Content* fContent;
};

struct ViewerShowsDocument {
    ViewerShowsDocument(std::function<ContentViewer*()> viewer, const Document* document)
        : fViewer(std::move(viewer)), fDocument(document) {}
    bool operator()() const;
    std::function<ContentViewer*()> fViewer;
    const Document* fDocument;
};

}  // namespace UI
}  // namespace KvelDoc
