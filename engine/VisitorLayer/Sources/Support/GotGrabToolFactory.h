#pragma once
// The grab tool of the editors, through which actions take objects or a
// line of text from a page. The user interface installs a factory when it
// starts; without one no action offers a grab.
//
// The tool is a subject: an editor attaches itself and re-evaluates its grab
// buttons whenever the tool tells it that what can be grabbed changed.
#include <cstdint>

#include "GSubject.h"

class GODocument;
class GOFontResource;
class GotGrabbedObjects;
class GotGrabbedTextLine;

class GotGrabTool : public GSubject {
public:
    ~GotGrabTool() override;

    virtual int32_t GetSelectedObjectCount() = 0;
    // The selected objects: copies made for the target document (the table
    // owns them) or the objects themselves (not owned). Null when nothing
    // could be made; the caller owns the result.
    virtual GotGrabbedObjects* GrabObjects(bool copy, GODocument* target, int32_t cloneOption) = 0;
    virtual bool CanGrabTextLine() = 0;
    // Null when nothing could be made; the caller owns the result.
    virtual GotGrabbedTextLine* GrabTextLine() = 0;
    virtual bool CanGrabFont() = 0;
    // `font` holds one reference, which is released; it receives one
    // reference to the selected text's font (a copy for the target document
    // when asked), or none.
    virtual void GrabFont(GOFontResource*& font, bool copy, GODocument* target) = 0;
    // -1 when the current content is no page's.
    virtual int32_t GetCurrentPageIndex() = 0;
};

class GotGrabToolFactory {
public:
    GotGrabToolFactory() = default;
    GotGrabToolFactory(const GotGrabToolFactory&) = delete;
    GotGrabToolFactory& operator=(const GotGrabToolFactory&) = delete;
    virtual ~GotGrabToolFactory();

    // A new tool, owned by the caller; null when none could be made.
    virtual GotGrabTool* MakeTool() = 0;
};

// The process-wide factory: none at first. Setting one (or none) deletes
// the one set before; the hook owns the factory.
void SetGrabToolFactory(GotGrabToolFactory* factory);
GotGrabToolFactory* GetGrabToolFactory();
