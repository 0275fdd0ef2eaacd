/*
 * Turns visitor identities into live-help links and keeps the report layer's shared texts. The
 * static pair table feeds two lookups: a map built on first use, from which links are made, and a
 * dictionary in the global state, which InitReportGlobals fills and ReleaseReportGlobals empties.
 * A link takes two steps: BuildLiveHelpAddress joins host, path and query but leaves "%1" and "%2"
 * in place, then GetCheckHelpLink fills them for one check. Links therefore work without the
 * globals, while the global texts and the help name table hold nothing until InitReportGlobals has
 * run.
 */
#include "GrCheckHelpLinks.h"

#include <map>
#include <memory>

#include "GPlatformEncoding.h"
#include "GPrefModule.h"
#include "GStringTable.h"
#include "GflFlavorData.h"
#include "PageBoxSet.h"
#include "ReportCertifyStatus.h"
#include "ReportStringTable.h"

// Both constants are declared extern in the header; without that declaration a const object at
// namespace scope would be visible in this file alone.
const char* const kGrLiveHelpHostGroup = "WayholdReport";
const char* const kGrLiveHelpHostKey = "LiveHelpHost";

namespace {

// The query already begins here with "?", so everything added to the address later has to start
// with "&".
const char kGrCHLPath[] = "/livehelp/livehelp.php?param=%1&language=%2";

// Pairs a visitor identity with its check name. The name points to a string literal, so nothing
// here is owned or freed.
struct GrCHLPair {
    int32_t id;
    const char* name;
};

// In this order into the help table, where a later identity replaces an
// earlier one's name.
const GrCHLPair kGrCHLNames[] = {
    {1164, "CheckAllPagesSameSize"}, {1158, "CheckAnnotatePermission"}, {2022, "CheckAnnotationType"},
    {1197, "CheckArtBoxRect"}, {1196, "CheckArtBoxSize"}, {3153, "CheckArticleThreads"},
    {1174, "CheckBlackGeneration"}, {1176, "CheckBlackGenerationImage"},
    {1175, "CheckBlackGenerationTextAndLineArt"}, {1201, "CheckBleedBoxRect"}, {1200, "CheckBleedBoxSize"},
    {3152, "CheckBookMarks"}, {3128, "CheckCityFonts"}, {2078, "CheckColorType"},
    {1144, "CheckColorTypeCalibratedImages"}, {1139, "CheckColorTypeCalibratedTextAndLineArt"},
    {1141, "CheckColorTypeCMYKImages"}, {1136, "CheckColorTypeCMYKTextAndLineArt"},
    {1143, "CheckColorTypeDeviceSpecificImages"}, {1138, "CheckColorTypeDeviceSpecificTextAndLineArt"},
    {1142, "CheckColorTypeIndexedImages"}, {1137, "CheckColorTypeIndexedTextAndLineArt"},
    {1140, "CheckColorTypeRGBImages"}, {1135, "CheckColorTypeRGBTextAndLineArt"}, {1157, "CheckCopyPermission"},
    {1195, "CheckCropBoxRect"}, {1194, "CheckCropBoxSize"}, {1204, "CheckDifferencesBleedTrimBox"},
    {1203, "CheckDifferencesPageBoxes"}, {1167, "CheckDocDataFormat"}, {1162, "CheckDocIsLinearized"},
    {1161, "CheckDocNeedsRepair"}, {1160, "CheckDocProducedPDFWriter"}, {1156, "CheckEditPermission"},
    {1191, "CheckEmptyPages"}, {1205, "CheckExtarnelOPIPath"}, {2088, "CheckFilters"}, {1127, "CheckFlipped"},
    {1186, "CheckFontArtificialBold"}, {1187, "CheckFontArtificialItalic"}, {1188, "CheckFontArtificialOutline"},
    {3126, "CheckFontByName"}, {1185, "CheckFontComplete"}, {1180, "CheckFontEmbedded"},
    {1182, "CheckFontEmbedIfNotEmulated"}, {1181, "CheckFontNotEmbedded"}, {1183, "CheckFontNotEmbeddedIfEmulated"},
    {1184, "CheckFontSubsetted"}, {1130, "CheckFontTypeMMType1"}, {1131, "CheckFontTypeTrueType"},
    {1128, "CheckFontTypeType0"}, {1129, "CheckFontTypeType1"}, {1132, "CheckFontTypeType3"},
    {3150, "CheckFormFields"}, {1171, "CheckHalftone"}, {1173, "CheckHalftoneImage"},
    {1172, "CheckHalftoneTextAndLineArt"}, {3127, "CheckImageAlternates"}, {1159, "CheckInfoString"},
    {3155, "CheckMarkedContent"}, {1134, "CheckMaxEffectiveRes"}, {1149, "CheckMaxEffectiveRes1BitImages"},
    {1151, "CheckMaxEffectiveResColorOrGrayImages"}, {1153, "CheckMaximumCMYKInkCoverage"},
    {1122, "CheckMaximumTextPointSize"}, {1193, "CheckMediaBoxRect"}, {1192, "CheckMediaBoxSize"},
    {1133, "CheckMinEffectiveRes"}, {1148, "CheckMinEffectiveRes1BitImages"},
    {1150, "CheckMinEffectiveResColorOrGrayImages"}, {1152, "CheckMinimumCMYKInkCoverage"},
    {1121, "CheckMinTextPointSize"}, {1147, "CheckMinTextPointSizeNColorPlates"}, {1166, "CheckModernCompression"},
    {1163, "CheckNumOfPages"}, {1145, "CheckNumOfSpotColors"}, {3108, "CheckObjectOutsideBox"}, {1190, "CheckOPI"},
    {1165, "CheckPageSize"}, {1123, "CheckPathLength"}, {1120, "CheckPDFVersion"}, {3102, "CheckPermAccessible"},
    {3103, "CheckPermDocAssembly"}, {3101, "CheckPermFillandSign"}, {3104, "CheckPermHighPrint"},
    {3105, "CheckPermLowPrint"}, {1155, "CheckPrintPermission"}, {1189, "CheckPS"}, {1154, "CheckRenderingIntent"},
    {1124, "CheckRotated"}, {1125, "CheckSkewed"}, {1146, "CheckSpotColorAmbiguity"}, {3151, "CheckThumbNails"},
    {1168, "CheckTransfer"}, {1170, "CheckTransferImage"}, {1169, "CheckTransferTextAndLineArt"},
    {3125, "CheckTrapFlag"}, {1199, "CheckTrimBoxRect"}, {1198, "CheckTrimBoxSize"}, {1202, "CheckTrimmedPageSize"},
    {1177, "CheckUndercolorRemoval"}, {1179, "CheckUndercolorRemovalImage"}, {3154, "CheckUnusedDests"},
    {1126, "CheckXYScalingDifference"}, {3211, "VCheckActions"}, {3180, "VCheckAnnotPrintSetting"},
    {3210, "VCheckAnnotsInPrintingArea"}, {3240, "VCheckBitsPerChannel"}, {3122, "VCheckBleedBoxWithBox"},
    {4504, "VCheckCloseToPageEdge"}, {3193, "VCheckColorSet"}, {3242, "VCheckComprObjStreams"},
    {2098, "VCheckContentCompression"}, {3202, "VCheckDefaultColors"}, {3113, "VCheckDocBinding"},
    {2105, "VCheckDocCertified"}, {3110, "VCheckDocDates"}, {2089, "VCheckDocEncryption"},
    {3183, "VCheckDocNeedsPostScript3"}, {3182, "VCheckExternalLink"}, {3141, "VCheckFlatness"},
    {3304, "VCheckFontTypeType0T1"}, {3305, "VCheckFontTypeType0TT"}, {3188, "VCheckFontVendor"},
    {3162, "VCheckHalftonePhase"}, {3171, "VCheckICCTag"}, {3166, "VCheckICMPresent"},
    {3147, "VCheckImageCompression"}, {3138, "VCheckInvisible"}, {3203, "VCheckJavascript"},
    {3136, "VCheckKnockOut"}, {3140, "VCheckLineWeight"}, {2079, "VCheckLogSelection"},
    {3301, "VCheckMustBeOpenTypeEmbedded"}, {3159, "VCheckNumSeparations"}, {3244, "VCheckOptionalContent"},
    {3135, "VCheckOverprint"}, {3119, "VCheckPageBoxDefined"}, {3120, "VCheckPageBoxesDifferent"},
    {3172, "VCheckPageBoxLayout"}, {3121, "VCheckPageBoxTooLarge"}, {3123, "VCheckPageFormat"},
    {3144, "VCheckPageHasBlendCS"}, {3164, "VCheckPageOrientation"}, {2080, "VCheckPDFXColorSpaces"},
    {2094, "VCheckPDFXDocCompression"}, {2093, "VCheckPDFXInfoDict"}, {3174, "VCheckPDFXOutputIntent"},
    {2090, "VCheckPDFXPageBoxes"}, {3170, "VCheckPDFXTrapnet"}, {3167, "VCheckPDFXVersionKey"},
    {3117, "VCheckSafeTypeZone"}, {3306, "VCheckScalingFactor"}, {3205, "VCheckSeparatedPage"},
    {3157, "VCheckSpotAltSpace"}, {3156, "VCheckSpotByName"}, {3158, "VCheckSpotSuffix"},
    {3004, "VCheckTransparency"}, {3208, "VCheckUnknown"}
};

// Listed for the help cells only: it has no live-help page.
constexpr int32_t kGrCHLHelpOnlyId = 4504;

// The lambda runs once, on the first call, and the map then stays unchanged until the program
// ends, so the references and iterators into it remain valid. It does not depend on
// InitReportGlobals.
const std::map<int32_t, GString>& GrCHLCheckNames() {
    static const std::map<int32_t, GString> names = [] {
        std::map<int32_t, GString> made;
        for (const GrCHLPair& pair : kGrCHLNames) {
            // Leaving 4504 out here is what makes GetCheckHelpLink return false for it. emplace
            // keeps the first name of an identity while the help table keeps the last, so an
            // identity listed twice would get different names in the two lookups.
            if (pair.id != kGrCHLHelpOnlyId) made.emplace(pair.id, GString(pair.name));
        }
        return made;
    }();
    return names;
}

// Registered as "Neutral", not under a language code, since font, encoding and collection names
// are the same in every language.
const GStringTableItem kGrCHLFontNames[] = {
    {1000, "Times-Roman"}, {1001, "Helvetica-Bold"}, {1002, "ZapfDingbats"}, {1003, "Helvetica-BoldOblique"},
    {1004, "MS-PGothic"}, {1005, "Osaka"}, {1006, "MacRomanEncoding"}, {1007, "WinAnsiEncoding"},
    {1008, "83pv-RKSJ-H"}, {1009, "UniJIS-UCS2-H"}, {1010, "CIDFontType0"}, {1011, "Type0"},
    {1012, "Adobe"}, {1013, "Japan1"}, {1014, "Type1"}, {1015, "HiraMinPro-W3"},
};

// These are string ids, a different number space from the visitor identities: 4504 is the word
// "allows" here and a check in the name table above.
const GStringTableItem kGrCHLEnglish[] = {
    {4501, "-"}, {4502, "yes"}, {4503, "no"}, {4504, "allows"}, {4505, "does not allow"}, {4506, "is"},
    {4507, "is not"}, {4508, "is not lower than"}, {4509, "is not equal to"}, {4510, "is not higher than"},
    {4511, "Checking page"}, {4512, "of"}, {4513, "Page"}, {4514, "Pages"}, {4515, "through"},
    {4516, "All Pages"}, {4517, "Report for"}, {4518, "Created on %s by %s"}, {4519, "_log"},
    {4520, "Beta Version"}, {4521, "Release Candidate"}, {4522, "RIP"}, {4523, "Alpha Version"},
};

// Key names that are not translated, hence registered as "Neutral". The ids run from 10001 to
// 10022 and stay clear of the file info keys, which share that language and start at 10080.
const GStringTableItem kGrCHLDatabaseKeys[] = {
    {10001, "ReportDatabase"}, {10002, "Type"}, {10003, "GeneralInfo"}, {10004, "GeneralInfoDict"},
    {10005, "ActionDict"}, {10006, "ActionID"}, {10007, "ActionType"}, {10008, "Occurences"},
    {10009, "First"}, {10010, "Text"}, {10011, "Reference"}, {10012, "Change"}, {10013, "Warning"},
    {10014, "Error"}, {10015, "Inform"}, {10016, "ReferenceValue"}, {10017, "Value"}, {10018, "Operator"},
    {10019, "ReferenceValue2"}, {10020, "Value2"}, {10021, "PageRange"}, {10022, "Creator"},
};

// Some texts occur in both key tables under different ids, such as "Creator" as 10022 and 10088,
// so an id has to be taken from the table that matches its use.
const GStringTableItem kGrCHLFileInfoKeys[] = {
    {10080, "ReportDatabase"}, {10081, "Palvenne Software"}, {10082, "FileInfo"}, {10083, "UniqueID"},
    {10084, "DIPath"}, {10085, "Creation Date"}, {10086, "Modification Date"}, {10087, "Producer"},
    {10088, "Creator"}, {10089, "Author"}, {10090, "Title"}, {10091, "Subject"}, {10092, "Keywords"},
    {10093, "Trapped"}, {10094, "Major"}, {10095, "Minor"}, {10096, "Profile Name"},
    {10097, "Profile Author"}, {10098, "Profile Company"}, {10099, "Report"}, {10100, "Relative DIPath"},
    {10101, "ActionListStreamDict"}, {10102, "ActionListStream"}, {10103, "Creation Date2"},
    {10104, "Modification Date2"},
};

// N is deduced from the array argument, so the count passed on follows the table when entries are
// added or removed. A plain pointer would not compile here, which rules out a wrong count.
template <size_t N>
void GrCHLRegister(const char* language, const GStringTableItem (&items)[N]) {
    GStringTable::AddStrings(GBuffer(language), "WinAnsiEncoding", items, static_cast<int32_t>(N), false);
}

// The state made by InitReportGlobals. The texts are indexed by GrReportGlobalText and owned here;
// an index that has not been filled holds null.
struct GrCHLGlobals {
    bool initialized = false;
    std::unique_ptr<GString> texts[kGrReportGlobalTextCount];
    GDict<int32_t, GString> helpNames;
};

// Created on the first call, so a query before InitReportGlobals finds null texts, an empty table
// and a false flag instead of an unconstructed object. Changes to the contents take no lock.
GrCHLGlobals& GrCHLState() {
    static GrCHLGlobals globals;
    return globals;
}

}  // namespace

// The preference is read again on each call, so a changed host shows up in the next address. Host
// and path are joined as they are: the path brings the leading slash, and a host ending in a slash
// would give two.
GString GetLiveHelpAddressTemplate() {
    GString address = GPrefModule::GetString(GBuffer(kGrLiveHelpHostGroup), GBuffer(kGrLiveHelpHostKey));
    address.Append(GString(kGrCHLPath));
    return address;
}

// Looks up the check name and puts it with the current language into a copy of the template. For
// identity 1164 and a language code of enUS, "param=%1&language=%2" becomes
// "param=CheckAllPagesSameSize&language=enUS".
bool GetCheckHelpLink(const GString& linkTemplate, int32_t visitorId, GString& name, GString& link) {
    const std::map<int32_t, GString>& names = GrCHLCheckNames();
    const auto found = names.find(visitorId);
    // Leaves before either output is written, which keeps the caller's previous values for an
    // identity without a name.
    if (found == names.end()) return false;
    GString language;
    GStringTable::GetCurrentLanguage(language);
    // Working on a copy leaves the template reusable for the next check, and lets a caller pass
    // the same string as template and link.
    GString made(linkTemplate);
    made.Substitute(found->second, language);
    const GEncoding* eightBit = GPlatformEncoding::Default();
    name = GString(found->second.Converted(eightBit), eightBit);
    link = made;
    return true;
}

// Appends the product and the version numbers to the template while the placeholders stay open, so
// one address serves all checks of a report. With version values 3, 1 and 250 the end reads
// "&majornr=3&minornr=1&buildnr=250".
void BuildLiveHelpAddress(const GString& product, GString& address) {
    const GflFlavorData* flavor = GflFlavorData::GetFlavorData();
    const int32_t numbers[3] = {flavor ? flavor->GetMajorVersion() : 0, flavor ? flavor->GetUpdateValue() : 0,
                                flavor ? flavor->GetBuildNumber() : 0};
    // Matched to the numbers by index, so both arrays must keep the order major version, update
    // value, build number.
    const char* const keys[3] = {"&majornr=", "&minornr=", "&buildnr="};
    GString made = GetLiveHelpAddressTemplate();
    made.Append(GString("&product="));
    made.Append(product);
    for (int32_t i = 0; i < 3; ++i) {
        made.Append(GString(keys[i]));
        made.Append(GString(numbers[i]));
    }
    // Assigned only when complete, so the product and the address may be the same string.
    address = made;
}

// Registers the string tables first, then fills the global state. A second call replaces the
// texts, which invalidates pointers obtained earlier from GetReportGlobalText.
void InitReportGlobals() {
    GrCHLRegister("Neutral", kGrCHLFontNames);
    GrCHLRegister("enUS", kGrCHLEnglish);
    RegisterReportStrings();
    GrCHLRegister("Neutral", kGrCHLDatabaseKeys);
    GrCHLRegister("Neutral", kGrCHLFileInfoKeys);
    // The box letters of the page-box diagrams.
    PageBoxSet::RegisterStrings();
    GrCHLGlobals& globals = GrCHLState();
    // The link kinds are numbers kept as decimal text. The braces make the argument an int32_t and
    // reject a value that does not fit; 2147483600 lies just below the limit of 2147483647.
    globals.texts[kGrObjectLinkKind].reset(new GString(int32_t{2147483600}));
    globals.texts[kGrActionLinkKind].reset(new GString(int32_t{2147483601}));
    globals.texts[kGrEngineName].reset(new GString("Wayhold", GPlatformEncoding::Default()));
    globals.texts[kGrHelpURLLinkKind].reset(new GString(int32_t{2147483605}));
    globals.texts[kGrHelpNameLinkKind].reset(new GString(int32_t{2147483606}));
    globals.texts[kGrHelpActionName].reset(new GString("ZQRN:ReportHelp"));
    // Emptied first so that a repeated call starts from a clean table. Unlike the link map, this
    // one takes the whole pair list, 4504 included.
    globals.helpNames.RemoveAll();
    for (const GrCHLPair& pair : kGrCHLNames) globals.helpNames.Set(pair.id, GString(pair.name));
    // Set last, so the flag stays false on a first call that is left early by an exception.
    globals.initialized = true;
}

// Frees the texts and empties the help table, but leaves the registered string tables and the link
// map alone. Calling it twice, or before InitReportGlobals, does no harm, since resetting a null
// pointer has no effect.
void ReleaseReportGlobals() {
    GrCHLGlobals& globals = GrCHLState();
    for (std::unique_ptr<GString>& text : globals.texts) text.reset();
    globals.helpNames.RemoveAll();
    globals.initialized = false;
}

bool AreReportGlobalsInitialized() { return GrCHLState().initialized; }

// The pointer is borrowed: it stays valid until the globals are released or made again, so it
// should not be kept beyond that.
const GString* GetReportGlobalText(GrReportGlobalText which) {
    // An enum with a fixed underlying type can hold values outside its list, so the index is
    // checked at both ends; kGrReportGlobalTextCount itself gives null.
    if (which < 0 || which >= kGrReportGlobalTextCount) return nullptr;
    return GrCHLState().texts[which].get();
}

// Refers to the live table, not a snapshot, so a reference held across ReleaseReportGlobals sees
// it become empty.
const GDict<int32_t, GString>& GetHelpCheckNameTable() { return GrCHLState().helpNames; }
