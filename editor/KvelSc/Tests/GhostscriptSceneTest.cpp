// Scenes built as content objects, collected and rendered into separation
// rows without anti-aliasing, against Ghostscript's separation plates of
// the same scenes written as PDF (page group in DeviceCMYK): every ink
// within 2/255 away from outlines and on at least 99 % of all pixels; and
// the anti-aliased rows against mutool, a mean difference of at most 3/255.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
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
#include "PictureTestSources.h"
#include "PlateComparison.h"

using namespace KvelSc;

namespace gs_scene_test {

// Ink amounts from 0 to 1 in the order cyan, magenta, yellow, black. The same four numbers go to
// scscene::Cmyk and to the PDF operators k and K, so both sides start from equal colours.
struct Cmyk4 {
    float v[4];
};

// One painted path or one group of items, in points with y downward.
struct Item {
    // A ring is the rectangle plus a second one inset by a quarter of its size. A group ignores
    // the coordinates and paints and uses only its children and its transparency.
    enum Kind { kRect, kRing, kGroup } kind = kRect;
    // Because y runs downward, y0 is the upper edge. At() and PathOps() each flip it for their own
    // side, so scenes never hold flipped values.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // A clipping item contributes only its outline and its rule; fill, stroke and transparency are
    // not passed on for it.
    bool filled = true, stroked = false, clip = false;
    Cmyk4 fill{{0, 0, 0, 0}}, stroke{{0, 0, 0, 0}};
    double lineWidth = 0;
    // 1 is the non-zero rule. The PDF side writes the even-odd operators for every other value,
    // and the scenes use 0 for that.
    int32_t rule = 1;
    // A tint of the scene's spot ink instead of the CMYK fill, overprinting
    // (its colour lists only the spot) or not.
    float spot = -1;
    bool overprint = false;
    // Marked as a trap: painted as any fill, highlighted when traps are.
    bool trap = false;
    // Applies to fill and stroke alike, or to the group as a whole.
    float opacity = 1.0f;
    // Index into kBlendNames and, by a cast, a KvelBlend::BlendMode, so both must keep the same
    // order.
    int32_t blend = 0;
    bool isolated = false, knockout = false;
    // In painting order, the first child lowest. Coordinates of children are page coordinates, not
    // relative to the group.
    std::vector<Item> children;
};

Item Rect(double x0, double y0, double x1, double y1, Cmyk4 fill) {
    Item item;
    item.x0 = x0, item.y0 = y0, item.x1 = x1, item.y1 = y1, item.fill = fill;
    return item;
}

Item GroupOf(std::vector<Item> children, int32_t blend, float opacity, bool isolated = false, bool knockout = false) {
    Item item;
    item.kind = Item::kGroup;
    item.children = std::move(children);
    item.blend = blend, item.opacity = opacity, item.isolated = isolated, item.knockout = knockout;
    return item;
}

// The name is spelled again as a narrow literal in the colour space that Pdf() writes and in
// kInks. All three must stay equal, or the plates of the spot no longer pair up.
const char16_t kSpotName[] = u"SceneOrange";

// Created on first use and held for the rest of the program, since the tint lists made by
// SpotPaint keep a plain pointer to it. Its CMYK equivalent 0, 0.5, 1, 0 has to match the /C1
// array in Pdf().
const KvelColor::Separation& Spot() {
    static const std::shared_ptr<KvelColor::Separation> spot = [] {
        KvelColor::Representation orange;
        orange.SetCmyk({0.0f, 0.5f, 1.0f, 0.0f});
        return KvelColor::SeparationManager::Instance().GetOrAdd(kSpotName, kSpotName, -1, KvelColor::Opaque, orange);
    }();
    return *spot;
}

std::shared_ptr<const KvelPaint::Paint> SpotPaint(float tint, bool overprint) {
    KvelColor::TintList list;
    list.GetEntries().emplace_back(tint, &Spot());
    list.SetSparse(overprint);
    return KvelPaint::MakeFlatPaint(list);
}

// The position is the number used in Item::blend: 1 gives Multiply, 10 Difference and 15
// Luminosity. These are the exact names the PDF key /BM takes.
const char* kBlendNames[] = {"Normal",     "Multiply",  "Screen",    "Overlay", "SoftLight", "HardLight",
                             "ColorDodge", "ColorBurn", "Darken",    "Lighten", "Difference", "Exclusion",
                             "Hue",        "Saturation", "Color",    "Luminosity"};

// Holds one scene in two forms made from the same items: Build() fills `content`, which the two
// render methods read, while Pdf() writes the twin without touching it. Build() appends and never
// clears, so call it once per scene; rendering may then be repeated at several resolutions.
class PdfScene {
public:
    PdfScene(int32_t w, int32_t h) : width(w), height(h) { scscene::Ready(); }

    // ---- content objects
    void Build(const std::vector<Item>& items) {
        for (const Item& item : items) Build(item, nullptr);
    }

    // ---- PDF twin
    std::string Pdf(const std::vector<Item>& items) {
        // Names such as /F0 and /G0 are positions in these two lists, so both start empty for each
        // document.
        forms.clear();
        states.clear();
        // Has to come first: writing the page's content is what fills `forms` and `states`, which
        // the resources below list.
        const std::string page = Stream(items);
        std::vector<std::string> objects;
        // An object's number is its position plus one, and the references are written as fixed
        // numbers: 1 catalogue, 2 page tree, 3 page, 4 page content. The order of these push_back
        // calls must therefore stay.
        objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
        objects.push_back("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        std::ostringstream resources;
        // One dictionary is shared by the page and all forms, so that any nested stream finds
        // every state and form under the same name.
        resources << "<< /ExtGState <<";
        for (size_t i = 0; i < states.size(); ++i) resources << " /G" << i << " " << states[i];
        resources << " >> /XObject <<";
        // The forms follow the four fixed objects, so /F0 is object 5 and /F2 is object 7.
        const size_t firstForm = 5;
        for (size_t i = 0; i < forms.size(); ++i) resources << " /F" << i << " " << firstForm + i << " 0 R";
        resources << " >> /ColorSpace << /CS0 [/Separation /SceneOrange /DeviceCMYK << /FunctionType 2 /Domain [0 1] "
                     "/C0 [0 0 0 0] /C1 [0 0.5 1 0] /N 1 >>] >> >>";
        std::ostringstream pageObject;
        pageObject << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " << width << " " << height
                   << "] /Group << /S /Transparency /CS /DeviceCMYK >> /Resources " << resources.str()
                   << " /Contents 4 0 R >>";
        objects.push_back(pageObject.str());
        objects.push_back(StreamObject("", page));
        for (const Form& form : forms) {
            std::ostringstream dict;
            // The box is the whole page, so the form itself cuts nothing off its children; only
            // clipping items do.
            dict << "/Type /XObject /Subtype /Form /BBox [0 0 " << width << " " << height
                 << "] /Group << /S /Transparency /CS /DeviceCMYK /I " << (form.isolated ? "true" : "false") << " /K "
                 << (form.knockout ? "true" : "false") << " >> /Resources " << resources.str();
            objects.push_back(StreamObject(dict.str(), form.body));
        }
        std::ostringstream out;
        out << "%PDF-1.7\n";
        std::vector<size_t> offsets;
        for (size_t i = 0; i < objects.size(); ++i) {
            // Taken before the object's header is written, because the cross-reference table must
            // point at the first byte of "N 0 obj".
            offsets.push_back(static_cast<size_t>(out.tellp()));
            out << i + 1 << " 0 obj\n" << objects[i] << "\nendobj\n";
        }
        const size_t xref = static_cast<size_t>(out.tellp());
        // The table counts one entry more than there are objects: entry 0 is the head of the free
        // list.
        out << "xref\n0 " << objects.size() + 1 << "\n0000000000 65535 f \n";
        for (size_t offset : offsets) {
            char line[32];
            // Each entry must be exactly 20 bytes long, which the space before the line feed makes
            // up: 10 digits, a space, 5 digits, a space, the letter, a space and the line feed.
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
            out << line;
        }
        out << "trailer\n<< /Size " << objects.size() + 1 << " /Root 1 0 R >>\nstartxref\n" << xref << "\n%%EOF\n";
        return out.str();
    }

    // ---- our plates: 255 where there is no ink.
    std::vector<std::vector<uint8_t>> Render(double dpi, bool antiAlias = false) {
        // The 144 point scenes give 144 pixels at 72 dpi and 300 at 150 dpi.
        const int32_t pw = PixelsOf(width, dpi), ph = PixelsOf(height, dpi);
        const ConverterGeometry geometry = GeometryAt(pw, ph, antiAlias);
        ObjectCollector collector(geometry, DeviceRectangle{0, 0, pw, ph}, content);
        Options options;
        SceneColourants(options);
        ScanConverter converter(geometry, {0, 0, pw, ph}, collector, options);
        std::vector<std::vector<uint8_t>> plates = scplates::ReadPlates(converter, pw, ph, 5, 8);
        // Kept for the callers, who need the pixel size to write the plates out as images.
        renderedWidth = pw;
        renderedHeight = ph;
        return plates;
    }

    // ---- our screen rows without anti-aliasing, traps highlighted: bytes
    // red, green, blue; `inks` gets the ink table.
    std::vector<uint8_t> RenderScreen(double dpi, const std::array<uint8_t, 3>& highlight, std::vector<InkEntry>& inks) {
        const int32_t pw = PixelsOf(width, dpi), ph = PixelsOf(height, dpi);
        const ConverterGeometry geometry = GeometryAt(pw, ph, false);
        ObjectCollector collector(geometry, DeviceRectangle{0, 0, pw, ph}, content);
        RgbScanConverterOptions options;
        SceneColourants(options);
        // Besides the colourants, this is where the screen rows depart from Render(): traps are
        // switched on and given a colour of their own.
        options.traps = 1;
        options.SetHighlightColour(highlight[0], highlight[1], highlight[2]);
        RgbScanConverter converter(geometry, {0, 0, pw, ph}, options, collector);
        std::vector<uint8_t> rgb;
        std::vector<uint32_t> row(static_cast<size_t>(pw));
        for (int32_t y = 0; y < ph; ++y) {
            // Stopping early leaves `rgb` shorter than width times height times 3, which the
            // calling test checks before it uses the bytes.
            if (!converter.RenderLine(row.data())) break;
            for (const uint32_t p : row) {
                // Bytes alpha, red, green, blue in memory order.
                const auto* b = reinterpret_cast<const uint8_t*>(&p);
                rgb.insert(rgb.end(), {b[1], b[2], b[3]});
            }
        }
        inks = converter.InkTable();
        renderedWidth = pw;
        renderedHeight = ph;
        return rgb;
    }

    int32_t width, height;
    int32_t renderedWidth = 0, renderedHeight = 0;
    // Top-level objects in painting order, added by Build() and read by an ObjectCollector in each
    // render.
    KvelDoc::FormContent content;

private:
    // Rounds to the nearest whole pixel; meant for sizes that are not negative, as adding 0.5 and
    // truncating rounds only those properly.
    static int32_t PixelsOf(int32_t points, double dpi) { return static_cast<int32_t>(points * dpi / 72.0 + 0.5); }

    ConverterGeometry GeometryAt(int32_t pw, int32_t ph, bool antiAlias) const {
        ConverterGeometry geometry;
        // Content coordinates are thousandths of a point, so a 144 point page spans 144000 units,
        // mapped onto pw by ph pixels.
        geometry.Set(KvelObj::Rectangle(0, 0, width * 1000, height * 1000), pw, ph, antiAlias);
        return geometry;
    }

    static void SceneColourants(Options& options) {
        options.colourants = scscene::CmykOptions().colourants;
        // The first call registers the separation, and the lookup by name below relies on it being
        // there, even for scenes that paint nothing with the spot.
        Spot();
        // Appended after the process inks, which makes the spot the fifth plate, as kInks expects.
        options.colourants.push_back({0.0f, KvelColor::SeparationManager::Instance().Find(kSpotName)->second});
    }

    // A group written as a form XObject: its finished content stream, and the flags that become /I
    // and /K.
    struct Form {
        std::string body;
        bool isolated, knockout;
    };

    // Turns points with y downward into thousandths with y upward: on a page 144 high, (10, 10)
    // becomes (10000, 134000). The cast drops any fraction of a thousandth.
    KvelObj::Point At(double x, double y) const {
        return KvelObj::Point(static_cast<int32_t>(x * 1000), static_cast<int32_t>((height - y) * 1000));
    }

    // Every rectangle runs round in the same direction. The inner one of a ring thus raises the
    // winding number to 2 instead of cancelling it: the non-zero rule fills the middle, the
    // even-odd rule leaves it open.
    void AddRect(KvelObj::Compound& compound, double x0, double y0, double x1, double y1) const {
        KvelObj::PathBuilder builder;
        builder.MoveTo(At(x0, y0));
        builder.LineTo(At(x1, y0));
        builder.LineTo(At(x1, y1));
        builder.LineTo(At(x0, y1));
        compound.Append(KvelObj::AsOutline(builder.Close()));
    }

    std::shared_ptr<KvelBlend::Transparency> TransparencyOf(const Item& item) const {
        // A plain item gets no transparency object at all, while State() still writes opacity 1
        // and Normal for it. The two mean the same.
        if (item.opacity >= 1.0f && item.blend == 0 && !item.isolated && !item.knockout) return nullptr;
        return std::make_shared<KvelBlend::Transparency>(static_cast<KvelBlend::BlendMode>(item.blend), item.opacity,
                                                         item.opacity, item.isolated, item.knockout, false);
    }

    // Works down the tree: a group first builds its children into itself, then gets its
    // transparency and is added to its parent. A null parent stands for the page level, whose
    // objects go to `content`.
    void Build(const Item& item, KvelDoc::Group* parent) {
        KvelDoc::ContentObject* object = nullptr;
        if (item.kind == Item::kGroup) {
            auto* group = new KvelDoc::Group;
            for (const Item& child : item.children) Build(child, group);
            group->SetTransparency(TransparencyOf(item));
            object = group;
        } else {
            auto* path = new KvelDoc::Path;
            auto* compound = new KvelObj::Compound;
            AddRect(*compound, item.x0, item.y0, item.x1, item.y1);
            if (item.kind == Item::kRing) {
                // PathOps() repeats this inset and must change with it. A ring from 20 to 120 has
                // a quarter of 25, so its inner rectangle runs from 45 to 95.
                const double dx = (item.x1 - item.x0) / 4, dy = (item.y1 - item.y0) / 4;
                AddRect(*compound, item.x0 + dx, item.y0 + dy, item.x1 - dx, item.y1 - dy);
            }
            path->AddSourceGeometry(compound);
            path->SetFillRule(item.rule);
            if (item.clip) {
                path->SetClippingPath(true);
            } else {
                if (item.filled)
                    path->SetFillPaint(item.spot >= 0 ? SpotPaint(item.spot, item.overprint)
                                                      : scscene::Cmyk(item.fill.v[0], item.fill.v[1], item.fill.v[2],
                                                                      item.fill.v[3]));
                if (item.stroked) {
                    path->SetStrokePaint(
                        scscene::Cmyk(item.stroke.v[0], item.stroke.v[1], item.stroke.v[2], item.stroke.v[3]));
                    // Line widths use the same thousandths as coordinates: 12 points become 12000.
                    path->SetLineWidth(static_cast<int32_t>(item.lineWidth * 1000));
                }
                path->SetTransparency(TransparencyOf(item));
            }
            // Set only on paths; the mark on a group item would have no effect. The paint stays as
            // it is, and the PDF twin knows nothing of the mark.
            if (item.trap) path->Set(TrapPropertyKey(), true);
            object = path;
        }
        if (parent != nullptr)
            parent->AddObject(object);
        else
            content.AddObject(object);
    }

    // Adds one graphics state per item and returns the operator that selects it. With overprint
    // on, a colour in the spot's separation space leaves the plates of the other inks as they
    // were.
    std::string State(const Item& item) {
        std::ostringstream s;
        s << "<< /Type /ExtGState /ca " << item.opacity << " /CA " << item.opacity << " /BM /"
          << kBlendNames[item.blend] << (item.overprint ? " /op true /OP true /OPM 0" : "") << " >>";
        states.push_back(s.str());
        return "/G" + std::to_string(states.size() - 1) + " gs\n";
    }

    void PathOps(std::ostringstream& s, const Item& item) const {
        auto re = [&](double x0, double y0, double x1, double y1) {
            // The operator re wants the lower left corner with y upward, hence y1, the lower edge.
            // On a page 144 high, Rect(10, 10, 80, 60) gives "10 84 70 50 re".
            s << x0 << " " << height - y1 << " " << x1 - x0 << " " << y1 - y0 << " re\n";
        };
        re(item.x0, item.y0, item.x1, item.y1);
        if (item.kind == Item::kRing) {
            const double dx = (item.x1 - item.x0) / 4, dy = (item.y1 - item.y0) / 4;
            re(item.x0 + dx, item.y0 + dy, item.x1 - dx, item.y1 - dy);
        }
    }

    // Writes one level, the page or the inside of a group, and calls itself for nested groups,
    // collecting states and forms on the way.
    std::string Stream(const std::vector<Item>& items) {
        std::ostringstream s;
        // A clipping path clips the whole level it lies in.
        for (const Item& item : items)
            if (item.clip) {
                // Written ahead of all painting and outside any q and Q pair, so the clip holds
                // until the stream ends, wherever the clipping item stands in the list. Several
                // clips on a level intersect.
                PathOps(s, item);
                s << (item.rule == 1 ? "W n\n" : "W* n\n");
            }
        for (const Item& item : items) {
            if (item.clip) continue;
            // The q comes before the state so that the Q at the end undoes opacity, blend mode,
            // overprint, colours and line width before the next item.
            s << "q\n" << State(item);
            if (item.kind == Item::kGroup) {
                // The inner stream is finished before this form is stored. Nested groups thus take
                // the lower numbers, and the last position is the number of this form; storing it
                // first would make Do name an inner one.
                const std::string body = Stream(item.children);
                forms.push_back({body, item.isolated, item.knockout});
                s << "/F" << forms.size() - 1 << " Do\n";
            } else {
                const auto& f = item.fill.v;
                const auto& k = item.stroke.v;
                // Only the fill can use the spot; the stroke colour below is CMYK in either case.
                if (item.spot >= 0)
                    s << "/CS0 cs " << item.spot << " scn\n";
                else
                    s << f[0] << " " << f[1] << " " << f[2] << " " << f[3] << " k\n";
                s << k[0] << " " << k[1] << " " << k[2] << " " << k[3] << " K\n";
                // Butt caps and mitre joins, so that stroked rectangles keep sharp corners.
                s << item.lineWidth << " w 0 J 0 j\n";
                PathOps(s, item);
                // The rule matters only to operators that fill; S strokes every outline under
                // either rule.
                const bool eo = item.rule != 1;
                if (item.filled && item.stroked)
                    s << (eo ? "B*\n" : "B\n");
                else if (item.stroked)
                    s << "S\n";
                else
                    s << (eo ? "f*\n" : "f\n");
            }
            s << "Q\n";
        }
        return s.str();
    }

    std::string StreamObject(const std::string& dict, const std::string& body) const {
        std::ostringstream s;
        // /Length counts the body alone, without the line feed before endstream.
        s << "<< " << dict << " /Length " << body.size() << " >>\nstream\n" << body << "\nendstream";
        return s.str();
    }

    std::vector<Form> forms;
    std::vector<std::string> states;
};


// In plate order: position i names plate i of Render() and row i of the ink table from
// RenderScreen().
const char* kInks[] = {"Cyan", "Magenta", "Yellow", "Black", "SceneOrange"};

struct NamedScene {
    const char* name;
    std::vector<Item> items;
};

std::vector<NamedScene> Scenes() {
    // The last two scenes paint with the spot ink, and the anti-aliasing test cuts exactly two off
    // the end. Add process scenes ahead of them; a further spot scene needs that number raised.
    std::vector<NamedScene> scenes;
    // The scenes of process inks come first; the last one uses the spot.
    scenes.push_back({"flat fills", {Rect(10, 10, 80, 60, {{1, 0, 0, 0}}), Rect(40, 30, 130, 100, {{0, 0.6f, 0.2f, 0}}),
                                     Rect(0, 90, 144, 144, {{0, 0, 0, 0.75f}})}});
    {
        Item ring = Rect(20, 20, 120, 120, {{0.3f, 0.8f, 0, 0}});
        ring.kind = Item::kRing;
        Item evenOdd = ring;
        // Same shape under the other rule: the ring above is solid, while this one is open from 80
        // to 120 and shows the ring beneath.
        evenOdd.rule = 0;
        evenOdd.x0 = 60, evenOdd.y0 = 60, evenOdd.x1 = 140, evenOdd.y1 = 140;
        evenOdd.fill = {{0, 0, 1, 0.2f}};
        scenes.push_back({"non-zero and even-odd", {ring, evenOdd}});
    }
    {
        Item stroked = Rect(30, 30, 110, 110, {{1, 0, 0, 0}});
        stroked.stroked = true;
        stroked.stroke = {{0, 1, 0, 0}};
        // The stroke is centred on the outline, 6 points to each side, so it reaches from 24 to
        // 116 and covers the edge of its own fill.
        stroked.lineWidth = 12;
        Item half = stroked;
        // Fill and stroke are both half transparent here, which makes their overlap inside the
        // outline visible in the plates.
        half.opacity = 0.5f;
        half.x0 = 70, half.y0 = 10, half.x1 = 134, half.y1 = 70;
        half.fill = {{0, 0, 1, 0}};
        half.stroke = {{0, 0, 0, 1}};
        scenes.push_back({"fills and strokes, opacity 0.5", {Rect(0, 0, 144, 60, {{0.2f, 0, 0, 0}}), stroked, half}});
    }
    {
        Item clip = Rect(20, 0, 100, 144, {{0, 0, 0, 0}});
        clip.clip = true;
        Item clipInGroup = Rect(0, 40, 144, 80, {{0, 0, 0, 0}});
        clipInGroup.clip = true;
        // The inner clip adds to the outer one: the yellow fill shows only where x is 20 to 100
        // and y is 40 to 80. The group is otherwise plain, so its clip must not reach the fill
        // outside it.
        scenes.push_back({"clipping paths",
                          {clip, Rect(0, 0, 144, 144, {{0.5f, 0.5f, 0, 0}}),
                           GroupOf({clipInGroup, Rect(0, 0, 144, 144, {{0, 0, 0.9f, 0}})}, 0, 1.0f)}});
    }
    // The blend mode belongs to the group while its children paint normally. The backdrop ends at
    // y 90 and the group reaches 140, so the result is tested over ink and over bare page.
    for (int32_t blend : {1, 10, 15}) {
        Item backdrop = Rect(0, 0, 144, 90, {{0.6f, 0.1f, 0, 0.1f}});
        Item group = GroupOf({Rect(20, 20, 100, 120, {{0, 0.7f, 0.3f, 0}}), Rect(60, 50, 130, 140, {{0.2f, 0, 0.8f, 0}})},
                             blend, 1.0f);
        scenes.push_back({kBlendNames[blend], {backdrop, group}});
    }
    {
        Item backdrop = Rect(0, 0, 144, 90, {{0.6f, 0.1f, 0, 0.1f}});
        Item a = Rect(20, 20, 100, 120, {{0, 0.7f, 0.3f, 0}});
        a.opacity = 0.5f;
        Item b = Rect(60, 50, 130, 140, {{0.2f, 0, 0.8f, 0}});
        b.opacity = 0.5f;
        // Opacities multiply: where one child lies alone the group covers 0.5 * 0.5 = 0.25, and
        // where both overlap (1 - 0.5 * 0.5) * 0.5 = 0.375.
        scenes.push_back({"isolated group, opacity 0.5", {backdrop, GroupOf({a, b}, 0, 0.5f, true, false)}});
        // The same children, but in their overlap the second replaces the first instead of
        // painting over it, so the coverage there stays 0.5 rather than 0.75.
        scenes.push_back({"knockout group", {backdrop, GroupOf({a, b}, 0, 1.0f, false, true)}});
    }
    {
        Item over = Rect(40, 20, 120, 120, {{0, 0, 0, 0}});
        over.spot = 0.8f;
        // The cyan fill below must survive under this tint on its own plate.
        over.overprint = true;
        Item knocks = Rect(10, 100, 50, 140, {{0, 0, 0, 0}});
        // Does not overprint. It meets the first spot item at x 40 to 50 and y 100 to 120, where
        // its tint 0.5 takes the place of 0.8.
        knocks.spot = 0.5f;
        knocks.stroked = true;
        knocks.stroke = {{0, 0, 0, 0.6f}};
        knocks.lineWidth = 6;
        scenes.push_back({"spot fills, overprinting and not",
                          {Rect(0, 0, 100, 100, {{0.7f, 0, 0, 0}}), over, Rect(90, 90, 144, 144, {{0, 0.4f, 0, 0}}),
                           knocks}});
    }
    {
        // A cyan fill meets a spot fill; the trap between them overprints
        // a spot tint over the cyan. Beside a magenta fill a trap of the
        // same paint: painted alike, highlighted alone.
        Item trap = Rect(62, 10, 74, 134, {{0, 0, 0, 0}});
        // The trap spans x 62 to 74: 4 points over the cyan, which ends at 66, the bare strip up
        // to 70, and 4 points over the spot fill, which starts there.
        trap.spot = 0.6f;
        trap.overprint = true;
        trap.trap = true;
        Item spot = Rect(70, 10, 134, 134, {{0, 0, 0, 0}});
        spot.spot = 1.0f;
        // Joins the plain magenta fill at x 40 in the same colour, so the plates show no edge
        // between them and only the highlighted screen rows tell them apart.
        Item magentaTrap = Rect(40, 110, 100, 124, {{0, 0.8f, 0, 0}});
        magentaTrap.trap = true;
        scenes.push_back({"traps", {Rect(10, 10, 66, 134, {{1, 0, 0, 0.1f}}), spot, trap,
                                    Rect(0, 110, 40, 124, {{0, 0.8f, 0, 0}}), magentaTrap}});
    }
    return scenes;
}

}  // namespace gs_scene_test

using namespace gs_scene_test;

// Builds the scene as content objects and writes its twin as NAME.pdf.
std::string SceneAndTwin(PdfScene& scene, const NamedScene& named, ovtest::ScratchDir& dir, const std::string& name) {
    scene.Build(named.items);
    const std::string pdf = dir.File(name + ".pdf");
    // Binary mode keeps line feeds as single bytes; otherwise the offsets in the cross-reference
    // table could be off. The stream closes on return, so the file is complete before a tool opens
    // it.
    std::ofstream out(pdf, std::ios::binary);
    out << scene.Pdf(named.items);
    return pdf;
}

// Each scene is built and written once, then rendered at both resolutions and compared with
// Ghostscript's plates of the one PDF. Without the tools the test is skipped, not failed.
TEST(GhostscriptSceneTest, SeparationRowsAgreeWithGhostscriptPlates) {
    const std::string python = ovtest::FindTool("/usr/bin/python3");
    if (python.empty() || !ovtest::HaveTool("gs")) GTEST_SKIP() << "python3 or gs missing";
    ovtest::ScratchDir dir;
    int32_t index = 0;
    for (const NamedScene& named : Scenes()) {
        PdfScene scene(144, 144);
        const std::string pdf = SceneAndTwin(scene, named, dir, "scene" + std::to_string(index));
        for (const double dpi : {72.0, 150.0}) {
            const auto plates = scene.Render(dpi);
            // Scene number and resolution are both in the name, so no run overwrites another's
            // files in the shared directory.
            const std::string prefix = dir.File("ours" + std::to_string(index) + "_" + std::to_string(int(dpi)));
            int status = -1;
            std::string output;
            const auto agreements =
                scplates::CompareWithGhostscript(python, int(dpi), pdf, prefix, scene.renderedWidth,
                                                 scene.renderedHeight, plates, {std::begin(kInks), std::end(kInks)},
                                                 status, output);
            ASSERT_EQ(status, 0) << named.name;
            int32_t seen = 0;
            for (const scplates::InkAgreement& a : agreements) {
                ASSERT_TRUE(a.parsed) << named.name << " " << dpi << " " << a.ink << a.line;
                EXPECT_LE(a.interior, 2) << named.name << " at " << dpi << " dpi, " << a.ink;
                EXPECT_GE(a.share, 0.99) << named.name << " at " << dpi << " dpi, " << a.ink;
                // Most of the page lies away from outlines.
                EXPECT_GE(a.covered, 0.8) << named.name << " at " << dpi << " dpi";
                ++seen;
            }
            // The loop above passes when there is nothing to go through, so the count makes sure
            // that all five inks were compared.
            EXPECT_EQ(seen, 5) << named.name << ": " << output;
        }
        ++index;
    }
}

// Anti-aliased rows against mutool's anti-aliased CMYK render of the twins:
// the mean difference of every process ink at most 3/255.
TEST(GhostscriptSceneTest, AntiAliasedRowsAgreeWithMutool) {
    const std::string python = ovtest::FindTool("/usr/bin/python3");
    if (python.empty() || !ovtest::HaveTool("mutool")) GTEST_SKIP() << "python3 or mutool missing";
    ovtest::ScratchDir dir;
    // A copy to be trimmed, since only the four process inks are compared below.
    std::vector<NamedScene> scenes = Scenes();
    // The process scenes.
    scenes.resize(scenes.size() - 2);
    int32_t index = 0;
    for (const NamedScene& named : scenes) {
        PdfScene scene(144, 144);
        const std::string pdf = SceneAndTwin(scene, named, dir, "aa" + std::to_string(index));
        const auto plates = scene.Render(72.0, true);
        const std::string prefix = dir.File("oursaa" + std::to_string(index));
        std::vector<std::string> args{python, ovtest::SourceFile("editor/KvelSc/Tests/gs_plates_compare.py"), "--mutool",
                                      "72", pdf, prefix};
        // Leaves out the fifth plate, the spot. The script gets the ink names in the order in
        // which the files are written.
        for (int32_t i = 0; i < 4; ++i) {
            scplates::WritePlate(prefix + "." + kInks[i] + ".pgm", scene.renderedWidth, scene.renderedHeight,
                     plates[static_cast<size_t>(i)]);
            args.push_back(kInks[i]);
        }
        std::string output;
        ASSERT_EQ(ovtest::RunToolCapture(args, output), 0) << named.name;
        std::istringstream lines(output);
        std::string ink;
        int32_t seen = 0;
        double mean = 0;
        // Reads pairs of ink name and mean difference and stops at the first text that does not
        // fit; the count of four afterwards catches output cut short.
        while (lines >> ink >> mean) {
            EXPECT_LE(mean, 3.0) << named.name << ", " << ink;
            ++seen;
        }
        EXPECT_EQ(seen, 4) << named.name << ": " << output;
        ++index;
    }
}

// Screen rows with traps highlighted against Ghostscript's plates of the
// twins mixed by our ink table in numpy, trap pixels in the highlight
// colour: every channel within 2/255 away from outlines, within 4/255 on
// at least 97 % of all pixels (a screen pixel differs on the outlines of
// every ink, a plate only on its own ink's).
TEST(GhostscriptSceneTest, ScreenRowsAgreeWithMixedGhostscriptPlates) {
    const std::string python = ovtest::FindTool("/usr/bin/python3");
    if (python.empty() || !ovtest::HaveTool("gs")) GTEST_SKIP() << "python3 or gs missing";
    // The spot ink's screen colour comes through the default profiles.
    kvelimgtest::PushResources();
    ovtest::ScratchDir dir;
    // One value for both sides: RenderScreen() paints traps with it, and the table below tells the
    // script to expect it.
    const std::array<uint8_t, 3> highlight{{20, 230, 40}};
    int32_t index = 0;
    for (const NamedScene& named : Scenes()) {
        PdfScene scene(144, 144);
        const std::string pdf = SceneAndTwin(scene, named, dir, "rgb" + std::to_string(index));
        for (const double dpi : {72.0, 150.0}) {
            std::vector<InkEntry> inks;
            const std::vector<uint8_t> rgb = scene.RenderScreen(dpi, highlight, inks);
            ASSERT_EQ(rgb.size(), size_t(3) * scene.renderedWidth * scene.renderedHeight) << named.name;
            ASSERT_EQ(inks.size(), 5u) << named.name;
            const std::string ppm = dir.File("rgb" + std::to_string(index) + "_" + std::to_string(int(dpi)) + ".ppm");
            {
                // The enclosing block closes the file, so all bytes are on disk before the script
                // reads it.
                std::ofstream out(ppm, std::ios::binary);
                out << "P6\n" << scene.renderedWidth << " " << scene.renderedHeight << "\n255\n";
                out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
            }
            const std::string table = ppm + ".inks";
            {
                std::ofstream out(table);
                // Nine significant digits are enough to bring back any float unchanged, so the
                // script mixes with the same ink colours.
                out.precision(9);
                // Pairs names and table rows by position alone: name, red, green, blue, then 1 for
                // an opaque ink or 0.
                for (size_t i = 0; i < inks.size(); ++i)
                    out << kInks[i] << " " << inks[i].rgb[0] << " " << inks[i].rgb[1] << " " << inks[i].rgb[2] << " "
                        << (inks[i].opaque ? 1 : 0) << "\n";
                out << "highlight " << int(highlight[0]) << " " << int(highlight[1]) << " " << int(highlight[2])
                    << "\n";
                // Trap rectangles go out in pixels of this resolution: x 62 becomes about 129.17
                // at 150 dpi. They need no flip, as image rows also run downward. Only top-level
                // items are searched, so a trap inside a group would not be listed.
                const double scale = dpi / 72.0;
                for (const Item& item : named.items)
                    if (item.trap)
                        out << "trap " << item.x0 * scale << " " << item.y0 * scale << " " << item.x1 * scale << " "
                            << item.y1 * scale << "\n";
            }
            std::string output;
            ASSERT_EQ(ovtest::RunToolCapture({python, ovtest::SourceFile("editor/KvelSc/Tests/gs_rgb_compare.py"),
                                              std::to_string(int(dpi)), pdf, ppm, table},
                                             output),
                      0)
                << named.name << ": " << output;
            std::istringstream fields(output);
            std::string tag;
            // Starts at a value that no real difference has; the limits below count only once all
            // four fields have been read.
            int32_t interior = -1;
            double share = 0, covered = 0;
            ASSERT_TRUE(static_cast<bool>(fields >> tag >> interior >> share >> covered)) << named.name << ": " << output;
            EXPECT_LE(interior, 2) << named.name << " at " << dpi << " dpi";
            EXPECT_GE(share, 0.97) << named.name << " at " << dpi << " dpi";
            EXPECT_GE(covered, 0.8) << named.name << " at " << dpi << " dpi";
        }
        ++index;
    }
}
