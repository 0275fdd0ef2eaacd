/*
 * Reads the settings of an annotated report from a layout in a preference module and turns them
 * into typed values. Each constructor runs Normalise, which may swap the module for an empty one
 * and then supplies defaults; the getters read whichever module is in place at the time of the
 * call. Flush passes the completed settings on to the module's storage. GetSummaryIcon and
 * ApplyItemLimits go further and apply settings to a document and to an item limiter.
 * IsAnnotatedReportLayout examines a layout file without making a settings object, so it adds no
 * defaults to it.
 */
#include "GrAnnotatedReportSettings.h"

#include "GASCIIEncoding.h"
#include "GException.h"
#include "GFileSystem.h"
#include "GOCloneStrategyMergeRes.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOPage.h"
#include "GPrefFileModule.h"
#include "GPrefMemoryModule.h"
#include "GPrefModule.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "GrReportLayout.h"
#include "ReportItemLimiter.h"

namespace {

const char* const kARSReport = "WayholdReport";
const char* const kARSGroup = "AnnotatedReportSettings";

// A word's position is the value that Choice returns, and position 0 also stands for a missing or
// unknown word. Reordering these lists would change the meaning of the numbers that callers
// receive.
const char* const kARSViews[] = {"ReportItemsView", "PagesView"};
const char* const kARSSecurity[] = {"LowResolutionPrintingAllowed", "EditingNotAllowed"};
const char* const kARSCertifiedSave[] = {"CertifiedIncrementalSave", "CertifiedFullSave"};
const char* const kARSResampleMethods[] = {"AverageDownsampling",  "Subsampling",
                                           "BicubicDownsampling",  "BilinearDownsampling",
                                           "BSplineBicubicDownsampling", "BlockAverageDownsampling"};
// By the index of the report generator's limits.
const char* const kARSLimitKeys[ReportItemLimiter::kKindCount] = {
    "MaxNumFatalFailureItems", "MaxNumFailureItems", "MaxNumErrorItems",
    "MaxNumWarningItems",      "MaxNumFixItems",     "MaxNumInfoChapterItems"};

}  // namespace

const char* const GrAnnotatedReportSettings::kBuiltInURI = "http://www.palvenne.com/";

// The path is taken from the module passed in, because Normalise may delete that module.
// GetSummaryIcon later resolves a relative icon path against it.
GrAnnotatedReportSettings::GrAnnotatedReportSettings(GPrefFileModule* module, bool owned)
    : fOwnsModule(owned), fModule(module), fLayoutPath(module->GetPath()) {
    Normalise();
}

GrAnnotatedReportSettings::GrAnnotatedReportSettings(GPrefMemoryModule* module, bool owned)
    : fOwnsModule(owned), fModule(module) {
    Normalise();
}

GrAnnotatedReportSettings::~GrAnnotatedReportSettings() {
    // The flag can differ from the constructor's argument: after Normalise has replaced a module,
    // the replacement is owned.
    if (fOwnsModule) delete fModule;
}

// A missing file is no error: the settings then start from an empty module in memory and consist
// of defaults.
GAutoPtr<GrAnnotatedReportSettings> GrAnnotatedReportSettings::Load(const GPathName& path) {
    if (GFileSystem::FileExistsNoThrow(path))
        return GAutoPtr<GrAnnotatedReportSettings>(
            new GrAnnotatedReportSettings(new GPrefFileModule(path, GUnicodeEncoding::Instance()), true));
    return GAutoPtr<GrAnnotatedReportSettings>(new GrAnnotatedReportSettings(new GPrefMemoryModule(), true));
}

void GrAnnotatedReportSettings::Normalise() {
    const GBuffer report(kARSReport);
    // A missing version reads as 2147483647 and so counts as a later one: a layout without a
    // version is replaced too. This is also how the empty module that Load makes for a missing
    // file gets its layout name.
    if (GrReportLayout::GetIntSetting(*fModule, report, GBuffer("ReportLayoutVersion"), 2147483647) > kLayoutVersion) {
        // A layout of a later version is not read, and so never rewritten.
        GPrefModule* empty = new GPrefMemoryModule();
        // A module that belongs to the caller is left alone. The replacement is owned in either
        // case, hence the flag set below.
        if (fOwnsModule) delete fModule;
        fModule = empty;
        fOwnsModule = true;
        fModule->Set(report, GBuffer("ReportLayoutName"), GString("DefaultReportLayout"));
    }
    const GBuffer group(kARSGroup);
    // The defaults go into the module itself, so Flush can complete the layout on disk. Settings
    // not listed here, such as "NewDPI" or "Security", get their fallback in their getters.
    GrReportLayout::SetDefaultSetting(*fModule, group, GBuffer("BookmarksView"), GString(kARSViews[0]));
    GrReportLayout::SetDefaultSetting(*fModule, group, GBuffer("TransparencyColor"), GString("0 10 0"));
    GrReportLayout::SetDefaultBoolSetting(*fModule, group, GBuffer("AddSummaryAnnotation"), true);
    GrReportLayout::SetDefaultBoolSetting(*fModule, group, GBuffer("InitiallyOpenSummaryAnnotation"), true);
    GrReportLayout::SetDefaultSetting(*fModule, group, GBuffer("SummaryAnnotationColor"), GString("100 100 0"));
    GrReportLayout::SetDefaultBoolSetting(*fModule, group, GBuffer("ViewingOnly"), false);
    GrReportLayout::SetDefaultBoolSetting(*fModule, group, GBuffer("MustAddURI"), true);
}

// Returns the position of the stored word in the list. "EditingNotAllowed" for "Security" gives 1;
// a missing or misspelt word matches nothing and gives 0, so the first word of each list is its
// default. The count must not exceed the length of the list.
int32_t GrAnnotatedReportSettings::Choice(const char* key, const char* const* words, int32_t count) const {
    const GString text = Text(key);
    for (int32_t i = 0; i < count; ++i)
        if (text == GString(words[i])) return i;
    return 0;
}

bool GrAnnotatedReportSettings::Bool(const char* key) const {
    return GrReportLayout::GetBoolSetting(*fModule, GBuffer(kARSGroup), GBuffer(key));
}

int32_t GrAnnotatedReportSettings::Int(const char* key, int32_t defaultValue) const {
    return GrReportLayout::GetIntSetting(*fModule, GBuffer(kARSGroup), GBuffer(key), defaultValue);
}

GString GrAnnotatedReportSettings::Text(const char* key) const {
    GString text;
    GrReportLayout::GetSetting(*fModule, GBuffer(kARSGroup), GBuffer(key), text);
    return text;
}

int32_t GrAnnotatedReportSettings::BookmarksView() const { return Choice("BookmarksView", kARSViews, 2); }

GOColorSpec GrAnnotatedReportSettings::TransparencyColor() const {
    GOColorSpec color;
    GrReportLayout::GetColorSetting(*fModule, GBuffer(kARSGroup), GBuffer("TransparencyColor"), color);
    return color;
}

bool GrAnnotatedReportSettings::AddSummaryAnnotation() const { return Bool("AddSummaryAnnotation"); }

bool GrAnnotatedReportSettings::InitiallyOpenSummaryAnnotation() const {
    return Bool("InitiallyOpenSummaryAnnotation");
}

GORGBValue GrAnnotatedReportSettings::SummaryAnnotationColor() const {
    GOColorSpec color;
    GrReportLayout::GetColorSetting(*fModule, GBuffer(kARSGroup), GBuffer("SummaryAnnotationColor"), color);
    const GOColorValue* value = color.GetValue();
    // Only an RGB value is assigned to the result. A missing colour or one of another kind gives
    // yellow instead.
    if (!value || value->GetKind() != GOColorValue::kRGB) return GORGBValue(1, 1, 0);
    GORGBValue rgb;
    rgb.Assign(*value);
    return rgb;
}

bool GrAnnotatedReportSettings::ChangeSecurity() const { return Bool("ChangeSecurity"); }

int32_t GrAnnotatedReportSettings::Security() const { return Choice("Security", kARSSecurity, 2); }

// The password is handed on as UTF-8 bytes, whereas URI converts its text to ASCII.
GBuffer GrAnnotatedReportSettings::ReportPassword() const {
    return Text("ReportPassword").Converted(GUTF8Encoding::Instance());
}

bool GrAnnotatedReportSettings::ViewingOnly() const { return Bool("ViewingOnly"); }

bool GrAnnotatedReportSettings::MustAddURI() const { return Bool("MustAddURI"); }

GString GrAnnotatedReportSettings::URIDescription() const {
    const GString text = Text("URIDescription");
    // An empty text counts as not set, so a layout cannot ask for a blank description.
    return text.IsEmpty() ? GStringTable::GetString(kURIDescriptionTextID) : text;
}

GBuffer GrAnnotatedReportSettings::URI() const {
    const GString text = Text("URI");
    return text.IsEmpty() ? GBuffer(kBuiltInURI) : text.Converted(GASCIIEncoding::Instance());
}

// The path is returned as the layout has it and may be relative; GetSummaryIcon resolves it.
GPathName GrAnnotatedReportSettings::SummaryAnnotationIconPathName() const {
    GPathName path;
    GrReportLayout::GetPathSetting(*fModule, GBuffer(kARSGroup), GBuffer("SummaryAnnotationIconPathName"), path);
    return path;
}

// Despite the name the setting counts from 1: GetSummaryIcon subtracts 1. The default 0 thus
// becomes -1, which means no icon even when a path is set.
int32_t GrAnnotatedReportSettings::SummaryAnnotationIconPageIndex() const {
    return Int("SummaryAnnotationIconPageIndex", 0);
}

bool GrAnnotatedReportSettings::MustResample() const { return Bool("MustResample"); }

// "BSplineBicubicDownsampling" gives 4; without a known word the result is 0, average
// downsampling.
int32_t GrAnnotatedReportSettings::ResampleMethod() const {
    return Choice("ResampleMethod", kARSResampleMethods, 6);
}

int32_t GrAnnotatedReportSettings::NewDPI() const { return Int("NewDPI", 150); }

bool GrAnnotatedReportSettings::ThresholdEnabled() const { return Bool("ThresholdEnabled"); }

int32_t GrAnnotatedReportSettings::Threshold() const { return Int("Threshold", 450); }

bool GrAnnotatedReportSettings::MustConvertToRGB() const { return Bool("MustConvertToRGB"); }

int32_t GrAnnotatedReportSettings::CertifiedReportSave() const {
    return Choice("CertifiedReportSave", kARSCertifiedSave, 2);
}

bool GrAnnotatedReportSettings::PreventArchiveVarnetWFHistory() const {
    return Bool("PreventArchiveVarnetWFHistory");
}

// Gives "DefaultReportLayout" when Normalise has replaced the module.
GString GrAnnotatedReportSettings::LayoutName() const {
    GString name;
    GrReportLayout::GetSetting(*fModule, GBuffer(kARSReport), GBuffer("ReportLayoutName"), name);
    return name;
}

// Clones the first element on the chosen page of the icon file for use in the target document; the
// caller owns the result. It is empty when no icon is set, the file or page does not exist, the
// page has no element, or the engine throws.
GAutoPtr<GOContentObject> GrAnnotatedReportSettings::GetSummaryIcon(GODocument& target) const {
    try {
        GPathName path = SummaryAnnotationIconPathName();
        if (path.GetString().IsEmpty()) return GAutoPtr<GOContentObject>();
        // A relative path starts from the folder of the layout file, so a layout and its icon can
        // be moved together.
        if (path.IsRelative()) path = GPathName(fLayoutPath.GetParent(), path);
        if (!GFileSystem::FileExistsNoThrow(path)) return GAutoPtr<GOContentObject>();
        const int32_t page = SummaryAnnotationIconPageIndex() - 1;
        GODocument icon(path);
        // The clone is made for the target document, because the icon document is closed when this
        // function returns.
        GOCloneStrategyMergeRes strategy(target.GetGADoc());
        if (page < 0 || page >= icon.GetPageCount()) return GAutoPtr<GOContentObject>();
        GOContent* content = icon.GetPage(page)->GetContent();
        for (int32_t i = 0; content && i < content->GetCount(); ++i) {
            GOContentObject* object = content->GetAt(i);
            // Objects of other kinds are skipped until the first element is found. Only that one
            // is tried, as the loop ends after it whatever the cast gives.
            if (!object || !object->GetTypeSet().Intersects(GOTypeSet(GOElement::kKind))) continue;
            GOObject* clone = object->Clone(strategy);
            // The clone is owned here from the moment it is made: it either passes to the returned
            // pointer or is deleted.
            if (auto* element = dynamic_cast<GOContentObject*>(clone)) return GAutoPtr<GOContentObject>(element);
            delete clone;
            break;
        }
    } catch (const GException&) {
        // No icon: the note keeps its plain size.
    }
    return GAutoPtr<GOContentObject>();
}

void GrAnnotatedReportSettings::ApplyItemLimits(ReportItemLimiter& limiter) const {
    for (int32_t kind = 0; kind < ReportItemLimiter::kKindCount; ++kind) {
        // -1 stands for a limit that is not set and leaves the limiter's own value in place. Any
        // other number is passed on, 0 included: "MaxNumFixItems" with 20 calls SetLimit(4, 20).
        const int32_t limit = Int(kARSLimitKeys[kind], -1);
        if (limit != -1) limiter.SetLimit(kind, limit);
    }
}

// After a replacement by Normalise this acts on the module in memory, so the layout file is not
// touched.
void GrAnnotatedReportSettings::Flush() {
    try {
        fModule->Flush();
    } catch (const GException&) {
        // The report was made; a layout that cannot be completed on disk
        // stays as it was.
    }
}

// Tells whether the file is a layout of this kind and the exact current version; an older version
// is refused here although Normalise accepts it. The name is filled only when the result is true,
// but it may be empty even then.
bool IsAnnotatedReportLayout(const GPathName& path, GString& name) {
    name.Clear();
    try {
        // The path is tested before the disk is touched, so files with another extension are never
        // opened.
        if (path.GetString().IsEmpty() || path.GetExtension() != GString("prefs")) return false;
        if (!GFileSystem::FileExists(path)) return false;
        GPrefFileModule module(path, GUnicodeEncoding::Instance());
        const GBuffer group(kARSReport);
        GString version;
        GString type;
        GrReportLayout::GetSetting(module, group, GBuffer("ReportLayoutType"), type);
        // The version is first read as text, so that a missing or empty entry is refused before
        // the number is compared.
        if (!GrReportLayout::GetSetting(module, group, GBuffer("ReportLayoutVersion"), version) ||
            version.IsEmpty() ||
            GrReportLayout::GetIntSetting(module, group, GBuffer("ReportLayoutVersion"), 0) !=
                GrAnnotatedReportSettings::kLayoutVersion ||
            type != GString("AnnotatedReport"))
            return false;
        GrReportLayout::GetSetting(module, group, GBuffer("ReportLayoutName"), name);
        return true;
    } catch (const GException&) {
        // The exception may come after the name was read, so it is cleared again to keep a false
        // result without a name.
        name.Clear();
        return false;
    }
}
