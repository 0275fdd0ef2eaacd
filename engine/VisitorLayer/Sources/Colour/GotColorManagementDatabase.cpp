/*
 * Keeps the four pane hooks as file-local pointers that start out null and are reached through the
 * getters, and holds the destructors of the abstract model and tool classes. A caller has to test
 * a hook for null before asking it for a tool.
 */
#include "GotColorManagementDatabase.h"

namespace {
GotPaneToolFactory* gGotSelectInRegionPaneHook = nullptr;
GotPaneToolFactory* gGotColorRemapPaneHook = nullptr;
GotPaneToolFactory* gGotColorManagementPaneHook = nullptr;
GotPaneToolFactory* gGotColorPaneHook = nullptr;
}  // namespace

GotColorManagementDatabase::~GotColorManagementDatabase() = default;
GotPaneTool::~GotPaneTool() = default;
GotPaneToolFactory::~GotPaneToolFactory() = default;

GotPaneToolFactory* GetSelectInRegionPaneHook() { return gGotSelectInRegionPaneHook; }
GotPaneToolFactory* GetColorRemapPaneHook() { return gGotColorRemapPaneHook; }
GotPaneToolFactory* GetColorManagementPaneHook() { return gGotColorManagementPaneHook; }
GotPaneToolFactory* GetColorPaneHook() { return gGotColorPaneHook; }
