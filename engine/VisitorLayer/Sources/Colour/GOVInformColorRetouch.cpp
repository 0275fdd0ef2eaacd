/*
 * Reports colour retouch layers in two halves. While a document is visited,
 * InformBeginMarkedContainer sorts a layer into CT, LW or other and logs a hit with its values
 * under the matching configuration, which SetUpMessages must have created before.
 * WriteRecordReport takes such a record, reads the values back by key and writes them as one entry
 * of the layer report. The halves are tied only by key names and string ids, so a change to either
 * has to be made on both sides.
 */
#include "GOVInformColorRetouch.h"

#include <cstdio>
#include <string>

#include "GOColorRetouchLayer.h"
#include "GODBInterpreter.h"
#include "GOTypeSet.h"
#include "GOVInformEntry.h"
#include "GOVRegistrationBlock.h"
#include "GOVRegistry.h"
#include "GName.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GrValueNumber.h"
#include "GrValueSize.h"
#include "GrValueString.h"
#include "GrValueStringID.h"
#include "XAReportRecordCursor.h"

namespace {

// Pairs the string id logged as the layer type with the id of the configuration's message.
struct GOVRetouchConfiguration {
    int32_t layerType;
    int32_t message;
};
// Row 0 serves CT layers, row 1 LW layers and the last the rest, in step with the slots of
// fConfigurations. WriteRecordReport compares against 4307006 and 4307007 literally, so these ids
// cannot change here alone.
constexpr GOVRetouchConfiguration kGOVRetouchConfigurations[3] = {
    {4307006, 4309908}, {4307007, 4309909}, {4307005, 4309910}};

void GOVInformColorRetouchRegister() { GOVRegistry::RegisterPrototype(new GOVInformColorRetouch()); }

void GOVRetouchLog(GrDefaultLogging& logger, const char* key, GrValue* value) {
    // Takes ownership at once, so the value is freed even when the message does not use the key.
    GAutoPtr<GrValue> owned(value);
    if (logger.UsesVariable(GName(key))) logger.LogValue(GName(key), owned);
}

// The layer type is the configuration's own value, and each entry's too: an
// entry without a value of every key of its message is not kept.
void GOVRetouchLogLayerType(GrDefaultLogging& logger, int32_t which) {
    GOVRetouchLog(logger, "LayerType", new GrValueStringID(kGOVRetouchConfigurations[which].layerType));
}

GrValue* GOVRetouchResolution(GOColorRetouchLayer& layer) {
    int32_t horizontal = 0, vertical = 0;
    // A layer without a resolution still gets a value, an empty string, because an entry lacking
    // one of its message's keys would not be kept.
    if (!layer.GetResolution(horizontal, vertical)) return new GrValueString();
    return new GrValueSize(horizontal, vertical);
}

}  // namespace

GOVInformColorRetouch::GOVInformColorRetouch() {
    // Emptied first, so that only the two kinds added below remain in the strategy.
    GetStrategy().GetTypeSet() = GOTypeSet();
    GetStrategy().AddTypes(GOTypeSet(GOColorRetouchLayer::kKind));
    GetStrategy().AddTypes(GOTypeSet(6));
    SetIdentityNumber(kIdentity);
}

GOVRegistrationBlock* GOVInformColorRetouch::MakeRegistration() {
    return new GOVRegistrationBlock(GOVInformColorRetouchRegister, nullptr);
}

void GOVInformColorRetouch::GetName(GString& out) const { GStringTable::GetString(400225, out); }

// Finds the string id for a colour type code by linear search; an unlisted code gives 45200. The
// ids are read back in WriteRecordReport: code 0x202 is logged as 45203 and reported there as
// 307015.
int32_t GOVInformColorRetouch::ColorTypeText(int32_t code) {
    static const struct {
        int32_t code;
        int32_t text;
    } kWords[] = {{0x208, 45201},  {0x201, 45202},  {0x202, 45203},  {0x408, 45204},  {0x401, 45205},
                  {0x404, 45206},  {0x480, 45207},  {0x20, 45208},   {0x40, 45209},   {0x1000, 45210},
                  {0x2000, 45211}, {0x4000, 45212}, {0x800, 45213},  {0x10, 45214}};
    for (const auto& word : kWords)
        if (word.code == code) return word.text;
    return 45200;
}

void GOVInformColorRetouch::SetUpMessages() {
    for (int32_t i = 0; i < 3; ++i) {
        // A slot can end up null, and layers of that sort are then not logged.
        fConfigurations[i] = CreateConfiguration(GetLevel(), GetCategory());
        SetConfigurationMessage(fConfigurations[i], kGOVRetouchConfigurations[i].message);
        if (fConfigurations[i])
            SetConfigurationValue(fConfigurations[i], GBuffer("LayerType"), kGOVRetouchConfigurations[i].layerType);
    }
}

void GOVInformColorRetouch::InformBeginMarkedContainer(GOMarkedContainer* object) {
    GOVDefaultInform::InformBeginMarkedContainer(object);
    // The kind test must come before the static_cast below, which checks nothing itself.
    if (!object || !object->GetTypeSet().Intersects(GOTypeSet(GOColorRetouchLayer::kKind)) || !IsLoggingActive()) return;
    GOColorRetouchLayer& layer = *static_cast<GOColorRetouchLayer*>(object);
    const int32_t kind = layer.GetLayerKind();
    if (kind == GOColorRetouchLayer::kCT) {
        GrRecordConfiguration* configuration = fConfigurations[kCTLayer];
        if (!configuration) return;
        // Makes this the current configuration for the hit and the values that follow, so it has
        // to outlive all of them.
        ConfigurationScope scope(*this, configuration);
        // Without a recorded hit there is nothing to attach values to, so the layer is left here.
        if (!LogHit()) return;
        GOVRetouchLogLayerType(*this, 0);
        GOVRetouchLog(*this, "VersionNumber", new GrValueNumber(layer.GetVersion()));
        LogObjectInfo();
        GOVRetouchLog(*this, "Resolution", GOVRetouchResolution(layer));
        int32_t width = 0, height = 0;
        layer.GetDimensions(width, height);
        GOVRetouchLog(*this, "Dimensions", new GrValueSize(width, height));
        GOVRetouchLog(*this, "ColorType", new GrValueStringID(ColorTypeText(layer.GetColorType())));
        GOVRetouchLog(*this, "BitsPerChannel", new GrValueNumber(layer.GetBitsPerChannel()));
    } else if (kind >= GOColorRetouchLayer::kLWRectangles && kind <= GOColorRetouchLayer::kLWOther) {
        GrRecordConfiguration* configuration = fConfigurations[kLWLayer];
        if (!configuration) return;
        ConfigurationScope scope(*this, configuration);
        if (!LogHit()) return;
        GOVRetouchLogLayerType(*this, 1);
        GOVRetouchLog(*this, "VersionNumber", new GrValueNumber(layer.GetVersion()));
        LogObjectInfo();
        // The subtype names must have consecutive ids in the order of the LW kinds: kLWRectangles
        // gives 4309509 and the next kind 4309510.
        GOVRetouchLog(*this, "LayerSubtype", new GrValueStringID(4309509 + kind - GOColorRetouchLayer::kLWRectangles));
        int32_t cmykMixes = 0, spotLayers = 0, spotMixes = 0;
        layer.CountColors(cmykMixes, spotLayers, spotMixes);
        GOVRetouchLog(*this, "NumberOfCMYKMixes", new GrValueNumber(cmykMixes));
        GOVRetouchLog(*this, "NumberOfSpotLayers", new GrValueNumber(spotLayers));
        GOVRetouchLog(*this, "NumberOfSpotMixes", new GrValueNumber(spotMixes));
        GOVRetouchLog(*this, "Resolution", GOVRetouchResolution(layer));
    } else if (fConfigurations[kOtherLayer]) {
        ConfigurationScope scope(*this, fConfigurations[kOtherLayer]);
        if (!LogHit()) return;
        GOVRetouchLogLayerType(*this, kOtherLayer);
        LogObjectInfo();
    }
}

// Writes one record as a report entry, in the order page, type, version, resolution, then details
// for CT or LW. Without a current interpreter there is nowhere to write, and the result is still
// true. Values that cannot be read are mostly left out instead of failing the record.
bool GOVInformColorRetouch::WriteRecordReport(XAReportRecordCursor& record) {
    GODBInterpreter* interpreter = GODBInterpreter::Current();
    if (!interpreter) return true;
    auto text = [](int32_t id) { return GStringTable::GetString(id); };
    // Formats with a fixed number of decimals: 300 with one decimal gives "300.0", and 2 with none
    // gives "2".
    auto number = [](double value, int32_t decimals) {
        char digits[64];
        std::snprintf(digits, sizeof digits, "%.*f", static_cast<int>(decimals), value);
        return GString(std::string(digits), GUTF8Encoding::Instance());
    };
    GRectBase<double> box;
    const int32_t page = GOVInformEntry::GetPage(record, box);
    if (page > 0) interpreter->AddLayerText(307008, number(page, 0));
    // Stays 0 if the record has no layer type, which reports the layer as 307005, the same as the
    // other sort.
    int32_t layerType = 0;
    GOVInformEntry::GetStringID(record, "LayerType", layerType);
    const bool ct = layerType == 4307006;
    interpreter->AddLayerFact(307004, ct ? 307006 : layerType == 4307007 ? 307007 : 307005);
    // Shared by several reads below; each is used only after its own GetNumber succeeded, so an
    // earlier number is not written again.
    double value = 0;
    if (GOVInformEntry::GetNumber(record, "VersionNumber", value)) interpreter->AddLayerText(307021, number(value, 0));
    double horizontal = 0, vertical = 0;
    if (GOVInformEntry::GetSize(record, "Resolution", horizontal, vertical)) {
        // The text is a template: a resolution of 300 by 150 replaces %1 with "300.0" and %2 with
        // "150.0".
        GString line = text(307010);
        line.ReplaceAll(0, GString(std::string("%1"), GUTF8Encoding::Instance()), number(horizontal, 1));
        line.ReplaceAll(0, GString(std::string("%2"), GUTF8Encoding::Instance()), number(vertical, 1));
        interpreter->AddLayerText(307009, line);
    }
    if (ct) {
        double width = 0, height = 0;
        if (GOVInformEntry::GetSize(record, "Dimensions", width, height)) {
            GString line = text(307012);
            line.ReplaceAll(0, GString(std::string("%1"), GUTF8Encoding::Instance()), number(width, 0));
            line.ReplaceAll(0, GString(std::string("%2"), GUTF8Encoding::Instance()), number(height, 0));
            interpreter->AddLayerText(307011, line);
        }
        int32_t colorType = 0;
        GOVInformEntry::GetStringID(record, "ColorType", colorType);
        // The layer's data is grey or CMYK; other spaces are no retouch data.
        const bool gray = colorType == 45201 || colorType == 45204;
        // Ids 45201 and 45204 give 307014 and 45203 gives 307015. Anything else, including a
        // missing colour type left at 0, gives 307016.
        interpreter->AddLayerFact(307013, gray ? 307014 : colorType == 45203 ? 307015 : 307016);
        if (GOVInformEntry::GetNumber(record, "BitsPerChannel", value)) interpreter->AddLayerText(307017, number(value, 0));
    } else if (layerType == 4307007) {
        // Counts that cannot be read stay 0 and are written as 0.
        double cmyk = 0, spotLayers = 0, spotMixes = 0;
        GOVInformEntry::GetNumber(record, "NumberOfCMYKMixes", cmyk);
        GOVInformEntry::GetNumber(record, "NumberOfSpotLayers", spotLayers);
        GOVInformEntry::GetNumber(record, "NumberOfSpotMixes", spotMixes);
        // The number of CMYK mixes picks the pair of lines. With 3 mixes and 2 spot layers the
        // entry shows 3 and 2 and leaves out the spot mixes; with no CMYK mixes it shows spot
        // layers and spot mixes.
        if (cmyk != 0) {
            interpreter->AddLayerText(307018, number(cmyk, 0));
            interpreter->AddLayerText(307019, number(spotLayers, 0));
        } else {
            interpreter->AddLayerText(307019, number(spotLayers, 0));
            interpreter->AddLayerText(307020, number(spotMixes, 0));
        }
    }
    // Closes the entry for all three sorts of layer, so it has to follow the last text or fact
    // added.
    interpreter->EndLayerLine();
    return true;
}
