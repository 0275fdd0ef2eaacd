/*
 * Writes the engine's default resource files into a build's resource folder: report icons, two
 * report layouts, preflight profiles and action lists. LibraryResourcesEngine must be alive first;
 * InstallCMYKProfile then has to run before WriteLibraryResources, because two of the action lists
 * read the installed CMYK profile. The shipped names in ShippedFiles drive the rest: a profile
 * name is turned into key and value settings, an action list name into action objects, and both
 * are stored through the library's own editor tools. Profiles, action lists and the CMYK profile
 * pass through OrWriteWhole, which checks a hidden part file before it takes the final name.
 * Problems surface as a GException, which stops the remaining work.
 */
#include "LibraryResources.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GBaseInitialize.h"
#include "GBuffer.h"
#include "GException.h"
#include "GFileSystem.h"
#include "GFileType.h"
#include "GOColorSpec.h"
#include "GOColorSpaceResource.h"
#include "GOColorValue.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GOVLayer.h"
#include "GOVTable.h"
#include "GPrefFileModule.h"
#include "GrAnnotatedReportSettings.h"
#include "GRangeSet.h"
#include "GRectBase.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "GfmFileBaseFactory.h"
#include "GmAcquiredFile.h"
#include "GmComplianceBuilders.h"
#include "GmInformationBuilder.h"
#include "GmProfile.h"
#include "GmProfileFile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmtActionListEditorTool.h"
#include "GmtDefaultProfileChecks.h"
#include "GmtProfileDBClient.h"
#include "GmtProfileEditorTool.h"
#include "GOPDFXSupport.h"
#include "GOVActionChecks.h"
#include "GOVChangeColorManagement.h"
#include "GOVChangeConvertColor.h"
#include "GOVChangeEmbedFont.h"
#include "GOVChangePDFX4XMPPrefixes.h"
#include "GOVChangePDFXOutputIntent.h"
#include "GOVChangePDFXVersionKey.h"
#include "GOVChangePageBoxLayout.h"
#include "GOVCompressStreams.h"
#include "GOVDocumentIdentity.h"
#include "GOVRemoveAnnot.h"
#include "GOVRemoveFormFields.h"
#include "GOVSelectByTrappedFlag.h"
#include "GOVSelectXMPFileIdentifiers.h"
#include "GOVChangeDocumentDates.h"
#include "GOVisitorBase.h"
#include "GOValueDict.h"
#include "GADict.h"
#include "GfmtEditorTool.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "GmActionListVisitors.h"
#include "GmtActionDBClient.h"
#include "GTable.h"
#include "GrReportLayout.h"
#include "platform/PlatformFiles.h"

const char kOrReportTemplateFolder[] = "ReportTemplates/WayholdLibrary/Default";
const char kOrReportTemplateName[] = "LibraryReportDefault.prefs";
const char kOrAnnotatedTemplateName[] = "AnnotatedReportDefault.prefs";
// Used twice: as the file WriteReportIcons saves and as the value WriteDefaultReportLayout stores
// under IconTemplatesPath. The layout holds only this leaf name, and both files are written to the
// same folder.
const char kOrIconFileName[] = "Icons.pdf";
// ShippedProfileSettings compares against this name to choose the default checks instead of a
// standard, so the entry in ShippedFiles has to use the same constant.
const char kOrDefaultProfileName[] = "Document checks";
const char kOrDefaultProfileFile[] = "Document checks.qvp";
const char kOrProfileFolder[] = "DefaultPDFProfiles";
const char kOrActionListFolder[] = "DefaultActionLists";
// Relative to the resource folder. InstallCMYKProfile writes this path and WriteLibraryResources
// reads it, so the constant is what keeps the two in step.
const char kOrCMYKProfileFile[] = "ICC/FOGRA39L coated (colprof).icc";

namespace {

// The fill rules as SetFillRule takes them. With even-odd, an outline inside another one is cut
// out of it whatever its direction; the icons with a mark on a coloured ground rely on that. Marks
// within one ground must not overlap each other, or the overlap would be filled again.
constexpr int32_t kOrEvenOdd = 1;
constexpr int32_t kOrNonZero = 2;
// The control distance of a quarter circle drawn as one Bezier curve.
constexpr double kOrKappa = 0.5522847498;
// Icon sides: the item icons beside a report line and the section icons.
constexpr double kOrSmall = 10;
constexpr double kOrBig = 20;

// A point in the unit square, 0 to 1 on both axes with y pointing up; OrShape::At scales it to the
// icon's side.
struct OrPoint {
    double x;
    double y;
};

// Device RGB components from 0 to 1.
struct OrColour {
    double red;
    double green;
    double blue;
};

const OrColour kOrGreen = {0.10, 0.55, 0.20};
const OrColour kOrBlue = {0.15, 0.35, 0.75};
const OrColour kOrOrange = {0.95, 0.60, 0.05};
const OrColour kOrRed = {0.80, 0.10, 0.10};
const OrColour kOrDarkRed = {0.45, 0.00, 0.05};

// One icon: its shape drawn into a unit square, scaled to `side`.
class OrShape {
public:
    // The shape owns the path until Filled releases it. Outlines are added first and Filled is
    // called once, last: afterwards fPath is null and a further outline would dereference it.
    explicit OrShape(double side) : fPath(new GOPath()), fSide(side) {}

    // The first point starts the outline, the others add lines, and Close draws the last edge back
    // to the start, so callers don't repeat the first point. Each call adds a separate outline to
    // the same path, which is how holes come about.
    void Polygon(std::initializer_list<OrPoint> points) {
        GOSubPath* sub = new GOSubPath();
        bool first = true;
        for (const OrPoint& p : points) {
            if (first)
                sub->MoveTo(At(p));
            else
                sub->LineTo(At(p));
            first = false;
        }
        sub->Close();
        fPath->AppendSubPath(sub);
    }
    void Rect(double left, double bottom, double right, double top) {
        Polygon({{left, bottom}, {right, bottom}, {right, top}, {left, top}});
    }
    void Circle(double cx, double cy, double r) {
        // Distance of the control points from the end points of each quarter. For r = 0.5 it is
        // about 0.276, so the first curve leaves (1, 0.5) towards (1, 0.776) and reaches (0.5, 1)
        // from (0.776, 1).
        const double k = r * kOrKappa;
        GOSubPath* sub = new GOSubPath();
        sub->MoveTo(At({cx + r, cy}));
        sub->CurveTo(At({cx + r, cy + k}), At({cx + k, cy + r}), At({cx, cy + r}));
        sub->CurveTo(At({cx - k, cy + r}), At({cx - r, cy + k}), At({cx - r, cy}));
        sub->CurveTo(At({cx - r, cy - k}), At({cx - k, cy - r}), At({cx, cy - r}));
        sub->CurveTo(At({cx + k, cy - r}), At({cx + r, cy - k}), At({cx + r, cy}));
        sub->Close();
        fPath->AppendSubPath(sub);
    }
    // The filled path, handed over.
    GOPath* Filled(const OrColour& colour, int32_t rule) {
        // The icons are filled areas without an outline stroke; the rule decides whether inner
        // outlines become holes.
        fPath->SetStroked(false);
        fPath->SetFillRule(rule);
        fPath->SetFillColor(GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceRGBSpace(),
                                        new GORGBValue(colour.red, colour.green, colour.blue)));
        // The caller receives a raw pointer and with it the ownership; WriteReportIcons passes it
        // on to the page content.
        return fPath.release();
    }

private:
    // The one place where unit coordinates become page units: (0.5, 0.96) with a side of 20 gives
    // (10, 19.2).
    GOSubPath::Point At(const OrPoint& p) const { return GOSubPath::Point(p.x * fSide, p.y * fSide); }

    std::unique_ptr<GOPath> fPath;
    double fSide;
};

// A tick, inside the unit square.
void OrTick(OrShape& s, double inset) {
    // The inset shrinks the tick evenly towards the centre. With 0.22 the box runs from 0.22 to
    // 0.78, w is 0.56 and the highest point lies at about (0.70, 0.74), well inside the circle of
    // the sign-off icon. With 0.05 it nearly fills the square, as it stands there without a
    // ground.
    const double a = inset, b = 1 - inset;
    const double w = b - a;
    s.Polygon({{a, a + 0.45 * w},
               {a + 0.15 * w, a + 0.6 * w},
               {a + 0.38 * w, a + 0.35 * w},
               {a + 0.85 * w, a + 0.92 * w},
               {b, a + 0.78 * w},
               {a + 0.38 * w, a}});
}

// An exclamation mark: a bar and a dot.
void OrExclamation(OrShape& s, double bottom, double top) {
    // Bar and dot are shares of the height: the dot takes the lowest 16 percent and the bar starts
    // at 32 percent, so they never touch. From 0.14 to 0.70 the height is 0.56, the dot ends at
    // about 0.23 and the bar starts at about 0.32.
    const double h = top - bottom;
    s.Rect(0.44, bottom + 0.32 * h, 0.56, top);
    s.Rect(0.44, bottom, 0.56, bottom + 0.16 * h);
}

GOPath* OrFix(double side) {
    OrShape s(side);
    OrTick(s, 0.05);
    // A single outline has no hole to cut, so the non-zero rule is enough here.
    return s.Filled(kOrGreen, kOrNonZero);
}

GOPath* OrSignOff(double side) {
    OrShape s(side);
    s.Circle(0.5, 0.5, 0.5);
    OrTick(s, 0.22);
    // Even-odd leaves the tick open in the blue disc, so the paper shows through it.
    return s.Filled(kOrBlue, kOrEvenOdd);
}

GOPath* OrWarning(double side) {
    OrShape s(side);
    // The mark has to stay within the triangle to be a hole. At its top, y = 0.70, the triangle
    // still spans about 0.36 to 0.64, wider than the bar's 0.44 to 0.56.
    s.Polygon({{0.0, 0.04}, {1.0, 0.04}, {0.5, 0.96}});
    OrExclamation(s, 0.14, 0.70);
    return s.Filled(kOrOrange, kOrEvenOdd);
}

GOPath* OrError(double side) {
    OrShape s(side);
    s.Circle(0.5, 0.5, 0.5);
    // A cross of two bars, as one outline.
    const double c = 0.5, a = 0.22, d = 0.08;
    // Here a is how far the arms reach from the centre and d half their diagonal width. The
    // corners run from (0.20, 0.36) and (0.36, 0.20) to the notch at (0.50, 0.34) and so on round.
    // Two crossing rectangles would overlap in the middle, and even-odd would fill that square
    // again; one outline avoids it.
    s.Polygon({{c - a - d, c - a + d}, {c - a + d, c - a - d}, {c, c - 2 * d}, {c + a - d, c - a - d},
               {c + a + d, c - a + d}, {c + 2 * d, c}, {c + a + d, c + a - d}, {c + a - d, c + a + d},
               {c, c + 2 * d}, {c - a + d, c + a + d}, {c - a - d, c + a - d}, {c - 2 * d, c}});
    return s.Filled(kOrRed, kOrEvenOdd);
}

GOPath* OrFailure(double side) {
    OrShape s(side);
    const double e = 0.29;
    // An octagon made by cutting 0.29 off each corner of the square. The straight sides are then
    // 0.42 long and the slanted ones about 0.41, close to regular.
    s.Polygon({{e, 0}, {1 - e, 0}, {1, e}, {1, 1 - e}, {1 - e, 1}, {e, 1}, {0, 1 - e}, {0, e}});
    OrExclamation(s, 0.18, 0.82);
    return s.Filled(kOrDarkRed, kOrEvenOdd);
}

GOPath* OrHelp(double side) {
    OrShape s(side);
    s.Circle(0.5, 0.5, 0.5);
    // An "i": a dot over a stem.
    s.Rect(0.42, 0.18, 0.58, 0.58);
    // The dot starts at 0.68, above the stem's end at 0.58, so the two holes stay apart.
    s.Rect(0.42, 0.68, 0.58, 0.82);
    return s.Filled(kOrBlue, kOrEvenOdd);
}

GOPath* OrLink(double side) {
    OrShape s(side);
    // An arrow to the right.
    s.Polygon({{0.0, 0.38}, {0.5, 0.38}, {0.5, 0.12}, {1.0, 0.5}, {0.5, 0.88}, {0.5, 0.62}, {0.0, 0.62}});
    return s.Filled(kOrBlue, kOrNonZero);
}

// One entry ties a drawing to the layout key that refers to it. WriteReportIcons and
// WriteDefaultReportLayout both walk the same table in order, so an entry can be moved or added in
// one place and page and key still match, provided both files are written again.
struct OrIcon {
    GOPath* (*draw)(double side);
    double side;
    const char* pageKey;
};

// In the order of the layout's icon keys; the page of each is its place + 1.
const OrIcon kOrIcons[] = {
    {OrFix, kOrBig, "FixBigIconPage"},
    {OrSignOff, kOrBig, "SignOffBigIconPage"},
    {OrWarning, kOrBig, "WarningBigIconPage"},
    {OrError, kOrBig, "ErrorBigIconPage"},
    {OrFailure, kOrBig, "FailureBigIconPage"},
    {OrFix, kOrSmall, "FixSmallIconPage"},
    {OrSignOff, kOrSmall, "SignOffSmallIconPage"},
    {OrWarning, kOrSmall, "WarningSmallIconPage"},
    {OrError, kOrSmall, "ErrorSmallIconPage"},
    {OrFailure, kOrSmall, "FailureSmallIconPage"},
    {OrHelp, kOrSmall, "WebHelpLinkIconPage"},
    {OrLink, kOrSmall, "ObjectLinkIconPage"},
};

std::string OrUTF8(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

// The platform form of the path as UTF-8 bytes, for the calls that take plain strings:
// SetPermissions and std::rename.
std::string OrPlatform(const GPathName& path) { return OrUTF8(path.GetPlatformPath()); }

// Works on a copy, so the folder passed in is unchanged. The relative part may span several
// levels, as ICC/ in kOrCMYKProfileFile does, which is why that file's parent folder is made
// separately.
GPathName OrUnder(const GPathName& folder, const char* relative) {
    GPathName path(folder);
    path.Append(GPathName(relative));
    return path;
}

// The shipped resources are read by every user of the build, whatever the
// umask of the build and however the file layer creates its files (private
// to their owner, as temporary files are): files 0644, folders 0755.
void OrShare(const GPathName& path, uint32_t mode) {
    // A mode that can't be set counts as a failure, since the resource would be there but
    // unreadable for other users.
    if (ovplatform::SetPermissions(OrPlatform(path), mode) != 0) throw GException();
}

void OrMakeFolders(const GPathName& folder) {
    // Ends the recursion: at an empty path, above which there is nothing to make, or at the first
    // folder that exists. Existing folders are left alone, mode included.
    if (folder.GetString().IsEmpty() || GFileSystem::FolderExistsNoThrow(folder)) return;
    // Parents first. With only the resource folder present, ReportTemplates is made, then
    // WayholdLibrary, then Default, each given 0755 before the next one is made inside it.
    OrMakeFolders(folder.GetParent());
    GFileSystem::CreateFolder(folder);
    OrShare(folder, 0755);
}

}  // namespace

void WriteReportIcons(const GPathName& path) {
    GODocument icons(true);
    int32_t index = 0;
    for (const OrIcon& icon : kOrIcons) {
        // The page is exactly as large as the icon, 20 or 10 units square, so the scaled unit
        // square covers it edge to edge.
        icons.InsertNewPage(index, GRectBase<double>(0, 0, icon.side, icon.side));
        GSharedObject<GOPage> page = icons.GetPage(index);
        // The content takes the raw path from the draw function; nothing here deletes it.
        page->GetContent()->Append(icon.draw(icon.side));
        // Writes the appended path into the page, so it has to come before the document is saved
        // below.
        page->WriteContent(true);
        ++index;
    }
    icons.GetGADoc().Save(GADocSaveParams(0, path, 0, 0));
    OrShare(path, 0644);
}

void WriteDefaultReportLayout(const GPathName& path) {
    GPrefFileModule module(path, GUnicodeEncoding::Instance());
    module.Set(GBuffer("WayholdReport"), GBuffer("ReportLayoutVersion"), GString("1"));
    module.Set(GBuffer("WayholdReport"), GBuffer("ReportLayoutName"), GString("Library default"));
    const GBuffer templates("WayholdReportPDFTemplates");
    module.Set(templates, GBuffer("IconTemplatesPath"), GString(kOrIconFileName));
    int32_t page = 0;
    // Page numbers count from 1, hence the increment before use: FixBigIconPage gets 1 and
    // ObjectLinkIconPage, the twelfth entry, gets 12. WriteReportIcons inserts the same icons at
    // indexes 0 to 11.
    for (const OrIcon& icon : kOrIcons) module.Set(templates, GBuffer(icon.pageKey), GString(++page));
    // The layout completes the module with its defaults and saves it.
    GrReportLayout layout(&module, false);
    // Checked before saving, so a layout that can't be stored ends the build instead of passing
    // unnoticed.
    if (!layout.IsWritable()) throw GException();
    layout.SaveLayout();
    OrShare(path, 0644);
}

void WriteDefaultAnnotatedReportLayout(const GPathName& path) {
    {
        // The block ends the settings and the module before OrShare runs, so nothing they still do
        // to the file can come after its mode is set. The settings are declared second and
        // therefore go first, while the module they point to still exists.
        GPrefFileModule module(path, GUnicodeEncoding::Instance());
        module.Set(GBuffer("WayholdReport"), GBuffer("ReportLayoutVersion"), GString("2"));
        module.Set(GBuffer("WayholdReport"), GBuffer("ReportLayoutType"), GString("AnnotatedReport"));
        module.Set(GBuffer("WayholdReport"), GBuffer("ReportLayoutName"), GString("Annotated report default"));
        // The settings complete the module with their defaults.
        GrAnnotatedReportSettings settings(&module, false);
        settings.Flush();
    }
    OrShare(path, 0644);
}

// Returns a static table and sets count to its length; the pointers stay valid for the whole run
// and aren't the caller's to free. A new entry needs a counterpart with exactly the same name: a
// row in kOrStandards for a profile, a branch in ShippedActionListActions for an action list.
// Without it the build stops with an exception. File names replace the slash and colon of a name,
// so PDF/X-1a:2001 is stored as PDF-X-1a-2001.qvp.
const OrShippedFile* ShippedFiles(OrShippedKind kind, size_t& count) {
    static const OrShippedFile kProfiles[] = {
        {kOrDefaultProfileName, kOrDefaultProfileFile,
         "Document properties, security, dates, annotations and actions; errors only for damage and for "
         "encryption that forbids printing or changes"},
        {"PDF/A-1a", "PDF-A-1a.qvp", "PDF/A-1a (ISO 19005-1, level A) compliance, checks only"},
        {"PDF/A-1b", "PDF-A-1b.qvp", "PDF/A-1b (ISO 19005-1, level B) compliance, checks only"},
        {"PDF/A-2a", "PDF-A-2a.qvp", "PDF/A-2a (ISO 19005-2, level A) compliance, checks only"},
        {"PDF/A-2b", "PDF-A-2b.qvp", "PDF/A-2b (ISO 19005-2, level B) compliance, checks only"},
        {"PDF/A-2u", "PDF-A-2u.qvp", "PDF/A-2u (ISO 19005-2, level U) compliance, checks only"},
        {"PDF/X-1a:2001", "PDF-X-1a-2001.qvp", "PDF/X-1a:2001 (ISO 15930-1) compliance, checks only"},
        {"PDF/X-3:2002", "PDF-X-3-2002.qvp", "PDF/X-3:2002 (ISO 15930-3) compliance, checks only"},
        {"PDF/X-4", "PDF-X-4.qvp", "PDF/X-4 (ISO 15930-7) compliance, checks only"},
    };
    static const OrShippedFile kActionLists[] = {
        {"Embed missing fonts", "Embed missing fonts.kxl",
         "Embeds every font that is not embedded, from the standard-14 programs or the installed font of its "
         "name; fonts without a program or whose licence forbids embedding are reported"},
        {"Remove annotations, actions and JavaScript", "Remove annotations, actions and JavaScript.kxl",
         "Removes the JavaScript, every action, every annotation and the interactive form"},
        {"Compress streams and objects", "Compress streams and objects.kxl",
         "Stores every stream Flate-compressed where that makes it smaller, dropping LZW, RunLength and the "
         "ASCII encodings; image codecs stay; plain objects go into object streams. A file it cannot "
         "shrink is written as it was"},
        {"Convert colours to the output intent (CMYK)", "Convert colours to the output intent (CMYK).kxl",
         "Converts every colour, image and shading to CMYK through the output intent's profile, colour-managed "
         "from sRGB; a file without a CMYK output intent gets the FOGRA39 one"},
        {"Prepare for PDF/X-4", "Prepare for PDF-X-4.kxl",
         "Removes JavaScript and actions; writes the PDF/X-4 version keys and XMP prefixes, a FOGRA39 output "
         "intent where none is, a trim box from the media box where none is, the dates and XMP file "
         "identifiers where they are missing, and the trapped flag False where it is unknown"},
    };
    // Any kind other than kActionList gets the profiles.
    if (kind == OrShippedKind::kActionList) {
        count = sizeof(kActionLists) / sizeof(kActionLists[0]);
        return kActionLists;
    }
    count = sizeof(kProfiles) / sizeof(kProfiles[0]);
    return kProfiles;
}

// Looks for the exact name, case included, and returns null when there is none. The result points
// into the static table of ShippedFiles.
const OrShippedFile* FindShippedFile(OrShippedKind kind, const std::string& name) {
    size_t count = 0;
    const OrShippedFile* files = ShippedFiles(kind, count);
    for (size_t i = 0; i < count; ++i)
        if (name == files[i].name) return &files[i];
    return nullptr;
}

namespace {

// The standard of a shipped profile: its compliance switches and the value
// of its level or version key.
struct OrStandard {
    // Has to equal the name in ShippedFiles character for character, as it is the key of the
    // lookup in ShippedProfileSettings.
    const char* name;
    bool pdfa;
    // The PDF/A level (0 1a, 1 1b, 2 2a, 3 2b, 4 2u) or the PDF/X version
    // code (0 PDF/X-1a:2001, which is PDF/X-1:2001 of conformance
    // PDF/X-1a:2001; 1 PDF/X-3:2002; 4 PDF/X-4).
    int32_t value;
};

const OrStandard kOrStandards[] = {
    {"PDF/A-1a", true, 0},       {"PDF/A-1b", true, 1},      {"PDF/A-2a", true, 2},
    {"PDF/A-2b", true, 3},       {"PDF/A-2u", true, 4},      {"PDF/X-1a:2001", false, 0},
    {"PDF/X-3:2002", false, 1},  {"PDF/X-4", false, 4},
};

// The report-level value of a check key that gives the error level.
constexpr int32_t kOrErrorLevel = 1;

// Builds the run of the profile in the file as a run would: complete, with
// its information chapters, or the engine's exception.
void OrCheckBuilds(const GPathName& path) {
    // Opens the saved file again instead of using the editor's profile, so the test covers what
    // was really stored.
    GmProfileFile file(path, false);
    if (!file.IsValid() || !file.GetProfile()) throw GException();
    GOVTable table;
    // A partly built run isn't enough: anything but kGmBuildComplete rejects the profile.
    if (GmProfileVisitorBuilder(table, file.GetProfile()) != kGmBuildComplete) throw GException();
    if (!GmBuildInformationVisitors(table, file.GetProfile(), GRangeSet())) throw GException();
}

}  // namespace

// The default profile gets just the library's default checks and returns early. A standard's
// profile gets the switch that disables fixes, five keys for the standard and six information
// chapters. PDF/A-2b, for example, has the value 3 and ends up with twelve settings, the level key
// being 3 and the PDF/A fixes key 0.
std::vector<GmtProfileSetting> ShippedProfileSettings(const OrShippedProfile& profile) {
    std::vector<GmtProfileSetting> settings;
    if (std::strcmp(profile.name, kOrDefaultProfileName) == 0) {
        size_t count = 0;
        const GmtProfileSetting* defaults = GmtDefaultProfileChecks(count);
        settings.assign(defaults, defaults + count);
        return settings;
    }
    const OrStandard* standard = nullptr;
    for (const OrStandard& s : kOrStandards)
        if (std::strcmp(profile.name, s.name) == 0) standard = &s;
    // A shipped name without a standard throws, so no profile is written with the information
    // chapters alone.
    if (!standard) throw GException();
    // Together with the 0 for the standard's own fixes key below, this keeps the promise of the
    // descriptions: checks only.
    settings.push_back({GmProfileBuild::kKeyDisableFixes, 1});
    if (standard->pdfa) {
        settings.push_back({1035, 1});
        settings.push_back({GmCompliance::kKeyPDFA, 1});
        settings.push_back({GmProfileBuild::ReportLevelKeyOf(GmCompliance::kKeyPDFA), kOrErrorLevel});
        settings.push_back({GmCompliance::kKeyPDFALevel, standard->value});
        settings.push_back({GmCompliance::kKeyPDFAFixes, 0});
    } else {
        settings.push_back({1028, 1});
        settings.push_back({GmCompliance::kKeyPDFX, 1});
        settings.push_back({GmProfileBuild::ReportLevelKeyOf(GmCompliance::kKeyPDFX), kOrErrorLevel});
        settings.push_back({GmCompliance::kKeyPDFXVersion, standard->value});
        settings.push_back({GmCompliance::kKeyPDFXFixes, 0});
    }
    // The information chapters: fonts, colours, images, OPI, page boxes and
    // output intents.
    for (int32_t key : {2002, 2004, 2003, 2005, 38010, 38011}) settings.push_back({key, 1});
    return settings;
}

namespace {

// Makes the file under a hidden name beside `path` with `write`, which
// also checks it, and renames it to `path` only when that succeeded; else
// nothing is left at either name and the exception goes on.
template <class Write>
void OrWriteWhole(const GPathName& path, Write write) {
    // The part file lies in the same folder, so the rename stays on one file system and replaces
    // the target in one step. PDF-X-4.qvp is made as .PDF-X-4.qvp.part.
    const GPathName part(path.GetParent(), GPathName(GString(".") + path.GetLeafName() + GString(".part")));
    // A run that was stopped midway may have left its part file; the writer starts without it.
    GFileSystem::DeleteNoThrow(part);
    try {
        write(part);
        // The mode is set before the rename, so the file is already readable for everyone when it
        // appears under its final name.
        OrShare(part, 0644);
        if (std::rename(OrPlatform(part).c_str(), OrPlatform(path).c_str()) != 0) throw GException();
    } catch (...) {
        GFileSystem::DeleteNoThrow(part);
        // A file from an earlier run goes as well: after a failure the build has no file here
        // rather than an outdated one.
        GFileSystem::DeleteNoThrow(path);
        throw;
    }
}

}  // namespace

void WriteProfile(const GPathName& path, const char* name, const char* description,
                  const std::vector<GmtProfileSetting>& settings) {
    OrWriteWhole(path, [&](const GPathName& part) {
        GFileType* type = GFileType::FindByKind(kFileTypeVudurudizProfile);
        GmtProfileDBClient client;
        GfmAcquiredHolder created = client.CreateNew(type);
        if (!created) throw GException();
        // The target has to be set while the holder still owns the new file; the release on the
        // next line hands it to the editor and empties the holder.
        created->SetTarget(part);
        GmtProfileEditorTool editor(created.release());
        editor.GetProfile()->SetName(GString(name));
        editor.GetProfile()->SetDescription(GString(description));
        for (const GmtProfileSetting& setting : settings) editor.SetInteger(setting.key, setting.value);
        editor.GetProfile()->SetVersion(2, 0);
        // Saving comes before the check, which reads the part file from disk. A failure of either
        // throws inside OrWriteWhole, which then cleans up.
        if (!editor.Save()) throw GException();
        OrCheckBuilds(part);
    });
}

void WriteShippedProfile(const GPathName& folder, const OrShippedProfile& profile) {
    WriteProfile(OrUnder(folder, profile.file), profile.name, profile.description, ShippedProfileSettings(profile));
}

namespace {

using OrActions = std::vector<std::unique_ptr<GOVisitorBase>>;

// Appends the action with its report logging on: a fix records what it
// changed or removed, and a run of the list reports it.
template <class Action>
Action* OrAppend(OrActions& actions, Action* action) {
    // The list owns the action from here on. The returned pointer lets the caller set it up
    // further and stays valid when the vector grows, because only the owning pointers move.
    actions.emplace_back(action);
    if (action->GetFamily() != GOVisitorBase::kFamilySelect) action->EnableLogging(true);
    return action;
}

// The output condition of the CMYK profile in the characterization
// registry.
const char kOrCMYKCondition[] = "FOGRA39";
const char kOrCMYKRegistry[] = "http://www.color.org";
// The PDF/X version code of PDF/X-4, and the PDF/X rules of page boxes.
constexpr int32_t kOrPDFX4 = 4;
constexpr int32_t kOrPDFXLayout = 779;
// Trapped flag values: "Unknown" selects, "False" is written.
constexpr int32_t kOrTrappedUnknown = 1;
constexpr int32_t kOrTrappedFalse = 3;
constexpr int32_t kOrReadFromInfoAndXMP = 1;
// The sources of the conversion: the gray and sRGB profiles of
// icc-profiles-free.
const char kOrGraySourceProfile[] = "/usr/share/color/icc/Gray.icc";
const char kOrRGBSourceProfile[] = "/usr/share/color/icc/sRGB.icc";

GSharedObject<GOColorSpaceResource> OrCMYKSpace(const GPathName& profile) {
    // Besides loading the profile this serves as a test: a file that can't be read as such a
    // profile gives no space and throws, which InstallCMYKProfile uses on its copy.
    GSharedObject<GOColorSpaceResource> space = GOPDFXSupport::ReadICCProfileFile(profile, 4);
    if (!space) throw GException();
    return space;
}

// The output intent of PDF/X-4 with the FOGRA39 condition and profile,
// written only where the document has none.
GOVChangePDFXOutputIntent* OrOutputIntent(const GPathName& profile) {
    GSharedObject<GOColorSpaceResource> space = OrCMYKSpace(profile);
    return new GOVChangePDFXOutputIntent(kOrPDFX4, true, true, GString(kOrCMYKCondition), GString(kOrCMYKRegistry),
                                         GString(), space.Get(), GTable<GString>(), true);
}

}  // namespace

// Builds new action objects in the order in which they will be stored; the caller owns them. Only
// the colour conversion and PDF/X-4 lists read cmykProfile, so for these the profile must already
// be installed.
OrActions ShippedActionListActions(const OrShippedFile& list, const GPathName& cmykProfile) {
    OrActions actions;
    const std::string name = list.name;
    if (name == "Embed missing fonts") {
        OrAppend(actions, new GOVChangeEmbedFont(0, 1, 0));
    } else if (name == "Remove annotations, actions and JavaScript") {
        OrAppend(actions, new GOVChangeRemoveJavascript());
        OrAppend(actions, new GOVChangeRemoveActions());
        // The form first, so that its widgets count as the form's.
        OrAppend(actions, new GOVRemoveFormFields());
        OrAppend(actions, new GOVRemoveAnnot());
    } else if (name == "Compress streams and objects") {
        // The smallest file: a stream keeps its stored form where that is
        // smaller, and plain objects go into object streams.
        OrAppend(actions, new GOVCompressStreams(false, false, false, false, true));
    } else if (name == "Convert colours to the output intent (CMYK)") {
        // First in the list, so that a document without an output intent has one before its
        // colours are converted.
        OrAppend(actions, OrOutputIntent(cmykProfile));
        GOVChangeColorManagement* management = OrAppend(actions, new GOVChangeColorManagement());
        management->SetAllObjectsSame(true);
        management->SetCMMMode(1, GOVChangeColorManagement::kObjects);
        management->SetRenderingIntent(0, GOVChangeColorManagement::kObjects);
        management->SetGraySourceProfile(GPathName(kOrGraySourceProfile), GOVChangeColorManagement::kObjects);
        management->SetRGBSourceProfile(GPathName(kOrRGBSourceProfile), GOVChangeColorManagement::kObjects);
        management->SetCMYKTargetProfile(cmykProfile, GOVChangeColorManagement::kObjects);
        // The output intent's profile, where the document has a CMYK one,
        // stands for the target.
        management->SetOverrideTargetProfiles(1, GOVChangeColorManagement::kObjects);
        OrAppend(actions, new GOVChangeConvertColor(0x202, GOVChangeConvertColor::kBothSides));
    } else if (name == "Prepare for PDF/X-4") {
        // PDF/X-4 allows no JavaScript and no actions.
        OrAppend(actions, new GOVChangeRemoveJavascript());
        OrAppend(actions, new GOVChangeRemoveActions());
        OrAppend(actions, new GOVChangePDFXVersionKey(kOrPDFX4));
        OrAppend(actions, new GOVChangePDFX4XMPPrefixes());
        OrAppend(actions, OrOutputIntent(cmykProfile));
        OrAppend(actions, new GOVChangePageBoxLayout(kOrPDFXLayout, kOrPDFX4, true, 0, 0, 0, 0));
        OrAppend(actions, new GOVChangeDocumentDates());
        // The selection stands directly before the change it limits: False is written only where
        // the flag is unknown, and a flag that already says something else is kept. The XMP
        // identifiers below follow the same pattern.
        OrAppend(actions, new GOVSelectByTrappedFlag(kOrTrappedUnknown, kOrReadFromInfoAndXMP));
        OrAppend(actions, new GOVChangeTrappedFlag(false, kOrTrappedFalse));
        // New XMP file identifiers only where they are missing.
        OrAppend(actions, new GOVSelectXMPFileIdentifiers());
        OrAppend(actions, new GOVChangeXMPFileIdentifiers());
    } else {
        // Reached when a list was added to ShippedFiles without a branch here.
        throw GException();
    }
    return actions;
}

namespace {

// The list in the file builds back into its actions, every one exactly as
// stored and ready to run.
void OrCheckListBuilds(const GPathName& path, size_t actions) {
    GmActionListFile file(path, false);
    if (!file.IsValid() || !file.GetActionList()) throw GException();
    GTable<GOVisitorBase*> built;
    const int32_t code = ReadStoredActions(*file.GetActionList(), built);
    // The count is compared as well as the code, so an action lost in storage is noticed.
    bool ready = code == kGmStoredActionRead && built.Count() == static_cast<int32_t>(actions);
    for (int32_t i = 0; i < built.Count(); ++i) {
        GString message;
        if (!built[i]->IsReady(message)) ready = false;
    }
    // The table holds plain pointers, so they are deleted before the throw. This is also why the
    // loop only notes a failure instead of throwing at once.
    built.DeleteAll();
    if (!ready) throw GException();
}

}  // namespace

void WriteActionList(const GPathName& path, const char* name, const char* description, const OrActions& actions) {
    OrWriteWhole(path, [&](const GPathName& part) {
        GFileType* type = GFileType::FindByKind(kFileTypeActionList);
        GmtActionDBClient client;
        GfmAcquiredHolder created = client.CreateNew(type);
        if (!created) throw GException();
        created->SetTarget(part);
        // Taken before the release below empties the holder. The pointer is used afterwards and
        // relies on the editor, which now has the object, keeping it alive.
        auto* acquired = dynamic_cast<GmAcquiredActionList*>(created.get());
        if (!acquired || !acquired->GetActionList() || !acquired->GetActionListFile()) throw GException();
        GmtActionListEditorTool editor(created.release(), true);
        GmActionList& list = *acquired->GetActionList();
        list.SetName(GString(name));
        list.SetDescription(GString(description));
        // After the client's "Select all", as the action-list editor
        // commits them.
        GOVTable table;
        // The caller keeps its actions, so the table gets clones.
        for (const std::unique_ptr<GOVisitorBase>& action : actions) table.Append(action->Clone());
        // Import is all or nothing here: fewer results than actions means that one was not
        // accepted.
        if (editor.ImportActions(editor.GetEndPath(), table).size() != actions.size()) throw GException();
        if (!editor.Save()) throw GException();
        // One more than the actions passed in, for the client's "Select all" at the start. The
        // PDF/X-4 list has 11 actions and must read back as 12.
        OrCheckListBuilds(part, actions.size() + 1);
    });
}

void WriteShippedActionList(const GPathName& folder, const OrShippedFile& list, const GPathName& cmykProfile) {
    WriteActionList(OrUnder(folder, list.file), list.name, list.description,
                    ShippedActionListActions(list, cmykProfile));
}

void InstallCMYKProfile(const GPathName& resources, const GPathName& source) {
    const GPathName target = OrUnder(resources, kOrCMYKProfileFile);
    OrMakeFolders(target.GetParent());
    OrWriteWhole(target, [&](const GPathName& part) {
        GFileSystem::CopyFile(source, part, true, true);
        // Loads the copy only to prove it usable. If that throws, neither the part file nor the
        // target remains.
        OrCMYKSpace(part);
    });
}

// Expects the CMYK profile to be installed already and doesn't check for it up front; a missing
// one shows only when the action lists are built, after the reports and profiles have been
// written.
void WriteLibraryResources(const GPathName& resources) {
    const GPathName templates = OrUnder(resources, kOrReportTemplateFolder);
    OrMakeFolders(templates);
    WriteReportIcons(OrUnder(templates, kOrIconFileName));
    WriteDefaultReportLayout(OrUnder(templates, kOrReportTemplateName));
    WriteDefaultAnnotatedReportLayout(OrUnder(templates, kOrAnnotatedTemplateName));
    const GPathName profiles = OrUnder(resources, kOrProfileFolder);
    OrMakeFolders(profiles);
    size_t count = 0;
    const OrShippedProfile* shipped = ShippedProfiles(count);
    for (size_t i = 0; i < count; ++i) WriteShippedProfile(profiles, shipped[i]);
    const GPathName lists = OrUnder(resources, kOrActionListFolder);
    OrMakeFolders(lists);
    // The installed copy, not the source file given on the command line.
    const GPathName cmyk = OrUnder(resources, kOrCMYKProfileFile);
    const OrShippedFile* actionLists = ShippedActionLists(count);
    for (size_t i = 0; i < count; ++i) WriteShippedActionList(lists, actionLists[i], cmyk);
}

// Starts the layers from the bottom up. A constructor that throws gets no destructor call, so each
// failing step ends the layers started before it, latest first.
LibraryResourcesEngine::LibraryResourcesEngine() {
    if (!GBaseInitialize()) throw GException();
    RegisterFileLayer();
    if (!GOInitialize()) {
        GBaseTerminate();
        throw GException();
    }
    if (!GOVLayerStart()) {
        GOTerminate();
        GBaseTerminate();
        throw GException();
    }
}

LibraryResourcesEngine::~LibraryResourcesEngine() {
    // The reverse of the starting order, so that no layer loses the one below it while still
    // running. In main the engine is declared before the paths, which are therefore destroyed
    // before it.
    GOVLayerStop();
    GOTerminate();
    GBaseTerminate();
}
