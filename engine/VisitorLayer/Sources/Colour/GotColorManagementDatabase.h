#pragma once
// The whole setting of the colour-management fix as its editor pane works
// on it: one category for all objects and, unless all objects are the same,
// one for images (the fix's parameters with the suffix "_Images"). The same
// pane serves a fix inside an action list and the colour-management
// settings of a preflight profile: each provides a concrete model.
//
// The pane fills a model in this order: SetAllObjectsSame; the objects
// category; the images category only when not all objects are the same;
// SetEngineType; SetUseBlackPointCompensation. A category is filled with
// SetCMMMode, SetSameAsSource, the source slots 0, 2, 4, 6,
// SetOverrideSourceProfiles, then, unless the target is the same as the
// source, the target slots 1, 3, 5, 7 and SetOverrideTargetProfiles, and
// last SetRenderingIntent.
//
// The pane hooks below give editor panes optional tools (the "Grab" button
// of the colour-management pane offers "Use color management preset" only
// with its tool). Nothing in the system sets them: the panes run without.
#include <cstdint>

class GotColorManagementCategoryDatabase;

class GotColorManagementDatabase {
public:
    explicit GotColorManagementDatabase(bool allObjectsSame) : allObjectsSame(allObjectsSame) {}
    virtual ~GotColorManagementDatabase();

    // The parameters without suffix.
    virtual GotColorManagementCategoryDatabase* GetObjectsCategory() = 0;
    // The parameters with the suffix "_Images".
    virtual GotColorManagementCategoryDatabase* GetImagesCategory() = 0;
    // Every field and the eight slot choices, one category onto the other.
    virtual void CopyObjectsToImages() = 0;
    virtual void CopyImagesToObjects() = 0;
    virtual void SetAllObjectsSame(bool value) { allObjectsSame = value; }
    virtual void SetEngineType(int32_t value) { engineType = value; }
    virtual void SetUseBlackPointCompensation(int32_t value) { useBlackPointCompensation = value; }

    bool allObjectsSame;
    int32_t engineType = 0;
    int32_t useBlackPointCompensation = 0;
};

// A tool an editor pane keeps; the factory behind a pane hook makes it.
class GotPaneTool {
public:
    virtual ~GotPaneTool();
};

class GotPaneToolFactory {
public:
    virtual ~GotPaneToolFactory();
    virtual GotPaneTool* CreateTool() = 0;
};

// The tool factories of the select-in-region, colour-remap,
// colour-management and colour panes; none when no tool is offered.
GotPaneToolFactory* GetSelectInRegionPaneHook();
GotPaneToolFactory* GetColorRemapPaneHook();
GotPaneToolFactory* GetColorManagementPaneHook();
GotPaneToolFactory* GetColorPaneHook();
