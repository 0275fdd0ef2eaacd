// The registry against the identity table of this layer's classes and the
// core editing visitors: every identity of what is made has a prototype of
// the class that carries it (the class itself, or a declared placeholder
// under its name), so a class that is built but never registered fails
// here; what is not made yet is named in a table of its own; and a class
// that is built is never also filed as a declared placeholder.
#include <gtest/gtest.h>

#include "GString.h"
#include "GStringTable.h"

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "GOVDeclaredVisitor.h"
#include "GOVDocumentTestSupport.h"
#include "GOVRegistry.h"
#include "GOVisitorBase.h"

namespace {

// Drives GOVRegistry::Find from two hand-kept tables of class names and identity codes and
// compares each prototype it returns with the row that asked for it. The first table holds what is
// expected and the second holds the name and code pairs excused from it, so the two have to be
// edited together. One helper answers whether a pair is excused, another turns a prototype into a
// class name and a flag for placeholders. Lookups start from the tables, so a new identity is
// checked only once it has a row. The tests share just the constant tables and the registry, and
// do not depend on each other's order.
struct GOVRIRow {
    // Points at a string literal, so it needs no freeing. It has to be spelled exactly as the
    // class is declared, because it is compared with the demangled type name or with the name a
    // placeholder reports. Comparisons go through std::string, since two equal literals need not
    // share an address.
    const char* fClass;
    // One class may carry several codes, and each is looked up on its own: GOVSelectPages lists
    // 1231 and 2043 and so needs two successful lookups. A row with an empty list would pass every
    // test without checking a thing.
    std::vector<int32_t> fCodes;
};

// Each class with every identity it carries.
const GOVRIRow kGOVRIRows[] = {
    {"GOVAddArbitraryObject", {2013}},
    {"GOVAddBackground", {4306}},
    {"GOVAddPageBoxMarks", {4703}},
    {"GOVAddPageNumber", {2015}},
    {"GOVAddPages", {3114}},
    {"GOVAddRegistrationMarks", {4711}},
    {"GOVAddSimpleObject", {2058}},
    {"GOVChangeAddImageAlternates", {3231}},
    {"GOVChangeAngle", {4300}},
    {"GOVChangeAnnotFlags", {2064}},
    {"GOVChangeAnnotPrintSetting", {3181}},
    {"GOVChangeApplyDeviceLink", {4520}},
    {"GOVChangeApplyPageRotation", {4341}},
    {"GOVChangeApplyTR", {3185}},
    {"GOVChangeAspectRatio", {4301}},
    {"GOVChangeBinding", {2086}},
    {"GOVChangeCharSpacing", {1014}},
    {"GOVChangeCleanRes", {4336}},
    {"GOVChangeClosePath", {1083}},
    {"GOVChangeCloseToPageEdge", {4505}},
    {"GOVChangeColorManagement", {2095}},
    {"GOVChangeColorRemap", {2069}},
    {"GOVChangeColorSet", {3192}},
    {"GOVChangeColorUI", {2009}},
    {"GOVChangeCombinePaths", {1085}},
    {"GOVChangeConvertAltToCMYK", {3186}},
    {"GOVChangeConvertColor", {2007}},
    {"GOVChangeCreateVarnish", {2060}},
    {"GOVChangeCropImageToClip", {4725}},
    {"GOVChangeDash", {1012}},
    {"GOVChangeDeIndex", {4722}},
    {"GOVChangeDefaultColors", {3200}},
    {"GOVChangeDocumentDates", {3111}},
    {"GOVChangeDocumentEncoding", {3137}},
    {"GOVChangeDocumentID", {4330}},
    {"GOVChangeDocumentInfo", {2048}},
    {"GOVChangeEmbedFont", {1034, 1036, 1038, 1039, 3196}},
    {"GOVChangeExtGState", {2073}},
    {"GOVChangeFillStroke", {1007}},
    {"GOVChangeFillType", {2001}},
    {"GOVChangeFitPageToRowsCols", {3169}},
    {"GOVChangeFlatness", {1057}},
    {"GOVChangeFont", {1019}},
    {"GOVChangeFontMetadata", {4751}},
    {"GOVChangeFontWidths", {4508}},
    {"GOVChangeGrayToCMYKBlack", {4519}},
    {"GOVChangeICCTagColor", {2066}},
    {"GOVChangeImageCompression", {2092}},
    {"GOVChangeImageResolution", {2052}},
    {"GOVChangeInvalidCharacters", {4766}},
    {"GOVChangeLayering", {1113}},
    {"GOVChangeLineCap", {1008}},
    {"GOVChangeLineJoin", {1009}},
    {"GOVChangeLineWidth", {1010}},
    {"GOVChangeMakeMask", {1117}},
    {"GOVChangeMatrix", {1002}},
    {"GOVChangeMetadataConsistent", {4382}},
    {"GOVChangeMiterLimit", {1011}},
    {"GOVChangeMove", {4308}},
    {"GOVChangeMoveBoxToOrigin", {2056}},
    {"GOVChangeMovePageBox", {4729}},
    {"GOVChangeNormalizeBox", {4518}},
    {"GOVChangeNormalizePageRotateKey", {4701}},
    {"GOVChangeNothing", {10000}},
    {"GOVChangeOC", {4361}},
    {"GOVChangeOCFlatten", {4364}},
    {"GOVChangeOCVisibility", {4362}},
    {"GOVChangeOPM", {3232}},
    {"GOVChangeOpenPath", {1082}},
    {"GOVChangeOpiInfo", {2061}},
    {"GOVChangeOptOnAllSeps", {4321}},
    {"GOVChangeOptionalContent", {4763}},
    {"GOVChangeOverprint", {1003, 1016, 1017}},
    {"GOVChangePDFAVersionKey", {4749}},
    {"GOVChangePDFAXMPSchemas", {4741}},
    {"GOVChangePDFInfoDate", {2072}},
    {"GOVChangePDFVersion", {3207}},
    {"GOVChangePDFX3DeviceColors", {4325}},
    {"GOVChangePDFX4XMPPrefixes", {4412}},
    {"GOVChangePDFX4pOutpIntToX4", {4414}},
    {"GOVChangePDFXOutputIntent", {3173}},
    {"GOVChangePDFXVersionKey", {3168}},
    {"GOVChangePageBlendCS", {3145}},
    {"GOVChangePageBox", {1044, 1045, 1046, 1047, 1048, 3115, 3116, 3129, 3130, 3131, 3132}},
    {"GOVChangePageBoxLayout", {3178}},
    {"GOVChangePageOrientation", {3165}},
    {"GOVChangePageRotation", {4340}},
    {"GOVChangePathDrawingSpace", {4612}},
    {"GOVChangePointSize", {1013}},
    {"GOVChangePosition", {2003}},
    {"GOVChangeProcessToSpot", {4339}},
    {"GOVChangeReleaseMask", {1118}},
    {"GOVChangeRemapAltCS", {4338}},
    {"GOVChangeRemapSpot", {3191}},
    {"GOVChangeRemoveActions", {3212}},
    {"GOVChangeRemoveAlternates", {3134}},
    {"GOVChangeRemoveBG", {1028, 1029, 1030}},
    {"GOVChangeRemoveCWInfo", {2101}},
    {"GOVChangeRemoveExternalStreams", {4320}},
    {"GOVChangeRemoveFromOC", {4516}},
    {"GOVChangeRemoveHT", {1025, 1026, 1027}},
    {"GOVChangeRemoveHTP", {3189}},
    {"GOVChangeRemoveICCTagColor", {2074}},
    {"GOVChangeRemoveJavascript", {3204}},
    {"GOVChangeRemoveLZWCompression", {4611}},
    {"GOVChangeRemoveMetaInfo", {2050}},
    {"GOVChangeRemoveNChannel", {3303}},
    {"GOVChangeRemoveNonPDFXHT", {4314}},
    {"GOVChangeRemoveOPI", {2075}},
    {"GOVChangeRemoveTR", {1022, 1023, 1024}},
    {"GOVChangeRemoveTrans", {3133}},
    {"GOVChangeRemoveUCR", {1031, 1032, 1033}},
    {"GOVChangeRemoveUnusedDests", {3187}},
    {"GOVChangeRenameSpot", {3161}},
    {"GOVChangeRenderPage", {4744}},
    {"GOVChangeRenderSandwich", {4761}},
    {"GOVChangeRenderingIntent", {1018, 3190}},
    {"GOVChangeRotate", {2057}},
    {"GOVChangeRotateSelection", {4309}},
    {"GOVChangeScaleEntirePage", {4303}},
    {"GOVChangeSelectionToForm", {4305}},
    {"GOVChangeSetBoxFromMarks", {4511}},
    {"GOVChangeSmoothness", {1059}},
    {"GOVChangeSplitInCharacters", {1100}},
    {"GOVChangeSplitInWords", {1101}},
    {"GOVChangeSplitPath", {1086}},
    {"GOVChangeSpotColor", {1042}},
    {"GOVChangeSpotSuffix", {3184}},
    {"GOVChangeStripOpenType", {4700}},
    {"GOVChangeStrokeAdjustment", {1058}},
    {"GOVChangeSubstituteFont", {1040}},
    {"GOVChangeTextToOutlines", {4302}},
    {"GOVChangeTransformPage", {1049, 1050, 1051, 1052, 1053, 1054, 1056, 2017, 2018, 2067, 2068}},
    {"GOVChangeTransformPageBox", {4702}},
    {"GOVChangeTransparency", {3124}},
    {"GOVChangeTrappedFlag", {2049}},
    {"GOVChangeViewerPreferences", {4318}},
    {"GOVChangeWordSpacing", {1015}},
    {"GOVChangeXMPFileIdentifiers", {4409}},
    {"GOVCheckAccessControl", {4388}},
    {"GOVCheckActions", {3211}},
    {"GOVCheckActionsByType", {4606}},
    {"GOVCheckAdditionalActions", {4607}},
    {"GOVCheckAltPresentations", {4392}},
    {"GOVCheckAnnotFlags", {4605}},
    {"GOVCheckAnnotInArea", {3210, 4322}},
    {"GOVCheckAnnotPrintSetting", {3180}},
    {"GOVCheckAnnotationType", {2022}},
    {"GOVCheckAppearances", {4608}},
    {"GOVCheckBinding", {3113}},
    {"GOVCheckBitsPerChannel", {3240}},
    {"GOVCheckBlackGeneration", {1174, 1175, 1176}},
    {"GOVCheckBlendModes", {4391}},
    {"GOVCheckByFontName", {3126}},
    {"GOVCheckCMYKInkCoverage", {1152, 1153, 4721}},
    {"GOVCheckCallbackOPI", {1205}},
    {"GOVCheckCityFonts", {3128}},
    {"GOVCheckCloseToPageEdge", {4504}},
    {"GOVCheckColorSet", {3193}},
    {"GOVCheckColorSpaceMismatch", {4765}},
    {"GOVCheckColorType", {1135, 1136, 1137, 1138, 1139, 1140, 1141, 1142, 1143, 1144, 1240, 2078}},
    {"GOVCheckComprObjStreams", {3242}},
    {"GOVCheckContentCompression", {2098}},
    {"GOVCheckCropMarks", {4512}},
    {"GOVCheckDefaultColors", {3202}},
    {"GOVCheckDeprecatedXMPAttr", {4387}},
    {"GOVCheckDeviceNAttr", {4400}},
    {"GOVCheckDeviceNColorants", {4370}},
    {"GOVCheckDeviceNProcessCS", {4371}},
    {"GOVCheckDiffPageBoxes", {1203, 1204}},
    {"GOVCheckDocDataFormat", {1167}},
    {"GOVCheckDocEncryption", {2089}},
    {"GOVCheckDocNeedsPostScript3", {3183}},
    {"GOVCheckDocPermissions", {1155, 1156, 1157, 1158, 3101, 3102, 3103, 3104, 3105}},
    {"GOVCheckDocumentDates", {3110}},
    {"GOVCheckDocumentFlags", {1161, 1162}},
    {"GOVCheckDocumentID", {4316}},
    {"GOVCheckEmptyPages", {1191}},
    {"GOVCheckExternalLink", {3182}},
    {"GOVCheckExternalStreams", {4319}},
    {"GOVCheckFileSpecKeys", {4753}},
    {"GOVCheckEmbeddedPDFA", {4791}},
    {"GOVCheckFileSpecs", {4403}},
    {"GOVCheckFlatness", {3141}},
    {"GOVCheckFlipped", {1127}},
    {"GOVCheckFontArtificial", {1186, 1187, 1188}},
    {"GOVCheckFontComplSubset", {1184, 1185}},
    {"GOVCheckFontEmbedded", {1180, 1181, 1182, 1183}},
    {"GOVCheckFontEncoding", {4603}},
    {"GOVCheckFontLicense", {4523}},
    {"GOVCheckFontMetadata", {4752}},
    {"GOVCheckFontToUnicode", {4748}},
    {"GOVCheckFontType", {1128, 1129, 1130, 1131, 1132, 3304, 3305}},
    {"GOVCheckFontVendor", {3188}},
    {"GOVCheckFontWidths", {4507}},
    {"GOVCheckGlyphSet", {4726}},
    {"GOVCheckHalftone", {1171, 1172, 1173}},
    {"GOVCheckHalftonePhase", {3162}},
    {"GOVCheckHeaderGarbage", {4514}},
    {"GOVCheckHighASCIIBytesInHeader", {4610}},
    {"GOVCheckICCDiffOutputIntent", {4405}},
    {"GOVCheckICCProfileVersion", {4328}},
    {"GOVCheckICCComponents", {4792}},
    {"GOVCheckTransparentPageBlendCS", {4793}},
    {"GOVCheckICCTag", {3171}},
    {"GOVCheckICMPresent", {3166}},
    {"GOVCheckImageAlternates", {3127}},
    {"GOVCheckImageCompression", {3147}},
    {"GOVCheckImageFilters", {2088}},
    {"GOVCheckImageInterpolate", {4732}},
    {"GOVCheckInfoString", {1159, 1160}},
    {"GOVCheckInkCoverage", {4731}},
    {"GOVCheckInvalidCharacters", {4407}},
    {"GOVCheckInvisible", {3138}},
    {"GOVCheckJavascript", {3203}},
    {"GOVCheckLineWidth", {3140}},
    {"GOVCheckLogSelection", {2079}},
    {"GOVCheckMaxEffectiveRes", {1134, 1149, 1151}},
    {"GOVCheckMediaBoxOrigin", {4502}},
    {"GOVCheckMetaData", {3150, 3151, 3152, 3153, 3155}},
    {"GOVCheckMetadataConsistent", {4381}},
    {"GOVCheckMetadataDate", {4398}},
    {"GOVCheckMetadataFilter", {4384}},
    {"GOVCheckMetadataPresent", {4734}},
    {"GOVCheckMetadataType", {4746}},
    {"GOVCheckNaturalLanguage", {4797}},
    {"GOVCheckMetadataWellFormed", {4402}},
    {"GOVCheckMinEffectiveRes", {1133, 1148, 1150}},
    {"GOVCheckMissingCharacters", {4324}},
    {"GOVCheckModernCompression", {1166}},
    {"GOVCheckNChannel", {4337}},
    {"GOVCheckNameEncoding", {4395}},
    {"GOVCheckNameTree", {4600}},
    {"GOVCheckNumPages", {1163}},
    {"GOVCheckNumSeparations", {3159}},
    {"GOVCheckNumSpotColors", {1145}},
    {"GOVCheckNumberOfPathsOnPage", {4743}},
    {"GOVCheckOCVisibility", {4366}},
    {"GOVCheckOPIType", {1190}},
    {"GOVCheckObjectOutsideBox", {3108}},
    {"GOVCheckOpenTypeEmbedded", {3301}},
    {"GOVCheckOptionalContent", {3244}},
    {"GOVCheckOverprint", {3135, 3136}},
    {"GOVCheckOverprintMode", {4401}},
    {"GOVCheckPDFAFileStructure", {4728}},
    {"GOVCheckPDFAVersionKey", {4750}},
    {"GOVCheckPDFAXMPSchemas", {4613}},
    {"GOVCheckPDFVersion", {1120}},
    {"GOVCheckPDFX4TrueTypeFont", {4379}},
    {"GOVCheckPDFX4XMPPrefixes", {4411}},
    {"GOVCheckPDFXHalftone", {4313}},
    {"GOVCheckPDFXJPXImage", {4396}},
    {"GOVCheckPDFXOC", {4399}},
    {"GOVCheckPDFXOutputIntent", {3174}},
    {"GOVCheckPDFXStreamFilters", {4397}},
    {"GOVCheckPDFXTrapnet", {3170}},
    {"GOVCheckPDFXVersionKey", {3167}},
    {"GOVCheckPS", {1189}},
    {"GOVCheckPageBox", {1192, 1193, 1194, 1195, 1196, 1197, 1198, 1199, 1200, 1201}},
    {"GOVCheckPageBoxLayout", {3172}},
    {"GOVCheckPageBoxProps", {3119, 3120, 3121, 3122}},
    {"GOVCheckPageFormat", {3123}},
    {"GOVCheckPageHasBlendCS", {3144}},
    {"GOVCheckPageOrientation", {3164}},
    {"GOVCheckPageRotation", {4501}},
    {"GOVCheckPagesSameSize", {1164}},
    {"GOVCheckPathLength", {1123}},
    {"GOVCheckPdfxidXMPNamespace", {4385}},
    {"GOVCheckPrintingOrder", {4383}},
    {"GOVCheckReferenceXObjects", {4389}},
    {"GOVCheckRenderingIntent", {1154}},
    {"GOVCheckRotated", {1124}},
    {"GOVCheckSafeTypeZone", {3117}},
    {"GOVCheckScalingFactor", {3306}},
    {"GOVCheckSeparatedPage", {3205}},
    {"GOVCheckSkewed", {1125}},
    {"GOVCheckSolidities", {4375}},
    {"GOVCheckSpotAltSpace", {3157}},
    {"GOVCheckSpotAmbiguity", {1146}},
    {"GOVCheckSpotByName", {3156}},
    {"GOVCheckSpotEquivalence", {4377}},
    {"GOVCheckSpotSuffix", {3158}},
    {"GOVCheckStructureTypes", {4796}},
    {"GOVCheckSubPageNavigation", {4393}},
    {"GOVCheckTaggedStructure", {4795}},
    {"GOVCheckTextPointSize", {1121, 1122, 1147, 4720}},
    {"GOVCheckTrailingGarbage", {4727}},
    {"GOVCheckTransfer", {1168, 1169, 1170, 4329, 4415}},
    {"GOVCheckTransparency", {3004}},
    {"GOVCheckTrappedFlag", {3125}},
    {"GOVCheckType0CMap", {4601}},
    {"GOVCheckType2CIDToGIDMap", {4602}},
    {"GOVCheckURL", {4762}},
    {"GOVCheckUnderColorRemoval", {1177, 1178, 1179}},
    {"GOVCheckUnknown", {3208}},
    {"GOVCheckUnusedDests", {3154}},
    {"GOVCheckViewerPreferences", {4317}},
    {"GOVCheckXFAForm", {4394}},
    {"GOVCheckXMPFileIdentifiers", {4386}},
    {"GOVCheckXYScalingDifference", {1126}},
    {"GOVCompressStreams", {2100}},
    {"GOVCosmeticGroup", {4724}},
    {"GOVDefaultRemove", {1021}},
    {"GOVDefaultRemovePages", {2076}},
    {"GOVIndexImage", {2099}},
    {"GOVInformColorRetouch", {1211}},
    {"GOVInformColors", {1207}},
    {"GOVInformFilterFormatCompr", {1208}},
    {"GOVInformFonts", {1209}},
    {"GOVInformImages", {1210}},
    {"GOVInformOPI", {1212}},
    {"GOVInformOutputIntent", {4333}},
    {"GOVInformPageBoxes", {4331}},
    {"GOVInformPages", {1213}},
    {"GOVMoveObjectsInOutBox", {3176, 3177}},
    {"GOVRemoveAnnot", {2065}},
    {"GOVRemoveComprObjStreams", {3243}},
    {"GOVRemoveEmptyPages", {1043}},
    {"GOVRemoveFormFields", {3163}},
    {"GOVRemoveInvisible", {3139}},
    {"GOVRemoveMarkedContent", {3160}},
    {"GOVRemovePSX", {1041}},
    {"GOVRemoveScalingFactor", {3307, 3309}},
    {"GOVResetReportContext", {4327}},
    {"GOVSelectAnnotAppearanceContentsFromAnnot", {4754}},
    {"GOVSelectAnnotation", {2062}},
    {"GOVSelectAnnotationByFlags", {4604}},
    {"GOVSelectAnnotationByPrint", {3179}},
    {"GOVSelectBlackGeneration", {4197}},
    {"GOVSelectBlendModes", {4390}},
    {"GOVSelectByBinding", {3112}},
    {"GOVSelectByColorSpace", {2104}},
    {"GOVSelectByDocDataFormat", {4224}},
    {"GOVSelectByDocInfo", {3100}},
    {"GOVSelectByFontName", {1230}},
    {"GOVSelectByICCTagSubType", {4335}},
    {"GOVSelectByImageResolution", {4332}},
    {"GOVSelectByOutputIntentCS", {4404}},
    {"GOVSelectByOverprint", {2103}},
    {"GOVSelectByPDFVersion", {3206}},
    {"GOVSelectByPageBox", {4220}},
    {"GOVSelectByPageBoxLayout", {4210}},
    {"GOVSelectByPageBoxProps", {3118}},
    {"GOVSelectByPageFormat", {4223}},
    {"GOVSelectByPageOrientation", {4211}},
    {"GOVSelectByPageSize", {4212}},
    {"GOVSelectByPathLength", {4219}},
    {"GOVSelectByRenderingIntent", {3149}},
    {"GOVSelectByTrappedFlag", {3109}},
    {"GOVSelectCMYKInkCoverage", {4334}},
    {"GOVSelectClippedObjects", {4764}},
    {"GOVSelectCloseToPageEdge", {4503}},
    {"GOVSelectColorBars", {4705}},
    {"GOVSelectColorRange", {1229}},
    {"GOVSelectColorSpaceResource", {4406}},
    {"GOVSelectColorUI", {2011}},
    {"GOVSelectCropMarks", {4509}},
    {"GOVSelectDefaultColors", {3201}},
    {"GOVSelectDeviceNColorants", {4372}},
    {"GOVSelectDeviceNProcessCS", {4373}},
    {"GOVSelectDeviceNWithAttr", {4376}},
    {"GOVSelectDiffPageBoxes", {4228}},
    {"GOVSelectEmptyPageObj", {4201}},
    {"GOVSelectExtGState", {2091}},
    {"GOVSelectExtLinkAnnot", {2081}},
    {"GOVSelectFlatness", {3142}},
    {"GOVSelectFlipped", {4208}},
    {"GOVSelectFontArtificial", {4229}},
    {"GOVSelectFontCanBeEmulated", {1237}},
    {"GOVSelectFontEmbedded", {1234}},
    {"GOVSelectFontLicense", {4522}},
    {"GOVSelectFontStandard14", {1236}},
    {"GOVSelectFontSubsetted", {1235}},
    {"GOVSelectFontType", {1238}},
    {"GOVSelectFontWidths", {4506}},
    {"GOVSelectGray", {4733}},
    {"GOVSelectHeaderGarbage", {4515}},
    {"GOVSelectHighASCIIBytesInHeader", {4609}},
    {"GOVSelectICCDiffOutputIntent", {4408}},
    {"GOVSelectICCTag", {4521}},
    {"GOVSelectImageAlternates", {3209}},
    {"GOVSelectImageByFilterType", {3146}},
    {"GOVSelectImageType", {1227}},
    {"GOVSelectInRegion", {2004}},
    {"GOVSelectInvalidMetadataType", {4745}},
    {"GOVSelectInvisible", {4202}},
    {"GOVSelectLineWidth", {1232}},
    {"GOVSelectMediaBoxOrigin", {4510}},
    {"GOVSelectMetadataConsistent", {4380}},
    {"GOVSelectNonRenderingObjects", {2025}},
    {"GOVSelectNonSolidColors", {4304}},
    {"GOVSelectNotInSafeTypeZone", {4230}},
    {"GOVSelectNumOfColorPlates", {1226}},
    {"GOVSelectOCByName", {4363}},
    {"GOVSelectOPM", {3241}},
    {"GOVSelectObjIfPageSel", {2070}},
    {"GOVSelectObjectsWithOPI", {2087}},
    {"GOVSelectOpenTypeEmbedded", {3302}},
    {"GOVSelectOptionalContent", {4360}},
    {"GOVSelectOutsideMask", {2063}},
    {"GOVSelectOverlapping", {4307}},
    {"GOVSelectPDFX4TrueTypeFont", {4378}},
    {"GOVSelectPDFX4XMPPrefixes", {4413}},
    {"GOVSelectPDFXOutputIntent", {3175}},
    {"GOVSelectPageByNumberOfPaths", {4742}},
    {"GOVSelectPageIfObjSel", {2071}},
    {"GOVSelectPageRotation", {4500}},
    {"GOVSelectPageWithoutBlendCS", {4213}},
    {"GOVSelectPages", {1231, 2043}},
    {"GOVSelectParentContentObject", {4747}},
    {"GOVSelectPieceInfo", {2083}},
    {"GOVSelectPostScript3Objects", {4227}},
    {"GOVSelectRegistrationMarks", {4704}},
    {"GOVSelectRotated", {4226}},
    {"GOVSelectSize", {2053}},
    {"GOVSelectSkewed", {4225}},
    {"GOVSelectSpotAltSpace", {4221}},
    {"GOVSelectSpotColor", {2006}},
    {"GOVSelectSpotSuffix", {4723}},
    {"GOVSelectTextPointSize", {1233}},
    {"GOVSelectThinObject", {4760}},
    {"GOVSelectTransparency", {3143, 4222}},
    {"GOVSelectTransparentPages", {3148}},
    {"GOVSelectType", {1220, 1221, 1222, 1223, 1224, 1225, 4209, 4233, 4234, 4310, 4311, 4710, 4740}},
    {"GOVSelectXMPFileIdentifiers", {4410}},
    {"GOVSetLastAdded", {4342}},
    {"GOVSetReportContext", {4326}},
    {"GOVUnEmbedFont", {1035, 1037}},
};

// The classes, and the variants of built classes, that this system does not
// make yet: they have no prototype, neither built nor declared. One that
// gets made and registered leaves this table.
const GOVRIRow kGOVRINotBuilt[] = {
    {"GOVChangeAddImageAlternates", {3231}},
    {"GOVChangeCharSpacing", {1014}},
    {"GOVChangeClosePath", {1083}},
    {"GOVChangeCombinePaths", {1085}},
    {"GOVChangeCropImageToClip", {4725}},
    {"GOVChangeDash", {1012}},
    {"GOVChangeDeIndex", {4722}},
    {"GOVChangeExtGState", {2073}},
    {"GOVChangeFillStroke", {1007}},
    {"GOVChangeFillType", {2001}},
    {"GOVChangeFont", {1019}},
    {"GOVChangeLayering", {1113}},
    {"GOVChangeLineCap", {1008}},
    {"GOVChangeLineJoin", {1009}},
    {"GOVChangeMakeMask", {1117}},
    {"GOVChangeMiterLimit", {1011}},
    {"GOVChangeOpenPath", {1082}},
    {"GOVChangePathDrawingSpace", {4612}},
    {"GOVChangePointSize", {1013}},
    {"GOVChangeReleaseMask", {1118}},
    {"GOVChangeRenderPage", {4744}},
    {"GOVChangeRenderSandwich", {4761}},
    {"GOVChangeSelectionToForm", {4305}},
    {"GOVChangeSmoothness", {1059}},
    {"GOVChangeSplitInWords", {1101}},
    {"GOVChangeSplitPath", {1086}},
    {"GOVChangeStrokeAdjustment", {1058}},
    {"GOVChangeTextToOutlines", {4302}},
    {"GOVChangeTransparency", {3124}},
    {"GOVChangeWordSpacing", {1015}},
    {"GOVCheckFontLicense", {4523}},
    {"GOVCheckTextPointSize", {4720}},
    {"GOVSelectBlendModes", {4390}},
    {"GOVSelectByFontName", {1230}},
    {"GOVSelectByPathLength", {4219}},
    {"GOVSelectClippedObjects", {4764}},
    {"GOVSelectFontArtificial", {4229}},
    {"GOVSelectFontLicense", {4522}},
    {"GOVSelectFontWidths", {4506}},
    {"GOVSelectNonRenderingObjects", {2025}},
    {"GOVSelectThinObject", {4760}},
};

// Tells whether this exact pair of class and code is excused from having a prototype. Both parts
// must match, because a class can be partly made: for GOVCheckTextPointSize the answer is true for
// 4720 but false for 1121, 1122 and 1147, which therefore still have to be registered.
bool GOVRINotBuilt(const std::string& name, int32_t code) {
    // A plain scan is enough for tables of this size, and it goes on after a row whose name
    // matches but whose codes do not, so a class could also be spread over several rows here.
    for (const GOVRIRow& row : kGOVRINotBuilt)
        if (name == row.fClass)
            for (int32_t own : row.fCodes)
                if (own == code) return true;
    // Reached for a class that has no row as well as for a listed class asked about with another
    // code; in both cases the caller goes on to demand a prototype.
    return false;
}

// The class a prototype stands for: the named class of a declared
// placeholder, otherwise its own.
std::string GOVRIClassName(const GOVisitorBase& visitor, bool& declared) {
    // The placeholder test has to come before the type name is used. A placeholder's own type is
    // GOVDeclaredVisitor or something derived from it, so its type name would never match the row
    // it stands in for.
    if (const auto* placeholder = dynamic_cast<const GOVDeclaredVisitor*>(&visitor)) {
        declared = true;
        // This is the name the placeholder was given, not the name of its C++ type, so a wrongly
        // named placeholder shows up as a mismatch against the table row.
        return placeholder->GetClassName();
    }
    // The flag is written on both paths, so a caller may reuse one variable without seeing the
    // result of an earlier call.
    declared = false;
    // __cxa_demangle reports its result here, with 0 meaning success.
    int status = 0;
    // typeid applied to a reference to a polymorphic object yields the dynamic type, so this names
    // the derived class and not GOVisitorBase. With a null output buffer, __cxa_demangle allocates
    // the result with malloc and the caller owns it, which is why the deleter is std::free and not
    // delete. A class inside a namespace would come back with its qualifier, for example a::B, and
    // would not equal a bare name in the table.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(visitor).name(), nullptr, nullptr, &status),
                                                std::free);
    // The text is copied into a std::string before the unique_ptr frees the buffer. If demangling
    // fails, the raw mangled name is returned instead, so the comparison fails with something
    // readable in the message and no null pointer is dereferenced.
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(visitor).name());
}

}  // namespace

// Adds nothing to the document fixture; it only gives these tests a suite name of their own.
class GOVRegisteredIdentitiesTest : public govdoctest::DocumentTest {};

// Looks up each listed code that is not excused and checks the prototype in both directions: the
// class behind it must be the row's class, and the code it reports must be the code it was found
// under. A code listed under two classes without an excuse would fail for at least one of them,
// because a single prototype has a single class name.
TEST_F(GOVRegisteredIdentitiesTest, EveryIdentityHasAPrototypeOfItsClass) {
    for (const GOVRIRow& row : kGOVRIRows) {
        for (int32_t code : row.fCodes) {
            // Excused pairs are skipped here and checked the other way round by the next test. A
            // pair that stays in the excuse table after its class is registered therefore slips
            // past this line but fails there.
            if (GOVRINotBuilt(row.fClass, code)) continue;
            const GOVisitorBase* prototype = GOVRegistry::Find(code);
            if (!prototype) {
                // ADD_FAILURE records the problem without ending the test, so one run lists every
                // missing identity. The continue after it is needed because the checks below
                // dereference the pointer.
                ADD_FAILURE() << row.fClass << " " << code << ": not registered";
                continue;
            }
            // Only an output slot here: a placeholder and a built class are equally acceptable to
            // this test, so the value is not looked at afterwards.
            bool declared = false;
            // The left side is a std::string, so the comparison is by content and not by pointer.
            // The code is added to the message because a row with many codes, such as
            // GOVChangePageBox, would otherwise not show which one is wrong.
            EXPECT_EQ(GOVRIClassName(*prototype, declared), row.fClass) << code;
            // Catches a prototype filed under a code other than its own. This matters most for
            // classes with several identities: if the GOVSelectPages prototype found under 2043
            // reported 1231, the class name check above would still pass and only this one would
            // fail.
            EXPECT_EQ(prototype->GetIdentityCode(), code) << row.fClass;
        }
    }
}

// Keeps the excuse table honest from two sides: an excused pair must really have no prototype, and
// it must also be a pair that the main table knows.
TEST_F(GOVRegisteredIdentitiesTest, WhatIsNotMadeYetHasNoPrototype) {
    for (const GOVRIRow& row : kGOVRINotBuilt)
        for (int32_t code : row.fCodes) {
            // An excused code must be free altogether. A prototype of some other class, or a
            // declared placeholder, fails here just as the finished class would.
            EXPECT_EQ(GOVRegistry::Find(code), nullptr) << row.fClass << " " << code << " is registered: leave it out of the table";
            // Starts afresh for each code, so a match found for one code of a row cannot cover for
            // another code of the same row.
            bool listed = false;
            // Searches the main table for the same name and code together. A misspelt class or a
            // mistyped code in the excuse table would excuse nothing, and this search makes such a
            // row fail where it stands.
            for (const GOVRIRow& all : kGOVRIRows)
                if (std::string(all.fClass) == row.fClass)
                    for (int32_t own : all.fCodes) listed = listed || own == code;
            EXPECT_TRUE(listed) << row.fClass << " " << code;
        }
}

// Groups the prototypes by the class they stand for and requires all of a group to be of one kind.
// A class with several identities is the case at risk, since some of its codes could be built
// while others are still filed as placeholders under the same name.
TEST_F(GOVRegisteredIdentitiesTest, ABuiltClassIsNeverAlsoDeclared) {
    // Maps a class name to the kinds seen for it, false for built and true for declared. A set
    // drops repeats, so five built identities of GOVChangeEmbedFont leave one element, while a
    // single placeholder among them makes it two.
    std::map<std::string, std::set<bool>> kinds;
    // Codes without a prototype are passed over in silence, excused or not; the first test is the
    // one that reports a missing registration.
    for (const GOVRIRow& row : kGOVRIRows)
        for (int32_t code : row.fCodes)
            if (const GOVisitorBase* prototype = GOVRegistry::Find(code)) {
                bool declared = false;
                // The name is worked out first and sets the flag on the way. The insert takes the
                // flag by reference and reads it only once it runs, after the map entry has been
                // chosen, so it stores the new value and not the initial false.
                kinds[GOVRIClassName(*prototype, declared)].insert(declared);
            }
    // An entry is created only together with an insert, so a size of 0 cannot occur and anything
    // other than 1 means both kinds were found.
    for (const auto& entry : kinds) EXPECT_EQ(entry.second.size(), 1u) << entry.first << " is built and declared";
}

// Every built action names itself: the listings and reports show a check's
// name beside its findings, never "Unknown action".
TEST_F(GOVRegisteredIdentitiesTest, EveryBuiltActionHasAName) {
    GString unknown;
    // Fetches the fallback text from the string table instead of spelling it out here, so the
    // comparison below still holds if the wording in the table changes.
    GStringTable::GetString(410330, unknown);
    // ASSERT ends the test at once, because without a reference text the comparison in the loop
    // could no longer recognise the fallback and would catch empty names only.
    ASSERT_FALSE(unknown.IsEmpty());
    for (const GOVRIRow& row : kGOVRIRows)
        for (int32_t code : row.fCodes) {
            const GOVisitorBase* prototype = GOVRegistry::Find(code);
            // Placeholders are left out because the naming rule covers built actions only, and a
            // null prototype has to be skipped before the call to GetName.
            if (!prototype || dynamic_cast<const GOVDeclaredVisitor*>(prototype)) continue;
            // A new string for each code, so a GetName that writes nothing leaves it empty and
            // fails, and cannot pass with the name of the action before it.
            GString name;
            prototype->GetName(name);
            // Both ways of having no name are failures: an empty string and the fallback text. The
            // message gives the class and code from the table, since the name itself is of no help
            // in that case.
            EXPECT_FALSE(name.IsEmpty() || name == unknown) << row.fClass << " " << code;
        }
}
