// The parameter keys of the document and page visitors: every key an action
// editor reads and writes, checked against what the class's registered
// prototype publishes, so that a renamed key or a value of another type
// fails here rather than in an editor that silently finds nothing.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <typeinfo>

#include "GBuffer.h"
#include "GName.h"
#include "GOVAnnotationChecks.h"
#include "GOVChangePDFAVersionKey.h"
#include "GOVChangePDFXOutputIntent.h"
#include "GOVChangePDFXVersionKey.h"
#include "GOVDocumentTestSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByDocEncryption.h"
#include "GOVSelectByDocPermissions.h"
#include "GOVSelectPDFXVersionKey.h"
#include "GOVisitorBase.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "GString.h"
#include "GValue.h"
#include "GValueImp.h"

namespace {

// A marker for rows that fix only the key. It has the width of the type codes that GetType is
// compared with, and GOVPKCheckRows tests for it before comparing, so it must never equal a type
// code that a page row needs to check. With this value in fType a row passes as soon as
// FindParameter returns something, whatever kind of value that is.
constexpr uint32_t kAnyType = 0xFFFFFFFFu;

// One expectation: this class publishes this key, with this type of value. The rows are plain
// literals, so a table needs no setup and a failing row can be named by its two texts. A class
// with several keys simply has several rows, and their order has no effect because GOVPKCheckRows
// treats each row independently.
struct GOVPKRow {
    // Must be spelled exactly as GOVPKClassName returns it, because it is the lookup key in the
    // prototype map. A misspelt class is not passed over: it ends as a "no prototype" failure,
    // unless GOVPKSkipped lists that spelling.
    const char* fClass;
    // The exact text, letter case included, since lookups treat other case as another key.
    // Irregular spellings in the tables are therefore deliberate data: "TargetPageheight" stands
    // beside "TargetPageHeightPercent", and "CheckICCregistration" has a small r. Tidying one of
    // them here would make its row fail.
    const char* fKey;
    // Either a GValueImp type code or kAnyType. The type belongs to the pair of class and key, not
    // to the key text alone: "SourceBox" is a kTypeLong in GOVChangeMove but a kTypePageBoxType in
    // GOVChangeMovePageBox, so a type can't be copied from another class's row with the same key.
    uint32_t fType;
};

// The document visitors: their editors accept the value types the classes
// chose, so only the key is fixed here.
const GOVPKRow kGOVPKDocumentRows[] = {
    {"GOVChangeAnnotFlags", "FlagBits", kAnyType},
    {"GOVChangeAnnotFlags", "Set", kAnyType},
    {"GOVChangeAnnotPrintSetting", "SetPrint", kAnyType},
    {"GOVChangeBinding", "Binding", kAnyType},
    {"GOVChangeDocumentEncoding", "Purpose", kAnyType},
    {"GOVChangeDocumentInfo", "Change", kAnyType},
    {"GOVChangeDocumentInfo", "NewValue", kAnyType},
    {"GOVChangeDocumentInfo", "OldKeyPresent", kAnyType},
    {"GOVChangeDocumentInfo", "Remove", kAnyType},
    {"GOVChangeMetadataConsistent", "AllowMultipleAuthors", kAnyType},
    {"GOVChangeMiterLimit", "MiterLimit", kAnyType},
    {"GOVChangeOC", "LayerName", kAnyType},
    {"GOVChangeOC", "RemoveFromOtherLayers", kAnyType},
    {"GOVChangeOCFlatten", "Flags", kAnyType},
    {"GOVChangeOCVisibility", "ChangeVisible", kAnyType},
    {"GOVChangeOCVisibility", "Visible", kAnyType},
    {"GOVChangeOCVisibility", "ChangeLayersPalette", kAnyType},
    {"GOVChangeOCVisibility", "InLayersPalette", kAnyType},
    {"GOVChangeOCVisibility", "LayerName", kAnyType},
    {"GOVChangeOCVisibility", "IgnoreCase", kAnyType},
    {"GOVChangeOCVisibility", "SubString", kAnyType},
    {"GOVChangeOCVisibility", "NotContains", kAnyType},
    {"GOVChangeOCVisibility", "AllLayers", kAnyType},
    {"GOVChangeOptionalContent", "AddMissingOCCDNames", kAnyType},
    {"GOVChangeOptionalContent", "MakeOCCDNamesUnique", kAnyType},
    {"GOVChangeOptionalContent", "RemoveOCCDOrderArray", kAnyType},
    {"GOVChangeOptionalContent", "RemoveOCCDASEntry", kAnyType},
    {"GOVChangePDFAVersionKey", "Version", kAnyType},
    {"GOVChangePDFVersion", "Minor", kAnyType},
    {"GOVChangePDFVersion", "Major", kAnyType},
    {"GOVChangePDFXOutputIntent", "CheckICCProfile", kAnyType},
    {"GOVChangePDFXOutputIntent", "ICCRegistration", kAnyType},
    {"GOVChangePDFXOutputIntent", "PDFXVersion", kAnyType},
    {"GOVChangePDFXOutputIntent", "RegShowedName", kAnyType},
    {"GOVChangePDFXOutputIntent", "CheckICCregistration", kAnyType},
    {"GOVChangePDFXOutputIntent", "ProfileRefURLs", kAnyType},
    {"GOVChangePDFXOutputIntent", "IgnorePDFXVersion", kAnyType},
    {"GOVChangePDFXOutputIntent", "SetICCProfileOnlyIfMissing", kAnyType},
    {"GOVChangePDFXVersionKey", "Version", kAnyType},
    {"GOVChangePDFX3DeviceColors", "GrayTag", kAnyType},
    {"GOVChangePDFX3DeviceColors", "RGBTag", kAnyType},
    {"GOVChangePDFX3DeviceColors", "CMYKTag", kAnyType},
    {"GOVChangePDFX3DeviceColors", "PDFXVersion", kAnyType},
    {"GOVChangeRemoveMetaInfo", "Flags", kAnyType},
    {"GOVChangeRenameSpot", "NameMapping", kAnyType},
    {"GOVChangeTrappedFlag", "OnlyIfUnknown", kAnyType},
    {"GOVChangeTrappedFlag", "TrappedFlag", kAnyType},
    {"GOVChangeViewerPreferences", "ViewerPreferences", kAnyType},
    {"GOVCheckAnnotPrintSetting", "PrintSet", kAnyType},
    {"GOVCheckAnnotationType", "Type", kAnyType},
    {"GOVCheckBinding", "Binding", kAnyType},
    {"GOVCheckComprObjStreams", "CheckAccordingPDFX", kAnyType},
    {"GOVCheckDocDataFormat", "DocDataFormat", kAnyType},
    {"GOVCheckDocEncryption", "ReqEncryptionName", kAnyType},
    {"GOVCheckDocEncryption", "MustBeOption", kAnyType},
    {"GOVCheckDocEncryption", "ReqEncryptionType", kAnyType},
    {"GOVCheckDocPermissions", "PermissionFlag", kAnyType},
    {"GOVCheckDocPermissions", "State", kAnyType},
    {"GOVCheckDocumentDates", "ReadFrom", kAnyType},
    {"GOVCheckDocumentFlags", "State", kAnyType},
    {"GOVCheckExternalLink", "Types", kAnyType},
    {"GOVCheckFileSpecs", "FileSpecTypes", kAnyType},
    {"GOVCheckFileSpecs", "EmbeddedState", kAnyType},
    {"GOVCheckICCDiffOutputIntent", "CheckFill", kAnyType},
    {"GOVCheckICCDiffOutputIntent", "CheckStroke", kAnyType},
    {"GOVCheckInfoString", "CompareString", kAnyType},
    {"GOVCheckInfoString", "Operation", kAnyType},
    {"GOVCheckInfoString", "InfoType", kAnyType},
    {"GOVCheckInfoString", "ExactMatch", kAnyType},
    {"GOVCheckInfoString", "ReadFrom", kAnyType},
    {"GOVCheckLogSelection", "SelectedLanguage", kAnyType},
    {"GOVCheckLogSelection", "ReportString", kAnyType},
    {"GOVCheckLogSelection", "ReportLoggedObjectType", kAnyType},
    {"GOVCheckMetaData", "DataToCheck", kAnyType},
    {"GOVCheckMetadataConsistent", "CheckStandardList", kAnyType},
    {"GOVCheckMetadataConsistent", "Location", kAnyType},
    {"GOVCheckMetadataConsistent", "AllowMultipleAuthors", kAnyType},
    {"GOVCheckNameEncoding", "NameType", kAnyType},
    {"GOVCheckNameTree", "NameTreeName", kAnyType},
    {"GOVCheckOCVisibility", "CheckVisible", kAnyType},
    {"GOVCheckOCVisibility", "Visible", kAnyType},
    {"GOVCheckOCVisibility", "CheckLayersPalette", kAnyType},
    {"GOVCheckOCVisibility", "InLayersPalette", kAnyType},
    {"GOVCheckOCVisibility", "AllLayers", kAnyType},
    {"GOVCheckOCVisibility", "LayerName", kAnyType},
    {"GOVCheckOCVisibility", "IgnoreCase", kAnyType},
    {"GOVCheckOCVisibility", "SubString", kAnyType},
    {"GOVCheckOCVisibility", "Not", kAnyType},
    {"GOVCheckOPIType", "OPIType", kAnyType},
    {"GOVCheckOptionalContent", "ChecksToPerform", kAnyType},
    {"GOVCheckPDFAFileStructure", "Version", kAnyType},
    {"GOVCheckStructureTypes", "Version", kAnyType},
    {"GOVCheckNaturalLanguage", "Version", kAnyType},
    {"GOVCheckPDFAVersionKey", "Version", kAnyType},
    {"GOVCheckPDFAXMPSchemas", "Version", kAnyType},
    {"GOVCheckPDFVersion", "Version", kAnyType},
    {"GOVCheckPDFVersion", "Operator", kAnyType},
    {"GOVCheckPDFXOutputIntent", "CheckICCProfile", kAnyType},
    {"GOVCheckPDFXOutputIntent", "ICCRegistration", kAnyType},
    {"GOVCheckPDFXOutputIntent", "PDFXVersion", kAnyType},
    {"GOVCheckPDFXOutputIntent", "RegShowedName", kAnyType},
    {"GOVCheckPDFXOutputIntent", "CheckICCregistration", kAnyType},
    {"GOVCheckPDFXOutputIntent", "StoreICCProfile", kAnyType},
    {"GOVCheckPDFXOutputIntent", "ICCColor", kAnyType},
    {"GOVCheckPDFXOutputIntent", "ICCProfileInfo", kAnyType},
    {"GOVCheckPDFXStreamFilters", "PDFXVersion", kAnyType},
    {"GOVCheckPDFXTrapnet", "CheckPDFX3", kAnyType},
    {"GOVCheckTrappedFlag", "TrappedFlag", kAnyType},
    {"GOVCheckTrappedFlag", "ReadFrom", kAnyType},
    {"GOVCheckURL", "UseProxy", kAnyType},
    {"GOVCheckURL", "ProxyServerAddress", kAnyType},
    {"GOVCheckURL", "ProxyPortNumber", kAnyType},
    {"GOVCheckURL", "ProxyUser", kAnyType},
    {"GOVCheckURL", "ProxyPassword", kAnyType},
    {"GOVCheckXFAForm", "LogNeedsRendering", kAnyType},
    {"GOVSelectAnnotAppearanceContentsFromAnnot", "SelectAction", kAnyType},
    {"GOVSelectAnnotation", "AnnotationTypes", kAnyType},
    {"GOVSelectAnnotationByPrint", "PrintSet", kAnyType},
    {"GOVSelectByBinding", "Binding", kAnyType},
    {"GOVSelectByDocDataFormat", "DocDataFormat", kAnyType},
    {"GOVSelectByDocEncryption", "ReqEncryptionName", kAnyType},
    {"GOVSelectByDocEncryption", "MustBeOption", kAnyType},
    {"GOVSelectByDocEncryption", "ReqEncryptionType", kAnyType},
    {"GOVSelectByDocInfo", "CompareString", kAnyType},
    {"GOVSelectByDocInfo", "Operation", kAnyType},
    {"GOVSelectByDocInfo", "InfoType", kAnyType},
    {"GOVSelectByDocInfo", "ExactMatch", kAnyType},
    {"GOVSelectByDocInfo", "ReadFrom", kAnyType},
    {"GOVSelectByDocPermissions", "PermissionFlag", kAnyType},
    {"GOVSelectByDocPermissions", "State", kAnyType},
    {"GOVSelectByOutputIntentCS", "OutputIntentCS", kAnyType},
    {"GOVSelectByPDFVersion", "Version", kAnyType},
    {"GOVSelectByPDFVersion", "Operator", kAnyType},
    {"GOVSelectByTrappedFlag", "TrappedFlagCondition", kAnyType},
    {"GOVSelectByTrappedFlag", "ReadFrom", kAnyType},
    {"GOVSelectExtLinkAnnot", "LinkAnnotationTypes", kAnyType},
    {"GOVSelectMetadataConsistent", "CheckStandardList", kAnyType},
    {"GOVSelectMetadataConsistent", "Location", kAnyType},
    {"GOVSelectMetadataConsistent", "AllowMultipleAuthors", kAnyType},
    {"GOVSelectOCByName", "SelectType", kAnyType},
    {"GOVSelectOCByName", "SelectWhat", kAnyType},
    {"GOVSelectOCByName", "LayerName", kAnyType},
    {"GOVSelectOCByName", "IgnoreCase", kAnyType},
    {"GOVSelectOCByName", "SubString", kAnyType},
    {"GOVSelectOCByName", "NotContains", kAnyType},
    {"GOVSelectOptionalContent", "SelectType", kAnyType},
    {"GOVSelectOptionalContent", "SelectWhat", kAnyType},
    {"GOVSelectPDFXOutputIntent", "CheckICCProfile", kAnyType},
    {"GOVSelectPDFXOutputIntent", "ICCRegistration", kAnyType},
    {"GOVSelectPDFXOutputIntent", "PDFXVersion", kAnyType},
    {"GOVSelectPDFXOutputIntent", "RegShowedName", kAnyType},
    {"GOVSelectPDFXOutputIntent", "CheckICCregistration", kAnyType},
    {"GOVSelectPDFXOutputIntent", "StoreICCProfile", kAnyType},
    {"GOVSelectPDFXOutputIntent", "ICCColor", kAnyType},
    {"GOVSelectPDFXOutputIntent", "ICCProfileInfo", kAnyType},
    {"GOVSelectPDFXVersionKey", "Version", kAnyType},
    {"GOVSelectPDFX4TrueTypeFont", "PDFXVersion", kAnyType},
};

// The page visitors, with the value type each key carries.
const GOVPKRow kGOVPKPageRows[] = {
    {"GOVChangeCloseToPageEdge", "CloseToTrim_ValueLeft", GValueImp::kTypeDouble},
    {"GOVChangeCloseToPageEdge", "CloseToTrim_ValueRight", GValueImp::kTypeDouble},
    {"GOVChangeCloseToPageEdge", "CloseToTrim_ValueTop", GValueImp::kTypeDouble},
    {"GOVChangeCloseToPageEdge", "CloseToTrim_ValueBottom", GValueImp::kTypeDouble},
    {"GOVChangeCloseToPageEdge", "CloseToTrim_MirrorMargin", GValueImp::kTypeBool},
    {"GOVChangeCloseToPageEdge", "ExtendBeyondTrimChoice", GValueImp::kTypeLong},
    {"GOVChangeCloseToPageEdge", "ExtendBeyondTrim_ValueLeft", GValueImp::kTypeDouble},
    {"GOVChangeCloseToPageEdge", "ExtendBeyondTrim_ValueRight", GValueImp::kTypeDouble},
    {"GOVChangeCloseToPageEdge", "ExtendBeyondTrim_ValueTop", GValueImp::kTypeDouble},
    {"GOVChangeCloseToPageEdge", "ExtendBeyondTrim_ValueBottom", GValueImp::kTypeDouble},
    {"GOVChangeCloseToPageEdge", "ExtendBeyondTrim_MirrorMargin", GValueImp::kTypeBool},
    {"GOVChangeCloseToPageEdge", "DubiousCheck", GValueImp::kTypeBool},
    {"GOVChangeFitPageToRowsCols", "Precision", GValueImp::kTypeDouble},
    {"GOVChangeFitPageToRowsCols", "RowHeight", GValueImp::kTypeDouble},
    {"GOVChangeFitPageToRowsCols", "PageBoxType", GValueImp::kTypeLong},
    {"GOVChangeFitPageToRowsCols", "ColumnWidth", GValueImp::kTypeDouble},
    {"GOVChangeFitPageToRowsCols", "FitToRows", GValueImp::kTypeBool},
    {"GOVChangeFitPageToRowsCols", "ColumnSpacing", GValueImp::kTypeDouble},
    {"GOVChangeFitPageToRowsCols", "RowSpacing", GValueImp::kTypeDouble},
    {"GOVChangeFitPageToRowsCols", "FitToColumns", GValueImp::kTypeBool},
    {"GOVChangeMove", "SourceBox", GValueImp::kTypeLong},
    {"GOVChangeMove", "SourceAnchorPoint", GValueImp::kTypeLong},
    {"GOVChangeMove", "ObjectsAnchorPoint", GValueImp::kTypeLong},
    {"GOVChangeMove", "UsePageRotation", GValueImp::kTypeBool},
    {"GOVChangeMoveBoxToOrigin", "Box", GValueImp::kTypePageBoxType},
    {"GOVChangeMoveBoxToOrigin", "NewOrigin", GValueImp::kTypePoint},
    {"GOVChangeMovePageBox", "MoveType", GValueImp::kTypeLong},
    {"GOVChangeMovePageBox", "SourceBox", GValueImp::kTypePageBoxType},
    {"GOVChangeMovePageBox", "TargetBox", GValueImp::kTypePageBoxType},
    {"GOVChangeMovePageBox", "AnchorPoint", GValueImp::kTypePosition},
    {"GOVChangeMovePageBox", "NewOrigin", GValueImp::kTypePoint},
    {"GOVChangeMovePageBox", "UseRotation", GValueImp::kTypeBool},
    {"GOVChangeMovePageBox", "XTranslation", GValueImp::kTypeDouble},
    {"GOVChangeMovePageBox", "YTranslation", GValueImp::kTypeDouble},
    {"GOVChangeNormalizePageRotateKey", "NormalizeMethod", GValueImp::kTypeLong},
    {"GOVChangeNormalizePageRotateKey", "ReferenceBox", GValueImp::kTypePageBoxType},
    {"GOVChangePageBox", "JustClipTheBox", GValueImp::kTypeBool},
    {"GOVChangePageBox", "Precision", GValueImp::kTypeDouble},
    {"GOVChangePageBox", "IgnoreUserUnit", GValueImp::kTypeBool},
    {"GOVChangePageBox", "NewPageBoxRect", GValueImp::kTypeRect},
    {"GOVChangePageBox", "PageBoxType", GValueImp::kTypePageBoxType},
    {"GOVChangePageBox", "LeftAround", GValueImp::kTypeDouble},
    {"GOVChangePageBox", "RightAround", GValueImp::kTypeDouble},
    {"GOVChangePageBox", "BottomAround", GValueImp::kTypeDouble},
    {"GOVChangePageBox", "TopAround", GValueImp::kTypeDouble},
    {"GOVChangePageBox", "LeftResize", GValueImp::kTypeDouble},
    {"GOVChangePageBox", "RightResize", GValueImp::kTypeDouble},
    {"GOVChangePageBox", "BottomResize", GValueImp::kTypeDouble},
    {"GOVChangePageBox", "TopResize", GValueImp::kTypeDouble},
    {"GOVChangePageBox", "Type", GValueImp::kTypeLong},
    {"GOVChangePageBox", "AddMissingBox", GValueImp::kTypeBool},
    {"GOVChangePageBox", "MirrorMargins", GValueImp::kTypeBool},
    {"GOVChangePageBox", "TransformType", GValueImp::kTypeLong},
    {"GOVChangePageBox", "PageBoxToType", GValueImp::kTypePageBoxType},
    {"GOVChangePageBox", "OnlyIfPagesDiffer", GValueImp::kTypeBool},
    {"GOVChangePageBoxLayout", "Purpose", GValueImp::kTypeLong},
    {"GOVChangePageBoxLayout", "MinBleedOffset", GValueImp::kTypeDouble},
    {"GOVChangePageBoxLayout", "WantedBoxOrder", GValueImp::kTypePageBoxTypeTable},
    {"GOVChangePageBoxLayout", "MinMediaOffset", GValueImp::kTypeDouble},
    {"GOVChangePageBoxLayout", "WhatWithCropBox", GValueImp::kTypeLong},
    {"GOVChangePageBoxLayout", "PDFXVersion", GValueImp::kTypeLong},
    {"GOVChangePageBoxLayout", "SetMissingTrimBox", GValueImp::kTypeBool},
    {"GOVChangePageBoxLayout", "TrimBoxOffsetLeft", GValueImp::kTypeDouble},
    {"GOVChangePageBoxLayout", "TrimBoxOffsetRight", GValueImp::kTypeDouble},
    {"GOVChangePageBoxLayout", "TrimBoxOffsetTop", GValueImp::kTypeDouble},
    {"GOVChangePageBoxLayout", "TrimBoxOffsetBottom", GValueImp::kTypeDouble},
    {"GOVChangePageOrientation", "WantedOrientation", GValueImp::kTypeLong},
    {"GOVChangePageOrientation", "OnlyIfPagesDiffer", GValueImp::kTypeBool},
    {"GOVChangePageOrientation", "ReferenceBox", GValueImp::kTypePageBoxType},
    {"GOVChangePageRotation", "Rotate", GValueImp::kTypeLong},
    {"GOVChangePosition", "RelativeTo", GValueImp::kTypePoint},
    {"GOVChangePosition", "AbsoluteTo", GValueImp::kTypePoint},
    {"GOVChangePosition", "Individual", GValueImp::kTypeBool},
    {"GOVChangePosition", "PageBox", GValueImp::kTypePageBoxType},
    {"GOVChangePosition", "MoveAbsolute", GValueImp::kTypeBool},
    {"GOVChangePosition", "Corner", GValueImp::kTypeLong},
    {"GOVChangePosition", "UsePageRotation", GValueImp::kTypeBool},
    {"GOVChangeRotateSelection", "SourceBox", GValueImp::kTypeLong},
    {"GOVChangeRotateSelection", "SourceAnchorPoint", GValueImp::kTypeLong},
    {"GOVChangeRotateSelection", "Degrees", GValueImp::kTypeDouble},
    {"GOVChangeRotateSelection", "UsePageRotation", GValueImp::kTypeBool},
    {"GOVChangeScaleEntirePage", "SourceBox", GValueImp::kTypePageBoxType},
    {"GOVChangeScaleEntirePage", "TargetPageWidth", GValueImp::kTypeDouble},
    {"GOVChangeScaleEntirePage", "TargetPageheight", GValueImp::kTypeDouble},
    {"GOVChangeScaleEntirePage", "ScaleHint", GValueImp::kTypeLong},
    {"GOVChangeScaleEntirePage", "ScaleContent", GValueImp::kTypeBool},
    {"GOVChangeScaleEntirePage", "ScaleMode", GValueImp::kTypeLong},
    {"GOVChangeScaleEntirePage", "TargetPageWidthPercent", GValueImp::kTypeDouble},
    {"GOVChangeScaleEntirePage", "TargetPageHeightPercent", GValueImp::kTypeDouble},
    {"GOVChangeSetBoxFromMarks", "SetTrimBox", GValueImp::kTypeBool},
    {"GOVChangeSetBoxFromMarks", "SetBleedBox", GValueImp::kTypeBool},
    {"GOVChangeSetBoxFromMarks", "DetectCMYK400", GValueImp::kTypeBool},
    {"GOVChangeSetBoxFromMarks", "DetectSeparationAll", GValueImp::kTypeBool},
    {"GOVChangeSetBoxFromMarks", "Detect100PercentBlack", GValueImp::kTypeBool},
    {"GOVChangeSetBoxFromMarks", "DetectExtraColor", GValueImp::kTypeBool},
    {"GOVChangeSetBoxFromMarks", "ExtraColor", GValueImp::kTypeColorSpec},
    {"GOVChangeSetBoxFromMarks", "Deviation", GValueImp::kTypeDouble},
    {"GOVChangeTransformPage", "TransformY", GValueImp::kTypeDouble},
    {"GOVChangeTransformPage", "BottomMargin", GValueImp::kTypeDouble},
    {"GOVChangeTransformPage", "PageBoxType", GValueImp::kTypePageBoxType},
    {"GOVChangeTransformPage", "ReferenceCorner", GValueImp::kTypeLong},
    {"GOVChangeTransformPage", "ReferenceRect", GValueImp::kTypeRect},
    {"GOVChangeTransformPage", "TopMargin", GValueImp::kTypeDouble},
    {"GOVChangeTransformPage", "RightMargin", GValueImp::kTypeDouble},
    {"GOVChangeTransformPage", "LeftMargin", GValueImp::kTypeDouble},
    {"GOVChangeTransformPage", "UsePageRotation", GValueImp::kTypeBool},
    {"GOVChangeTransformPage", "UseVisibleObjects", GValueImp::kTypeBool},
    {"GOVChangeTransformPage", "TransformHorizontally", GValueImp::kTypeBool},
    {"GOVChangeTransformPage", "TransformVertically", GValueImp::kTypeBool},
    {"GOVChangeTransformPage", "ScaleXYUseAnchorPoint", GValueImp::kTypeBool},
    {"GOVChangeTransformPageBox", "ScaleX", GValueImp::kTypeDouble},
    {"GOVChangeTransformPageBox", "ScaleY", GValueImp::kTypeDouble},
    {"GOVChangeTransformPageBox", "ReferenceCorner", GValueImp::kTypeLong},
    {"GOVChangeTransformPageBox", "PageBoxType", GValueImp::kTypePageBoxType},
    {"GOVChangeTransformPageBox", "UsePageRotation", GValueImp::kTypeBool},
    {"GOVCheckCropMarks", "CheckTrimMarks", GValueImp::kTypeBool},
    {"GOVCheckCropMarks", "CheckBleedMarks", GValueImp::kTypeBool},
    {"GOVCheckCropMarks", "DetectCMYK400", GValueImp::kTypeBool},
    {"GOVCheckCropMarks", "DetectSeparationAll", GValueImp::kTypeBool},
    {"GOVCheckCropMarks", "Detect100PercentBlack", GValueImp::kTypeBool},
    {"GOVCheckCropMarks", "DetectExtraColor", GValueImp::kTypeBool},
    {"GOVCheckCropMarks", "ExtraColor", GValueImp::kTypeColorSpec},
    {"GOVCheckCropMarks", "Deviation", GValueImp::kTypeDouble},
    {"GOVCheckDiffPageBoxes", "Difference", GValueImp::kTypeSize},
    {"GOVCheckDiffPageBoxes", "PageBoxType1", GValueImp::kTypeLong},
    {"GOVCheckDiffPageBoxes", "PageBoxType2", GValueImp::kTypeLong},
    {"GOVCheckEmptyPages", "PageBox", GValueImp::kTypePageBoxType},
    {"GOVCheckEmptyPages", "IgnoreObjectsOutsidePageBox", GValueImp::kTypeBool},
    {"GOVCheckNumPages", "NumOfPages", GValueImp::kTypeLong},
    {"GOVCheckNumPages", "CompareOperator", GValueImp::kTypeLong},
    {"GOVCheckNumberOfPathsOnPage", "CompareValue", GValueImp::kTypeLong},
    {"GOVCheckNumberOfPathsOnPage", "CompareOperator", GValueImp::kTypeLong},
    {"GOVCheckObjectOutsideBox", "Box", GValueImp::kTypeRect},
    {"GOVCheckObjectOutsideBox", "SelectObjects", GValueImp::kTypeBool},
    {"GOVCheckObjectOutsideBox", "PageBox", GValueImp::kTypeLong},
    {"GOVCheckPageBox", "PageBoxRect", GValueImp::kTypeRect},
    {"GOVCheckPageBox", "PageBoxType", GValueImp::kTypeLong},
    {"GOVCheckPageBox", "PageBoxSize", GValueImp::kTypeSize},
    {"GOVCheckPageBox", "CheckSize", GValueImp::kTypeBool},
    {"GOVCheckPageBox", "Precision", GValueImp::kTypeDouble},
    {"GOVCheckPageBox", "SelectTypeWidth", GValueImp::kTypeLong},
    {"GOVCheckPageBox", "SelectTypeHeight", GValueImp::kTypeLong},
    {"GOVCheckPageBoxLayout", "Purpose", GValueImp::kTypeLong},
    {"GOVCheckPageBoxLayout", "MinBleedOffset", GValueImp::kTypeDouble},
    {"GOVCheckPageBoxLayout", "MinMediaOffset", GValueImp::kTypeDouble},
    {"GOVCheckPageBoxLayout", "WhatWithCropBox", GValueImp::kTypeLong},
    {"GOVCheckPageBoxLayout", "PDFXVersion", GValueImp::kTypeLong},
    {"GOVCheckPageBoxProps", "PageBox2", GValueImp::kTypeLong},
    {"GOVCheckPageBoxProps", "CheckOption", GValueImp::kTypeLong},
    {"GOVCheckPageBoxProps", "CompareOperation", GValueImp::kTypeLong},
    {"GOVCheckPageBoxProps", "PageBox", GValueImp::kTypeLong},
    {"GOVCheckPageBoxProps", "Points", GValueImp::kTypeDouble},
    {"GOVCheckPageFormat", "CheckWidth", GValueImp::kTypeBool},
    {"GOVCheckPageFormat", "RowHeight", GValueImp::kTypeDouble},
    {"GOVCheckPageFormat", "CheckHeight", GValueImp::kTypeBool},
    {"GOVCheckPageFormat", "ColumnWidth", GValueImp::kTypeDouble},
    {"GOVCheckPageFormat", "PageBox", GValueImp::kTypePageBoxType},
    {"GOVCheckPageFormat", "ColumnSpacing", GValueImp::kTypeDouble},
    {"GOVCheckPageFormat", "RowSpacing", GValueImp::kTypeDouble},
    {"GOVCheckPageOrientation", "Purpose", GValueImp::kTypeCheckPageOrientationAction},
    {"GOVCheckPageOrientation", "ReferenceBox", GValueImp::kTypePageBoxType},
    {"GOVCheckPageRotation", "Rotation", GValueImp::kTypeLong},
    {"GOVCheckPagesSameSize", "BoxType", GValueImp::kTypePageBoxType},
    {"GOVCheckRotated", "AllowRotation", GValueImp::kTypeBool},
    {"GOVCheckRotated", "Angle", GValueImp::kTypeLong},
    {"GOVCheckSafeTypeZone", "MirrorHorizontalMargins", GValueImp::kTypeBool},
    {"GOVCheckSafeTypeZone", "BottomMargin", GValueImp::kTypeDouble},
    {"GOVCheckSafeTypeZone", "PageBox", GValueImp::kTypeLong},
    {"GOVCheckSafeTypeZone", "TopMargin", GValueImp::kTypeDouble},
    {"GOVCheckSafeTypeZone", "RestrictToText", GValueImp::kTypeBool},
    {"GOVCheckSafeTypeZone", "RightMargin", GValueImp::kTypeDouble},
    {"GOVCheckSafeTypeZone", "LeftMargin", GValueImp::kTypeDouble},
    {"GOVCheckScalingFactor", "CheckIsUsed", GValueImp::kTypeBool},
    {"GOVCheckScalingFactor", "Factor", GValueImp::kTypeLong},
    {"GOVCheckScalingFactor", "CheckFactor", GValueImp::kTypeBool},
    {"GOVCheckScalingFactor", "CheckEqual", GValueImp::kTypeBool},
};

// What the default prototype of a visitor shows of a report value name: a
// value put for the run's message when logging starts, or a name its
// message refers to (filled with each hit). The other names belong to
// messages that depend on the settings or to record configurations the
// class makes for itself; the class's own tests cover those.
enum GOVPKValueKind { kRunValue, kMessageValue, kSettingsValue };

// One report value name of one class, with how much of it can be seen on a prototype that nobody
// has configured. These names are a separate vocabulary from the parameter keys:
// GOVChangePageRotation takes its setting under "Rotate" but reports under "Angle", so the two
// kinds of table can't be derived from each other.
struct GOVPKValueRow {
    // Looked up in the same prototype map as the classes of the key tables, but without the
    // GOVPKSkipped exception. A row for a skipped class that has no prototype would fail here,
    // unless its kind is kSettingsValue.
    const char* fClass;
    // Turned into a GName before it is looked up in the record context, so this text must match
    // the variable name letter for letter.
    const char* fName;
    // Decides which checks GOVPKCheckValues makes. kMessageValue asks only that the context has
    // the variable; kRunValue asks for that and also for a pending value once the configuration is
    // prepared; kSettingsValue asks for nothing. Moving a row to kSettingsValue therefore switches
    // its test off, and also lowers the count that the function compares with its minimum at the
    // end.
    GOVPKValueKind fKind;
};

// Of these rows 28 are of the kinds that get checked, and the remaining ones only record names
// whose appearance depends on the settings. GOVPKCheckValues needs more than 25 checked rows, so
// turning three of the 28 into kSettingsValue gives 25 and fails the test even if the remaining
// names are right.
const GOVPKValueRow kGOVPKPageValues[] = {
    {"GOVChangeFitPageToRowsCols", "FitToRows", kSettingsValue},
    {"GOVChangeFitPageToRowsCols", "FitToColumns", kSettingsValue},
    {"GOVChangeFitPageToRowsCols", "ColumnWidth", kSettingsValue},
    {"GOVChangeFitPageToRowsCols", "PageBoxType", kSettingsValue},
    {"GOVChangeFitPageToRowsCols", "ColumnSpacing", kSettingsValue},
    {"GOVChangeFitPageToRowsCols", "RowHeight", kSettingsValue},
    {"GOVChangeFitPageToRowsCols", "RowSpacing", kSettingsValue},
    {"GOVChangeFitPageToRowsCols", "Precision", kSettingsValue},
    {"GOVChangeMove", "ObjectsAnchorPoint", kRunValue},
    {"GOVChangeMove", "BoxsAnchorPoint", kRunValue},
    {"GOVChangeMove", "BoxType", kRunValue},
    {"GOVChangeMove", "UsePageRotation", kSettingsValue},
    {"GOVChangeMoveBoxToOrigin", "BoxType", kRunValue},
    {"GOVChangeMovePageBox", "BoxType", kRunValue},
    {"GOVChangeMovePageBox", "PositionX", kSettingsValue},
    {"GOVChangeMovePageBox", "PositionY", kSettingsValue},
    {"GOVChangeMovePageBox", "AnchorPoint", kRunValue},
    {"GOVChangeMovePageBox", "BoxTypeTarget", kRunValue},
    {"GOVChangeMovePageBox", "UsePageRotation", kSettingsValue},
    {"GOVChangeMovePageBox", "TranslationX", kSettingsValue},
    {"GOVChangeMovePageBox", "TranslationY", kSettingsValue},
    {"GOVChangePageBox", "RequiredDimensions", kMessageValue},
    {"GOVChangePageBox", "BoxType", kSettingsValue},
    {"GOVChangePageBoxLayout", "BoxLayoutType", kRunValue},
    {"GOVChangePageOrientation", "RequiredPageOrientation", kRunValue},
    {"GOVChangePageRotation", "Angle", kMessageValue},
    {"GOVChangeRotate", "RotationAngle", kSettingsValue},
    {"GOVChangeRotateSelection", "AnchorPoint", kRunValue},
    {"GOVChangeRotateSelection", "BoxType", kRunValue},
    {"GOVChangeRotateSelection", "Angle", kRunValue},
    {"GOVChangeRotateSelection", "UsePageRotation", kSettingsValue},
    {"GOVChangeScaleEntirePage", "BoxType", kSettingsValue},
    {"GOVChangeScaleEntirePage", "RequiredDimensions", kSettingsValue},
    {"GOVChangeScaleEntirePage", "ScaleContent", kRunValue},
    {"GOVChangeTransformPage", "RequiredCorner", kSettingsValue},
    {"GOVChangeTransformPage", "RequiredRectangle", kSettingsValue},
    {"GOVChangeTransformPage", "PageBoxType", kSettingsValue},
    {"GOVChangeTransformPage", "MoveDistance", kSettingsValue},
    {"GOVChangeTransformPage", "Scale", kSettingsValue},
    {"GOVCheckDiffPageBoxes", "FirstCurrentBoxType", kRunValue},
    {"GOVCheckDiffPageBoxes", "SecondCurrentBoxType", kRunValue},
    {"GOVCheckDiffPageBoxes", "FirstBox", kSettingsValue},
    {"GOVCheckDiffPageBoxes", "SecondBox", kSettingsValue},
    {"GOVCheckEmptyPages", "PageBox", kSettingsValue},
    {"GOVCheckNumPages", "Comparator", kRunValue},
    {"GOVCheckNumPages", "ReferenceNumberOfPages", kRunValue},
    {"GOVCheckNumPages", "IsOrIsNot", kSettingsValue},
    {"GOVCheckNumPages", "OddOrEven", kSettingsValue},
    {"GOVCheckNumPages", "NumberOfProcessedPages", kSettingsValue},
    {"GOVCheckNumberOfPathsOnPage", "CompareOperator", kRunValue},
    {"GOVCheckNumberOfPathsOnPage", "CompareValue", kRunValue},
    {"GOVCheckObjectOutsideBox", "BoxType", kRunValue},
    {"GOVCheckPageBox", "BoxType", kSettingsValue},
    {"GOVCheckPageBox", "ReferenceDimensions", kSettingsValue},
    {"GOVCheckPageBox", "WidthComparator", kSettingsValue},
    {"GOVCheckPageBox", "HeightComparator", kSettingsValue},
    {"GOVCheckPageBox", "RequiredHeight", kSettingsValue},
    {"GOVCheckPageBox", "RequiredWidth", kSettingsValue},
    {"GOVCheckPageBox", "ActualDimensions", kSettingsValue},
    {"GOVCheckPageBox", "Width", kSettingsValue},
    {"GOVCheckPageBox", "Height", kSettingsValue},
    {"GOVCheckPageBoxLayout", "BoxLayoutType", kRunValue},
    {"GOVCheckPageBoxLayout", "PageBoxLayoutError", kMessageValue},
    {"GOVCheckPageBoxProps", "BoxType", kRunValue},
    {"GOVCheckPageBoxProps", "FirstBoxType", kSettingsValue},
    {"GOVCheckPageBoxProps", "SecondBoxType", kSettingsValue},
    {"GOVCheckPageBoxProps", "Comparator", kSettingsValue},
    {"GOVCheckPageBoxProps", "NumberOfPoints", kSettingsValue},
    {"GOVCheckPageFormat", "ColumnWidth", kSettingsValue},
    {"GOVCheckPageFormat", "ColumnSpacing", kSettingsValue},
    {"GOVCheckPageFormat", "RowSpacing", kSettingsValue},
    {"GOVCheckPageFormat", "RowHeight", kSettingsValue},
    {"GOVCheckPageFormat", "TypeOfBox", kSettingsValue},
    {"GOVCheckPageFormat", "ColumnsOrRows", kRunValue},
    {"GOVCheckPageOrientation", "OrientationType", kRunValue},
    {"GOVCheckPageRotation", "Rotation", kRunValue},
    {"GOVCheckScalingFactor", "ReferenceScalingFactor", kSettingsValue},
};

// The document visitors' report value names ("Occurences" and
// "Occurrences" are two names, each as its class's messages spell it).
const GOVPKValueRow kGOVPKDocumentValues[] = {
    {"GOVChangeAnnotPrintSetting", "AnnotPrintSetting", kRunValue},
    {"GOVChangeBinding", "Binding", kRunValue},
    {"GOVChangeDocumentDates", "DateType", kMessageValue},
    {"GOVChangeDocumentDates", "ChangedDate", kMessageValue},
    {"GOVChangeDocumentInfo", "InfoType", kRunValue},
    {"GOVChangeDocumentInfo", "RequiredInfo", kSettingsValue},
    {"GOVChangeRemoveExternalStreams", "Occurences", kMessageValue},
    {"GOVChangeOC", "LayerName", kRunValue},
    {"GOVChangeOCVisibility", "Visible", kSettingsValue},
    {"GOVChangeOCVisibility", "LayerName", kSettingsValue},
    {"GOVChangeOCVisibility", "LayerName2", kSettingsValue},
    {"GOVChangeOptionalContent", "ConfigName", kSettingsValue},
    {"GOVChangePDFAVersionKey", "RequiredPDFAVersionKey", kSettingsValue},
    {"GOVChangePDFInfoDate", "DateType", kMessageValue},
    {"GOVChangePDFVersion", "AcrobatVersion", kRunValue},
    {"GOVChangePDFVersion", "PDFVersionMajor", kRunValue},
    {"GOVChangePDFVersion", "PDFVersionMinor", kRunValue},
    {"GOVChangePDFXOutputIntent", "RequiredICCInformation", kSettingsValue},
    {"GOVChangePDFXOutputIntent", "RequiredICCRegistration", kSettingsValue},
    {"GOVChangePDFXOutputIntent", "RequiredICCProfile", kSettingsValue},
    {"GOVChangePDFXOutputIntent", "PDFXVersion", kSettingsValue},
    {"GOVChangePDFXVersionKey", "RequiredPDFXVersionKey", kSettingsValue},
    {"GOVChangeRemoveMetaInfo", "MetaInfoType", kMessageValue},
    {"GOVChangeTrappedFlag", "RequiredTrappedFlag", kRunValue},
    {"GOVChangeViewerPreferences", "PageBox", kMessageValue},
    {"GOVChangeViewerPreferences", "Preference", kMessageValue},
    {"GOVCheckActions", "ActionTypes", kMessageValue},
    {"GOVCheckActionsByType", "NumActions", kMessageValue},
    {"GOVCheckActionsByType", "ActionTypes", kMessageValue},
    {"GOVCheckAdditionalActions", "AALocation", kMessageValue},
    {"GOVCheckAnnotFlags", "AnnotationFlags", kMessageValue},
    {"GOVCheckAnnotFlags", "OnOff", kRunValue},
    {"GOVCheckAnnotInArea", "PageBox", kSettingsValue},
    {"GOVCheckAnnotInArea", "AnnotationType", kSettingsValue},
    {"GOVCheckAnnotationType", "AnnotationName", kMessageValue},
    {"GOVCheckBinding", "DocumentBinding", kRunValue},
    {"GOVCheckCallbackOPI", "OPIPath", kMessageValue},
    {"GOVCheckDeprecatedXMPAttr", "Occurrences", kMessageValue},
    {"GOVCheckDocDataFormat", "DocFormat", kRunValue},
    {"GOVCheckDocEncryption", "MustOrMustNotBe", kSettingsValue},
    {"GOVCheckDocEncryption", "RequiredEncryptionType", kSettingsValue},
    {"GOVCheckDocPermissions", "AllowsOrNot", kRunValue},
    {"GOVCheckDocumentDates", "DateType", kMessageValue},
    {"GOVCheckExternalStreams", "Occurences", kMessageValue},
    {"GOVCheckFileSpecs", "Occurrences", kMessageValue},
    {"GOVCheckFileSpecs", "FileSpecType", kRunValue},
    {"GOVCheckFileSpecs", "EmbeddedState", kRunValue},
    {"GOVCheckFileSpecKeys", "Keys", kMessageValue},
    {"GOVCheckEmbeddedPDFA", "FileName", kMessageValue},
    {"GOVCheckInfoString", "InfoType", kSettingsValue},
    {"GOVCheckInfoString", "ReferenceInfo", kSettingsValue},
    {"GOVCheckInfoString", "Comparator", kSettingsValue},
    {"GOVCheckMetaData", "MetaDataType", kRunValue},
    {"GOVCheckMetadataConsistent", "Author", kSettingsValue},
    {"GOVCheckMetadataConsistent", "Creators", kSettingsValue},
    {"GOVCheckMetadataConsistent", "InfoType", kSettingsValue},
    {"GOVCheckMetadataFilter", "Occurences", kMessageValue},
    {"GOVCheckMetadataType", "MetadataProperty", kMessageValue},
    {"GOVCheckMetadataType", "RequiredType", kMessageValue},
    {"GOVCheckMetadataWellFormed", "Occurrences", kMessageValue},
    {"GOVCheckNameEncoding", "NameType", kRunValue},
    {"GOVCheckNameTree", "NameTreeName", kRunValue},
    {"GOVCheckOCVisibility", "Visible", kSettingsValue},
    {"GOVCheckOCVisibility", "LayerName", kSettingsValue},
    {"GOVCheckOCVisibility", "Present", kSettingsValue},
    {"GOVCheckOCVisibility", "LayerName2", kSettingsValue},
    {"GOVCheckOPIType", "ReferenceOPIType", kRunValue},
    {"GOVCheckOptionalContent", "ConfigName", kSettingsValue},
    {"GOVCheckOptionalContent", "OCGroupName", kSettingsValue},
    {"GOVCheckPDFAFileStructure", "Width", kSettingsValue},
    {"GOVCheckPDFAFileStructure", "Height", kSettingsValue},
    {"GOVCheckPDFAFileStructure", "ObjectFormatMessage", kSettingsValue},
    {"GOVCheckPDFAFileStructure", "ObjectLocation", kSettingsValue},
    {"GOVCheckPDFAVersionKey", "PDFATargetVersion", kMessageValue},
    {"GOVCheckPDFAXMPSchemas", "Occurrences", kMessageValue},
    {"GOVCheckPDFVersion", "VersionType", kMessageValue},
    {"GOVCheckPDFVersion", "Comparator", kMessageValue},
    {"GOVCheckPDFVersion", "ReferenceVersion", kMessageValue},
    {"GOVCheckPdfxidXMPNamespace", "PropertyName", kSettingsValue},
    {"GOVCheckPDFXOutputIntent", "ReferenceICCProfile", kSettingsValue},
    {"GOVCheckPDFXOutputIntent", "ReferenceStandard", kSettingsValue},
    {"GOVCheckPDFXOutputIntent", "PDFXVersion", kSettingsValue},
    {"GOVCheckPDFXStreamFilters", "PDFXVersion", kMessageValue},
    {"GOVCheckPDFXVersionKey", "PDFXTargetVersion", kSettingsValue},
    {"GOVCheckPDFXVersionKey", "PDFXTargetConformance", kSettingsValue},
    {"GOVCheckPDFX4XMPPrefixes", "NamespaceURI", kMessageValue},
    {"GOVCheckPDFX4XMPPrefixes", "UsedNamespacePrefix", kMessageValue},
    {"GOVCheckPDFX4XMPPrefixes", "RequiredNamespacePrefix", kMessageValue},
    {"GOVCheckTrappedFlag", "TrappedFlag", kSettingsValue},
    {"GOVCheckURL", "BadURL", kMessageValue},
    {"GOVCheckViewerPreferences", "PageBox", kMessageValue},
    {"GOVCheckViewerPreferences", "Preference", kMessageValue},
    {"GOVCheckXMPFileIdentifiers", "InfoType", kSettingsValue},
    {"GOVSelectMetadataConsistent", "Author", kSettingsValue},
};

// The PDF key names and name values the document visitors read and write.
const char* const kGOVPKPDFNames[] = {
    "A", "AA", "AcroForm", "Action", "AlternatePresentations", "Annots", "AP", "AS", "B", "BaseEncoding",
    "CheckSum", "Copyright", "CreationDate", "Creator", "D", "DecodeParms", "Dest", "Dests", "Differences",
    "DigestLocation", "DigestMethod", "DigestValue", "DocMDP", "DOS", "EF", "Encoding", "ExtGState", "F",
    "FDecodeParms", "FFilter", "Fields", "Filter", "FS", "GTS_PDFXConformance", "GTS_PDFXVersion", "ICCVersion",
    "ID", "IDS", "JT", "K", "Key", "Keywords", "Kids", "Length", "Limits", "Mac", "Metadata", "ModDate", "N",
    "Names", "NeedAppearances", "NeedsRendering", "Next", "OCGs", "OCProperties", "OpenAction", "Outlines",
    "PageLabels", "PatternType", "PDFAConformance", "PDFAVersion", "Perms", "PresSteps", "Producer",
    "ProfileCS", "ProfileName", "Ref", "Reference", "Resources", "S", "Shading", "SpiderInfo", "StructTreeRoot",
    "Subject", "Subtype", "Threads", "Thumb", "Title", "Trapped", "Type", "UF", "Unix", "UR", "UR3", "URI",
    "URLs", "URLS", "XFA",
};

// Gives the class name as written in the source, which is what lets the tables use plain text.
// typeid is applied to a reference to a polymorphic base, so it yields the class of the actual
// object rather than GOVisitorBase; without that, the prototypes would collapse into a single map
// entry.
std::string GOVPKClassName(const GOVisitorBase& visitor) {
    // Filled in by the demangling call on the next statement, where 0 means success. It is read
    // only after that call has finished, in the return statement.
    int status = 0;
    // With a null output buffer, __cxa_demangle allocates the result with malloc, so it has to be
    // released with std::free and not with delete. The unique_ptr carries that deleter and frees
    // the text on leaving the function, after the std::string has taken its copy. A failed call
    // returns null, for which unique_ptr does not run the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(visitor).name(), nullptr, nullptr, &status),
                                                std::free);
    // If demangling fails, the raw type name is returned instead of an empty text, so the class
    // still gets its own map entry and can be recognised in a message. Under the Itanium ABI that
    // name would be "16GOVChangeBinding" for GOVChangeBinding, which matches no table row, so such
    // rows would report a missing prototype.
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(visitor).name());
}

// The first registered prototype of each class, by class name.
const std::map<std::string, const GOVisitorBase*>& GOVPKPrototypes() {
    // The map is static so that a reference to it can be returned, but its contents are rebuilt by
    // each call. Iterators and entry references from an earlier call become invalid at the next
    // one, so a caller must not call this function again while it is still walking the map.
    static std::map<std::string, const GOVisitorBase*> prototypes;
    // The selections that only their checks build have no prototype.
    static const GOVSelectByDocEncryption encryption(0, GString(), true);
    // Like its two neighbours, built once on the first call and kept until the program ends,
    // because the map stores a bare pointer to it. An ordinary local would leave the map with a
    // dangling pointer on return. The constructor arguments matter little here, since the document
    // rows for these classes check only that the keys exist.
    static const GOVSelectByDocPermissions permissions(0, true);
    static const GOVSelectPDFXVersionKey version(0);
    // Starts from an empty map so that the result reflects the registry as it is now. Without
    // this, emplace would keep the entries of the earlier call, and a pointer to a prototype that
    // has since been replaced could survive.
    prototypes.clear();
    // Probes the codes 1 to 19999 one by one and ignores those for which Find returns null.
    // Because the codes rise and emplace does not overwrite, a class registered under several
    // codes is represented by its lowest one: with codes 12 and 40, the prototype of 12 stays. A
    // class whose codes all lie at 20000 or above would not be found, so the limit has to grow
    // with the registry.
    for (int32_t code = 1; code < 20000; ++code)
        if (const GOVisitorBase* prototype = GOVRegistry::Find(code))
            prototypes.emplace(GOVPKClassName(*prototype), prototype);
    // Runs after the registry scan on purpose: emplace leaves an existing entry alone, so a
    // registered prototype takes precedence over the one built here. The element type is spelled
    // out because the three addresses have different pointer types, from which a bare braced list
    // could not deduce a common one.
    for (const GOVisitorBase* built : std::initializer_list<const GOVisitorBase*>{&encryption, &permissions, &version})
        prototypes.emplace(GOVPKClassName(*built), built);
    // The caller gets a reference to the shared map, not a copy, and does not own the visitors in
    // it. They are const, which is why the checks clone a prototype before they work with it.
    return prototypes;
}

// The class the tables name that this system does not build, and the flags
// fix, which reads its keys back but never publishes them (no editor shows
// it; ReadsTheFlagKeysBack covers it).
bool GOVPKSkipped(const std::string& name) {
    // Compares whole names, so a class whose name merely begins the same way is not exempted.
    // Three rows of the document table are passed over because of this: "FlagBits" and "Set" of
    // GOVChangeAnnotFlags and "MiterLimit" of GOVChangeMiterLimit. They leave no trace in the test
    // output, so a name added here silently drops all key checks for that class.
    return name == "GOVChangeMiterLimit" || name == "GOVChangeAnnotFlags";
}

// Takes a pointer and a count because an array loses its length when it is passed on. Failures are
// recorded without leaving the loop, so a single run lists every row that is wrong, which helps
// when a renamed class or key affects many rows at once.
void GOVPKCheckRows(const GOVPKRow* rows, size_t count) {
    // Fetched once before the loop: the call scans the whole code range and rebuilds the map, so
    // repeating it for each row would be slow and would invalidate the entries already in use.
    const std::map<std::string, const GOVisitorBase*>& prototypes = GOVPKPrototypes();
    for (size_t i = 0; i < count; ++i) {
        // Refers into the static table, so nothing is copied and the row's texts stay valid for
        // the messages below.
        const GOVPKRow& row = rows[i];
        // Has to come before the lookup. A skipped class may have no prototype, or have one that
        // publishes nothing, and either would otherwise be reported as a failure.
        if (GOVPKSkipped(row.fClass)) continue;
        // The class text becomes a temporary std::string for the lookup, which compares the
        // characters and not the literal's address.
        auto found = prototypes.find(row.fClass);
        // The end iterator must not be dereferenced, so the row is given up here. If a class drops
        // out of the registry, it produces one such message for each of its rows.
        if (found == prototypes.end()) {
            // ADD_FAILURE marks the test as failed but lets the function run on, unlike FAIL,
            // which would return at the first missing class.
            ADD_FAILURE() << row.fClass << ": no prototype";
            continue;
        }
        // Each row works on its own clone, held by a unique_ptr and destroyed at the end of the
        // iteration. The shared prototype stays untouched, and no row can see something an earlier
        // row left behind, even when both are about the same class.
        std::unique_ptr<GOVisitorBase> visitor(found->second->Clone());
        // The pointer refers to the visitor's parameter and is not deleted here. It is used only
        // within this iteration, while the clone is still alive.
        const GValue* value = visitor->FindParameter(GBuffer(row.fKey));
        // The null check protects the GetType call below. It also separates the two possible
        // faults in the output: a key that is not published gives this message, and a key with the
        // wrong type gives the comparison's message.
        if (!value) {
            ADD_FAILURE() << row.fClass << " publishes no \"" << row.fKey << "\"";
            continue;
        }
        // Page rows name a type and are compared; the document rows carry kAnyType and stop here,
        // because finding the key was their whole test. For example, "Precision" of
        // GOVChangePageBox must be exactly kTypeDouble, so publishing it as a kTypeLong fails even
        // though an editor could convert the number.
        if (row.fType != kAnyType) {
            EXPECT_EQ(value->GetType(), row.fType) << row.fClass << " \"" << row.fKey << "\"";
        }
    }
}

}  // namespace

// Adds nothing of its own and only gives the tests below a common name and the set-up of
// DocumentTest. Google Test creates a new fixture object for each test, so the state shared
// between them is limited to the statics inside GOVPKPrototypes.
class GOVParameterKeysTest : public govdoctest::DocumentTest {};

// Checks presence only, because the rows of this table all hold kAnyType. A key that is added to a
// visitor but not to the table goes unnoticed: the check runs from the table to the class and not
// the other way.
TEST_F(GOVParameterKeysTest, DocumentVisitorsPublishTheirKeys) {
    // The division gives the number of rows from the array's own type, so added rows are picked up
    // without a count to maintain. It works only here, where the name still denotes the array;
    // inside GOVPKCheckRows the same expression would measure a pointer.
    GOVPKCheckRows(kGOVPKDocumentRows, sizeof(kGOVPKDocumentRows) / sizeof(kGOVPKDocumentRows[0]));
}

// The stricter of the two key tests: each row here names a type, so a value that keeps its key but
// changes from a number to a page box type, or the reverse, is caught too.
TEST_F(GOVParameterKeysTest, PageVisitorsPublishTheirKeysWithTheirTypes) {
    GOVPKCheckRows(kGOVPKPageRows, sizeof(kGOVPKPageRows) / sizeof(kGOVPKPageRows[0]));
}

// Covers the class that GOVPKSkipped leaves out of the table test. It works in the opposite
// direction: instead of looking for keys the visitor offers, it hands values in under those keys
// and looks at what the visitor made of them.
TEST_F(GOVParameterKeysTest, ReadsTheFlagKeysBack) {
    // Constructed directly, without the registry, so the test doesn't depend on which prototypes
    // exist. The values set below, 4 and true, differ from the 0 and false passed here, which
    // keeps a leftover constructor argument from looking like a value that was read back.
    GOVChangeAnnotFlags flags(0, false);
    // Confirms the reason for the exemption: the newly built visitor has no parameter under this
    // key. If the class began to publish its keys, this line would fail and show that its entry in
    // GOVPKSkipped is no longer needed.
    EXPECT_EQ(flags.FindParameter(GBuffer("FlagBits")), nullptr);
    // Needs no existing parameter, as the line above has just shown that there is none. The
    // explicit int32_t makes the value an integer, the kind GetFlagBits is compared with further
    // down.
    flags.SetParameter(GBuffer("FlagBits"), GValue(int32_t(4)));
    // The second key carries a bool, so the two values can't be mistaken for each other if the
    // keys were mixed up.
    flags.SetParameter(GBuffer("Set"), GValue(true));
    // Must follow both SetParameter calls and precede the getters. It is the step that reads the
    // parameters under their keys into the visitor's own settings, so a renamed key would leave
    // the getters below without the new values.
    flags.ApplyParameters();
    // Only the right key leads from the stored 4 to this getter. If the class read its bits under
    // another text, the 4 would stay in the parameter table unused.
    EXPECT_EQ(flags.GetFlagBits(), 4);
    EXPECT_TRUE(flags.GetSet());
}

// Keys live in each visitor's own table: a value given to one class under a
// text another class also uses stays with the first, and a key in other
// letter case is another key.
TEST_F(GOVParameterKeysTest, KeysBelongToTheirVisitorAndKeepTheirCase) {
    // This visitor and the next belong to different classes that both use the text "Version" as a
    // key, which is the situation in which values would collide if the keys shared one common
    // table.
    GOVChangePDFXVersionKey pdfx(0);
    GOVChangePDFAVersionKey pdfa(0);
    // The state of the second visitor is taken before the first one is changed, so that there is
    // something to compare with afterwards.
    const GValue* before = pdfa.FindParameter(GBuffer("Version"));
    // An ASSERT rather than an EXPECT, because the following lines dereference the pointer. If the
    // key is missing, the test ends here with a failure instead of a crash.
    ASSERT_NE(before, nullptr);
    // The type is copied now, and the parameter is looked up again later rather than relying on
    // the old pointer, so the comparison describes what the visitor answers after the change.
    const uint32_t type = before->GetType();
    // Starts at -1, while its counterpart below starts at -2. If GetValue wrote nothing in both
    // calls, for instance because the value can't be read as an int32_t, the final comparison
    // would be -2 against -1 and fail rather than pass on two untouched variables.
    int32_t pdfaVersion = -1;
    before->GetValue(pdfaVersion);
    // The only change made between the two readings, and it is made to pdfx alone. A difference in
    // pdfa afterwards could therefore come only from storage that both visitors share.
    pdfx.ReplaceParameter(GBuffer("Version"), GValue(int32_t(3)));
    int32_t stillPdfa = -2;
    // The second lookup is guarded in the same way as the first, since the two statements after it
    // dereference the result without a further check.
    ASSERT_NE(pdfa.FindParameter(GBuffer("Version")), nullptr);
    // Type and number are compared separately. A replacement that leaked across could keep the
    // same number but change the kind of value, and the number alone would not show that.
    EXPECT_EQ(pdfa.FindParameter(GBuffer("Version"))->GetType(), type);
    pdfa.FindParameter(GBuffer("Version"))->GetValue(stillPdfa);
    // The actual check of independence: pdfa must still give the number it gave before pdfx
    // received 3.
    EXPECT_EQ(stillPdfa, pdfaVersion);
    // Asked of pdfx, which certainly has "Version", since GOVPKCheckRows finds it on the class and
    // a value was just put there. A null result for the lower-case form thus shows exact matching
    // and not merely a visitor without parameters.
    EXPECT_EQ(pdfx.FindParameter(GBuffer("version")), nullptr);
    EXPECT_EQ(pdfx.FindParameter(GBuffer("VERSION")), nullptr);
    // A second example of the case rule, with a key whose spelling invites mistakes. The two
    // positive lookups come first, so the null expected at the end can't be explained by a visitor
    // that has no keys.
    GOVChangePDFXOutputIntent intent;
    EXPECT_NE(intent.FindParameter(GBuffer("CheckICCProfile")), nullptr);
    EXPECT_NE(intent.FindParameter(GBuffer("CheckICCregistration")), nullptr);
    // Differs from the key on the line above only in the capital R. If the published key were ever
    // renamed to the regular spelling, this line would fail together with the one before it, as
    // would the rows for GOVChangePDFXOutputIntent in the table.
    EXPECT_EQ(intent.FindParameter(GBuffer("CheckICCRegistration")), nullptr);
}

// Every prototype publishes under keys that have text; none answers to an
// empty key.
TEST_F(GOVParameterKeysTest, NoPrototypeHasAnEmptyKey) {
    // Counts the prototypes that have at least one parameter, so that the test can show at the end
    // that it looked at something.
    int32_t withParameters = 0;
    // Walks the shared map directly, covering each class once and not just those named in the
    // tables. The loop body must not call GOVPKPrototypes, because that would clear the map under
    // the running iteration.
    for (const auto& entry : GOVPKPrototypes()) {
        // A fresh clone for each class, so the count below is that of the prototype as registered,
        // before a user has entered settings.
        std::unique_ptr<GOVisitorBase> visitor(entry.second->Clone());
        // The class name is added to the message because the loop runs over many classes and the
        // null comparison alone would not say which one is at fault.
        EXPECT_EQ(visitor->FindParameter(GBuffer("")), nullptr) << entry.first;
        // The comparison yields a bool that is added as 0 or 1. A visitor with five parameters
        // therefore counts once, just like a visitor with a single one.
        withParameters += visitor->GetParameterCount() > 0;
    }
    // Guards against a pass that proves nothing. With an empty registry only the three visitors
    // built in GOVPKPrototypes would be in the map, and the expectation in the loop would hold
    // without testing the registered classes. At least 101 classes with parameters are needed.
    EXPECT_GT(withParameters, 100);
}

// Each name keeps its exact text, and names that differ only in letter
// case ("URLs", "URLS") are two names.
TEST_F(GOVParameterKeysTest, PDFNamesKeepTheirText) {
    // Collects the identifiers met so far, so each new name is compared with all earlier ones
    // without a nested loop.
    std::set<int32_t> identities;
    // The texts must be listed once each. A text entered twice would get the same identifier the
    // second time and be reported as a clash, although nothing is wrong with the names.
    for (const char* text : kGOVPKPDFNames) {
        const GName name(text);
        // The round trip: what goes in as text must come out unchanged, with no folding of case
        // and no trimming. "DOS" and "PresSteps" would both show a loss of case at once.
        EXPECT_EQ(name.GetText(), GBuffer(text)) << text;
        // Builds the same name a second time, from a GBuffer instead of a C string. Both ways must
        // lead to an equal name, otherwise a key built by one route could not be found under a
        // name built by the other.
        EXPECT_TRUE(name == GName(GBuffer(text))) << text;
        // insert reports through second whether the identifier was new. A false means that two
        // different texts in the list ended up as one name, and the message shows the later of the
        // two.
        EXPECT_TRUE(identities.insert(name.GetID()).second) << text;
    }
    // The loop has already shown that the two identifiers differ; this line asks the comparison
    // operator itself, which is what code looking for a name would use.
    EXPECT_FALSE(GName("URLs") == GName("URLS"));
}

namespace {

// Takes each checked class through the start of a logging run, without a document being processed,
// and looks at what its record configuration then holds. The first check asks whether the context
// knows the name at all; the second, for run values only, asks whether a value has already been
// stored under it.
void GOVPKCheckValues(const GOVPKValueRow* rows, size_t count) {
    const std::map<std::string, const GOVisitorBase*>& prototypes = GOVPKPrototypes();
    // Counts the rows that reach the end of the loop body. Rows of kind kSettingsValue and rows
    // without a prototype leave earlier and don't count, whereas a row whose EXPECT failed still
    // does.
    int32_t checked = 0;
    for (size_t i = 0; i < count; ++i) {
        const GOVPKValueRow& row = rows[i];
        // Comes before the lookup, so for these rows not even the class name is verified. They
        // serve as a record of the names, and a typing error in one of them is not noticed here.
        if (row.fKind == kSettingsValue) continue;
        auto found = prototypes.find(row.fClass);
        // Handled like a missing class in GOVPKCheckRows: reported, then passed over so that the
        // remaining rows are still looked at.
        if (found == prototypes.end()) {
            ADD_FAILURE() << row.fClass << ": no prototype";
            continue;
        }
        // The clone is what keeps this check from affecting others: logging is switched on and a
        // configuration prepared on the copy, and both disappear with it. A shared prototype with
        // logging left on would make later results depend on the order of the rows.
        std::unique_ptr<GOVisitorBase> visitor(found->second->Clone());
        // Has to come before PrepareConfiguration. The values of kind kRunValue are those put in
        // place when logging starts, so with logging still off during preparation there would be
        // no ground to expect them.
        visitor->EnableLogging(true);
        visitor->PrepareConfiguration();
        // Asked for only after the preparation, and not deleted here. The pointer is used while
        // the visitor is alive, within the same iteration.
        GrRecordConfiguration* configuration = visitor->GetConfiguration();
        // A missing configuration ends the whole function, not just this row, because ASSERT
        // returns from it. The rows after it stay unchecked and the minimum at the end is not
        // tested, so this failure should be resolved before judging the others.
        ASSERT_NE(configuration, nullptr) << row.fClass;
        // Applies to both checked kinds: a name the context doesn't know could not be filled in
        // when a message is written. The class and the value name are both printed, since names
        // such as "BoxType" occur in many classes.
        EXPECT_TRUE(configuration->GetContext()->HasVariable(GName(row.fName))) << row.fClass << " " << row.fName;
        // A kMessageValue row stops before this, because its value arrives only with a hit, and no
        // document has been examined here. Demanding a pending value from it would fail for a
        // visitor that works correctly.
        if (row.fKind == kRunValue) {
            // Only the presence of the value is tested, not its content, which depends on the
            // default settings of the class.
            EXPECT_NE(configuration->GetPendingValue(GName(row.fName)), nullptr) << row.fClass << " " << row.fName;
        }
        ++checked;
    }
    // Keeps the test from passing on a table that has been emptied or switched to kSettingsValue
    // row by row. The document table has 54 rows of the checked kinds and so lies well above the
    // limit, while the page table with 28 is close to it. The limit is the same for both tables.
    EXPECT_GT(checked, 25);
}

}  // namespace

// Uses the prototypes with their default settings, so it covers the value names a page visitor
// shows before anything is configured. A class whose message changes with its settings has those
// names marked kSettingsValue in the table.
TEST_F(GOVParameterKeysTest, PageVisitorsReportUnderTheirValueNames) {
    GOVPKCheckValues(kGOVPKPageValues, sizeof(kGOVPKPageValues) / sizeof(kGOVPKPageValues[0]));
}

// The counterpart for the document visitors. It is also what holds the two spellings "Occurences"
// and "Occurrences" apart: each row asks for the exact name, so correcting the spelling in a class
// without changing its row makes this test fail.
TEST_F(GOVParameterKeysTest, DocumentVisitorsReportUnderTheirValueNames) {
    GOVPKCheckValues(kGOVPKDocumentValues, sizeof(kGOVPKDocumentValues) / sizeof(kGOVPKDocumentValues[0]));
}
