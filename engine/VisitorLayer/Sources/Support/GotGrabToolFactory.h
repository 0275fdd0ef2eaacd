#pragma once
// The grab tool of the editors, through which actions take objects or a
// line of text from a page. The user interface installs a factory when it
// starts; without one no action offers a grab.
class GotGrabTool {
public:
    virtual ~GotGrabTool();
};

class GotGrabToolFactory {
public:
    GotGrabToolFactory() = default;
    GotGrabToolFactory(const GotGrabToolFactory&) = delete;
    GotGrabToolFactory& operator=(const GotGrabToolFactory&) = delete;
    virtual ~GotGrabToolFactory();

    // A new tool, owned by the caller.
    virtual GotGrabTool* MakeTool() = 0;
};

// The process-wide factory: none at first. Setting one (or none) deletes
// the one set before; the hook owns the factory.
void SetGrabToolFactory(GotGrabToolFactory* factory);
GotGrabToolFactory* GetGrabToolFactory();
