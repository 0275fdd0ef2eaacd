/*
 * Works out how the channels of a PDF image become picture channels of separations, and where a
 * linked image's file is. The Decode array is reduced to one inversion flag per component, and
 * those flags go into the channel mapping, which is chosen by the picture's colour model and, for
 * ink pictures, by the names in the image's colour space. Separations mapped one by one are also
 * added to the caller's ink list, so mapping and list grow together. Alpha and link resolution
 * stand apart from this and share no state with it.
 */
#include "PdfPictureReader.h"

#include <stdexcept>
#include <string>

#include "ColorantMap.h"
#include "ContentClasses.h"
#include "ContentParseException.h"
#include "ErrorAggregator.h"
#include "FileSpecURL.h"
#include "GOColorSpaceResource.h"
#include "GOImage.h"
#include "GOImageFilterSource.h"
#include "GOImageInterface.h"
#include "GOImageResource.h"
#include "GSharedObject.h"
#include "GTable.h"
#include "OpiInfo.h"
#include "PictureData.h"
#include "Separation.h"
#include "Uni16String.h"

namespace KvelDoc {

namespace {

using KvelPaint::PictureChannel;

// Callers pass 0 to 3. A missing or empty entry throws, because a reference cannot stand for "not
// found".
const KvelColor::Separation& Process(int32_t index) {
    const auto found = KvelColor::SeparationManager::InstanceFindByIndex(index);
    if (found == KvelColor::SeparationManager::Instance().end() || !found->second)
        throw std::logic_error("the process separations are not registered");
    return *found->second;
}

// A channel beyond the end of the flags counts as not inverted, so an empty list means no
// inversion at all.
bool Flag(const std::vector<bool>& inverted, size_t channel) { return channel < inverted.size() && inverted[channel]; }

// The separation ← channel entry, the separation made known to the ink list.
void Map(KvelPaint::ChannelMapping& mapping, KvelColor::SeparationSet& inks, const KvelColor::Separation& separation,
         int32_t channel, bool inverted) {
    // A set that already stands for all separations needs no single entry. The mapping entry below
    // is overwritten if the separation is mapped twice, so the last channel wins.
    if (!inks.IsAll()) inks.FindOrAdd(separation);
    mapping.FindOrAdd(separation)->value = PictureChannel{channel, inverted};
}

void MapProcess(KvelPaint::ChannelMapping& mapping, KvelColor::SeparationSet& inks,
                const std::vector<bool>* inverted) {
    // Process separation i takes channel i, so the picture's channels must be in the order of the
    // process indexes. Null flags mean nothing is inverted.
    for (int32_t i = 0; i < 4; ++i)
        Map(mapping, inks, Process(i), i, inverted != nullptr && Flag(*inverted, static_cast<size_t>(i)));
}

void MapRegistration(KvelPaint::ChannelMapping& mapping, const std::vector<bool>& inverted) {
    // One value, channel 0, stands for all separations, in place of an entry for each ink.
    mapping.SetSparse(false);
    mapping.SetAll(true);
    mapping.SetAllValue(PictureChannel{0, Flag(inverted, 0)});
}

void MapNamed(KvelPaint::ChannelMapping& mapping, KvelColor::SeparationSet& inks, const KvelSys::Core::uni16string& name,
              int32_t channel, bool inverted) {
    // An empty name or one the separation manager does not know leaves its channel unmapped,
    // without an error.
    if (name.empty()) return;
    const auto found = KvelColor::SeparationManager::InstanceFind(name);
    if (found == KvelColor::SeparationManager::Instance().end() || !found->second) return;
    Map(mapping, inks, *found->second, channel, inverted);
}

// The Separation or DeviceN space behind the image's space (Indexed counts
// as its base).
GOColorSpaceResource* NamedSpace(GOImageInterface& image) {
    GOColorSpaceResource* space = image.GetColorSpace();
    // Samples of an Indexed image are palette positions; the ink names belong to the base space.
    if (space != nullptr && space->GetColorSpaceType() == GOColorSpaceResource::kIndexed) space = space->GetBaseSpace();
    return space;
}

void MapNamedChannels(ColorantMap& colorants, GOImageInterface& image, const std::vector<bool>& inverted,
                      KvelPaint::ChannelMapping& mapping, KvelColor::SeparationSet& inks) {
    GOColorSpaceResource* space = NamedSpace(image);
    const int32_t type = space != nullptr ? space->GetColorSpaceType() : GOColorSpaceResource::kUnknownType;
    if (type == GOColorSpaceResource::kDeviceN) {
        // The position of a name is its channel number, so skipped names must still be counted:
        // for "Cyan", "None", "Gold" the channels mapped are 0 and 2.
        const std::vector<KvelSys::Core::uni16string> names = colorants.SeparationsFor(*space, inks);
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == u"None") continue;
            if (names[i] == u"All") {
                // Registration paints every separation: no other entry can
                // stand beside it.
                MapRegistration(mapping, inverted);
                ContentParseException warning(ContentParseException::kInvalidDeviceSpace);
                warning.SetLevel(1);
                colorants.GetDocument().GetErrorAggregator().Report(warning);
                return;
            }
            MapNamed(mapping, inks, names[i], static_cast<int32_t>(i), Flag(inverted, i));
        }
        return;
    }
    if (type == GOColorSpaceResource::kSeparation) {
        const KvelSys::Core::uni16string name = colorants.SeparationFor(*space, inks);
        if (name == u"All")
            MapRegistration(mapping, inverted);
        else if (name != u"None")
            MapNamed(mapping, inks, name, 0, Flag(inverted, 0));
        return;
    }
    // An image with no space, or one that names no inks, is read as a single channel of the
    // process separation at index 3.
    Map(mapping, inks, Process(3), 0, Flag(inverted, 0));
}

}  // namespace

// Gives one flag per Decode pair, set when the pair runs downwards: 1 0 0 1 gives true, false. An
// Indexed image gets a false flag for each component of its base space. An image that has no
// colour space and is not a mask gives an empty list, which `Flag` reads as not inverted.
std::vector<bool> ReadDecodeInversions(GOImageInterface& image) {
    std::vector<bool> flags;
    GOColorSpaceResource* space = image.IsImageMask() ? nullptr : image.GetColorSpace();
    if (space != nullptr && space->GetColorSpaceType() == GOColorSpaceResource::kIndexed) {
        // The palette gives the samples their values; Decode only picks
        // entries of it.
        const int32_t components = GOImageSpaceComponentCount(space->GetBaseSpace());
        flags.assign(components > 0 ? static_cast<size_t>(components) : 0u, false);
        return flags;
    }
    // A mask has no colour space here either, but its Decode still counts, so it goes on.
    if (!image.IsImageMask() && space == nullptr) return flags;
    GTable<double> decode;
    image.GetDecode(decode);
    // Testing i + 1 leaves out a last value that has no partner.
    for (int32_t i = 0; i + 1 < decode.Count(); i += 2) flags.push_back(decode[i + 1] < decode[i]);
    return flags;
}

// Adds to `mapping` and `inks` without clearing them. `inverted` is indexed by image channel, as
// ReadDecodeInversions returns it; a model not listed throws.
void MapPictureChannels(ColorantMap& colorants, GOImageInterface& image, KvelImg::PictureColorSpace model,
                        const std::vector<bool>& inverted, bool overprint, KvelPaint::ChannelMapping& mapping,
                        KvelColor::SeparationSet& inks) {
    switch (model) {
    case KvelImg::kPictureCmyk:
        MapProcess(mapping, inks, &inverted);
        return;
    case KvelImg::kPictureInks:
        if (image.IsImageMask())
            Map(mapping, inks, Process(3), 0, Flag(inverted, 0));
        else
            MapNamedChannels(colorants, image, inverted, mapping, inks);
        return;
    case KvelImg::kPictureGray:
        Map(mapping, inks, Process(3), 0, Flag(inverted, 0));
        // Overprinting gray still knocks the other process inks out of
        // nothing: they are listed without a channel.
        if (overprint)
            for (int32_t i = 0; i < 3; ++i) Map(mapping, inks, Process(i), -1, false);
        return;
    // The flags are left out because they count the image's own components, not the four process
    // channels mapped here.
    case KvelImg::kPictureRgb:
    case KvelImg::kPictureHsb:
    case KvelImg::kPictureLab:
        // These pictures are presented in CMYK.
        MapProcess(mapping, inks, nullptr);
        return;
    default:
        throw std::logic_error("Color space not implemented.");
    }
}

// Tries three places in order: the file `info` holds, the absolute part of its id, then the
// relative part. Null means none of them gave a file. Only the first is asked whether it exists,
// so a caller may get a file spec from the id for a file that is not there.
std::shared_ptr<KvelSys::FileSpec> ResolveImageLink(const KvelImg::OpiInfo* info, const Document& document) {
    if (info == nullptr) return nullptr;
    KvelSys::FileSpec file = info->GetFile();
    if (file.IsSet() && !file.IsFolder() && file.Exists()) return std::make_shared<KvelSys::FileSpec>(file);
    if (!info->HasId()) return nullptr;
    static const KvelSys::Core::uni16string prefix = u"zrn-file:";
    const KvelSys::Core::uni16string& text = info->GetId();
    if (text.compare(0, prefix.size(), prefix) != 0) return nullptr;
    const KvelSys::Core::uni16string rest = text.substr(prefix.size());
    // After the prefix the id reads relative part, comma, absolute part: "zrn-file:img/a.tif,X"
    // gives "img/a.tif" and "X". Only the first comma splits, so later ones stay in the absolute
    // part. Without a comma the whole text is tried both ways.
    const size_t comma = rest.find(u',');
    const KvelSys::Core::uni16string relative = comma == KvelSys::Core::uni16string::npos ? rest : rest.substr(0, comma);
    const KvelSys::Core::uni16string absolute = comma == KvelSys::Core::uni16string::npos ? rest : rest.substr(comma + 1);
    const auto made = [](const KvelSys::FileSpecURL& url) -> std::shared_ptr<KvelSys::FileSpec> {
        auto result = std::make_shared<KvelSys::FileSpec>();
        if (!url.ToFileSpec(*result, false) || !result->IsSet()) return nullptr;
        return result;
    };
    KvelSys::FileSpecURL location(absolute);
    // A failure here is not final: control goes on to the relative part.
    if (!location.IsFolder() && location.IsSet() && !location.IsRelative())
        if (auto result = made(location)) return result;
    // The relative part is relative to the document's own folder.
    const KvelSys::FileSpec& own = document.GetFile();
    // A document without a file of its own has no folder to resolve against.
    if (!own.IsSet()) return nullptr;
    KvelSys::FileSpecURL base;
    // The base must be cut back to the folder before the link is resolved against it.
    if (!base.FromFileSpec(own) || !base.SetToFolder()) return nullptr;
    KvelSys::FileSpecURL link(relative);
    if (!link.IsRelative() || !link.ResolveAgainst(base)) return nullptr;
    // Tested after resolving, since the link now holds the combined location.
    if (link.IsFolder() || !link.IsSet()) return nullptr;
    return made(link);
}

// Without an alpha channel the default PictureAlpha is returned.
PictureAlpha ReadPictureAlpha(GOImage& image, const KvelImg::PictureData& picture) {
    PictureAlpha alpha;
    if (picture.GetAlphaChannelCount() <= 0) return alpha;
    // Alpha comes right after the colour channels, counted from zero: with four colour channels it
    // is channel 4.
    alpha.channel = picture.GetColorChannelCount();
    if (image.HasSoftMask()) {
        GSharedObject<GOImageResource> mask;
        image.GetSoftMask(mask);
        if (mask) {
            GTable<double> decode;
            mask->GetDecode(decode);
            // Only a Decode of exactly 1 0 inverts; a shorter array or other values leave the mask
            // as it is.
            alpha.inverted = decode.Count() >= 2 && decode[0] == 1 && decode[1] == 0;
        }
    }
    return alpha;
}

}  // namespace KvelDoc
