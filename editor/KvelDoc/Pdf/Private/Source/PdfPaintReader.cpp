/*
 * Turns the engine's colours and shadings into the editor's paints. A flat colour goes straight
 * through the colourant map and comes back as tints. A shading first has its components mapped to
 * channels and its matrix joined to the enclosing transformation; axial and radial shadings are
 * then rebuilt from editor coordinates and a converted colour function, while the other types are
 * wrapped around the engine's own shading. Both routes work on the one ink list and colourant map
 * the reader holds.
 */
#include "PdfPaintReader.h"

#include <stdexcept>

#include "ColorFunctions.h"
#include "ContentClasses.h"
#include "ContentParseException.h"
#include "DocumentLayer.h"
#include "GADict.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GInStream.h"
#include "GMatrixBase.h"
#include "GName.h"
#include "GANumber.h"
#include "GOColorSpaceResource.h"
#include "GODocument.h"
#include "GOICCSpace.h"
#include "GOShading.h"
#include "GOShadingResource.h"
#include "ICCProfile.h"
#include "ShadingPaint.h"
#include "ValueConversions.h"

namespace KvelDoc {

namespace {

// Mesh shadings are streams whose dictionary holds the shading entries; the others are plain
// dictionaries. Any other object leaves the GADict as constructed, the case the IsValid test in
// ShadingType is for.
GADict ShadingDictionary(GOShadingResource& resource) {
    const GAObject& object = resource.GetObject();
    if (object.GetType() == kGADict) return GADict(object);
    GADict dict;
    if (object.GetType() == kGAStream) GAStream(object).GetDict(dict);
    return dict;
}

// 0 stands for a missing, non-numeric or fractional type; ReadShadingPaint makes no paint for it,
// as its range starts at 1.
int32_t ShadingType(const GADict& dict) {
    GAObject type;
    if (!dict.IsValid() || !dict.Has(GName("ShadingType"))) return 0;
    dict.Get(type, GName("ShadingType"));
    return IsNumber(type) && GANumber(type).IsInteger() ? static_cast<int32_t>(GANumber(type).GetValue()) : 0;
}

// The shading's bounds in units; a box past the coordinate range bounds
// nothing and is left empty.
KvelPaint::PdfRectangle BoxOf(GOShadingResource& resource) {
    GRectBase<double> box;
    resource.GetBBox(box);
    try {
        const KvelObj::Rectangle units = ToEditorRect(box);
        return KvelPaint::PdfRectangle(units.x, units.y, units.width, units.height);
    } catch (const std::logic_error&) {
        return KvelPaint::PdfRectangle();
    }
}

// The family the shading's colour function serves: an Indexed space as its
// base, an ICCBased one as its alternate.
int32_t FunctionFamily(GOColorSpaceResource* space) {
    GOColorSpaceResource* inner = UnwrappedSpace(space);
    return inner != nullptr ? inner->GetColorSpaceType() : 0;
}

// Channel indexes count from 0, so a highest index of 3 needs at least four outputs. A missing
// function counts as having none.
void CheckOutputs(const KvelColor::ChannelList& channels, const KvelPaint::ColorFunction* function) {
    const int32_t highest = KvelColor::MaxChannel(channels);
    const int32_t outputs = function != nullptr ? function->GetOutputCount() : 0;
    if (highest >= outputs) {
        ContentParseException error(ContentParseException::kInvalidColorFunction);
        error.SetLevel(3);
        throw error;
    }
}

}  // namespace

// Both references are kept as pointers, so the ink list and the document must outlive the reader.
PdfPaintReader::PdfPaintReader(SeparationSet& inks, Document& document)
    : fDocument(&document), fInks(&inks), fColorants(document) {}

TintList PdfPaintReader::ReadFlatColor(const GOColorSpec& color, bool overprint, bool overprintModeOne) {
    return fColorants.ConvertColor(color, *fInks, overprint, overprintModeOne);
}

std::shared_ptr<const KvelPaint::Paint> PdfPaintReader::ReadShadingPaint(GOShading& shading,
                                                                         const KvelObj::Transformation& transformation,
                                                                         bool overprint) {
    GOShadingResource* resource = shading.GetShadingResource();
    if (resource == nullptr) return nullptr;
    const GADict dict = ShadingDictionary(*resource);
    const int32_t type = ShadingType(dict);
    if (type < 1 || type > 7) return nullptr;
    GOColorSpaceResource* space = shading.GetColorSpace();
    if (space == nullptr) return nullptr;
    // The mapping may add inks to the list, so shadings of an unusable type or without a colour
    // space are turned away before it.
    const KvelColor::ChannelList channels = fColorants.ComponentIndices(*space, *fInks, overprint);
    GMatrixBase<double> matrix;
    shading.GetMatrix(matrix);
    // The coordinate readers below see the dictionary alone, so the coordinates stay in the
    // shading's own space and this matrix carries the whole placement.
    KvelObj::Transformation placed = transformation;
    placed *= ToEditorTransformation(matrix);
    // Converted functions live in an engine document of the editable one
    // (a new document gets one on first use).
    GODocument* functions = fDocument->GetPdfDocument()->GetDocument();
    if (type == 2 || type == 3) {
        if (functions == nullptr) return nullptr;
        bool touching = false;
        // The indexes used below follow the PDF Coords array: x0 y0 x1 y1 for an axial shading, x0
        // y0 r0 x1 y1 r1 for a radial one.
        const std::vector<int32_t> coords = type == 2 ? ReadAxialCoords(dict) : ReadRadialCoords(dict, &touching);
        // Without its coordinates the shading has no geometry to paint.
        if (coords.empty()) throw ContentParseException(ContentParseException::kInvalidColorFunction);
        const std::pair<bool, bool> extend = ReadExtend(dict);
        GetBackground(dict);
        const KvelPaint::ColorFunctionPointer function =
            ConvertShadingFunction(dict, FunctionFamily(space), *functions);
        CheckOutputs(channels, function.get());
        std::unique_ptr<KvelPaint::ShadingPaintFactory> factory;
        if (type == 2) {
            auto linear = std::make_unique<KvelPaint::LinearShadingPaintFactory>(channels);
            linear->GetStart() = KvelObj::Point(coords[0], coords[1]);
            linear->GetEnd() = KvelObj::Point(coords[2], coords[3]);
            linear->GetExtendStart() = extend.first;
            linear->GetExtendEnd() = extend.second;
            linear->GetColorFunction() = function;
            factory = std::move(linear);
        } else {
            auto circular = std::make_unique<KvelPaint::CircularShadingPaintFactory>(channels);
            circular->GetStartCenter() = KvelObj::Point(coords[0], coords[1]);
            circular->GetStartRadius() = coords[2];
            circular->GetEndCenter() = KvelObj::Point(coords[3], coords[4]);
            circular->GetEndRadius() = coords[5];
            circular->GetExtendStart() = extend.first;
            circular->GetExtendEnd() = extend.second;
            circular->GetColorFunction() = function;
            factory = std::move(circular);
        }
        factory->GetTransformation() = placed;
        factory->GetBoundingBox() = BoxOf(*resource);
        factory->GetSource() = &shading;
        std::shared_ptr<const KvelPaint::Paint> paint = factory->CreatePaint();
        // Reported rather than thrown, and only once the paint has been made, so touching circles
        // do not cost the shading.
        if (touching) {
            ContentParseException warning(ContentParseException::kRadialShadingHighlight);
            warning.SetLevel(2);
            fDocument->GetErrorAggregator().Report(warning);
        }
        return paint;
    }
    // Function-based and mesh shadings keep the engine's shading.
    const auto kind = static_cast<KvelPaint::Paint::Type>(type == 1 ? 2 : type + 1);
    // The kind computed above turns type 1 into 2 and types 4 to 7 into 5 to 8. Types 2 and 3
    // cannot get here, since their branch returns or throws.
    KvelPaint::DefaultShadingPaintFactory factory(kind, channels);
    // A save may rewrite the element before it writes the paint: the paint
    // keeps an element of its own over the same shading.
    if (shading.GetShadingResource() != nullptr)
        factory.SetOwnedEngineShading(std::shared_ptr<const GOShading>(new GOShading(shading.GetShadingResource())));
    else
        factory.GetEngineShading() = &shading;
    // Tests the shading's space itself, not the one UnwrappedSpace finds, so an ICCBased base
    // inside an Indexed space sets no profile.
    if (space->GetColorSpaceType() == GOColorSpaceResource::kICCBased) {
        if (auto* icc = dynamic_cast<GOICCSpace*>(space)) {
            try {
                // The profile is gathered in chunks of up to 65536 bytes and loaded as a whole; a
                // null stream or an empty profile sets nothing.
                std::unique_ptr<GInStream> profile(icc->GetProfileStream());
                std::vector<uint8_t> bytes;
                GBuffer chunk;
                while (profile && profile->Read(chunk, 65536) > 0) bytes.insert(bytes.end(), chunk.Data(), chunk.Data() + chunk.Length());
                if (!bytes.empty()) factory.SetICCProfile(KvelColor::ICCProfile::LoadFromMemory(bytes.data(), bytes.size()));
            } catch (...) {
                // A profile that cannot be read is dropped.
            }
        }
    }
    factory.GetTransformation() = placed;
    factory.GetBoundingBox() = BoxOf(*resource);
    factory.GetSource() = &shading;
    return factory.CreatePaint();
}

}  // namespace KvelDoc
