#pragma once
// The category builders of a version-2 profile. Each reads the settings of
// its category and fills the lists it takes, checks before fixes; none
// fails on a stored value: a value it does not know clears the fully
// recognised flag and the builder goes on with its fallback.
#include <cstdint>

#include "GSharedObject.h"

class GOColorSpaceResource;
class GString;
class GOVisitorBase;
class GmProfile;
class GmVisitorList;

namespace GmCategoryBuilders {

// Document format (switch 1000): PDF version, compression, data format,
// Fast Web View, damaged file, binding, trapped key, PostScript 3, in this
// order.
void BuildDocumentFormat(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);

void BuildPDFVersion(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
void BuildCompression(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
void BuildDataFormat(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
void BuildFastWebView(GmProfile& profile, GmVisitorList& checks);
void BuildDamagedFile(GmProfile& profile, GmVisitorList& checks);
void BuildBinding(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
void BuildTrappedKey(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
void BuildPostScript3(GmProfile& profile, GmVisitorList& checks);

// Document information (switch 1001): title, subject, author, keywords,
// producer, creator, then the dates.
void BuildDocumentInformation(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);

// Security (switch 1002): the security type, then the permissions.
void BuildSecurity(GmProfile& profile, GmVisitorList& checks);

// Page geometry, built on every run; reads the switches 1003 (page box
// layout), 1004 (page size) and 1005 (page info: empty pages and page
// count) itself. The fixes of all three come before their checks.
void BuildPageGeometry(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);

// Fonts: names (switch 1016), embedding (1018), styles (1017) and types
// (1015), called in that order.
void BuildFontNames(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
void BuildFontEmbedding(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
void BuildFontStyles(GmProfile& profile, GmVisitorList& checks);
void BuildFontTypes(GmProfile& profile, GmVisitorList& checks);

// Text (switch 1019): the invisible-text fix among the early fixes; later
// the small-text checks, black and white text overprint, and the
// invisible-text check.
void BuildInvisibleTextFix(GmProfile& profile, GmVisitorList& fixes);
void BuildTextChecks(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);

// Images: compression (switch 1023; the fixes among the fixes, the checks
// after the document format), alternates and resolution (1022), position
// (1021).
void BuildImageCompressionFixes(GmProfile& profile, GmVisitorList& fixes);
void BuildImageCompressionChecks(GmProfile& profile, GmVisitorList& checks);
void BuildImageAlternatesFix(GmProfile& profile, GmVisitorList& fixes);
void BuildImageResolution(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
void BuildImagePosition(GmProfile& profile, GmVisitorList& checks);

// Placement on the page: objects outside a page box, then the safe type
// zone (switch 1005, after the page geometry); the page scaling factor and
// objects close to the page edge (switch 1033: the fixes among the first
// fixes, the checks after the safe type zone); annotations in the printable
// area (switch 1028, among the later fixes).
void BuildObjectsOutsideBox(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
void BuildSafeTypeZone(GmProfile& profile, GmVisitorList& checks);
void BuildPageSettingsFixes(GmProfile& profile, GmVisitorList& fixes);
void BuildPageSettingsChecks(GmProfile& profile, GmVisitorList& checks);
void BuildPrintableAreaAnnotationFix(GmProfile& profile, GmVisitorList& fixes);

// Output intent and default colours: the output-intent check and fix and
// the default colour spaces (switch 1029, unless PDF/X compliance is built),
// and the default-colour-space check built on every run after the ICC tag
// checks, for the ICC-colour check (1008, 11003) and the ICC tagging
// category (1010, 35001).
void BuildDefaultColorSpaceCheck(GmProfile& profile, GmVisitorList& checks);
void BuildOutputIntent(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
// Appends the one output-intent fix: with the characterization to fix and
// its condition but not the profile, the intent is written without
// profile; else with the profile to fix and its condition, with an empty
// characterization. The texts are copied, the profile shared.
void MakeOutputIntentFix(GmVisitorList& list, int32_t versionCode, bool fixCharacterization,
                         bool characterizationCondition, bool fixProfile, bool profileCondition, int32_t extra,
                         const GString& identifier, const GString& registryName, const GString& condition,
                         const GSharedObject<GOColorSpaceResource>& profile, bool log);

// Colour management: the colour-management fix with the presence check,
// built on every run before any other category; the ICC tagging fixes and
// the ICC tag checks (switch 1010).
void BuildColorManagementConversion(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
void BuildICCTaggingFixes(GmProfile& profile, GmVisitorList& fixes);
void BuildICCTagChecks(GmProfile& profile, GmVisitorList& checks);

// Colour conversion (switch 1008) and colour remapping (1007): the fixes
// among the fixes, the colour-type and ink-coverage checks later.
void BuildColorConversionFixes(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
void BuildColorRemappingFixes(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
void BuildColorTypes(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);

// Spot colours (switch 1009) and spot colours by name (1012).
void BuildSpotRemapFixes(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
void BuildSpotColorFixes(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
void BuildSpotNameChecks(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
void BuildSpotColorChecks(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);

// Colour set (switch 1011) and NChannel (1032).
void BuildColorSetFixes(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
void BuildNChannelFixes(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
void BuildColorSetChecks(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
void BuildNChannelChecks(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);

// Rendering parameters (switch 1013): transfer, halftone, undercolour
// removal, black generation, rendering intent, halftone phase.
void BuildRenderingParameters(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);

// The selection of paths and sub-paths (new, owned by the caller).
GOVisitorBase* NewSelectPaths();

// Line art (switch 1020): the invisible-path fix among the early fixes;
// later line width, path length, flatness and the invisible-path check.
void BuildInvisiblePathFix(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
void BuildLineArtChecks(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);

// Transparency (switch 1014, read again by both builders).
void BuildTransparencyFixes(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
void BuildTransparencyChecks(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);

// OPI (switch 1024) and annotations (1025).
void BuildOPI(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
void BuildAnnotationFixes(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
void BuildAnnotationChecks(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);

// Metadata and interactive content (switch 1026), object compression
// (1030), layers (1031) and screen colours (1007).
void BuildMetadataFixes(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
void BuildMetadataChecks(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
void BuildObjectCompression(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
void BuildLayers(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
void BuildScreenColorChecks(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);
// The single PDF/X checks of switch 1028 (PostScript, TrapNet, version
// key, separated pages, unknown keys, annotations in the page area), when
// the PDF/X compliance builder did not run.
void BuildPDFXKeys(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes);

}  // namespace GmCategoryBuilders
