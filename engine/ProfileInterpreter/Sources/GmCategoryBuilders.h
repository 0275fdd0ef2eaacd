#pragma once
// The category builders of a version-2 profile. Each reads the settings of
// its category and fills the lists it takes, checks before fixes; none
// fails on a stored value: a value it does not know clears the fully
// recognised flag and the builder goes on with its fallback.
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
