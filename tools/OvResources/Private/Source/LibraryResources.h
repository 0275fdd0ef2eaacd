#pragma once
// The engine's own resources that the build makes with the engine itself:
// the library's default report layout with its twelve icons, and the
// preflight profiles of the profile database. Each writer needs the
// engine started (framework, file layer, document model and visitors) and
// throws the engine's exception when it cannot write.
#include <cstddef>
#include <string>
#include <vector>

#include "GPathName.h"
#include "GmtDefaultProfileChecks.h"

// The layout's folder and file names under the resource folder.
extern const char kOrReportTemplateFolder[];  // "ReportTemplates/WayholdLibrary/Default"
extern const char kOrReportTemplateName[];    // "LibraryReportDefault.prefs"
extern const char kOrIconFileName[];          // "Icons.pdf"
// The default profile's name and its file in "DefaultPDFProfiles".
extern const char kOrDefaultProfileName[];
extern const char kOrDefaultProfileFile[];
extern const char kOrProfileFolder[];  // "DefaultPDFProfiles"

// A profile the engine ships: its own name, its file in the profile folder
// (a name with "/" or ":" cannot stand as a file name) and the line that
// describes it.
struct OrShippedProfile {
    const char* name;
    const char* file;
    const char* description;
};

// The shipped profiles, the default first: the default, then PDF/A-1a,
// 1b, 2a, 2b, 2u, PDF/X-1a:2001, X-3:2002 and X-4.
const OrShippedProfile* ShippedProfiles(size_t& count);
// The shipped profile of that name (compared exactly), or null.
const OrShippedProfile* FindShippedProfile(const std::string& name);
// The settings that make the shipped profile out of a new profile's
// defaults. A standard's profile is check-only: its compliance run with
// every check at the error level, fixes off, and the information chapters
// (fonts, colours, images, OPI, page boxes, output intents) on.
std::vector<GmtProfileSetting> ShippedProfileSettings(const OrShippedProfile& profile);

// Twelve pages, one filled path of our own drawing each, in the order of the
// layout's icon keys: five big and five small item icons (fix, sign-off,
// warning, error, failure), then the help and the object link.
void WriteReportIcons(const GPathName& path);
// A PDF report layout of the layout's defaults that takes its icons from
// "Icons.pdf" beside it.
void WriteDefaultReportLayout(const GPathName& path);
// A version-2 profile of the name and description: a new profile's
// defaults with the settings, saved through the profile editor. It is
// written under a hidden name beside `path` and renamed to it only when it
// is whole and the profile interpreter builds its run completely; else
// nothing is left at either name and the engine's exception is thrown.
void WriteProfile(const GPathName& path, const char* name, const char* description,
                  const std::vector<GmtProfileSetting>& settings);
// The shipped profile into its file in the folder.
void WriteShippedProfile(const GPathName& folder, const OrShippedProfile& profile);
// The layout, its icons and every shipped profile under the resource
// folder, their folders made when missing.
void WriteLibraryResources(const GPathName& resources);

// Starts and stops what the writers need, for a program that does nothing
// else.
class LibraryResourcesEngine {
public:
    LibraryResourcesEngine();
    ~LibraryResourcesEngine();
    LibraryResourcesEngine(const LibraryResourcesEngine&) = delete;
    LibraryResourcesEngine& operator=(const LibraryResourcesEngine&) = delete;
};
