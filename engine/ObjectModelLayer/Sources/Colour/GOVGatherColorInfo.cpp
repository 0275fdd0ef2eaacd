/*
 * Walks content as a visitor and files the colours and colour spaces it paints with in a report.
 * The visit methods ask Skipped whether the current place counts, then hand colours to File, which
 * unwraps patterns and indexed spaces before adding them. The begin and end methods keep the depth
 * and colourless counters that Skipped reads, so each begin needs its matching end. The device and
 * CIE queries work afterwards on the spaces the report holds.
 */
#include "GOVGatherColorInfo.h"

#include "GOAnnotLine.h"
#include "GOAnnotSquareCircle.h"
#include "GOAnnotation.h"
#include "GOColorInfoReport.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOContent.h"
#include "GOContext.h"
#include "GOForm.h"
#include "GOImage.h"
#include "GOInlineImage.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOResourceManager.h"
#include "GOShading.h"
#include "GOSpecialColorSpace.h"
#include "GOText.h"
#include "GOTilingPatternContent.h"
#include "GOType3FontResource.h"
#include "GOType3GlyphContent.h"
#include "GOTypeSet.h"
#include "GOUniformColorSpace.h"
#include "GException.h"

namespace {

// Bases and alternates nest this deep at most: a space from a file that
// leads back to itself ends here.
constexpr int32_t kGOVGatherMaxLevel = 16;

// The default space that stands for an image's device space in the
// resources in force (the innermost form's, else the page's), or null. The
// content parser puts it in the image's place only where the file may be
// changed: in a file opened for reading the image keeps its device space.
GOColorSpaceResource* GOVGatherImageDefault(GOColorSpaceResource* space) {
    if (!space) return nullptr;
    const int32_t type = space->GetColorSpaceType();
    // The component count doubles as the choice of default below; 0 marks a space that is no
    // device space and so has no default.
    const int32_t count = type == GOColorSpaceResource::kDeviceGray  ? 1
                          : type == GOColorSpaceResource::kDeviceRGB  ? 3
                          : type == GOColorSpaceResource::kDeviceCMYK ? 4
                                                                      : 0;
    if (count == 0) return nullptr;
    GOResourceManager* resources = nullptr;
    const GTable<GOForm*>& forms = GOContext::FormStack();
    const GTable<GOPage*>& pages = GOContext::PageStack();
    // The innermost form decides even when it has no resources: the page is then not asked.
    if (!forms.IsEmpty() && forms[forms.Count() - 1])
        resources = forms[forms.Count() - 1]->GetResourceManager();
    else if (!pages.IsEmpty() && pages[pages.Count() - 1])
        resources = pages[pages.Count() - 1]->GetResourceManager();
    if (!resources) return nullptr;
    GOColorSpaceResource* declared = nullptr;
    try {
        declared = count == 1   ? resources->GetDefaultGray()
                   : count == 3 ? resources->GetDefaultRGB()
                                : resources->GetDefaultCMYK();
    } catch (const GMemoryException&) {
        throw;
    } catch (const GAbortException&) {
        throw;
    } catch (const GException&) {
        // A default that cannot be read stands for nothing.
        return nullptr;
    }
    // A default of the image's own type would change nothing, and one with another component count
    // cannot take the image's samples: for DeviceRGB a four-component default is refused.
    // IsUniform has to be tested before the cast.
    if (!declared || declared == space || declared->GetColorSpaceType() == type || !declared->IsUniform() ||
        static_cast<GOUniformColorSpace*>(declared)->GetComponentCount() != count)
        return nullptr;
    return declared;
}

}  // namespace

GOVGatherColorInfo::GOVGatherColorInfo(GOColorInfoReport* report, int32_t recursive, bool includeGroups,
                                       bool includeAnnotations)
    : fReport(report), fRecursive(recursive), fIncludeGroups(includeGroups), fIncludeAnnotations(includeAnnotations) {
    fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    fStrategy.AddTypes(GOTypeSet(51));  // annotations
    fStrategy.AddTypes(GOTypeSet(GOType3GlyphContent::kKind));
}

GOVGatherColorInfo::GOVGatherColorInfo() : GOVGatherColorInfo(nullptr, 0, false, false) {
    // The delegated constructor was given no report, so one is made and owned here, with fReport
    // pointing to it.
    fOwnReport.reset(new GOColorInfoReport(0));
    fReport = fOwnReport.get();
}

// The copy files into the same report without owning it, so the report's owner must outlive the
// copy. The counters come along, so the copy goes on from the same depth.
GOVGatherColorInfo::GOVGatherColorInfo(const GOVGatherColorInfo& other)
    : GOVDefault(other),
      fReport(other.fReport),
      fStrategy(other.fStrategy),
      fRecursive(other.fRecursive),
      fDepth(other.fDepth),
      fColourless(other.fColourless),
      fIncludeGroups(other.fIncludeGroups),
      fIncludeAnnotations(other.fIncludeAnnotations),
      fIncludeAppearances(other.fIncludeAppearances) {}

GOVGatherColorInfo::~GOVGatherColorInfo() = default;

void GOVGatherColorInfo::Gather(GOContent* content) {
    if (!content) return;
    // As the content of a page: what it places lies one level deeper. A
    // pattern's content counts its own level as it begins.
    const int32_t step = dynamic_cast<GOTilingPatternContent*>(content) ? 0 : 1;
    Deeper(step);
    try {
        content->Accept(*this);
    } catch (...) {
        // Undoes the step on failure, so the visitor can be used again at the right depth.
        Deeper(-step);
        throw;
    }
    Deeper(-step);
}

// The font's begin method counts the level itself, so its glyphs lie at depth 1 and are examined.
void GOVGatherColorInfo::Gather(GOType3FontResource* font) {
    if (font) font->Accept(*this);
}

// Depth matters only when the walk is not recursive; otherwise it stays as it is and limits
// nothing.
void GOVGatherColorInfo::Deeper(int32_t step) {
    if (fRecursive == 0) fDepth += step;
}

bool GOVGatherColorInfo::InAnnotation() const {
    const GTable<GOAnnotation*>& annotations = GOContext::AnnotationStack();
    return annotations.Count() > 0 && annotations[annotations.Count() - 1] != nullptr;
}

// Without recursion, content at depth 1 counts and anything deeper does not: a page's own paths
// are filed, those of a form placed on it (depth 2) are not. Inside an uncoloured cell or glyph
// the colours set have no effect. Annotation appearances count when either annotation flag is set.
bool GOVGatherColorInfo::Skipped() const {
    if (fRecursive == 0 && fDepth > 1) return true;
    if (fColourless > 0) return true;
    return !fIncludeAnnotations && !fIncludeAppearances && InAnnotation();
}

// Adds the colour to the report, first stepping from a wrapping space to the one beneath it. A
// pattern space whose base is an indexed space over DeviceRGB takes two steps, from level 0 to 2,
// and is filed as DeviceRGB. A wrapper met at level 16 is dropped. Separation and DeviceN spaces
// are filed as themselves.
void GOVGatherColorInfo::File(const GOColorSpec& color, int32_t level) {
    GOColorSpaceResource* space = color.GetColorSpace();
    if (!space || !fReport) return;
    const int32_t type = space->GetColorSpaceType();
    // A tiling pattern has no value of its own; its colours are those its cell's content paints
    // with.
    if (type == GOColorSpaceResource::kTilingPattern) return;
    if (type == GOColorSpaceResource::kUncoloredTilingPattern || type == GOColorSpaceResource::kIndexed ||
        type == GOColorSpaceResource::kShadingPattern) {
        if (level >= kGOVGatherMaxLevel) return;
        std::unique_ptr<GOColorSpec> base(color.GetBaseColor());
        // A base colour still in the same space would only repeat this step, so it is dropped.
        if (base && base->GetColorSpace() != space) File(*base, level + 1);
        return;
    }
    // The [/Pattern base] space an uncoloured pattern's colour is given in:
    // its values are the base space's.
    if (type == GOColorSpaceResource::kPatternWithBase) {
        GOColorSpaceResource* base = space->GetBaseSpace();
        if (level >= kGOVGatherMaxLevel || !base || base == space) return;
        // The value is cloned because the temporary colour takes ownership of it, while the
        // original stays with its own colour.
        File(GOColorSpec(base, color.GetValue() ? color.GetValue()->Clone() : nullptr), level + 1);
        return;
    }
    fReport->AddColor(color);
}

// Fill and stroke are filed separately, so a path with both adds two colours. The default visit
// runs even when the filing is skipped.
void GOVGatherColorInfo::VisitPath(GOPath* path) {
    if (path && !Skipped()) {
        if (path->IsFilled()) File(path->GetFillColor());
        if (path->IsStroked()) File(path->GetStrokeColor());
    }
    GOVDefault::VisitPath(path);
}

void GOVGatherColorInfo::VisitText(GOText* text) {
    if (text && !Skipped()) {
        if (text->IsFilled()) File(text->GetFillColor());
        if (text->IsStroked()) File(text->GetStrokeColor());
    }
    GOVDefault::VisitText(text);
}

void GOVGatherColorInfo::FileImage(GOImageInterface& image) {
    if (Skipped()) return;
    // A mask has no colour space of its own; it paints with the colour in force, which is filed
    // instead.
    if (image.IsImageMask()) {
        File(image.GetMaskColor());
        return;
    }
    GOColorSpaceResource* space = image.GetColorSpace();
    if (GOColorSpaceResource* declared = GOVGatherImageDefault(space)) space = declared;
    // An image's samples are not read, so just the space is filed, without a value.
    File(GOColorSpec(space));
}

void GOVGatherColorInfo::VisitImage(GOImage* image) {
    if (image) FileImage(*image);
    GOVDefault::VisitImage(image);
}

void GOVGatherColorInfo::VisitInlineImage(GOInlineImage* image) {
    if (image) FileImage(*image);
    GOVDefault::VisitInlineImage(image);
}

void GOVGatherColorInfo::VisitShading(GOShading* shading) {
    if (shading && !Skipped()) File(GOColorSpec(shading->GetColorSpace()));
    GOVDefault::VisitShading(shading);
}

// The annotation's own colours do not go through Skipped, so depth leaves none of them out. Only
// lines, squares and circles are asked for an interior colour, and a getter that answers false
// adds nothing.
void GOVGatherColorInfo::VisitAnnotation(GOAnnotation* annotation) {
    if (annotation && fIncludeAnnotations) {
        GOColorSpec color;
        if (annotation->GetColor(color)) File(color);
        GOColorSpec interior;
        if (auto* line = dynamic_cast<GOAnnotLine*>(annotation)) {
            if (line->GetInteriorColor(interior)) File(interior);
        } else if (auto* shape = dynamic_cast<GOAnnotSquareCircle*>(annotation)) {
            if (shape->GetInteriorColor(interior)) File(interior);
        }
    }
    GOVDefault::VisitAnnotation(annotation);
}

// The group space is tested before the level is raised, so it is judged by where the page stands
// and not by its content's depth.
void GOVGatherColorInfo::BeginPage(GOPage* page) {
    if (page && fIncludeGroups && (fRecursive || fDepth <= 1))
        if (GOColorSpaceResource* space = page->GetGroupColorSpace()) File(GOColorSpec(space));
    Deeper(1);
    GOVDefault::BeginPage(page);
}

void GOVGatherColorInfo::EndPage(GOPage* page) {
    Deeper(-1);
    GOVDefault::EndPage(page);
}

// Applies the same tests as Skipped before going deeper. Without recursion, a form placed on a
// page is met at depth 1, so its group space is filed although its content, at depth 2, is not.
void GOVGatherColorInfo::BeginForm(GOForm* form) {
    if (form && fIncludeGroups && (fRecursive || fDepth <= 1) && fColourless == 0 &&
        (fIncludeAnnotations || fIncludeAppearances || !InAnnotation()))
        if (GOColorSpaceResource* space = form->GetGroupColorSpace()) File(GOColorSpec(space));
    Deeper(1);
    GOVDefault::BeginForm(form);
}

void GOVGatherColorInfo::EndForm(GOForm* form) {
    Deeper(-1);
    GOVDefault::EndForm(form);
}

// A counter and not a flag, because these contents nest: a coloured pattern used inside an
// uncoloured one must stay colourless until the outer one ends.
void GOVGatherColorInfo::BeginTilingPatternContent(GOTilingPatternContent* content) {
    if (content && !content->IsColored()) ++fColourless;
    Deeper(1);
    GOVDefault::BeginTilingPatternContent(content);
}

void GOVGatherColorInfo::EndTilingPatternContent(GOTilingPatternContent* content) {
    // Mirrors the test made at the beginning; the check for above zero keeps an unmatched end from
    // making the count negative.
    if (content && !content->IsColored() && fColourless > 0) --fColourless;
    Deeper(-1);
    GOVDefault::EndTilingPatternContent(content);
}

// The font takes one level for all its glyphs. Fonts met in a page's text therefore lie at depth 2
// and are skipped without recursion.
void GOVGatherColorInfo::BeginType3FontResource(GOType3FontResource* font) {
    Deeper(1);
    GOVDefault::BeginType3FontResource(font);
}

void GOVGatherColorInfo::EndType3FontResource(GOType3FontResource* font) {
    Deeper(-1);
    GOVDefault::EndType3FontResource(font);
}

// A "d1" glyph (one with a glyph box) is a shape only.
void GOVGatherColorInfo::BeginType3GlyphContent(GOType3GlyphContent* content) {
    // Shares the counter with uncoloured patterns; the glyph itself adds no depth.
    if (content && content->HasGlyphBox()) ++fColourless;
    GOVDefault::BeginType3GlyphContent(content);
}

void GOVGatherColorInfo::EndType3GlyphContent(GOType3GlyphContent* content) {
    if (content && content->HasGlyphBox() && fColourless > 0) --fColourless;
    GOVDefault::EndType3GlyphContent(content);
}

namespace {

// Sets the flag for the space's family and leaves the others alone, so results add up over several
// calls. A separation or DeviceN space counts as its alternate: one over DeviceCMYK sets cmyk.
// ICC-based spaces set only cie, whatever their component count. Pattern spaces set nothing.
void GOVGatherClassify(GOColorSpaceResource* space, int32_t level, bool& gray, bool& rgb, bool& cmyk, bool& cie) {
    if (!space || level > kGOVGatherMaxLevel) return;
    switch (space->GetColorSpaceType()) {
        case GOColorSpaceResource::kSeparation:
        case GOColorSpaceResource::kDeviceN: {
            GOColorSpaceResource* alternate = static_cast<GOSpecialColorSpace*>(space)->GetAlternateSpace();
            if (alternate != space) GOVGatherClassify(alternate, level + 1, gray, rgb, cmyk, cie);
            break;
        }
        case GOColorSpaceResource::kDeviceRGB: rgb = true; break;
        case GOColorSpaceResource::kDeviceCMYK: cmyk = true; break;
        case GOColorSpaceResource::kDeviceGray: gray = true; break;
        case GOColorSpaceResource::kCalRGB:
        case GOColorSpaceResource::kLab:
        case GOColorSpaceResource::kCalGray:
        case GOColorSpaceResource::kICCBased: cie = true; break;
        default: break;
    }
}

}  // namespace

void GOVGatherColorInfo::ClassifySpaces(const GOColorInfoReport& report, bool& gray, bool& rgb, bool& cmyk,
                                        bool& cieBased) {
    gray = rgb = cmyk = cieBased = false;
    GOColorInfoReport::SpaceIterator it = report.BeginSpaces();
    while (GOColorSpaceResource* space = report.NextSpace(it)) {
        GOVGatherClassify(space, 0, gray, rgb, cmyk, cieBased);
        // With all four flags set, no further space can change the answer.
        if (gray && rgb && cmyk && cieBased) break;
    }
}

// Needs a report. The spaces are classified anew on each call, so the answer follows what has been
// filed so far.
bool GOVGatherColorInfo::UsesDeviceGray() const {
    bool gray, rgb, cmyk, cie;
    ClassifySpaces(*fReport, gray, rgb, cmyk, cie);
    return gray;
}

bool GOVGatherColorInfo::UsesDeviceRGB() const {
    bool gray, rgb, cmyk, cie;
    ClassifySpaces(*fReport, gray, rgb, cmyk, cie);
    return rgb;
}

bool GOVGatherColorInfo::UsesDeviceCMYK() const {
    bool gray, rgb, cmyk, cie;
    ClassifySpaces(*fReport, gray, rgb, cmyk, cie);
    return cmyk;
}

// True for CalGray, CalRGB, Lab and ICC-based spaces, including those that serve as an alternate.
bool GOVGatherColorInfo::UsesCIEBased() const {
    bool gray, rgb, cmyk, cie;
    ClassifySpaces(*fReport, gray, rgb, cmyk, cie);
    return cie;
}
