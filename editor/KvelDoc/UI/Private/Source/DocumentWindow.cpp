/*
 * Puts the document-specific handlers in front of those of the base window. Toolbar events,
 * commands, command status and modal results are each offered to the document side first and fall
 * through to KvelUIWindow when it declines. Except for toolbar events, that first offer also needs
 * a document in the window.
 */
#include "DocumentWindow.h"

#include "Commands.h"
#include "Document.h"
#include "DocumentToolbar.h"
#include "KvelUIMenu.h"
#include "ViewOptionDispatcher.h"

namespace KvelDoc {
namespace UI {

// The caller's type bits are cleared before the document type is set, so the two types cannot mix.
DocumentWindow::DocumentWindow(uint32_t flags, uint32_t classTag, const char* collection)
    : KvelUIWindow((flags & ~KvelUI::kWindowTypeMask) | KvelUI::kWindowTypeDocument, classTag, collection) {
    SetToolbar(GetDocumentToolbar());
}

// The dispatcher keeps a raw pointer to the front window, which must not outlive this object.
DocumentWindow::~DocumentWindow() { ViewOptionDispatcher::Instance().ForgetWindow(this); }

Document* DocumentWindow::GetEditableDocument() const { return dynamic_cast<Document*>(GetDocument()); }

void* DocumentWindow::GetNativeHandle() const { return GetImp() ? GetImp()->GetNativeHandle() : nullptr; }

void DocumentWindow::HandleEvent(KvelUI::KvelUIEvent& event) {
    if (DispatchToolbarEvent(event, this)) return;
    KvelUIWindow::HandleEvent(event);
}

bool DocumentWindow::HandleCommand(uint32_t command) {
    if (GetDocument() && ExecuteDocumentCommand(command, this)) return true;
    return KvelUIWindow::HandleCommand(command);
}

bool DocumentWindow::UpdateCommandStatus(KvelUI::KvelUIMenuItem& item) {
    bool enabled = false;
    if (GetDocument() && GetDocumentCommandStatus(item.GetCommand(), this, enabled)) {
        if (enabled)
            item.Enable();
        else
            item.Disable();
        // A disabled command counts as answered too, so the base class cannot change its state
        // afterwards.
        return true;
    }
    return KvelUIWindow::UpdateCommandStatus(item);
}

void DocumentWindow::HandleModalResult(KvelUI::KvelUIModalizerObject* modalizer) {
    if (GetDocument() && DocumentCommandPaneEnded(modalizer, this)) return;
    KvelUIWindow::HandleModalResult(modalizer);
}

}  // namespace UI
}  // namespace KvelDoc
