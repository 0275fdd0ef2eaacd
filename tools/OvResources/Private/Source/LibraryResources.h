#pragma once
// The engine's own resources that the build makes with the engine itself:
// the library's default report layout with its twelve icons, and the
// default preflight profile of the profile database. Each writer needs the
// engine started (framework, file layer, document model and visitors) and
// throws the engine's exception when it cannot write.
#include "GPathName.h"

// The layout's folder and file names under the resource folder.
extern const char kOrReportTemplateFolder[];  // "ReportTemplates/WayholdLibrary/Default"
extern const char kOrReportTemplateName[];    // "LibraryReportDefault.prefs"
extern const char kOrIconFileName[];          // "Icons.pdf"
// The default profile's name and its file in "DefaultPDFProfiles".
extern const char kOrDefaultProfileName[];
extern const char kOrDefaultProfileFile[];

// Twelve pages, one filled path of our own drawing each, in the order of the
// layout's icon keys: five big and five small item icons (fix, sign-off,
// warning, error, failure), then the help and the object link.
void WriteReportIcons(const GPathName& path);
// A PDF report layout of the layout's defaults that takes its icons from
// "Icons.pdf" beside it.
void WriteDefaultReportLayout(const GPathName& path);
// A new profile's defaults, saved through the profile editor, with the
// checks of the built categories on at the error level and fixes off:
// security (any encryption), document format, dates, annotations, actions
// and compressed object streams.
void WriteDefaultProfile(const GPathName& path);
// All three under the resource folder, their folders made when missing.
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
