/*
 * Converts a shading along one of two paths, chosen by where its colours come from. ConvertShading
 * is the shared core: when a function gives the colours, it samples that function and the
 * convertor as one and has the shading rebuilt around the result; when a mesh carries colours in
 * its vertices, it sends each vertex through a GOShadingColorConvertor. The entry points after it
 * differ in the convertor they build and hand over. They recognise an unchanged shading by getting
 * its own object back, and answer with an empty result.
 */
#include "GOShadingConversion.h"

#include <memory>

#include "ChannelValuesConvertorFunction.h"
#include "GAException.h"
#include "GCColorManipulation.h"
#include "GFunction.h"
#include "GFunctionPair.h"
#include "GOColorConversion.h"
#include "GOColorConvertorFunction.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContext.h"
#include "GOElement.h"
#include "GOFunction.h"
#include "GOFunctionRef.h"
#include "GOObjectFactory.h"
#include "GOShadingColorConvertor.h"
#include "GOShadingConversionSupport.h"
#include "GOShadingImp.h"
#include "GOShadingResource.h"
#include "GOTintCreatorFunction.h"
#include "GOTintValue.h"
#include "GSampledFunction.h"
#include "RangeDecoder.h"
#include "ShadingMeshReader.h"

namespace {

constexpr int32_t kGOSCShadings = 6;

// Two functions run one after the other, both owned.
class GOSCOwnedPair : public GFunction {
public:
    GOSCOwnedPair(GFunction* first, GFunction* second) : fFirst(first), fSecond(second), fPair(*first, *second) {}

    void Evaluate(const GTable<double>& in, GTable<double>& out) const override { fPair.Evaluate(in, out); }
    int32_t GetInputCount() const override { return fPair.GetInputCount(); }
    int32_t GetOutputCount() const override { return fPair.GetOutputCount(); }
    int32_t GetDomainLength() const override { return fPair.GetDomainLength(); }
    int32_t GetRangeLength() const override { return fPair.GetRangeLength(); }
    const GTable<double>& GetDomain() const override { return fPair.GetDomain(); }
    const GTable<double>& GetRange() const override { return fPair.GetRange(); }

private:
    std::unique_ptr<GFunction> fFirst;
    std::unique_ptr<GFunction> fSecond;
    // Built on the two objects that fFirst and fSecond own. Members are destroyed in reverse order
    // of declaration, so standing last it goes before them.
    GFunctionPair fPair;
};

// The settings of the element being visited; false when there is none.
bool GOSCElementSettings(GOColorConvertorFunction::Arguments& a) {
    // With no current element, or one of another class, `a` stays untouched and the callers leave
    // their result null.
    GOElement* element = dynamic_cast<GOElement*>(GOContext::CurrentElement());
    if (!element) return false;
    GCColorManipulation& context = GCColorManipulation::Instance();
    a.sourceFlag = true;
    a.strict = context.IsColorManaged(kGOSCShadings);
    int32_t intent = 0;
    // An intent set in the colour-management context wins, but only in the range 1 to 4; a value
    // such as 0 or 5 falls back to the element's own intent.
    if (context.GetRenderingIntent(kGOSCShadings, intent) && intent >= 1 && intent <= 4)
        a.renderingIntent = intent;
    else
        a.renderingIntent = RenderingIntentCode(element->GetRenderingIntent());
    GTable<GOFunction*> transfer;
    element->GetTransferFunctions(transfer);
    // The convertor deletes what it is given: each gets its own reference.
    for (int32_t i = 0; i < transfer.Count(); ++i)
        a.transferFunctions.Append(transfer[i] ? new GOFunctionRef(transfer[i]) : nullptr);
    a.undercolourRemoval = element->GetUndercolorRemoval();
    a.blackGeneration = element->GetBlackGeneration();
    a.category = kGOSCShadings;
    return true;
}

// The transfer functions are handed on as the same pointers, without new references. The settings
// may therefore only be used before a GOColorConvertorFunction made from `a` takes those pointers
// over.
GOConversionSettings GOSCSettingsOf(const GOColorConvertorFunction::Arguments& a) {
    GOConversionSettings settings;
    settings.category = a.category;
    settings.sourceFlag = a.sourceFlag ? 1 : 0;
    settings.strict = a.strict;
    settings.renderingIntent = a.renderingIntent;
    for (int32_t i = 0; i < a.transferFunctions.Count(); ++i) settings.transferFunctions.Append(a.transferFunctions[i]);
    settings.undercolourRemoval = a.undercolourRemoval;
    settings.blackGeneration = a.blackGeneration;
    return settings;
}

bool GOSCIsMesh(int32_t type) { return type >= 4 && type <= 7; }

// The sampled composition of the shading's function and the convertor, or
// null when the shading has no readable function.
std::unique_ptr<GSampledFunction> GOSCSampleFunction(GOShadingImp& imp, const GFunction& convertor) {
    std::unique_ptr<GFunction> function(imp.CreateFunctionAdapter());
    if (!function) return nullptr;
    const GFunctionPair composed(*function, convertor);
    // The domain holds a minimum and a maximum per input: a length of 4 means 2 inputs, sampled 16
    // times each, so 16 * 16 = 256 samples.
    const int32_t inputs = function->GetDomainLength() / 2;
    return std::unique_ptr<GSampledFunction>(new GSampledFunction(composed, SampleCountPerInput(inputs)));
}

}  // namespace

// The count per input falls as inputs are added because the total is the count raised to the
// number of inputs: 6^3 = 216, 4^4 = 256, 3^6 = 729. From seven inputs on, even 2 per input
// doubles the total with each further one, starting at 2^7 = 128.
int32_t SampleCountPerInput(int32_t inputs) {
    switch (inputs) {
        case 1: return 256;
        case 2: return 16;
        case 3: return 6;
        case 4: return 4;
        case 5:
        case 6: return 3;
        default: return 2;
    }
}

uint32_t MaxSampleValue(int32_t bits) { return RangeDecoder::MaxSampleValue(bits); }

void ConvertShading(GAObject& out, GOShadingResource& shading, GOColorSpaceResource* targetSpace,
                    bool ownsConvertor, GFunction* convertor) {
    // Ownership is taken before the first return, so an owned convertor is deleted on every way
    // out, early returns and exceptions included.
    std::unique_ptr<GFunction> owned(ownsConvertor ? convertor : nullptr);
    // The result starts as the shading's own object. Each path that gives up simply returns and
    // leaves it there, which is what the callers test for with IsSameObject.
    out = shading.GetObject();
    GOShadingImp* imp = shading.GetImp();
    if (!imp || !convertor || !targetSpace) return;

    GTable<double> background;
    const GTable<double>& oldBackground = shading.GetBackground();
    // The background is a colour in the shading's space, not an input of its function, so it goes
    // through the convertor alone. Without one the table stays empty.
    if (oldBackground.Count() > 0) convertor->Evaluate(oldBackground, background);

    const int32_t type = shading.GetShadingType();
    if (type >= 1 && type <= 3) {
        std::unique_ptr<GSampledFunction> sampled = GOSCSampleFunction(*imp, *convertor);
        if (sampled) out = RebuildShadingDictionary(shading, targetSpace, *sampled, background);
        return;
    }
    if (!GOSCIsMesh(type)) return;
    // In a mesh with a function the vertices hold function inputs instead of colours. Replacing
    // the function is then enough, and the vertex data must not be run through the convertor.
    imp->LoadFunctions();
    if (imp->GetFunctionCount() > 0) {
        std::unique_ptr<GSampledFunction> sampled = GOSCSampleFunction(*imp, *convertor);
        if (sampled) out = RebuildMeshShadingStream(shading, targetSpace, *sampled, background);
        return;
    }

    std::unique_ptr<ShadingMeshReader> reader;
    try {
        // Type 5 is the one mesh type whose vertices store no flag.
        reader.reset(new ShadingMeshReader(shading, type != 5));
    } catch (const GAException&) {
        // A layout that does not hold together is not rewritten: the
        // shading stays as it is.
        return;
    }
    GOShadingColorConvertor meshConvertor(*convertor, targetSpace);
    // Each visit decodes, converts and writes in one pass, in stream order. The default case can
    // only be type 7, since other types have returned above.
    switch (type) {
        case 4: reader->ForEachVertex4(meshConvertor); break;
        case 5: reader->ForEachVertex5(meshConvertor); break;
        case 6: reader->ForEachVertex6(meshConvertor); break;
        default: reader->ForEachVertex7(meshConvertor); break;
    }
    // Nothing with a colour came through (data cut in the first vertex,
    // patches that are all flags): keep the shading.
    if (meshConvertor.GetConvertedColorCount() == 0) return;
    meshConvertor.BuildConvertedMeshStream(out, background, *imp);
}

void ConvertShadingResource(GAObject& out, GOShadingResource& shading, GOColorSpaceResource* target) {
    out = GAObject();
    if (!target || !NeedsShadingConversion(shading, target)) return;
    GOColorConvertorFunction::Arguments a;
    if (!GOSCElementSettings(a)) return;
    a.source = shading.GetColorSpace();
    GFunction* convertor;
    if (target->GetColorSpaceType() == GOColorSpaceResource::kSeparation) {
        // A colour cannot be converted straight into a tint here, so it goes to DeviceGray first
        // and the tint is taken from the gray: 0.25 gray becomes a tint of 0.75.
        a.target = GOObjectFactory::GetInstance()->GetDeviceGraySpace();
        std::unique_ptr<GFunction> toGray(new GOColorConvertorFunction(a));
        std::unique_ptr<GFunction> tint(new GOTintCreatorFunction(0));
        convertor = new GOSCOwnedPair(toGray.release(), tint.release());
    } else {
        a.target = target;
        convertor = new GOColorConvertorFunction(a);
    }
    // Passing true hands the convertor over; it is deleted inside the call and must not be used
    // afterwards.
    ConvertShading(out, shading, target, true, convertor);
    if (out.IsSameObject(shading.GetObject())) out = GAObject();
}

void ConvertShadingToSeparation(GAObject& out, GOShadingResource& shading, GOColorSpaceResource* separation,
                                GOColorSpaceResource* lab) {
    out = GAObject();
    if (!separation || !lab || !NeedsShadingConversion(shading, separation)) return;
    GOColorConvertorFunction::Arguments a;
    if (!GOSCElementSettings(a)) return;
    double solidLightness = 100.0;
    {
        // The solid is measured before the convertor below is made, because these settings borrow
        // the transfer functions that the convertor will take over.
        const GOConversionSettings settings = GOSCSettingsOf(a);
        // A tint of 1.0 is the colorant at full strength, the reference the shading's own
        // lightness is compared with.
        const GOColorSpec solid(separation, new GOTintValue(1.0));
        GOConversionResult converted = ConvertColor(solid, lab, settings);
        if (converted.color && converted.color->GetValue()) {
            GTable<double> values;
            converted.color->GetValue()->AppendComponents(values);
            // The first component of a Lab colour is its lightness. A solid with the values 40,
            // 20, 10 sets 40; when the conversion yields no colour or no values, the starting 100
            // stays.
            if (values.Count() > 0) solidLightness = values[0];
        }
    }
    a.source = shading.GetColorSpace();
    a.target = lab;
    std::unique_ptr<GFunction> toLab(new GOColorConvertorFunction(a));
    std::unique_ptr<GFunction> tint(new GOTintCreatorFunction(1, solidLightness));
    // Two steps make up the convertor: shading colour to Lab, then Lab to a tint by way of the
    // solid's lightness.
    ConvertShading(out, shading, separation, true, new GOSCOwnedPair(toLab.release(), tint.release()));
    if (out.IsSameObject(shading.GetObject())) out = GAObject();
}

void ConvertShadingChannels(GSharedObject<GOShadingResource>& out, GOColorSpaceResource* channelTarget,
                            const ColorantRemapTable& remapTable, GOShadingResource& shading,
                            GOColorSpaceResource* channelSpace) {
    out = nullptr;
    // `channelSpace` only tells how the colour values are to be read. The shading's function or
    // vertex data is still the one that supplies them.
    GOColorSpaceResource* source = channelSpace ? channelSpace : shading.GetColorSpace();
    if (!source || !channelTarget) return;
    GAObject converted;
    // No element settings are read and NeedsShadingConversion is not asked, so this works outside
    // a visit and also remaps channels between spaces that would otherwise count as equal.
    ConvertShading(converted, shading, channelTarget, true,
                   new ChannelValuesConvertorFunction(source, remapTable, channelTarget));
    // Both a null object and the shading's own object mean that nothing new was made, and `out`
    // stays empty.
    if (converted.GetType() == kGANull || converted.IsSameObject(shading.GetObject())) return;
    out = static_cast<GOShadingResource*>(GOObjectFactory::GetInstance()->CreateShadingResource(converted));
}
