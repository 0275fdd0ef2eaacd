/*
 * Supplies what picture sources and streams share: line-size arithmetic, channel names and the
 * report of damaged data. Streams take their buffer size from CheckedBytesPerLine through
 * GetBytesPerLine, and CheckLineRange holds callers to that same size. Sources name a channel from
 * a list built on first use, falling back to numbered names past its end.
 */
#include "PictureSource.h"

#include <limits>
#include <stdexcept>

namespace KvelImg {

// Adding 7 rounds up to a whole byte: 10 one-bit samples give 17 / 8 = 2 bytes.
int64_t PackedLineSize(int64_t bitsPerComponent, int64_t channels, int64_t width) {
    return (bitsPerComponent * channels * width + 7) / 8;
}

int32_t CheckedBytesPerLine(int64_t bitsPerComponent, int64_t channels, int64_t width) {
    // Each factor is a 32-bit value, so the product stays well inside 64 bits.
    if (bitsPerComponent < 0 || channels < 0 || width < 0 ||
        bitsPerComponent > std::numeric_limits<int32_t>::max() || channels > std::numeric_limits<int32_t>::max() ||
        width > std::numeric_limits<int32_t>::max())
        throw std::logic_error("picture line size out of range");
    // 8 bits, 4 channels and 5 pixels pack into 20 bytes, which become 35 / 16 * 16 = 32.
    const int64_t rounded = (PackedLineSize(bitsPerComponent, channels, width) + 15) / 16 * 16;
    if (rounded > std::numeric_limits<int32_t>::max())
        throw std::logic_error("picture line does not fit in 32 bits");
    return static_cast<int32_t>(rounded);
}

UnreadableDataError::~UnreadableDataError() = default;

uni16string UnreadableDataError::GetMessageText() const { return u"UNREADABLE DATA"; }

KvelSys::Core::Error* UnreadableDataError::Clone() const { return new UnreadableDataError(*this); }

PictureStream::~PictureStream() = default;

// Built on the virtual getters, so a converter that reports another depth gets a matching line
// size without overriding this.
int32_t PictureStream::GetBytesPerLine() const {
    return CheckedBytesPerLine(GetBitsPerComponent(), GetChannelCount(), GetWidth());
}

// The null and order tests come before the subtraction, which needs two pointers into one buffer.
// A longer range is accepted.
void PictureStream::CheckLineRange(const uint8_t* first, const uint8_t* last) const {
    if (first == nullptr || last < first || last - first < GetBytesPerLine())
        throw std::logic_error("line buffer shorter than a line");
}

PictureSource::~PictureSource() = default;

void PictureSource::ReportErrors(const ErrorCallback& callback) const {
    if (!fUnreadable)
        return;
    const UnreadableDataError error;
    // An empty callback is refused only once there is something to report; for readable data it
    // goes unnoticed.
    if (!callback)
        throw std::bad_function_call();
    callback(error);
}

// The list is kept after the first call. With RGB and 3 colour channels it holds 3 names, so index
// 4 passes both tests and becomes AlphaChannel#1.
uni16string PictureSource::GetChannelName(int32_t index) const {
    const int32_t colorCount = GetColorChannelCount();
    if (fChannelNames.empty())
        fChannelNames = DefaultChannelNames(GetColorSpace(), colorCount);
    // A negative index must fail here before the cast turns it into a huge position; it then gets
    // a numbered colour name.
    if (index >= 0 && static_cast<size_t>(index) < fChannelNames.size())
        return fChannelNames[static_cast<size_t>(index)];
    if (index < colorCount)
        return ColorChannelName(index);
    return AlphaChannelName(index - colorCount);
}

ChannelInfo PictureSource::GetChannelInfo(int32_t index) const {
    return ChannelInfo(GetChannelName(index), index < GetColorChannelCount() ? ChannelInfo::kColor : ChannelInfo::kAlpha);
}

std::vector<uni16string> DefaultChannelNames(PictureColorSpace kind, int32_t count) {
    static const std::vector<uni16string> kCmyk = {u"Cyan", u"Magenta", u"Yellow", u"Black"};
    static const std::vector<uni16string> kGray = {u"Gray"};
    static const std::vector<uni16string> kRgb = {u"Red", u"Green", u"Blue"};
    static const std::vector<uni16string> kHsb = {u"Hue", u"Saturation", u"Value"};
    static const std::vector<uni16string> kLab = {u"L*", u"a*", u"b*"};
    std::vector<uni16string> names;
    switch (kind) {
    case kPictureCmyk: names = kCmyk; break;
    case kPictureGray: names = kGray; break;
    case kPictureRgb: names = kRgb; break;
    case kPictureHsb: names = kHsb; break;
    case kPictureLab: names = kLab; break;
    default:
        // Kinds without names get all `count` entries here, which leaves the alpha loop below
        // nothing to add. CMYK with a count of 6 gains AlphaChannel#0 and AlphaChannel#1 there.
        for (int32_t i = 0; i < count; ++i)
            names.push_back(ColorChannelName(i));
        break;
    }
    // A kind's full list is kept even when fewer channels are asked for.
    for (int32_t alpha = 0; static_cast<int32_t>(names.size()) < count; ++alpha)
        names.push_back(AlphaChannelName(alpha));
    return names;
}

uni16string ColorChannelName(int32_t index) { return u"ColorChannel#" + KvelSys::Core::IntToUni16(index); }

uni16string AlphaChannelName(int32_t index) { return u"AlphaChannel#" + KvelSys::Core::IntToUni16(index); }

// A count of 0 asks for the kind's own names without alpha padding, so an empty list marks a kind
// without names. For RGB, index 4 lies past the three names and gives AlphaChannel#1.
uni16string DefaultChannelName(PictureColorSpace kind, int32_t index) {
    const std::vector<uni16string> named = DefaultChannelNames(kind, 0);
    if (named.empty())
        return ColorChannelName(index);
    if (index >= 0 && static_cast<size_t>(index) < named.size())
        return named[static_cast<size_t>(index)];
    return AlphaChannelName(index - static_cast<int32_t>(named.size()));
}

}  // namespace KvelImg
