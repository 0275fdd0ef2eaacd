/*
 * Renders a page with the engine under test into a plain pixel image that can be compared with a
 * peer's. RenderOurs drives the rest: it selects the page's visible objects with a visitor, builds
 * a GprRenderedImage, and reads it either as CMYK values with the spot inks laid over them or as
 * preview bytes on white RGB. The finished pixels are then turned by the page's rotation. The
 * visitor tracks optional content as a stack of entered levels, so each Begin call must be matched
 * by its End call.
 */
#include "RenderOracle.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "GADict.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOMarkedContainer.h"
#include "GOOCConfigDict.h"
#include "GOOCGroupBase.h"
#include "GOOCProperties.h"
#include "GOXObject.h"
#include "GOXObjectResource.h"
#include "GException.h"
#include "GODefaultExHandler.h"
#include "GOColorValue.h"
#include "GOFormContent.h"
#include "GOFormResource.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOProcessingStrategy.h"
#include "GOMarkedContainerContent.h"
#include "GOSoftMaskContent.h"
#include "GOTilingPatternContent.h"
#include "GOType3GlyphContent.h"
#include "GOVDefault.h"
#include "GOColorSpec.h"
#include "GOConversionSettings.h"
#include "GprChannelSet.h"
#include "GprColorConversion.h"
#include "GprRenderedImage.h"
#include "GprRenderedImageStreams.h"

namespace renderedtest {

namespace {

// Selects what the page shows: everything but what optional content hidden
// in the document's default configuration holds (a marked-content
// sequence, a form or an image naming it in "OC"), as the peers show a page.
class SelectingVisitor : public GOVDefault {
public:
    explicit SelectingVisitor(GODocument* document) {
        for (int32_t kind : {GOFormContent::kKind, GOFormResource::kKind, GOTilingPatternContent::kKind,
                             GOType3GlyphContent::kKind, GOSoftMaskContent::kKind,
                             // What marked-content sequences hold paints too.
                             GOMarkedContainerContent::kKind})
            fStrategy.AddTypes(GOTypeSet(kind));
        // With no document, or no optional content properties, this stays null and Visible lets
        // everything show.
        fProperties = document ? document->GetOCProperties(false) : nullptr;
        if (fProperties)
            if (GOOCConfigDict* config = fProperties->GetDefaultConfig()) config->GetGroupStates(fStates);
    }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    // A sequence with another tag, or none, enters with an empty marking. It still pushes a level,
    // because EndMarkedContainer pops one whatever the tag was.
    void BeginMarkedContainer(GOMarkedContainer* object) override {
        GAObject marking;
        if (object && object->GetTag() == GBuffer("OC")) object->GetProperties(marking);
        Enter(marking);
        GOVDefault::BeginMarkedContainer(object);
    }
    // The reverse order of the Begin call: the base class finishes first, and only then is the
    // level dropped.
    void EndMarkedContainer(GOMarkedContainer* object) override {
        GOVDefault::EndMarkedContainer(object);
        Leave();
    }
    void BeginForm(GOForm* object) override {
        Enter(Marking(object));
        GOVDefault::BeginForm(object);
    }
    void EndForm(GOForm* object) override {
        GOVDefault::EndForm(object);
        Leave();
    }
    // Selects an object unless an enclosing level hides it. An image is tested here against its
    // own "OC" entry, since no Begin call enters one for it.
    void VisitObject(GOObject* object) override {
        if (!object || fHidden > 0) return;
        // A form's own marking is entered with it.
        auto* xobject = dynamic_cast<GOXObject*>(object);
        if (xobject && !dynamic_cast<GOForm*>(object) && !Visible(Marking(xobject))) return;
        object->PushSelection(true);
    }

private:
    // Reads the "OC" entry from the dictionary of the object's stream. A null object, a missing
    // resource or an invalid stream leaves the marking as constructed.
    static GAObject Marking(GOXObject* object) {
        GAObject marking;
        GOXObjectResource* resource = object ? object->GetResource() : nullptr;
        const GAStream stream = resource ? resource->GetStream() : GAStream();
        if (stream.IsValid()) {
            GADict dict;
            stream.GetDict(dict);
            dict.Get(marking, GName("OC"));
        }
        return marking;
    }
    // What names no optional content shows.
    bool Visible(const GAObject& marking) {
        // A marking that the properties don't resolve to a group or membership also counts as
        // visible, so only a known group that is off in fStates hides content.
        if (!fProperties || marking.GetType() == kGANull) return true;
        GOOCGroupBase* found = fProperties->GetGroupOrMemberDict(marking);
        return !found || found->IsVisible(fStates);
    }
    // Pushes a level even when it is visible, so that Leave knows what to undo. A visible sequence
    // inside a hidden form gives levels {true, false} and fHidden 1; leaving the sequence keeps
    // fHidden at 1, so the rest of the form stays hidden.
    void Enter(const GAObject& marking) {
        const bool hidden = !Visible(marking);
        fLevels.push_back(hidden);
        if (hidden) ++fHidden;
    }
    void Leave() {
        // An End call without a matching Begin changes nothing, which keeps fHidden from going
        // negative.
        if (fLevels.empty()) return;
        if (fLevels.back()) --fHidden;
        fLevels.pop_back();
    }

    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
    GOOCProperties* fProperties = nullptr;  // not owned
    GOOCStateTable fStates;
    std::vector<bool> fLevels;  // per entered sequence or form: whether it hides
    // The number of true entries in fLevels; above zero, nothing is selected.
    int32_t fHidden = 0;
};

// A spot ink's process look: the colour at `tint` in the spot's space,
// through its alternate space, in DeviceCMYK.
std::vector<double> SpotLook(const GprSpotChannel& spot, double tint) {
    // Each failure below returns four zeros, which the caller's formula treats as no ink: the
    // process colour stays as it was.
    GOColorSpaceResource* space = spot.space.Get();
    GprColorServices* services = GprInstalledColorServices();
    if (!space || !services) return {0, 0, 0, 0};
    GOColorNValue ink(GprComponentCount(space));
    GTable<double> components = ink.GetComponents();
    // Only this spot's own component gets the tint. In a space of several colorants the others
    // keep the value the new colour started with.
    if (spot.component >= 0 && spot.component < components.Count()) components[spot.component] = tint;
    ink.SetComponents(components);
    std::unique_ptr<GOColorSpec> alternate(space->GetAlternateColor(ink));
    GTable<double> out;
    if (!alternate ||
        !services->ConvertColor(*alternate, GOObjectFactory::GetInstance()->GetDeviceCMYKSpace(), GOConversionSettings(),
                                out) ||
        out.Count() < 4)
        return {0, 0, 0, 0};
    return {out[0], out[1], out[2], out[3]};
}

}  // namespace

void SelectAll(GOPage& page) {
    SelectingVisitor select(page.GetDocument());
    page.Accept(select);
}

// Turns the image clockwise by a multiple of 90 degrees; other angles return it unchanged. In an
// image 3 wide and 2 high turned by 90, pixel (0, 0) moves to (1, 0), the top right of a result 2
// wide and 3 high.
gorendertest::Pnm Turned(const gorendertest::Pnm& image, int32_t degrees) {
    // The remainder keeps the sign of a negative angle, hence the added 360: -90 becomes 270.
    const int32_t turn = ((degrees % 360) + 360) % 360;
    if (turn % 90 != 0 || turn == 0) return image;
    gorendertest::Pnm out;
    out.depth = image.depth;
    out.width = turn == 180 ? image.width : image.height;
    out.height = turn == 180 ? image.height : image.width;
    out.pixels.resize(image.pixels.size());
    const int32_t d = image.depth;
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            int32_t nx = x, ny = y;
            if (turn == 90) {
                nx = image.height - 1 - y;
                ny = x;
            } else if (turn == 180) {
                nx = image.width - 1 - x;
                ny = image.height - 1 - y;
            } else {
                nx = y;
                ny = image.width - 1 - x;
            }
            const size_t from = (static_cast<size_t>(y) * image.width + x) * d;
            const size_t to = (static_cast<size_t>(ny) * out.width + nx) * d;
            for (int32_t k = 0; k < d; ++k) out.pixels[to + k] = image.pixels[from + k];
        }
    }
    return out;
}

// Returns false on an engine exception, with its ID in `error`, or when the pixel count does not
// add up, with `error` left at 0. `out` is assigned only on success. Exceptions that are not a
// GException pass through to the caller.
bool RenderOurs(GOPage& page, int32_t dpi, bool cmyk, gorendertest::Pnm& out, int32_t* error,
                GprAnnotations annotations) {
    if (error) *error = 0;
    try {
        const GRectBase<double> box = GprPageRenderBox(page, GOPage::kCropBox);
        SelectAll(page);
        std::unique_ptr<GprRenderedImage> image;
        GORGBValue white(1, 1, 1);
        if (cmyk)
            image = std::make_unique<GprRenderedImage>(page, box, static_cast<uint32_t>(dpi), annotations);
        else
            image = std::make_unique<GprRenderedImage>(page, box, static_cast<uint32_t>(dpi),
                                                       GOObjectFactory::GetInstance()->GetDeviceRGBSpace(), &white,
                                                       annotations);
        gorendertest::Pnm rendered;
        rendered.width = image->GetDeviceRect().x1 - image->GetDeviceRect().x0;
        rendered.height = image->GetDeviceRect().y1 - image->GetDeviceRect().y0;
        if (cmyk) {
            // The peers paint a spot through its alternate space: each ink's
            // process look is laid over the process colour subtractively
            // (an output preview would go through RGB and move the colour).
            rendered.depth = 4;
            rendered.pixels.reserve(static_cast<size_t>(image->PixelCount()) * 4);
            const GTable<GprSpotChannel> spots = image->GetSpotChannels();
            const int32_t stride = 4 + spots.Count();
            // Keyed by spot index and exact tint, so each distinct pair goes through colour
            // conversion once rather than once per pixel.
            std::map<std::pair<int32_t, double>, std::vector<double>> looks;
            GTable<double> values;
            // Reads 65,536 pixels at a time. The last range may reach past the image, so the inner
            // loop goes by the number of values delivered.
            for (int64_t p = 0; p < image->PixelCount(); p += 1 << 16) {
                image->ReadComponents(p, p + (1 << 16), values);
                for (int32_t i = 0; i + stride <= values.Count(); i += stride) {
                    double cmykValues[4] = {values[i], values[i + 1], values[i + 2], values[i + 3]};
                    for (int32_t s = 0; s < spots.Count(); ++s) {
                        // Each pixel holds its four process values first, then one value per spot
                        // in the order of GetSpotChannels.
                        const double v = values[i + 4 + s];
                        if (v == 0) continue;
                        auto found = looks.find({s, v});
                        if (found == looks.end()) found = looks.emplace(std::make_pair(s, v), SpotLook(spots[s], v)).first;
                        // What the two layers leave uncovered is multiplied: process 0.5 under a
                        // look of 0.4 gives 1 - 0.5 × 0.6 = 0.7.
                        for (int32_t k = 0; k < 4; ++k)
                            cmykValues[k] = 1 - (1 - cmykValues[k]) * (1 - found->second[static_cast<size_t>(k)]);
                    }
                    // The cast truncates instead of rounding, so 0.5 becomes 127. Clamping first
                    // keeps the product within a byte.
                    for (double c : cmykValues)
                        rendered.pixels.push_back(static_cast<uint8_t>(std::clamp(c, 0.0, 1.0) * 255));
                }
            }
        } else {
            GprRenderedImageOutputPreviewStream stream(*image);
            rendered.depth = stream.BytesPerPixel();
            rendered.pixels.reserve(static_cast<size_t>(image->PixelCount()) * rendered.depth);
            GBuffer chunk;
            while (stream.Read(chunk, 1 << 20) > 0)
                rendered.pixels.insert(rendered.pixels.end(), chunk.Data(), chunk.Data() + chunk.Length());
        }
        // A short or overlong read fails here, before Turned indexes the pixels by width and
        // height.
        if (rendered.pixels.size() != static_cast<size_t>(image->PixelCount()) * rendered.depth) return false;
        out = Turned(rendered, page.GetRotate());
        return true;
    } catch (const GException& e) {
        if (error) *error = e.GetID();
        return false;
    }
}

}  // namespace renderedtest
