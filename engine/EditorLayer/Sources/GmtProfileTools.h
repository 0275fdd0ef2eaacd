#pragma once
// The start and stop of the profile and report tools, and the remembered
// answers of the browser's export question ("This file is not protected with
// a password ... continue anyway?") for profiles and action lists.
#include <cstdint>

// Counted: the first start registers the file-database clients of profiles
// (kind 2) and action lists (kind 5) and the editors' texts; the last stop
// deletes the export callbacks' context.
void StartUpProfileAndReportTools();
void ShutDownProfileAndReportTools();

constexpr const char* kGmtExportGroup = "ControlPanelDialogStates";
constexpr const char* kGmtExportProfileKey = "AllowedToExportPDFProfileWithoutPassword";
constexpr const char* kGmtExportActionListKey = "AllowedToExportActionListWithoutPassword";

// 2 export without asking, 0 refuse without asking, 1 ask: "true", "false"
// and anything else (compared exactly).
int32_t ReadExportChoice(const char* key);
// Stores 2 as "true", 0 as "false", anything else as "ask", then sends the
// preferences-changed signal.
void WriteExportChoice(const char* key, int32_t answer);

// What the alert hands back to its callbacks; the callbacks ignore it.
struct GmtExportCallbackContext {};
GmtExportCallbackContext* ExportCallbackContext();

// The alert's callbacks, bound to the two keys.
int32_t ReadProfileExportChoice(void* context);
void WriteProfileExportChoice(void* context, int32_t answer);
int32_t ReadActionListExportChoice(void* context);
void WriteActionListExportChoice(void* context, int32_t answer);
