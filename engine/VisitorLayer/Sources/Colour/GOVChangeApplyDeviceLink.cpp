/*
 * Turns a set of device links into a processing chain: a push of the colour-management level, a
 * colour-management step carrying the links, a remapping with one rule per link, and the matching
 * pop. The links and the fill and stroke mode live in fMapping and fConvertFillStroke. They are
 * exposed as named parameters, which ApplyParameters reads back into the fields, and kept as two
 * stored entries, which LoadParameters reads before it updates the parameters. IsReady refuses an
 * empty mapping.
 */
#include "GOVChangeApplyDeviceLink.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFlateFilter.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GICCProfileReader.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "GOTypeSet.h"
#include "GOVPopCMMLevel.h"
#include "GOVPushCMMLevel.h"
#include "GOVChangeColorManagement.h"
#include "GOVChangeColorRemap.h"
#include "GOVColorRemapData.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVDeviceLinkName = 433400;
constexpr int32_t kGOVDeviceLinkNoProfile = 433403;
constexpr int32_t kGOVDeviceLinkEveryContent = 85;
constexpr int32_t kGOVDeviceLinkSpaces = 32;
// Keys of the stored entries. SaveParameters and LoadParameters share them, so a changed value
// leaves parameters stored earlier unread.
constexpr int32_t kGOVDeviceLinkLinksKey = 1;
constexpr int32_t kGOVDeviceLinkModeKey = 2;
const char* const kGOVDeviceLinkInfo = "ApplyDeviceLinkInfo";
const char* const kGOVDeviceLinkFillStroke = "ConvertFillStroke";

// The links in the order their rules go into the remapping. A rule that
// converts hands its result on to the rules below it, so a link whose
// source is another link's target goes above that link: a colour then
// meets only the link of its own kind. Links that convert into each other
// in a ring cannot all be ordered so; they keep the mapping's order.
std::vector<std::pair<int32_t, int32_t>> GOVDeviceLinkRuleOrder(std::vector<std::pair<int32_t, int32_t>> links) {
    // Each pass takes the first link whose target no other remaining link starts from. With 3 to 4
    // and 4 to 9, the first is held back because 4 is a source, so 4 to 9 goes out first and 3 to
    // 4 after it.
    std::vector<std::pair<int32_t, int32_t>> ordered;
    while (!links.empty()) {
        // Stays 0 when every remaining link is held back, as in a ring; the first is then taken,
        // so each pass removes one link and the loop ends.
        size_t next = 0;
        for (size_t i = 0; i < links.size(); ++i) {
            bool fed = false;
            for (size_t j = 0; j < links.size() && !fed; ++j)
                fed = j != i && links[j].first == links[i].second;
            if (!fed) {
                next = i;
                break;
            }
        }
        ordered.push_back(links[next]);
        links.erase(links.begin() + static_cast<std::ptrdiff_t>(next));
    }
    return ordered;
}

}  // namespace

GOVChangeApplyDeviceLink::GOVChangeApplyDeviceLink() {
    GetStrategy().AddTypes(GOTypeSet(kGOVDeviceLinkEveryContent));
    GetStrategy().AddTypes(GOTypeSet(kGOVDeviceLinkSpaces));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0x1000u);
}

void GOVChangeApplyDeviceLink::Register() { GOVRegistry::RegisterPrototype(new GOVChangeApplyDeviceLink()); }

GOVisitorBase* GOVChangeApplyDeviceLink::Clone() const {
    auto* clone = new GOVChangeApplyDeviceLink(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeApplyDeviceLink::GetName(GString& out) const { GStringTable::GetString(kGOVDeviceLinkName, out); }

bool GOVChangeApplyDeviceLink::IsReady(GString& message) {
    if (!fMapping.IsEmpty()) return true;
    GStringTable::GetString(kGOVDeviceLinkNoProfile, message);
    return false;
}

int32_t GOVChangeApplyDeviceLink::ColorTypeOfEngineKind(int32_t kind) {
    switch (kind) {
        case 3: return GOVColorRemapData::kDeviceRGB;
        case 4: return GOVColorRemapData::kDeviceCMYK;
        case 6: return GOVColorRemapData::kCalGray;
        case 7: return GOVColorRemapData::kCalRGB;
        case 8: return GOVColorRemapData::kLab;
        case 9: return GOVColorRemapData::kICCBased;
        // A kind not listed, 5 for instance, counts as DeviceGray.
        default: return GOVColorRemapData::kDeviceGray;
    }
}

void GOVChangeApplyDeviceLink::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    // The push has to come first and the pop last, so that the mapping set in between does not
    // outlast these steps.
    AppendStep(out, new GOVPushCMMLevel());
    auto* management = new GOVChangeColorManagement();
    // Images follow the objects' settings (AllObjectsSame is on).
    management->SetDeviceLinkMapping(fMapping, GOVChangeColorManagement::kObjects);
    AppendStep(out, management);
    std::vector<std::pair<int32_t, int32_t>> links;
    // Only the kinds are needed for the rules; the profiles reach the chain through the mapping
    // given to the management step.
    fMapping.ForEach([&](int32_t source, int32_t target, GICCProfileReader*) { links.emplace_back(source, target); });
    std::vector<std::unique_ptr<GOVColorRemapData>> made;
    GTable<GOVColorRemapData*> rules;
    for (const std::pair<int32_t, int32_t>& link : GOVDeviceLinkRuleOrder(links)) {
        // The vector made owns the rules, and the table only points at them. Each is allocated on
        // its own, so the pointers stay good while the vector grows, and both live until the
        // remapping has been expanded.
        made.push_back(std::make_unique<GOVColorRemapData>());
        GOVColorRemapData& rule = *made.back();
        rule.SetSourceKind(GOVColorRemapData::kSourceColorSpace);
        rule.SetSourceColorSpace(ColorTypeOfEngineKind(link.first));
        rule.SetTargetKind(GOVColorRemapData::kTargetColorSpace);
        rule.SetTargetColorSpace(ColorTypeOfEngineKind(link.second));
        rules.Append(&rule);
    }
    GOVChangeColorRemap remap(rules, fConvertFillStroke);
    remap.EnableLogging(true);
    remap.AppendExpansion(out);
    AppendStep(out, new GOVPopCMMLevel());
}

void GOVChangeApplyDeviceLink::SaveParameters(GOValueDict& stored) {
    const GADoc& doc = stored.GetDoc();
    GAArray links(doc, kGAIndirect);
    // Every link is kept, so that a mapping of several links comes back
    // whole.
    fMapping.ForEach([&](int32_t source, int32_t target, GICCProfileReader* profile) {
        // A link without a profile has no bytes to store and is left out.
        if (!profile) return;
        const GBuffer& data = profile->GetData();
        GTable<GAFilter> filters;
        filters.Append(GAFlateFilter(1, 1, 1, 8));
        const GADict dict(doc, kGADirect);
        dict.Put(GName("SourceColorType"), GANumber(doc, source, kGADirect));
        dict.Put(GName("TargetColorType"), GANumber(doc, target, kGADirect));
        // One stream per link: the profile's bytes are its data and the two kinds stand in its
        // dictionary.
        links.Append(GAStream(doc, dict, data, filters, kGAIndirect));
    });
    stored.PutObject(kGOVDeviceLinkLinksKey, links);
    stored.PutLong(kGOVDeviceLinkModeKey, fConvertFillStroke);
}

void GOVChangeApplyDeviceLink::LoadParameters(const GOValueDict& stored) {
    // Starts from no links and mode 2, so nothing set earlier survives a dictionary that lacks an
    // entry.
    fMapping = GCDeviceLinkMapping();
    fConvertFillStroke = 2;
    GAObject object;
    if (stored.GetObject(kGOVDeviceLinkLinksKey, object) && object.GetType() == kGAArray) {
        const GAArray links(object);
        for (int32_t i = 0; i < links.GetCount(); ++i) {
            GAObject element;
            links.Get(element, i);
            // A malformed element is passed over here and below, and the remaining links still
            // load.
            if (!element.IsValid() || element.GetType() != kGAStream) continue;
            const GAStream stream(element);
            GADict dict;
            stream.GetDict(dict);
            GAObject source, target;
            dict.Get(source, GName("SourceColorType"));
            dict.Get(target, GName("TargetColorType"));
            if (!source.IsValid() || source.GetType() != kGANumber || !target.IsValid() ||
                target.GetType() != kGANumber)
                continue;
            auto* data = new GBuffer();
            stream.GetData(*data);
            auto profile = std::make_unique<GICCProfileReader>(new GMemoryInStream(data), true);
            // The reader passes to the mapping; release() ends ownership here.
            fMapping.Add(GANumber(source).GetLong(), GANumber(target).GetLong(), profile.release());
        }
    }
    int32_t mode = 2;
    // Read into a local first, so a stored 7 leaves fConvertFillStroke at 2.
    if (stored.GetLong(kGOVDeviceLinkModeKey, mode) && mode >= 0 && mode <= 2) fConvertFillStroke = mode;
    UpdateParameters();
}

void GOVChangeApplyDeviceLink::PublishParameters() {
    SetParameter(GBuffer(kGOVDeviceLinkInfo), GValue(fMapping));
    SetParameter(GBuffer(kGOVDeviceLinkFillStroke), GValue(fConvertFillStroke));
}

void GOVChangeApplyDeviceLink::UpdateParameters() {
    ReplaceParameter(GBuffer(kGOVDeviceLinkInfo), GValue(fMapping));
    ReplaceParameter(GBuffer(kGOVDeviceLinkFillStroke), GValue(fConvertFillStroke));
}

void GOVChangeApplyDeviceLink::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, kGOVDeviceLinkInfo, fMapping);
    // Back to the default before the read, so that the previous mode does not linger if the read
    // leaves the field alone.
    fConvertFillStroke = 2;
    GOVDocumentSupport::ReadParameter(*this, kGOVDeviceLinkFillStroke, fConvertFillStroke);
}
