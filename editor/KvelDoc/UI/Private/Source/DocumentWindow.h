#pragma once
// The window kind that shows a document's content: it shows the shared
// document toolbar, hands the toolbar's events to the item providers, and
// answers menu commands through the document command registry while it
// shows a document. The content viewer it holds is owned by its panes.
#include <cstdint>

#include "KvelUIWindow.h"

namespace KvelDoc {
class Document;
namespace UI {

class ContentViewer;

class DocumentWindow : public KvelUI::KvelUIWindow {
public:
    // A window of the document type (the type bits of the flags are set).
    DocumentWindow(uint32_t flags, uint32_t classTag, const char* collection);
    ~DocumentWindow() override;

    ContentViewer* GetContentViewer() const { return fViewer; }
    void SetContentViewer(ContentViewer* viewer) { fViewer = viewer; }
    // The document shown when it is an editable document, else null.
    Document* GetEditableDocument() const;
    void* GetNativeHandle() const;

    void HandleEvent(KvelUI::KvelUIEvent& event) override;
    bool HandleCommand(uint32_t command) override;
    bool UpdateCommandStatus(KvelUI::KvelUIMenuItem& item) override;
    void HandleModalResult(KvelUI::KvelUIModalizerObject* modalizer) override;

private:
    ContentViewer* fViewer = nullptr;
};

}  // namespace UI
}  // namespace KvelDoc
