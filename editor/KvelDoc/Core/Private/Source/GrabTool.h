#pragma once
// The editors' grab tool over the editable document: it answers from the
// current content and its selection, and hands the engine objects bound to
// the selected objects (or copies of them) to the engine's action editors.
// Its observers are told of every change of the current content.
#include <cstdint>
#include <functional>

#include "ChangesNotifier.h"
#include "GotGrabToolFactory.h"

class GODocument;

namespace KvelDoc {

class Content;
class Document;

class GrabTool : public GotGrabTool, public ContentListener {
public:
    // Brings a document's engine objects up to date before a grab.
    using CommitHook = std::function<void(Document&)>;
    // The engine document that grabbed text lines are copied into.
    using ScratchDocumentHook = std::function<GODocument*()>;

    GrabTool();
    ~GrabTool() override;

    int32_t GetSelectedObjectCount() override;
    GotGrabbedObjects* GrabObjects(bool copy, GODocument* target, int32_t cloneOption) override;
    bool CanGrabTextLine() override;
    GotGrabbedTextLine* GrabTextLine() override;
    bool CanGrabFont() override { return CanGrabTextLine(); }
    void GrabFont(GOFontResource*& font, bool copy, GODocument* target) override;
    int32_t GetCurrentPageIndex() override;

    void ContentChanged(Content* content, const ContentChanges& changes) override;

    // Without hooks nothing is committed and lines go to the current
    // document's engine document.
    static void SetCommitHook(const CommitHook& hook);
    static void SetScratchDocumentHook(const ScratchDocumentHook& hook);
};

class GrabToolFactory : public GotGrabToolFactory {
public:
    GotGrabTool* MakeTool() override;
};

}  // namespace KvelDoc
