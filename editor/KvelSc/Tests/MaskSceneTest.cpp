// Masked scenes built as content objects, collected and rendered into
// separation rows without anti-aliasing, against Ghostscript's separation
// plates of the same scenes written as PDF: luminosity masks of CMYK and
// gray mask groups with and without a backdrop colour, an inverting
// transfer function, alpha masks, masked groups and masked groups inside a
// knockout group; image masks painted in a fill colour (upright, turned
// and mirrored, plain and inverted), soft masks whose group is a gray
// picture and a picture with a mask picture of another size. Every process
// ink within 3/255 away from outlines and within 2/255 on at least 99 % of
// all pixels; the gray picture masks within 3/255 on 99 % of the pixels
// away from steep changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "ConverterScene.h"
#include "FrontEnd.h"
#include "ObjectCollector.h"
#include "OvTestSupport.h"
#include "PathBuilder.h"
#include "PictureData.h"
#include "PicturePaint.h"
#include "PictureTestSources.h"
#include "PlateComparison.h"
#include "Transparency.h"

using namespace KvelSc;

namespace mask_scene_test {

// The page is a square of this many points. Render() multiplies it by 1000 for the converter, and
// MaskScenePdf writes it into /MediaBox and /BBox. PictureMaskScene::Pdf() and the scene tables
// spell 144 out, so a change here must be made there too.
constexpr int32_t kPage = 144;

// Amounts from 0 to 1 in the order cyan, magenta, yellow, black, which is also the operand order
// of the PDF operator k.
struct Ink4 {
    float v[4];
};

// Coordinates are points with y counted downward from the top of the page; MaskScenePdf turns them
// over when it writes them.
struct MaskRect {
    double x0, y0, x1, y1;
    // Colourant amounts; a gray mask reads only the black one.
    Ink4 ink;
    // Kept apart from the ink: in an alpha mask this value, not the colour, decides how much shows
    // through.
    float opacity = 1.0f;
    // An earlier mask of the scene that masks this rectangle.
    int32_t mask = -1;
};

// A mask group and the way it is read: alpha chooses coverage instead of luminosity, transfer
// inverts the result, gray gives the group one black colourant instead of four.
struct Mask {
    bool gray = false, alpha = false, transfer = false;
    // The backdrop colour: black amount (gray) or the four amounts.
    Ink4 backdrop{{0, 0, 0, 1}};
    // Painted in this order, so a later rectangle lies over an earlier one.
    std::vector<MaskRect> content;
};

// Either one filled rectangle or, with group set, a container. A group takes its extent from the
// children and ignores the coordinates and ink; a rectangle ignores the children.
struct Thing {
    bool group = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Ink4 ink{{0, 0, 0, 0}};
    float opacity = 1.0f;
    // Index into MaskScene::masks, or -1 for none. It is used unchecked as a subscript on both the
    // content and the PDF side.
    int32_t mask = -1;
    bool knockout = false, isolated = false;
    std::vector<Thing> children;
};

// The mask comes before the opacity in the parameters, so a half opaque unmasked box has to spell
// out the -1, as in Box(60, 30, 144, 110, magenta, -1, 0.5f).
Thing Box(double x0, double y0, double x1, double y1, Ink4 ink, int32_t mask = -1, float opacity = 1.0f) {
    Thing t;
    t.x0 = x0, t.y0 = y0, t.x1 = x1, t.y1 = y1, t.ink = ink, t.mask = mask, t.opacity = opacity;
    return t;
}

// Group opacity stays at 1 here; a scene needing less must set the field on the result.
Thing GroupOf(std::vector<Thing> children, int32_t mask, bool knockout = false, bool isolated = false) {
    Thing t;
    t.group = true;
    t.children = std::move(children);
    t.mask = mask, t.knockout = knockout, t.isolated = isolated;
    return t;
}

// One scene described once and built twice, by MaskSceneContent and MaskScenePdf. Masks must be
// listed so that a mask refers only to masks before it, since both builders resolve the index
// while they walk the list.
struct MaskScene {
    const char* name;
    std::vector<Mask> masks;
    std::vector<Thing> things;
};

// Returns a new path without transparency; callers set that themselves and hand the path to
// AddObject().
KvelDoc::Path* RectPath(double x0, double y0, double x1, double y1, const Ink4& ink) {
    auto* path = new KvelDoc::Path;
    path->AddSourceGeometry(scscene::RectCompound(x0, y0, x1, y1, kPage));
    path->SetFillPaint(scscene::Cmyk(ink.v[0], ink.v[1], ink.v[2], ink.v[3]));
    return path;
}

// The scene as content objects.
class MaskSceneContent {
public:
    // Keeps a reference to the scene, so the scene must outlive this object. scscene::Ready()
    // comes first because the lines after it already make colours and separations.
    explicit MaskSceneContent(const MaskScene& scene) : fScene(scene) {
        scscene::Ready();
        // A mask's content may use the masks before it.
        for (const Mask& m : scene.masks) fContents.push_back(MaskContent(m));
        // Runs after the mask loop because TransparencyOf() looks up finished entries of
        // fContents.
        for (const Thing& t : scene.things) fPage.AddObject(Build(t));
    }
    ~MaskSceneContent() = default;

    // Plates of the four process inks, 255 where there is no ink.
    std::vector<std::vector<uint8_t>> Render(double dpi) {
        // Adding 0.5 before the cast rounds to the nearest pixel count: 144 points give 144 pixels
        // at 72 dpi and 300 at 150 dpi.
        const int32_t n = static_cast<int32_t>(kPage * dpi / 72.0 + 0.5);
        ConverterGeometry geometry;
        // The page rectangle is given in thousandths of a point, so 144 points become 144000,
        // mapped onto n by n pixels.
        geometry.Set(KvelObj::Rectangle(0, 0, kPage * 1000, kPage * 1000), n, n, false);
        ObjectCollector collector(geometry, DeviceRectangle{0, 0, n, n}, fPage);
        ScanConverter converter(geometry, {0, 0, n, n}, collector, scscene::CmykOptions());
        // Kept for the caller, who needs the plate size for the comparison; it is 0 until Render()
        // has run and then holds the size of the latest call.
        side = n;
        return scplates::ReadPlates(converter, n, n, 4, 4);
    }

    int32_t side = 0;

private:
    // Builds one mask group's content. Its colour list must match the mask kind, because
    // TransparencyOf() gives the backdrop the same colourants: black alone for gray, the four
    // process inks otherwise.
    std::shared_ptr<KvelDoc::FormContent> MaskContent(const Mask& m) {
        auto content = std::make_shared<KvelDoc::FormContent>();
        if (m.gray)
            KvelColor::EnsureBlack(content->GetColorList());
        else
            KvelColor::EnsureProcessSeparations(content->GetColorList());
        for (const MaskRect& r : m.content) {
            // A gray group has black alone in its colour list, so the other three amounts are
            // zeroed rather than passed on.
            const Ink4 ink = m.gray ? Ink4{{0, 0, 0, r.ink.v[3]}} : r.ink;
            KvelDoc::Path* path = RectPath(r.x0, r.y0, r.x1, r.y1, ink);
            if (r.mask >= 0) {
                // A throwaway Thing carries the mask index and opacity into TransparencyOf(), so
                // nested masks take the same path as masked page objects. The mask it names must
                // already be in fContents.
                Thing masked;
                masked.mask = r.mask, masked.opacity = r.opacity;
                path->SetTransparency(TransparencyOf(masked));
            } else if (r.opacity < 1.0f) {
                path->SetTransparency(scscene::Blend(0, r.opacity));
            }
            content->AddObject(path);
        }
        return content;
    }

    // Chooses among three results: null for a plain opaque object, a Transparency when there is
    // opacity or a group flag but no mask, and a SoftMask otherwise.
    std::shared_ptr<KvelBlend::Transparency> TransparencyOf(const Thing& t) const {
        if (t.mask < 0) {
            // The flags count as well as the opacity: an opaque, unmasked knockout group must
            // still get a Transparency, or its knockout would be lost.
            if (t.opacity >= 1.0f && !t.knockout && !t.isolated) return nullptr;
            return std::make_shared<KvelBlend::Transparency>(KvelBlend::Normal, t.opacity, t.opacity, t.isolated,
                                                             t.knockout, false);
        }
        const Mask& m = fScene.masks[static_cast<size_t>(t.mask)];
        KvelColor::TintList backdrop;
        // Starting at 3 leaves a gray mask one backdrop tint, black; a CMYK mask gets four, in
        // process order.
        for (int32_t i = m.gray ? 3 : 0; i < 4; ++i)
            backdrop.GetEntries().emplace_back(m.backdrop.v[i], &scscene::Process(i));
        // The content is shared, not rebuilt, so several objects can use the same mask.
        return std::make_shared<KvelBlend::SoftMask>(KvelBlend::Normal, t.opacity, t.opacity, t.isolated, t.knockout,
                                                     false, fContents[static_cast<size_t>(t.mask)], backdrop, m.alpha,
                                                     m.transfer);
    }

    // Works recursively: children are built and added in list order, which is their painting
    // order, before the group gets its own transparency.
    KvelDoc::ContentObject* Build(const Thing& t) {
        if (t.group) {
            auto* group = new KvelDoc::Group;
            for (const Thing& child : t.children) group->AddObject(Build(child));
            group->SetTransparency(TransparencyOf(t));
            return group;
        }
        KvelDoc::Path* path = RectPath(t.x0, t.y0, t.x1, t.y1, t.ink);
        path->SetTransparency(TransparencyOf(t));
        return path;
    }

    const MaskScene& fScene;
    // Entry i is the content of mask i of the scene.
    std::vector<std::shared_ptr<KvelDoc::FormContent>> fContents;
    KvelDoc::FormContent fPage;
};

// The scene as PDF: each mask an ExtGState with its /SMask, groups and mask
// groups form XObjects.
class MaskScenePdf {
public:
    // Holds a reference only, so the scene must stay alive until Pdf() has returned.
    explicit MaskScenePdf(const MaskScene& scene) : fScene(scene) {}

    // The order of steps matters: masks first, then the page stream, which adds more states and
    // forms, and the resources last, when those lists are complete. fBodies starts afresh here
    // while the other lists only grow, so one instance writes one PDF.
    std::string Pdf() {
        // Objects 1 to 3: catalog, pages, page; 4 the page's stream; then
        // the inverting transfer function, then forms and states as made.
        fBodies = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "", ""};
        // With exponent 1 this yields 1 - x. It must directly follow the four fixed bodies,
        // because MaskState() refers to it as object 5.
        fBodies.push_back("<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>");
        // Fills fMaskStates in mask order, which nested masks and Stream() then index.
        for (size_t i = 0; i < fScene.masks.size(); ++i) MaskState(fScene.masks[i]);
        const std::string page = Stream(fScene.things);
        // Slot 3 is object 4: object numbers start at 1, slots at 0.
        fBodies[3] = StreamObject("", page);
        std::ostringstream p;
        p << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " << kPage << " " << kPage
          << "] /Group << /S /Transparency /CS /DeviceCMYK >> /Resources " << Resources() << " /Contents 4 0 R >>";
        fBodies[2] = p.str();
        // Forms name the resources dictionary too.
        for (size_t i : fFormObjects) {
            // Form() writes this placeholder because the names a form may use are not all known
            // when it is made. The replacement changes the dictionary alone, so the /Length of the
            // stream stays right.
            const std::string marker = "/Resources RESOURCES";
            const size_t at = fBodies[i].find(marker);
            if (at != std::string::npos) fBodies[i].replace(at, marker.size(), "/Resources " + Resources());
        }
        return ovtest::PdfOfBodies(fBodies);
    }

private:
    // Returns the object number, which is the slot in fBodies plus 1: the first body added after
    // the five fixed ones becomes object 6.
    size_t Add(const std::string& body) {
        fBodies.push_back(body);
        return fBodies.size();
    }

    // One dictionary serves the page and the forms. The number in /S or /X is the position in
    // fStates or fForms, the reference is the object number stored there.
    std::string Resources() const {
        std::ostringstream r;
        r << "<< /ExtGState <<";
        for (size_t i = 0; i < fStates.size(); ++i) r << " /S" << i << " " << fStates[i] << " 0 R";
        r << " >> /XObject <<";
        for (size_t i = 0; i < fForms.size(); ++i) r << " /X" << i << " " << fForms[i] << " 0 R";
        r << " >> >>";
        return r.str();
    }

    // PDF measures y upward and re wants the lower left corner, hence kPage - y1. A box from y 72
    // to 144 is written with y 0 and height 72, the lower half of the page.
    static std::string Fill(const Ink4& ink, double x0, double y0, double x1, double y1) {
        std::ostringstream s;
        s << ink.v[0] << " " << ink.v[1] << " " << ink.v[2] << " " << ink.v[3] << " k " << x0 << " " << kPage - y1 << " "
          << x1 - x0 << " " << y1 - y0 << " re f\n";
        return s.str();
    }

    // Adds a state object and returns the operator that selects it. It sets /ca and /CA and no
    // /SMask, so a mask chosen just before stays in force.
    std::string Opacity(float opacity) {
        std::ostringstream s;
        s << "<< /Type /ExtGState /ca " << opacity << " /CA " << opacity << " >>";
        fStates.push_back(Add(s.str()));
        return "/S" + std::to_string(fStates.size() - 1) + " gs\n";
    }

    // Registers a transparency group and returns the operator that paints it. The box covers the
    // whole page, so the form cuts nothing off within it.
    std::string Form(const std::string& body, const std::string& colourSpace, bool isolated, bool knockout) {
        std::ostringstream d;
        d << "/Type /XObject /Subtype /Form /BBox [0 0 " << kPage << " " << kPage << "] /Group << /S /Transparency /CS /"
          << colourSpace << " /I " << (isolated ? "true" : "false") << " /K " << (knockout ? "true" : "false")
          << " >> /Resources RESOURCES";
        const size_t object = Add(StreamObject(d.str(), body));
        // Two lists, two numberings: fFormObjects keeps the slot in fBodies for the later
        // replacement, fForms the object number for references.
        fFormObjects.push_back(object - 1);
        fForms.push_back(object);
        return "/X" + std::to_string(fForms.size() - 1) + " Do\n";
    }

    // Writes one mask as a form plus the state that applies it. Masks must come in scene order,
    // because a nested mask looks up the state of an earlier one here.
    void MaskState(const Mask& m) {
        std::ostringstream body;
        for (const MaskRect& r : m.content) {
            // Saving and restoring around each rectangle keeps its mask and opacity from reaching
            // the next one.
            body << "q\n";
            if (r.mask >= 0) body << "/S" << fMaskStates[static_cast<size_t>(r.mask)] << " gs\n";
            if (r.opacity < 1.0f) body << Opacity(r.opacity);
            if (m.gray) {
                // The g operator takes lightness, not ink, so black 0.9 is written as 0.1. The y
                // axis is turned over as in Fill().
                body << 1.0f - r.ink.v[3] << " g " << r.x0 << " " << kPage - r.y1 << " " << r.x1 - r.x0 << " "
                     << r.y1 - r.y0 << " re f\n";
            } else {
                body << Fill(r.ink, r.x0, r.y0, r.x1, r.y1);
            }
            body << "Q\n";
        }
        // The returned paint operator is dropped on purpose: the group is reached through /G and
        // must not be painted on the page.
        Form(body.str(), m.gray ? "DeviceGray" : "DeviceCMYK", true, false);
        const size_t form = fForms.back();
        std::ostringstream s;
        // /BC takes its components in the group's colour space, so a gray mask writes one number,
        // with black 0.25 becoming 0.75, and a CMYK mask writes four.
        s << "<< /Type /ExtGState /SMask << /Type /Mask /S /" << (m.alpha ? "Alpha" : "Luminosity") << " /G " << form
          << " 0 R /BC [";
        if (m.gray)
            s << 1.0f - m.backdrop.v[3];
        else
            s << m.backdrop.v[0] << " " << m.backdrop.v[1] << " " << m.backdrop.v[2] << " " << m.backdrop.v[3];
        s << "]" << (m.transfer ? " /TR 5 0 R" : "") << " >> >>";
        fStates.push_back(Add(s.str()));
        // The position has to be recorded, because opacity states share fStates. In the gray scene
        // the half opaque rectangle takes /S0, so mask 0 is /S1.
        fMaskStates.push_back(fStates.size() - 1);
    }

    // Turns a list of things into page operators. For a group it calls itself first and wraps the
    // result in a form, so inner forms get lower numbers than the form around them.
    std::string Stream(const std::vector<Thing>& things) {
        std::ostringstream s;
        for (const Thing& t : things) {
            s << "q\n";
            if (t.mask >= 0) {
                // The mask's state with the thing's opacity.
                s << "/S" << fMaskStates[static_cast<size_t>(t.mask)] << " gs\n";
                // A second gs adds the opacity to the mask state just selected, which the content
                // side expresses in a single SoftMask.
                if (t.opacity < 1.0f) s << Opacity(t.opacity);
            } else if (t.opacity < 1.0f) {
                s << Opacity(t.opacity);
            }
            if (t.group)
                s << Form(Stream(t.children), "DeviceCMYK", t.isolated, t.knockout);
            else
                s << Fill(t.ink, t.x0, t.y0, t.x1, t.y1);
            s << "Q\n";
        }
        return s.str();
    }

    // /Length counts the body alone, not the line break before endstream.
    static std::string StreamObject(const std::string& dict, const std::string& body) {
        std::ostringstream s;
        s << "<< " << dict << " /Length " << body.size() << " >>\nstream\n" << body << "\nendstream";
        return s.str();
    }

    const MaskScene& fScene;
    // Slot i holds object i + 1.
    std::vector<std::string> fBodies;
    // fStates and fForms hold object numbers, fFormObjects holds slots in fBodies, and fMaskStates
    // holds positions in fStates, one for each mask.
    std::vector<size_t> fStates, fForms, fFormObjects, fMaskStates;
};


// Mask numbers in the boxes refer to the scene's own mask list, so the same steps mask can be 0 in
// one scene and part of a variant in another.
std::vector<MaskScene> MaskScenes() {
    const Ink4 cyan{{1, 0, 0, 0}}, magenta{{0, 1, 0, 0}}, yellow{{0, 0, 1, 0}};
    // A mask content of steps: black 0.25, 0.6, black 0.3 partly over
    // cyan 0.5. (Ghostscript takes the luminosity of a colour of several
    // inks through its colour management, the converter by the weighted
    // sum; single inks agree.)
    Mask steps;
    // Without ink the backdrop is white, so a masked object shows fully where no step lies; a step
    // of black 0.25 lets 0.75 of it through.
    steps.backdrop = {{0, 0, 0, 0}};
    steps.content = {{10, 10, 60, 134, {{0, 0, 0, 0.25f}}},
                     {60, 10, 100, 134, {{0, 0, 0, 0.6f}}},
                     {100, 40, 134, 100, {{0.5f, 0, 0, 0}}},
                     {110, 60, 144, 144, {{0, 0, 0, 0.3f}}}};
    std::vector<MaskScene> scenes;
    {
        Mask black = steps;
        // The same steps on black: outside them the luminosity is 0 and the masked object
        // vanishes.
        black.backdrop = {{0, 0, 0, 1}};
        scenes.push_back({"luminosity, CMYK group, white and black backdrop",
                          {steps, black},
                          {Box(0, 0, 144, 144, yellow), Box(0, 0, 144, 72, cyan, 0), Box(0, 72, 144, 144, magenta, 1)}});
    }
    {
        Mask tinted = steps;
        tinted.backdrop = {{0.2f, 0, 0, 0.3f}};
        Mask inverted = steps;
        // The transfer turns the results round: a step of black 0.25 now lets 0.25 through, and
        // the white backdrop hides the object.
        inverted.transfer = true;
        // The cyan box combines a mask with opacity 0.7, which on the PDF side takes two states in
        // a row.
        scenes.push_back({"luminosity with a tinted backdrop and with an inverting transfer",
                          {tinted, inverted},
                          {Box(0, 0, 144, 72, cyan, 0, 0.7f), Box(0, 72, 144, 144, magenta, 1)}});
    }
    {
        Mask gray;
        gray.gray = true;
        gray.backdrop = {{0, 0, 0, 0.25f}};
        // The second rectangle mixes half and half with what lies below: over the first one
        // lightness becomes 0.5 x 0.5 + 0.5 x 0.1 = 0.3, over the backdrop of 0.75 it becomes
        // 0.425.
        gray.content = {{20, 20, 80, 124, {{0, 0, 0, 0.5f}}}, {70, 50, 130, 90, {{0, 0, 0, 0.9f}}, 0.5f}};
        // The cyan box reaches 10 points beyond the first mask rectangle on its left, so the
        // backdrop shows as a step of its own.
        scenes.push_back({"gray mask group", {gray}, {Box(0, 0, 144, 144, yellow), Box(10, 10, 134, 134, cyan, 0)}});
    }
    {
        Mask alpha;
        alpha.alpha = true;
        alpha.backdrop = {{0, 0, 0, 1}};
        // Different inks must make no difference here; coverage alone counts: 0.4, then 1 for the
        // opaque rectangle, then 0.6, and 0 where nothing is painted.
        alpha.content = {{10, 10, 70, 134, {{0, 0, 0, 1}}, 0.4f},
                         {50, 30, 130, 110, {{1, 0, 0, 0}}},
                         {90, 60, 140, 140, {{0, 0.5f, 0, 0}}, 0.6f}};
        scenes.push_back({"alpha mask", {alpha}, {Box(0, 0, 144, 144, yellow), Box(0, 0, 144, 144, magenta, 0)}});
    }
    {
        Mask alpha;
        alpha.alpha = true;
        // Gives half coverage left of x = 100 and none to the right of it, where whatever this
        // masks disappears.
        alpha.content = {{0, 0, 100, 144, {{0, 0, 0, 1}}, 0.5f}};
        // The first group is masked as a whole. The knockout group has no mask itself, but its
        // second and third children do, so their partial coverage meets the knockout rule.
        scenes.push_back({"masked groups, alone and in a knockout group",
                          {steps, alpha},
                          {Box(0, 0, 144, 144, yellow),
                           GroupOf({Box(0, 0, 90, 70, cyan), Box(60, 30, 144, 110, magenta, -1, 0.5f)}, 0),
                           GroupOf({Box(0, 80, 144, 144, {{0, 0.4f, 0, 0}}),
                                    GroupOf({Box(10, 90, 120, 140, cyan), Box(80, 100, 140, 130, {{0, 0, 0, 0.5f}})}, 1),
                                    Box(40, 70, 100, 120, {{0.3f, 0, 0, 0.2f}}, 1)},
                                   -1, true)}});
    }
    {
        // A mask whose content is masked by another mask.
        Mask inner;
        inner.backdrop = {{0, 0, 0, 0}};
        // Luminosity is 0.3 in the left half of the page and 1 in the right, where the white
        // backdrop shows.
        inner.content = {{0, 0, 72, 144, {{0, 0, 0, 0.7f}}}};
        Mask outer;
        outer.backdrop = {{0, 0, 0, 0}};
        MaskRect masked{20, 20, 124, 124, {{0, 0, 0, 1}}};
        // Refers to inner, the first mask of this scene.
        masked.mask = 0;
        // The black square is painted at 0.3 in the left half, which leaves luminosity 0.7, and
        // fully in the right half, which leaves 0 apart from the corner the next rectangle covers.
        outer.content = {masked, {100, 0, 144, 40, {{0, 0, 0, 0.4f}}}};
        scenes.push_back({"nested masks", {inner, outer}, {Box(0, 0, 144, 144, yellow), Box(0, 0, 144, 144, cyan, 1)}});
    }
    return scenes;
}

// Must keep the order of the plates from Render(), which follows the process inks in Ink4.
const char* kProcessInks[] = {"Cyan", "Magenta", "Yellow", "Black"};

}  // namespace mask_scene_test

using namespace mask_scene_test;

// Each scene is written as PDF, rendered by the converter and compared plate by plate with what
// Ghostscript makes of the PDF.
TEST(MaskSceneTest, MaskedSeparationRowsAgreeWithGhostscriptPlates) {
    const std::string python = ovtest::FindTool("/usr/bin/python3");
    // The comparison needs both tools, so a machine without them skips the test instead of failing
    // it.
    if (python.empty() || !ovtest::HaveTool("gs")) GTEST_SKIP() << "python3 or gs missing";
    ovtest::ScratchDir dir;
    int32_t index = 0;
    for (const MaskScene& scene : MaskScenes()) {
        MaskSceneContent content(scene);
        MaskScenePdf twin(scene);
        const std::string pdf = dir.File("mask" + std::to_string(index) + ".pdf");
        {
            // The inner block closes the file, so its contents are flushed before Ghostscript
            // reads them.
            std::ofstream out(pdf, std::ios::binary);
            out << twin.Pdf();
        }
        for (const double dpi : {72.0, 150.0}) {
            // Only the first scene is also rendered at 150 dpi.
            if (dpi > 72.0 && index > 0) continue;
            // Must come before the comparison below, which reads content.side.
            const auto plates = content.Render(dpi);
            const std::string prefix = dir.File("ours" + std::to_string(index) + "_" + std::to_string(int(dpi)));
            int status = -1;
            std::string output;
            const auto agreements = scplates::CompareWithGhostscript(
                python, int(dpi), pdf, prefix, content.side, content.side, plates,
                {std::begin(kProcessInks), std::end(kProcessInks)}, status, output);
            // A failed comparison run leaves no figures worth checking, so the test stops here.
            ASSERT_EQ(status, 0) << scene.name;
            // An empty result would pass the loop without a single check; counting the inks and
            // expecting 4 catches that.
            int32_t seen = 0;
            for (const scplates::InkAgreement& a : agreements) {
                ASSERT_TRUE(a.parsed) << scene.name << " " << a.ink << a.line;
                EXPECT_LE(a.interior, 3) << scene.name << " at " << dpi << " dpi, " << a.ink;
                EXPECT_GE(a.share, 0.99) << scene.name << " at " << dpi << " dpi, " << a.ink;
                EXPECT_GE(a.covered, 0.8) << scene.name << " at " << dpi << " dpi";
                ++seen;
            }
            EXPECT_EQ(seen, 4) << scene.name << ": " << output;
        }
        ++index;
    }
}

// Picture masks: image masks painted in a fill colour (stencils) and soft
// masks whose group is a gray picture, as an image's own /SMask too.
namespace picture_mask_scene_test {

using mask_scene_test::Ink4;
using mask_scene_test::kPage;

// One object of a scene, placed by the unit square's mapping (points,
// y upward as in PDF user space).
struct PictureMasked {
    // The kind decides which fields count: a box uses the rectangle, a stencil the matrix, a
    // picture masked box both, and a picture with a mask the matrix and both sizes.
    enum Kind { kBox, kStencil, kPictureMaskedBox, kPictureWithMask } kind = kBox;
    // In the order of the PDF operator cm: x = m[0] u + m[2] v + m[4] and y = m[1] u + m[3] v +
    // m[5].
    double m[6] = {1, 0, 0, 1, 0, 0};
    Ink4 ink{{0, 0, 0, 0}};
    // Boxes: the rectangle in points.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The mask picture's size; a stencil sample of 1 leaves the object out
    // unless the stencil is inverted.
    int32_t width = 0, height = 0;
    // Written to the PDF as /Decode [1 0], so that samples of 1 paint instead of samples of 0.
    bool inverted = false;
    // The masked picture's size (kPictureWithMask).
    int32_t pictureWidth = 0, pictureHeight = 0;
};

// Here y counts upward, unlike in mask_scene_test::Box(), and Pdf() writes the rectangle without
// turning it over.
PictureMasked PlainBox(double x0, double y0, double x1, double y1, Ink4 ink) {
    PictureMasked p;
    p.x0 = x0, p.y0 = y0, p.x1 = x1, p.y1 = y1, p.ink = ink;
    return p;
}

// The unit square onto the rectangle: upright, or turned a quarter, or
// mirrored left to right.
void Place(PictureMasked& p, double x0, double y0, double w, double h, int32_t form) {
    // The translation moves with the form: the turned and mirrored squares start at the right
    // edge, x0 + w, because one of their axes runs to the left. Thus all three fill the same
    // rectangle.
    const double upright[6] = {w, 0, 0, h, x0, y0};
    const double quarter[6] = {0, h, -w, 0, x0 + w, y0};
    const double mirrored[6] = {-w, 0, 0, h, x0 + w, y0};
    // Values other than 1 and 2 give the upright form.
    const double* m = form == 1 ? quarter : (form == 2 ? mirrored : upright);
    std::copy(m, m + 6, p.m);
}

// w and h are the size on the page, pw and ph the number of samples. After a quarter turn the
// columns run along h: 16 by 4 samples on 32 by 128 points are 8 points square.
PictureMasked Stencil(double x0, double y0, double w, double h, int32_t form, int32_t pw, int32_t ph, bool inverted,
                      Ink4 ink) {
    PictureMasked p;
    p.kind = PictureMasked::kStencil;
    Place(p, x0, y0, w, h, form);
    p.width = pw, p.height = ph, p.inverted = inverted, p.ink = ink;
    return p;
}

// The stencil's samples, one bit each, rows padded to whole bytes: blocks
// of three samples alternate, with a frame of ones.
std::vector<uint8_t> StencilBytes(int32_t w, int32_t h) {
    // Rounds up to whole bytes: 11 samples take 2 bytes a row, with 5 bits of padding.
    const int32_t row = (w + 7) / 8;
    std::vector<uint8_t> bytes(static_cast<size_t>(row * h), 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const bool frame = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            // The pattern shifts by one block below the middle row, so the picture is not the same
            // upside down and a wrong orientation shows.
            const bool one = frame || ((x / 3 + y / 3 + (y > h / 2 ? 1 : 0)) % 2) == 1;
            // The leftmost sample is the highest bit: x = 10 sets 0x20 in the row's second byte.
            if (one) bytes[static_cast<size_t>(y * row + x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    return bytes;
}

// A gray mask picture: gentle ramps (neighbouring samples differ by less
// than a level) from a darker corner to a lighter one.
std::vector<uint8_t> MaskGrayBytes(int32_t w, int32_t h) {
    // Values stay below 240, so the cast loses nothing; at 180 by 150 they run from 30 to 238. The
    // gentle slope depends on the size: a width over 120 and a height over 90 keep neighbours less
    // than a level apart before rounding down.
    std::vector<uint8_t> bytes;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) bytes.push_back(static_cast<uint8_t>(30 + 120 * x / w + 90 * y / h));
    return bytes;
}

// Four interleaved bytes a sample. Cyan falls from left to right, magenta grows with the rows,
// yellow is constant and black grows along the diagonal, so a swapped channel or axis shows in the
// plates.
std::vector<uint8_t> MaskedCmykBytes(int32_t w, int32_t h) {
    std::vector<uint8_t> bytes;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            bytes.push_back(static_cast<uint8_t>(200 - 100 * x / w));
            bytes.push_back(static_cast<uint8_t>(40 + 90 * y / h));
            bytes.push_back(static_cast<uint8_t>(10));
            bytes.push_back(static_cast<uint8_t>(30 + 40 * (x + y) / (w + h)));
        }
    return bytes;
}

// Applies the matrix and rounds to whole thousandths of a point, the unit of the page geometry.
KvelObj::Point UnitPoint(const double m[6], double u, double v) {
    return KvelObj::Point(static_cast<int32_t>(std::lround((m[0] * u + m[2] * v + m[4]) * 1000)),
                          static_cast<int32_t>(std::lround((m[1] * u + m[3] * v + m[5]) * 1000)));
}

// The outline of a placed picture: the unit square's corners sent through the same matrix as its
// samples.
KvelObj::Compound* UnitSquare(const double m[6]) {
    KvelObj::PathBuilder builder;
    builder.MoveTo(UnitPoint(m, 0, 0));
    builder.LineTo(UnitPoint(m, 1, 0));
    builder.LineTo(UnitPoint(m, 1, 1));
    builder.LineTo(UnitPoint(m, 0, 1));
    auto* compound = new KvelObj::Compound;
    compound->Append(KvelObj::AsOutline(builder.Close()));
    return compound;
}

// The scale of 1000 must match UnitPoint(), or the picture would no longer fill its outline.
KvelPaint::Transformation Placement(const double m[6]) {
    return KvelPaint::Transformation(m[0] * 1000, m[1] * 1000, m[2] * 1000, m[3] * 1000, m[4] * 1000, m[5] * 1000);
}

// PushResources() is called before the source is made, for each source anew.
std::shared_ptr<KvelImg::PictureSource> Source(KvelImg::PictureColorSpace kind, int32_t w, int32_t h, int32_t channels,
                                               int32_t bits, std::vector<uint8_t> bytes) {
    kvelimgtest::PushResources();
    return std::make_shared<kvelimgtest::TestSource>(kind, w, h, channels, 0, bits, std::move(bytes));
}

// A picture paint of the source over the placement, its channels onto the
// process separations from `first` on.
std::shared_ptr<const KvelPaint::Paint> PicturePaintOf(const std::shared_ptr<KvelImg::PictureSource>& source,
                                                       const double m[6], int32_t channels, int32_t first) {
    // Channel i goes to process ink first + i: a gray picture with first 3 lands on black, a CMYK
    // picture with first 0 on the four inks in order.
    KvelPaint::ChannelMapping mapping;
    for (int32_t i = 0; i < channels; ++i)
        mapping.GetEntries().emplace_back(KvelPaint::PictureChannel{i, false}, &scscene::Process(first + i));
    return std::make_shared<KvelPaint::PicturePaint>(Placement(m), KvelImg::PictureData::Create(source), -1, mapping,
                                                     false);
}

// A luminosity mask whose group holds the gray picture alone, black
// outside it.
std::shared_ptr<KvelBlend::SoftMask> GrayPictureMask(const PictureMasked& p) {
    // Like MaskContent() for a gray mask, the group lists black as its one colourant, matching the
    // backdrop tint below.
    auto content = std::make_shared<KvelDoc::FormContent>();
    KvelColor::EnsureBlack(content->GetColorList());
    auto* path = new KvelDoc::Path;
    path->AddSourceGeometry(UnitSquare(p.m));
    path->SetFillPaint(PicturePaintOf(Source(KvelImg::kPictureGray, p.width, p.height, 1, 8,
                                             MaskGrayBytes(p.width, p.height)),
                                      p.m, 1, 3));
    content->AddObject(path);
    KvelColor::TintList backdrop;
    // Full black gives luminosity 0, so the masked object is hidden outside the picture; the PDF
    // says the same with /BC [0].
    backdrop.GetEntries().emplace_back(1.0f, &scscene::Process(3));
    return std::make_shared<KvelBlend::SoftMask>(KvelBlend::Normal, 1.0f, 1.0f, false, false, false, content, backdrop,
                                                 false, false);
}

// Builds the objects once in the constructor; Render() and Pdf() then both work from the same
// list, so the two sides describe the same scene.
class PictureMaskScene {
public:
    // Takes the list by value and keeps it, so unlike the other scene classes it does not depend
    // on the caller's data.
    explicit PictureMaskScene(std::vector<PictureMasked> objects) : fObjects(std::move(objects)) {
        scscene::Ready();
        for (const PictureMasked& p : fObjects) {
            auto* path = new KvelDoc::Path;
            if (p.kind == PictureMasked::kBox || p.kind == PictureMasked::kPictureMaskedBox) {
                // A box is expressed as an upright matrix, so UnitSquare() serves it as well.
                const double box[6] = {p.x1 - p.x0, 0, 0, p.y1 - p.y0, p.x0, p.y0};
                path->AddSourceGeometry(UnitSquare(box));
            } else {
                path->AddSourceGeometry(UnitSquare(p.m));
            }
            const Ink4& k = p.ink;
            switch (p.kind) {
                case PictureMasked::kStencil:
                    path->SetFillPaint(scscene::Cmyk(k.v[0], k.v[1], k.v[2], k.v[3]));
                    // The stencil is the path's transparency and the ink an ordinary fill. The
                    // outline and the samples share p.m, so the mask covers the whole path.
                    path->SetTransparency(std::make_shared<KvelBlend::StencilMask>(
                        Source(KvelImg::kPictureGray, p.width, p.height, 1, 1, StencilBytes(p.width, p.height)),
                        Placement(p.m), p.inverted));
                    break;
                case PictureMasked::kPictureMaskedBox:
                    path->SetFillPaint(scscene::Cmyk(k.v[0], k.v[1], k.v[2], k.v[3]));
                    path->SetTransparency(GrayPictureMask(p));
                    break;
                case PictureMasked::kPictureWithMask:
                    path->SetFillPaint(PicturePaintOf(Source(KvelImg::kPictureCmyk, p.pictureWidth, p.pictureHeight,
                                                             4, 8, MaskedCmykBytes(p.pictureWidth, p.pictureHeight)),
                                                      p.m, 4, 0));
                    // Picture and mask use the same matrix, so they cover the same area although
                    // their sample counts differ.
                    path->SetTransparency(GrayPictureMask(p));
                    break;
                default:
                    path->SetFillPaint(scscene::Cmyk(k.v[0], k.v[1], k.v[2], k.v[3]));
                    break;
            }
            fPage.AddObject(path);
        }
    }

    // Returns the side in pixels through n, which the caller needs for the comparison.
    std::vector<std::vector<uint8_t>> Render(double dpi, int32_t& n) {
        n = static_cast<int32_t>(kPage * dpi / 72.0 + 0.5);
        ConverterGeometry geometry;
        geometry.Set(KvelObj::Rectangle(0, 0, kPage * 1000, kPage * 1000), n, n, false);
        ObjectCollector collector(geometry, DeviceRectangle{0, 0, n, n}, fPage);
        ScanConverter converter(geometry, {0, 0, n, n}, collector, scscene::CmykOptions());
        return scplates::ReadPlates(converter, n, n, 4, 4);
    }

    // The twin: catalog, pages, page and its stream, then the images,
    // forms and states as the objects need them.
    std::string Pdf() const {
        // The last two bodies, page and page stream, stay empty until the loop has collected what
        // they refer to.
        std::vector<std::string> bodies{"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "", ""};
        std::ostringstream page, images, states;
        // Returns the new object's number, as the size after adding counts from 1.
        const auto add = [&](const std::string& body) {
            bodies.push_back(body);
            return bodies.size();
        };
        for (size_t i = 0; i < fObjects.size(); ++i) {
            const PictureMasked& p = fObjects[i];
            const Ink4& k = p.ink;
            std::ostringstream matrix;
            // Each number is followed by a space, so cm can be appended directly: 96 0 0 64 8 72
            // cm.
            for (double v : p.m) matrix << v << " ";
            page << "q\n";
            if (p.kind == PictureMasked::kPictureMaskedBox) {
                const size_t gray = add(GrayImage(p));
                // The matrix is applied inside the form, so it places the gray picture alone and
                // leaves the box on the page in plain points.
                const size_t form = add(Stream("/Type /XObject /Subtype /Form /BBox [0 0 144 144] /Group << /S "
                                               "/Transparency /CS /DeviceGray /I true >> /Resources << /XObject << "
                                               "/G " + std::to_string(gray) + " 0 R >> >>",
                                               "q " + matrix.str() + "cm /G Do Q\n"));
                const size_t state = add("<< /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /G " +
                                         std::to_string(form) + " 0 R /BC [0] >> >>");
                // Names use the object's index, which keeps them unique; gaps do no harm, so a
                // scene whose first object is a plain box starts at /S1.
                states << " /S" << i << " " << state << " 0 R";
                page << "/S" << i << " gs\n";
            }
            if (p.kind == PictureMasked::kBox || p.kind == PictureMasked::kPictureMaskedBox) {
                page << k.v[0] << " " << k.v[1] << " " << k.v[2] << " " << k.v[3] << " k " << p.x0 << " " << p.y0
                     << " " << p.x1 - p.x0 << " " << p.y1 - p.y0 << " re f\n";
            } else if (p.kind == PictureMasked::kStencil) {
                // The same bytes as on the content side, one bit a sample with padded rows, which
                // is also the layout PDF expects for image masks.
                const std::vector<uint8_t> bits = StencilBytes(p.width, p.height);
                const size_t image =
                    add(Stream("/Type /XObject /Subtype /Image /Width " + std::to_string(p.width) + " /Height " +
                                   std::to_string(p.height) + " /ImageMask true /BitsPerComponent 1" +
                                   (p.inverted ? " /Decode [1 0]" : ""),
                               std::string(bits.begin(), bits.end())));
                images << " /Im" << i << " " << image << " 0 R";
                page << k.v[0] << " " << k.v[1] << " " << k.v[2] << " " << k.v[3] << " k " << matrix.str()
                     << "cm /Im" << i << " Do\n";
            } else {
                // The gray picture is attached as the image's own /SMask, while the content side
                // uses a mask group on black; both must give the same plates.
                const size_t gray = add(GrayImage(p));
                const std::vector<uint8_t> bytes = MaskedCmykBytes(p.pictureWidth, p.pictureHeight);
                const size_t image =
                    add(Stream("/Type /XObject /Subtype /Image /Width " + std::to_string(p.pictureWidth) +
                                   " /Height " + std::to_string(p.pictureHeight) +
                                   " /ColorSpace /DeviceCMYK /BitsPerComponent 8 /SMask " + std::to_string(gray) +
                                   " 0 R",
                               std::string(bytes.begin(), bytes.end())));
                images << " /Im" << i << " " << image << " 0 R";
                page << matrix.str() << "cm /Im" << i << " Do\n";
            }
            page << "Q\n";
        }
        // Filled in now that the names and object numbers are known.
        bodies[3] = Stream("", page.str());
        bodies[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 144 144] /Group << /S /Transparency /CS "
                    "/DeviceCMYK >> /Resources << /XObject <<" +
                    images.str() + " >> /ExtGState <<" + states.str() + " >> >> /Contents 4 0 R >>";
        return ovtest::PdfOfBodies(bodies);
    }

private:
    static std::string Stream(const std::string& dict, const std::string& body) {
        return "<< " + dict + " /Length " + std::to_string(body.size()) + " >>\nstream\n" + body + "\nendstream";
    }
    static std::string GrayImage(const PictureMasked& p) {
        const std::vector<uint8_t> bytes = MaskGrayBytes(p.width, p.height);
        return Stream("/Type /XObject /Subtype /Image /Width " + std::to_string(p.width) + " /Height " +
                          std::to_string(p.height) + " /ColorSpace /DeviceGray /BitsPerComponent 8",
                      std::string(bytes.begin(), bytes.end()));
    }

    std::vector<PictureMasked> fObjects;
    KvelDoc::FormContent fPage;
};

// A named scene together with the way its plates are to be compared.
struct PictureMaskNamed {
    const char* name;
    // Stencils are two-valued: compared as flat scenes; gray masks as
    // smooth ones.
    bool smooth;
    std::vector<PictureMasked> objects;
};

std::vector<PictureMaskNamed> PictureMaskScenes() {
    const Ink4 yellow{{0, 0, 1, 0}}, blue{{0.8f, 0.3f, 0, 0.1f}}, magenta{{0, 0.6f, 0, 0}};
    std::vector<PictureMaskNamed> scenes;
    // The sizes make every stencil sample 8 points square: 96 / 12, 128 / 16, 88 / 11. At 72 dpi
    // the sample edges therefore fall on pixel borders.
    scenes.push_back({"image masks upright, a quarter turn and mirrored inverted",
                      false,
                      {PlainBox(0, 0, 144, 144, yellow), Stencil(8, 72, 96, 64, 0, 12, 8, false, blue),
                       Stencil(104, 8, 32, 128, 1, 16, 4, false, magenta),
                       Stencil(8, 8, 88, 56, 2, 11, 7, true, {{0.4f, 0, 0.2f, 0.5f}})}});
    PictureMasked masked = PlainBox(8, 8, 136, 136, blue);
    // Turns the plain box into a masked one; the rectangle and ink set by PlainBox() stay in use.
    masked.kind = PictureMasked::kPictureMaskedBox;
    // The mask picture is smaller than the box of 8 to 136 points, so a rim of the box falls on
    // the black backdrop and must vanish.
    Place(masked, 20, 16, 100, 110, 0);
    masked.width = 180, masked.height = 150;
    PictureMasked picture;
    picture.kind = PictureMasked::kPictureWithMask;
    // A quarter turn checks that picture and mask are turned alike.
    Place(picture, 30, 30, 90, 80, 1);
    picture.width = 160, picture.height = 150;
    picture.pictureWidth = 120, picture.pictureHeight = 100;
    scenes.push_back({"a soft mask whose group is a gray picture", true, {PlainBox(0, 0, 144, 144, yellow), masked}});
    scenes.push_back(
        {"a picture with a mask picture of another size", true, {PlainBox(0, 0, 144, 144, yellow), picture}});
    return scenes;
}

}  // namespace picture_mask_scene_test

// As above, but with picture masks, and here each scene is rendered at both resolutions.
TEST(MaskSceneTest, PictureMasksAgreeWithGhostscriptPlates) {
    using namespace picture_mask_scene_test;
    const std::string python = ovtest::FindTool("/usr/bin/python3");
    if (python.empty() || !ovtest::HaveTool("gs")) GTEST_SKIP() << "python3 or gs missing";
    ovtest::ScratchDir dir;
    int32_t index = 0;
    for (const PictureMaskNamed& named : PictureMaskScenes()) {
        // Declared before the scene, so it is destroyed after it; a fresh one is made for each
        // scene.
        ResourceManager manager;
        PictureMaskScene scene(named.objects);
        const std::string pdf = dir.File("picturemask" + std::to_string(index) + ".pdf");
        {
            std::ofstream out(pdf, std::ios::binary);
            out << scene.Pdf();
        }
        for (const double dpi : {72.0, 150.0}) {
            int32_t n = 0;
            // Sets n, which the comparison below passes as width and height.
            const auto plates = scene.Render(dpi, n);
            const std::string prefix = dir.File("picturemask" + std::to_string(index) + "_" + std::to_string(int(dpi)));
            int status = -1;
            std::string output;
            const auto agreements = scplates::CompareWithGhostscript(
                python, int(dpi), pdf, prefix, n, n, plates, scplates::ProcessInks(), status, output,
                named.smooth ? scplates::kSmoothScript : scplates::kFlatScript);
            ASSERT_EQ(status, 0) << named.name << ": " << output;
            // Guards against an empty or short result, which the loop below would let pass.
            EXPECT_EQ(agreements.size(), 4u) << named.name << ": " << output;
            for (const scplates::InkAgreement& a : agreements) {
                ASSERT_TRUE(a.parsed) << named.name << " " << a.ink << a.line;
                // Smooth scenes leave out the limit on the worst pixel, since steep changes may
                // exceed it; the message for the share still reports that value.
                if (!named.smooth) {
                    EXPECT_LE(a.interior, 3) << named.name << " at " << dpi << " dpi, " << a.ink;
                }
                EXPECT_GE(a.share, 0.99) << named.name << " at " << dpi << " dpi, " << a.ink << ": worst "
                                         << a.interior;
                EXPECT_GE(a.covered, 0.8) << named.name << " at " << dpi << " dpi";
            }
        }
        ++index;
    }
}
