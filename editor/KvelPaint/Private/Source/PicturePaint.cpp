/*
 * Places a picture in an object and decides which picture channel feeds each separation and which
 * one masks. Edits go through PicturePaintFactory, which reads the mask and mapping through the
 * checking accessors, so a copy starts from values the picture can have. Those accessors may
 * rewrite the paint they are called on, even though it is const. The free functions compare
 * mappings, derive a first mapping from channel names and compute the effective resolution from
 * the transformation.
 */
#include "PicturePaint.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "PictureData.h"
#include "Separation.h"

namespace KvelPaint {

namespace {

ChannelMapping EmptyMapping() {
    ChannelMapping mapping;
    mapping.SetAllValue(PictureChannel());
    return mapping;
}

int32_t PictureChannels(const KvelImg::PictureData& picture) {
    return picture.GetColorChannelCount() + picture.GetAlphaChannelCount();
}

// The picture module's default: inks by name, gray on black, the other
// colour kinds on the four process separations.
ChannelMapping ModuleDefaultMapping(const PicturePointer& picture) {
    // The value of each entry is a channel index of the picture and becomes the channel of the
    // mapping; the flag starts as false.
    const KvelColor::ChannelList list = KvelImg::MakeChannelList(picture);
    ChannelMapping mapping = EmptyMapping();
    for (const auto& entry : list) mapping.GetEntries().emplace_back(PictureChannel{entry.value, false}, entry.separation);
    return mapping;
}

// The width of the image's unit square under the transformation, and its
// height across that width, in thousandths of a point.
void PlacedSize(const Transformation& m, double& across, double& up) {
    across = std::sqrt(m.a * m.a + m.b * m.b);
    // The determinant divided by the width gives the height at right angles to the width, so shear
    // does not count: a = 72000, b = 0, c = 36000, d = 72000 gives 72000 both ways. Without a
    // width the length of the other edge is used, which avoids dividing by zero.
    up = across == 0 ? std::sqrt(m.c * m.c + m.d * m.d) : std::fabs((m.d * m.a - m.c * m.b) / across);
}

// One inch is 72 points, or 72000 thousandths: 600 pixels over 144000 give 300 pixels per inch. A
// length of zero gives 0 instead of infinity.
double PixelsPerInch(int32_t pixels, double length) { return length == 0 ? 0.0 : pixels / length * 72000.0; }

}  // namespace

bool SameMapping(const ChannelMapping& a, const ChannelMapping& b) {
    if (a.GetAllValue() != b.GetAllValue() || a.IsSparse() != b.IsSparse() || a.IsAll() != b.IsAll() ||
        a.size() != b.size())
        return false;
    // The order of entries does not count. As the sizes are equal, finding each entry of a in b is
    // enough, provided no separation is listed twice.
    for (const auto& entry : a) {
        const auto found = b.Find(entry.GetSeparation());
        if (found == b.end() || found->value != entry.value) return false;
    }
    return true;
}

KvelColor::SeparationSet MappingColorSpace(const ChannelMapping& mapping) {
    KvelColor::SeparationSet space;
    space.SetSparse(mapping.IsSparse());
    space.SetAll(mapping.IsAll());
    for (const auto& entry : mapping)
        space.GetEntries().emplace_back(KvelColor::SeparationSetPolicy::Value{}, &entry.GetSeparation());
    return space;
}

PicturePaint::PicturePaint(const Transformation& transformation, const PicturePointer& picture,
                           int32_t maskChannel, const ChannelMapping& mapping, bool maskInverted)
    : Paint(Picture, transformation),
      fPicture(picture),
      fMaskChannel(maskChannel),
      fMapping(mapping),
      fMaskInverted(maskInverted) {}

std::shared_ptr<PaintFactory> PicturePaint::CreateFactory() const {
    return std::make_shared<PicturePaintFactory>(*this);
}

// Reads the stored mapping unchecked, so the answer can change once GetChannelMapping has replaced
// an invalid mapping.
KvelColor::SeparationSet PicturePaint::GetColorSpace() const { return MappingColorSpace(fMapping); }

bool PicturePaint::IsEqual(const Paint& other) const {
    const auto& o = static_cast<const PicturePaint&>(other);
    // Pictures compare by pointer. The mask and mapping are read through the accessors, so
    // corrected values are compared, and the comparison itself can correct either paint.
    return GetTransformation() == o.GetTransformation() && fPicture == o.fPicture &&
           GetMaskChannel() == o.GetMaskChannel() && SameMapping(GetChannelMapping(), o.GetChannelMapping()) &&
           fMaskInverted == o.fMaskInverted;
}

int32_t PicturePaint::GetMaskChannel() const {
    // Alpha channels follow the colour channels. With four colour channels and one alpha channel
    // the valid indices are 0 to 4, so 7 becomes 4; without the alpha channel it becomes -1. A
    // stored -1 means no mask and stays.
    if (fPicture && fMaskChannel != -1 && (fMaskChannel < 0 || fMaskChannel >= PictureChannels(*fPicture)))
        fMaskChannel = fPicture->GetAlphaChannelCount() > 0 ? fPicture->GetColorChannelCount() : -1;
    return fMaskChannel;
}

const ChannelMapping& PicturePaint::GetChannelMapping() const {
    if (!fPicture) return fMapping;
    const int32_t channels = PictureChannels(*fPicture);
    // Only the upper bound is checked, so -1 passes as no channel. An "All" mapping is judged by
    // its all value alone. One bad entry replaces the whole mapping: with four channels, an entry
    // naming channel 4 is enough.
    bool valid = true;
    if (fMapping.IsAll())
        valid = fMapping.GetAllValue().channel < channels;
    else
        for (const auto& entry : fMapping)
            if (entry.value.channel >= channels) valid = false;
    if (!valid) {
        // The flag is saved first because the assignment overwrites it, and overprint must survive
        // the replacement.
        const bool sparse = fMapping.IsSparse();
        fMapping = ModuleDefaultMapping(fPicture);
        fMapping.SetSparse(sparse);
    }
    return fMapping;
}

PicturePaintFactory::PicturePaintFactory() : PaintFactory(Paint::Picture), fMapping(EmptyMapping()) {}

PicturePaintFactory::PicturePaintFactory(const ChannelMapping& mapping) : PaintFactory(Paint::Picture), fMapping(mapping) {}

PicturePaintFactory::PicturePaintFactory(const PicturePaint& paint)
    : PaintFactory(paint),
      fMapping(paint.GetChannelMapping()),
      fPicture(paint.GetPicture()),
      fMaskChannel(paint.GetMaskChannel()),
      fMaskInverted(paint.IsMaskInverted()) {}

std::shared_ptr<const Paint> PicturePaintFactory::CreatePaint() const {
    // Dropping the inversion when there is no mask keeps IsEqual from telling apart two unmasked
    // paints over a setting without effect.
    return std::make_shared<PicturePaint>(GetTransformation(), fPicture, fMaskChannel, fMapping,
                                          fMaskChannel != -1 && fMaskInverted);
}

// The index is not checked here; the new paint corrects it when GetMaskChannel is first called.
// Passing -1 removes the mask and its inversion.
std::shared_ptr<const Paint> WithMaskChannel(const PicturePaint& paint, int32_t channel) {
    PicturePaintFactory factory(paint);
    factory.GetMaskChannel() = channel;
    return factory.CreatePaint();
}

ChannelMapping MakeDefaultPictureMapping(const PicturePointer& picture) {
    ChannelMapping mapping = EmptyMapping();
    if (!picture) return mapping;
    const KvelColor::SeparationManager& manager = KvelColor::SeparationManager::Instance();
    for (int32_t i = 0; i < picture->GetColorChannelCount(); ++i) {
        // The try block is inside the loop, so one unreadable channel does not stop the ones after
        // it from being mapped.
        try {
            const KvelSys::Core::uni16string name = picture->GetChannelName(i);
            if (name == u"Gray") {
                const auto black = manager.FindByIndex(3);
                if (black != manager.end()) mapping.FindOrAdd(*black->second)->value = PictureChannel{i, false};
            } else if (name == u"All") {
                mapping.SetAll(true);
                mapping.SetAllValue(PictureChannel{i, false});
                // One channel now serves all separations, so later channels are not looked at.
                // Entries added by earlier channels stay in the list.
                break;
            } else if (name != u"None") {
                // A name the manager does not know leaves its channel unmapped, as "None" does. If
                // two channels carry the same name, the later one takes over the entry.
                const auto found = manager.Find(name);
                if (found != manager.end() && found->second)
                    mapping.FindOrAdd(*found->second)->value = PictureChannel{i, false};
            }
        } catch (const std::logic_error&) {
            // A channel that cannot be read is left unmapped.
        }
    }
    return mapping;
}

double GetHorizontalResolution(const KvelImg::PictureData& picture, const Transformation& transformation) {
    double across = 0, up = 0;
    PlacedSize(transformation, across, up);
    return PixelsPerInch(picture.GetWidth(), across);
}

double GetVerticalResolution(const KvelImg::PictureData& picture, const Transformation& transformation) {
    double across = 0, up = 0;
    PlacedSize(transformation, across, up);
    return PixelsPerInch(picture.GetHeight(), up);
}

double GetHorizontalResolution(const std::shared_ptr<const PicturePaint>& paint) {
    if (!paint || !paint->GetPicture()) return 0;
    return GetHorizontalResolution(*paint->GetPicture(), paint->GetTransformation());
}

double GetVerticalResolution(const std::shared_ptr<const PicturePaint>& paint) {
    if (!paint || !paint->GetPicture()) return 0;
    return GetVerticalResolution(*paint->GetPicture(), paint->GetTransformation());
}

}  // namespace KvelPaint
