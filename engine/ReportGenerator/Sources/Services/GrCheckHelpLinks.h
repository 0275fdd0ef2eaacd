#pragma once
// Live-help links of reported checks: the help page of a check is chosen by
// its check name, a fixed text per visitor identity. Also the report
// layer's global texts and string tables, made when the layer starts and
// released when it stops.
#include <cstdint>

#include "GDict.h"
#include "GString.h"

// Where the host of the live-help service is configured: a preference of
// this group and key, empty by default. Without a host the address is its
// path and query alone, so no host is ever assumed.
extern const char* const kGrLiveHelpHostGroup;
extern const char* const kGrLiveHelpHostKey;

// The live-help address template: the configured host followed by
// "/livehelp/livehelp.php?param=%1&language=%2" ("%1" the check name, "%2"
// the language code).
GString GetLiveHelpAddressTemplate();

// The link of a check for `template` (a live-help address, product query
// included): `name` the check name in the engine's 8-bit default encoding,
// `link` the template with "%1" the check name and "%2" the current
// language code. False, both outputs untouched, for an identity without a
// check name.
bool GetCheckHelpLink(const GString& linkTemplate, int32_t visitorId, GString& name, GString& link);

// The template followed by "&product=" and the product, "&majornr=",
// "&minornr=" and "&buildnr=" with the installed flavour's major version,
// update value and build number (0 each while no flavour is installed).
void BuildLiveHelpAddress(const GString& product, GString& address);

// The report layer's string tables, global texts and help check name
// table; called once each by the layer's start-up and shut-down.
void InitReportGlobals();
void ReleaseReportGlobals();
bool AreReportGlobalsInitialized();

// The global texts (null while the globals are not made).
enum GrReportGlobalText : int32_t {
    kGrObjectLinkKind = 0,   // "2147483600"
    kGrActionLinkKind = 1,   // "2147483601"
    kGrEngineName = 2,       // "Wayhold"
    kGrHelpURLLinkKind = 3,  // "2147483605"
    kGrHelpNameLinkKind = 4, // "2147483606"
    kGrHelpActionName = 5,   // "ZQRN:ReportHelp"
    kGrReportGlobalTextCount = 6
};
const GString* GetReportGlobalText(GrReportGlobalText which);

// Visitor identity to check name, for the help cells of the section files:
// the check names and "VCheckCloseToPageEdge" (4504), which has no live-help
// link. Empty while the globals are not made.
const GDict<int32_t, GString>& GetHelpCheckNameTable();
