/*
 * Turns a colour of one document space into another by handing its process components to a
 * converter from the installed factory. The constructor settles everything once: value ranges, an
 * engine space for each side, profiles, device link and converter. Evaluate then reads that state
 * for each colour, resolving the input first, because the converter works on the source's final
 * space and not on the space the inputs are given in. The free functions choose profiles and sort
 * spaces by model, and the constructor relies on the profile choice and the converter call.
 */
#include "GOColorConvertorFunction.h"

#include "GCColorManipulation.h"
#include "GCColorSpace.h"
#include "GCConverter.h"
#include "GICCProfileReader.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOEngineColorSpaces.h"
#include "GOICCSpace.h"
#include "GOSimpleException.h"
#include "GOUniformColorSpace.h"
#include "GOVOutputIntentCache.h"

namespace {

// The default ranges of a document space, flattened.
void GOCCRanges(GOColorSpaceResource* space, GTable<double>& out) {
    // Minimum and maximum alternate, so component i has its minimum at 2 * i and half the count is
    // the number of components: three components of 0 to 1 give 0 1 0 1 0 1 and a count of 3. A
    // null space, or one that is not uniform, leaves the table empty.
    out.RemoveAll();
    auto* uniform = dynamic_cast<GOUniformColorSpace*>(space);
    if (!uniform) return;
    GTable<GORange> ranges;
    uniform->GetRanges(ranges);
    for (int32_t i = 0; i < ranges.Count(); ++i) {
        out.Append(ranges[i].min);
        out.Append(ranges[i].max);
    }
}

// Any model besides 2, 3 and 4 becomes 0, so Lab's 8 enters a pair as 0.
int32_t GOCCColorType(int32_t model) { return model == 2 || model == 3 || model == 4 ? model : 0; }

}  // namespace

std::shared_ptr<GCConverter> MakeEngineConverter(const GCConversionDescription& description, bool managed) {
    // Holding the shared pointer keeps the factory alive until the converter is made.
    std::shared_ptr<const GCConverterFactory> factory = GCConverterFactory::Installed();
    try {
        // The first matching handler runs, so the three rethrown types must stand before
        // GException; behind it, any of them derived from it would lose its type and leave as a
        // GOSimpleException.
        return managed ? factory->MakeManagedConverter(description) : factory->MakeDeviceConverter(description);
    } catch (const GMemoryException&) {
        throw;
    } catch (const GAbortException&) {
        throw;
    } catch (const GOException&) {
        throw;
    } catch (const GException& e) {
        // The colour engine's errors reach the fixes as the object model's,
        // which their exception handlers report.
        throw GOSimpleException(e.GetID());
    }
}

GICCProfileReader* OutputIntentProfileFor(int32_t model) {
    GOVOutputIntentCache* cache = GOVOutputIntentCache::GetInstance();
    GODocument* document = GOContext::CurrentDocument();
    if (!cache || !document) return nullptr;
    GICCProfileReader* reader = cache->GetReader(document->GetGADoc());
    // A null result lets SelectProfile keep the profile it already has.
    if (!reader || !reader->IsValid()) return nullptr;
    const int32_t kind = reader->GetColorSpaceKind();
    return kind != 15 && kind == model ? reader : nullptr;
}

GICCProfileReader* SelectProfile(const GCColorSpace* engineSpace, int32_t category, bool isSource,
                                 ColorTypePair* pair) {
    // Called once for each side with the same pair, since a call fills in its own side and leaves
    // the other as it was.
    if (!engineSpace) return nullptr;
    const int32_t model = engineSpace->GetModel();
    if (pair) {
        if (isSource)
            pair->source = GOCCColorType(model);
        else
            pair->target = GOCCColorType(model);
    }
    // The pair is filled before this return, so the device link lookup knows the model even of a
    // space with its own profile. Such a profile also wins over the override setting below.
    if (engineSpace->GetProfile()) return engineSpace->GetProfile();
    GCColorManipulation& context = GCColorManipulation::Instance();
    GICCProfileReader* profile = context.GetProfile(model, isSource ? 0 : 1, category);
    if (context.IsColorManaged(category)) {
        const int32_t override =
            isSource ? context.GetOverrideSourceProfiles(category) : context.GetOverrideTargetProfiles(category);
        // The context's profile stays in place when the output intent has none for this model.
        if (override == 1)
            if (GICCProfileReader* intent = OutputIntentProfileFor(model)) profile = intent;
    }
    return profile;
}

// An Indexed space over an ICCBased one whose alternate is DeviceCMYK takes three steps and gives
// 4. A null base or alternate ends the loop and gives 0.
int32_t EngineColorModel(GOColorSpaceResource* space) {
    // Each step goes one family down; a chain of them is short, and the bound
    // keeps a strange chain from going on.
    for (int32_t step = 0; space && step < 16; ++step) {
        switch (space->GetColorSpaceType()) {
            case GOColorSpaceResource::kDeviceRGB:
            case GOColorSpaceResource::kCalRGB: return 3;
            case GOColorSpaceResource::kDeviceCMYK: return 4;
            case GOColorSpaceResource::kDeviceGray:
            case GOColorSpaceResource::kCalGray: return 2;
            case GOColorSpaceResource::kLab: return 8;
            case GOColorSpaceResource::kIndexed:
            case GOColorSpaceResource::kShadingPattern: space = space->GetBaseSpace(); break;
            case GOColorSpaceResource::kICCBased: {
                auto* icc = dynamic_cast<GOICCSpace*>(space);
                space = icc ? icc->GetAlternateSpace() : nullptr;
                break;
            }
            default: return 0;
        }
    }
    return 0;
}

// Looks at the space's own type without following bases or alternates, unlike EngineColorModel: an
// Indexed space over DeviceRGB has model 3 there but does not match kind 11 here.
bool MatchesICCKind(GOColorSpaceResource* space, int32_t iccKind) {
    if (!space) return false;
    const int32_t type = space->GetColorSpaceType();
    switch (iccKind) {
        case 10: return type == GOColorSpaceResource::kDeviceGray || type == GOColorSpaceResource::kCalGray;
        case 11: return type == GOColorSpaceResource::kDeviceRGB || type == GOColorSpaceResource::kCalRGB;
        case 12: return type == GOColorSpaceResource::kDeviceCMYK;
        case 13: return type == GOColorSpaceResource::kLab;
        default: return false;
    }
}

// The caller's table of transfer functions is emptied even if construction later fails, so the
// caller must not delete them in either case. The undercolour-removal and black-generation
// functions are borrowed and must outlive this object.
GOColorConvertorFunction::GOColorConvertorFunction(Arguments& a)
    : fSourceSpace(a.source),
      fSourceFlag(a.sourceFlag),
      fStrict(a.strict),
      fRenderingIntent(a.renderingIntent),
      fUndercolourRemoval(a.undercolourRemoval),
      fBlackGeneration(a.blackGeneration),
      fCategory(a.category) {
    fTransferFunctions = a.transferFunctions;
    a.transferFunctions.RemoveAll();
    // A second view of the same pointers, in the const form the converter takes; it owns nothing.
    for (int32_t i = 0; i < fTransferFunctions.Count(); ++i) fTransfer.Append(fTransferFunctions[i]);
    try {
        GOCCRanges(a.source, fDomain);
        GOCCRanges(a.target, fRange);
        fInputCount = fDomain.Count() / 2;
        fOutputCount = fRange.Count() / 2;
        fTargetEngineSpace.reset(MakeEngineColorSpace(a.target));
        if (!fTargetEngineSpace) throw GOSimpleException(kGCErrWrongColorSpace);
        // The inputs are counted in the source space itself but the engine space is made from its
        // final space, so the two component counts can differ; Evaluate bridges them with Resolve.
        fSourceEngineSpace.reset(MakeEngineColorSpace(a.source ? a.source->GetFinalSpace() : nullptr));
        if (!fSourceEngineSpace) throw GOSimpleException(kGCErrWrongColorSpace);
        // The engine space's own count holds when the document space does not give ranges.
        if (fOutputCount == 0) {
            fTargetEngineSpace->GetRanges(fRange);
            fOutputCount = fRange.Count() / 2;
        }

        GCColorManipulation& context = GCColorManipulation::Instance();
        ColorTypePair pair;
        fSourceProfile = SelectProfile(fSourceEngineSpace.get(), fCategory, true, &pair);
        fTargetProfile = SelectProfile(fTargetEngineSpace.get(), fCategory, false, &pair);
        // Both SelectProfile calls must come first, as each supplies one half of the pair looked
        // up here.
        fDeviceLink = context.FindMappedProfile(pair, fCategory);
        fBlackPointCompensation = context.GetBlackPointCompensation(fCategory);
        if (fStrict && !fDeviceLink) {
            // Spaces that describe themselves (calibrated, Lab) need no profile.
            if (!fSourceProfile && !fSourceEngineSpace->GetEngineProfileKey().size())
                RaiseMissingProfile(fSourceEngineSpace->GetFamily());
            if (!fTargetProfile && !fTargetEngineSpace->GetEngineProfileKey().size())
                RaiseMissingProfile(fTargetEngineSpace->GetFamily());
        }

        GCConversionDescription description;
        description.source.category = fCategory;
        description.source.space = fSourceEngineSpace.get();
        description.source.sourceFlag = fSourceFlag;
        description.source.profile = fSourceProfile;
        description.source.renderingIntent = fRenderingIntent;
        description.target = fTargetEngineSpace.get();
        description.targetProfile = fTargetProfile;
        description.renderingIntent = fRenderingIntent;
        description.deviceLink = fDeviceLink;
        description.blackPointCompensation = fBlackPointCompensation;
        fConverter = MakeEngineConverter(description, fStrict);
        // Without a converter, Evaluate passes the resolved components straight through. The
        // transfer functions take part in the question because they can alter values even between
        // equal spaces.
        if (fConverter && !fConverter->ChangesValues(fTransfer)) fConverter.reset();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the functions
        // taken over are deleted here.
        for (int32_t i = 0; i < fTransferFunctions.Count(); ++i) delete fTransferFunctions[i];
        throw;
    }
}

GOColorConvertorFunction::~GOColorConvertorFunction() {
    for (int32_t i = 0; i < fTransferFunctions.Count(); ++i) delete fTransferFunctions[i];
}

void GOColorConvertorFunction::Evaluate(const GTable<double>& in, GTable<double>& out) const {
    out.RemoveAll();
    GTable<double> values;
    // Surplus inputs are dropped and absent ones take their domain minimum: with three inputs of
    // domain 0 to 1, a lone 0.5 becomes 0.5, 0, 0.
    for (int32_t i = 0; i < fInputCount && i < in.Count(); ++i) values.Append(in[i]);
    while (values.Count() < fInputCount) values.Append(fDomain[2 * values.Count()]);
    GOColorSpec colour(fSourceSpace.Get(), new GOColorNValue(values));
    std::unique_ptr<GOColorSpec> process(colour.Resolve());
    GTable<double> components;
    if (process && process->GetValue()) process->GetValue()->AppendComponents(components);
    const int32_t sourceCount = fSourceEngineSpace->GetComponentCount();
    // Fewer components than the engine space needs count as a failure; surplus ones are cut off
    // before converting.
    const bool made = components.Count() >= sourceCount;
    if (made && fConverter) {
        components.SetCount(sourceCount);
        if (fConverter->Convert(components, fTransfer, fUndercolourRemoval, fBlackGeneration, out) &&
            out.Count() == fOutputCount)
            return;
        // A failed conversion, or one with the wrong number of values, may have left some behind;
        // they must go before the minimums are appended.
        out.RemoveAll();
    } else if (made) {
        // Keeps the output count fixed: surplus components are dropped and absent ones take the
        // target's minimum.
        for (int32_t i = 0; i < fOutputCount; ++i) out.Append(i < components.Count() ? components[i] : fRange[2 * i]);
        return;
    }
    // The callers expect a value for every input: a colour that cannot be
    // brought to its process space, or converted, gives the target's minimum.
    for (int32_t i = 0; i < fOutputCount; ++i) out.Append(fRange[2 * i]);
}
