#pragma once
// The engine's own resources that the build makes with the engine itself:
// the library's default report layout with its twelve icons, the preflight
// profiles of the profile database and the action lists of the action-list
// database. Each writer needs the engine started (framework, file layer,
// document model and visitors) and throws the engine's exception when it
// cannot write.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "GPathName.h"
#include "GmtDefaultProfileChecks.h"

class GOVisitorBase;

// The layout's folder and file names under the resource folder.
extern const char kOrReportTemplateFolder[];  // "ReportTemplates/WayholdLibrary/Default"
extern const char kOrReportTemplateName[];    // "LibraryReportDefault.prefs"
extern const char kOrIconFileName[];          // "Icons.pdf"
extern const char kOrAnnotatedTemplateName[];  // "AnnotatedReportDefault.prefs"
// The default profile's name and its file in "DefaultPDFProfiles".
extern const char kOrDefaultProfileName[];
extern const char kOrDefaultProfileFile[];
extern const char kOrProfileFolder[];     // "DefaultPDFProfiles"
extern const char kOrActionListFolder[];  // "DefaultActionLists"
// The CMYK output condition the action lists convert to and write as
// output intent, in the resource folder: a FOGRA39 profile made at build
// time from the characterization data of icc-profiles-free.
extern const char kOrCMYKProfileFile[];  // "ICC/FOGRA39L coated (colprof).icc"

// A file the engine ships in one of its resource folders: its own name, its
// file in that folder (a name with "/" or ":" cannot stand as a file name)
// and the line that describes it.
struct OrShippedFile {
    const char* name;
    const char* file;
    const char* description;
};
using OrShippedProfile = OrShippedFile;

// What a shipped file is: a profile in kOrProfileFolder or an action list in
// kOrActionListFolder.
enum class OrShippedKind { kProfile, kActionList };

// The shipped files of the kind, in the order they are listed.
const OrShippedFile* ShippedFiles(OrShippedKind kind, size_t& count);
// The shipped file of the kind and that name (compared exactly), or null.
const OrShippedFile* FindShippedFile(OrShippedKind kind, const std::string& name);

// The shipped profiles, the default first: the default, then PDF/A-1a,
// 1b, 2a, 2b, 2u, PDF/X-1a:2001, X-3:2002 and X-4.
inline const OrShippedProfile* ShippedProfiles(size_t& count) { return ShippedFiles(OrShippedKind::kProfile, count); }
inline const OrShippedProfile* FindShippedProfile(const std::string& name) {
    return FindShippedFile(OrShippedKind::kProfile, name);
}
// The shipped action lists: "Embed missing fonts", "Remove annotations,
// actions and JavaScript", "Compress streams and objects", "Convert colours
// to the output intent (CMYK)" and "Prepare for PDF/X-4". Their files lie in
// kOrActionListFolder.
inline const OrShippedFile* ShippedActionLists(size_t& count) { return ShippedFiles(OrShippedKind::kActionList, count); }
inline const OrShippedFile* FindShippedActionList(const std::string& name) {
    return FindShippedFile(OrShippedKind::kActionList, name);
}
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
// The annotated report's layout: every default its settings write, so
// that a report made with it never rewrites it.
void WriteDefaultAnnotatedReportLayout(const GPathName& path);
// A version-2 profile of the name and description: a new profile's
// defaults with the settings, saved through the profile editor. It is
// written under a hidden name beside `path` and renamed to it only when it
// is whole and the profile interpreter builds its run completely; else
// nothing is left at either name and the engine's exception is thrown.
void WriteProfile(const GPathName& path, const char* name, const char* description,
                  const std::vector<GmtProfileSetting>& settings);
// The shipped profile into its file in the folder.
void WriteShippedProfile(const GPathName& folder, const OrShippedProfile& profile);

// The actions of a shipped action list after its first, "Select all", each
// with its report logging on. The colour actions carry the CMYK profile of
// the file.
std::vector<std::unique_ptr<GOVisitorBase>> ShippedActionListActions(const OrShippedFile& list,
                                                                     const GPathName& cmykProfile);
// An action list of the name and description made through the action-list
// database's client, which starts it with "Select all", followed by the
// actions, each stored with its settings. Written like a profile: under a
// hidden name, renamed to `path` only when it is whole and every action
// builds back from it; else nothing is left and the engine's exception is
// thrown.
void WriteActionList(const GPathName& path, const char* name, const char* description,
                     const std::vector<std::unique_ptr<GOVisitorBase>>& actions);
// The shipped action list into its file in the folder.
void WriteShippedActionList(const GPathName& folder, const OrShippedFile& list, const GPathName& cmykProfile);

// The CMYK profile into its place in the resource folder, checked to be a
// readable CMYK profile.
void InstallCMYKProfile(const GPathName& resources, const GPathName& source);
// The layout, its icons, every shipped profile and every shipped action
// list under the resource folder, their folders made when missing. The
// CMYK profile must already be there (the build puts it there).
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
