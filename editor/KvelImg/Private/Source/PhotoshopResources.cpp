/*
 * Splits a block of tagged records into id, name and data and hands each one to a visitor, which
 * keeps the ids it knows and ignores the rest. Nothing is resolved during the walk: one visitor
 * gathers paths and the name of the clipping path, the other channel names and display records,
 * and their getters match these up afterwards. Names and display records belong together by index
 * alone. The writers go the other way: they open a record at the end of a byte vector, append its
 * content and then fill in the size.
 */
#include "PhotoshopResources.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "Compound.h"
#include "Separation.h"
#include "Uni16Conversions.h"

namespace KvelImg {

namespace {


// Keeps only the low 16 bits of v, high byte first; Put32 relies on that when it passes the whole
// value for its second half.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v >> 16);
    Put16(out, v);
}

// "8BIM", the id, an empty name with its pad byte and a size placeholder;
// the placeholder's offset.
size_t StartResource(std::vector<uint8_t>& out, uint16_t id) {
    out.insert(out.end(), {'8', 'B', 'I', 'M'});
    Put16(out, id);
    // One zero word is both the name's length byte and its pad, the two bytes the walk computes
    // for an empty name.
    Put16(out, 0);
    const size_t at = out.size();
    Put32(out, 0);
    return at;
}
void EndResource(std::vector<uint8_t>& out, size_t at) {
    // The size leaves out the four placeholder bytes themselves. No pad byte is added, which is
    // right only while contents are even: a name takes 4 + 2n bytes and a display record 14.
    const uint32_t size = static_cast<uint32_t>(out.size() - at - 4);
    for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (24 - 8 * i));
}

// A length byte and that many bytes; false when they run past the end.
bool ReadPrefixed(const uint8_t* data, size_t size, size_t& at, std::string& name) {
    // Testing at first keeps size - at - 1 below from wrapping. When the result is false, at and
    // name are unchanged.
    if (at >= size) return false;
    const size_t length = data[at];
    if (length > size - at - 1) return false;
    name.assign(reinterpret_cast<const char*>(data + at + 1), length);
    at += 1 + length;
    return true;
}

}  // namespace

PhotoshopTagVisitor::~PhotoshopTagVisitor() = default;

void VisitPhotoshopResources(const uint8_t* block, size_t length, PhotoshopTagVisitor& visitor) {
    if (block == nullptr) return;
    size_t at = 0;
    // Twelve bytes make the smallest record: signature 4, id 2, empty name 2, size 4. The
    // subtraction cannot wrap, as at only moves on to offsets below length.
    while (length - at >= 12) {
        const uint16_t id = Be16(block + at + 4);
        const size_t nameLength = block[at + 6];
        // The length byte and the name, rounded up to even: a name of 3 bytes takes 4, one of 4
        // takes 6.
        const size_t nameField = (1 + nameLength + 1) & ~size_t(1);
        // The name and the size field after it must lie inside the block.
        if (nameField + 4 > length - at - 6) return;
        const std::string name(reinterpret_cast<const char*>(block + at + 7), nameLength);
        const size_t sizeAt = at + 6 + nameField;
        // Held in 64 bits so that rounding up a size near 2^32 does not wrap to 0.
        const uint64_t size = Be32(block + sizeAt);
        const size_t dataAt = sizeAt + 4;
        if (size > length - dataAt) return;
        visitor.Visit(id, name, block + dataAt, static_cast<uint32_t>(size));
        const uint64_t padded = (size + 1) & ~uint64_t(1);
        // Data of odd size is followed by a pad byte, so 5 bytes advance by 6. A last record that
        // lacks its pad has already been visited and simply ends the walk.
        if (padded >= length - dataAt) return;
        at = dataAt + static_cast<size_t>(padded);
    }
}

void ClipInformant::Visit(uint16_t id, const std::string& name, const uint8_t* data, uint32_t size) {
    if (id < 2000 || id > 2999) return;
    try {
        if (id == 2999) {
            size_t at = 0;
            std::string clipName;
            if (ReadPrefixed(data, size, at, clipName)) fClipPathName = clipName;
        } else {
            // The right side is evaluated first, so a malformed resource adds no entry and leaves
            // an earlier path of the same name alone. A readable duplicate replaces the earlier
            // path.
            fPaths[name] = ReadPathResource(data, size);
        }
    } catch (const std::exception&) {
    }
}

const ImagePath* ClipInformant::GetClipImagePath() const {
    // Without a clipping path's name no path is the clipping path.
    if (fClipPathName.empty()) return nullptr;
    // The lookup waits until it is asked for, so the name record may come before or after the
    // paths. The pointer returned leads into the map and lives no longer than this object.
    const auto found = fPaths.find(fClipPathName);
    return found == fPaths.end() ? nullptr : &found->second;
}

KvelObj::Compound* ClipInformant::GetClipPath() const {
    const ImagePath* path = GetClipImagePath();
    return path ? ClipPathToCompound(path->GetSegments()) : nullptr;
}

void ChannelInformant::Visit(uint16_t id, const std::string&, const uint8_t* data, uint32_t size) {
    if (id == 1006) {
        // Names already known, for instance from 1045, win over these; a 1045 that comes later
        // replaces them, so the order of the two does not matter.
        if (!fNames.empty()) return;
        size_t at = 0;
        std::string name;
        while (size - at >= 2 && ReadPrefixed(data, size, at, name)) fNames.push_back(AnsiStringToUni16(name));
    } else if (id == 1045) {
        std::vector<uni16string> names;
        size_t at = 0;
        // A name needs its 4-byte count and at least one unit after it. The checks below keep at
        // within size, so this subtraction does not wrap.
        while (size - at > 4) {
            const uint64_t count = Be32(data + at);
            if (count == 0) break;
            // Checked in 64 bits: a count near 2^32 never wraps.
            if (count * 2 > size - at - 4) break;
            uni16string name;
            // The count includes a closing zero unit, which is left out of the name: a count of 3
            // gives two units and advances by 4 + 6 = 10 bytes.
            for (uint64_t i = 0; i + 1 < count; ++i)
                name.push_back(static_cast<char16_t>(Be16(data + at + 4 + 2 * i)));
            names.push_back(name);
            at += 4 + 2 * static_cast<size_t>(count);
        }
        fNames = names;
    } else if (id == 1007) {
        fDisplay.clear();
        // Records are 14 bytes long, of which the last is not read; a shorter rest is ignored, so
        // 30 bytes give two records.
        for (size_t at = 0; at + 14 <= size; at += 14) {
            ChannelDisplayInfo info;
            info.colorSpace = Be16(data + at);
            for (int c = 0; c < 4; ++c) info.components[c] = Be16(data + at + 2 + 2 * static_cast<size_t>(c));
            info.opacity = Be16(data + at + 10);
            info.kind = data[at + 12];
            fDisplay.push_back(info);
        }
    }
}

int32_t ChannelInformant::GetChannelCount() const {
    // An index below this count is valid in both lists; beyond it, the at() calls of the getters
    // throw std::out_of_range.
    return static_cast<int32_t>(std::min(fNames.size(), fDisplay.size()));
}

bool ChannelInformant::IsAlphaChannel(int32_t index) const {
    return fDisplay.at(static_cast<size_t>(index)).kind != 2;
}

ChannelInfo ChannelInformant::GetChannelInfo(int32_t index) const {
    const ChannelDisplayInfo& display = fDisplay.at(static_cast<size_t>(index));
    ChannelInfo::ChannelType type = ChannelInfo::kColor;
    if (display.kind == 0)
        type = ChannelInfo::kExtraAlpha3;
    else if (display.kind == 1)
        type = ChannelInfo::kAlpha;
    ChannelInfo info(fNames.at(static_cast<size_t>(index)), type);
    const float c0 = display.components[0], c1 = display.components[1], c2 = display.components[2],
                c3 = display.components[3];
    KvelColor::Representation color;
    bool has = true;
    switch (display.colorSpace) {
        case 0:
            color.SetRgb({c0 / 65535.0f, c1 / 65535.0f, c2 / 65535.0f});
            break;
        case 1: {
            // Hue is scaled to six sectors, and f is the position within one. The top value 65535
            // gives h = 6, which the remainder brings back to sector 0 with f = 0, the same colour
            // as hue 0; without it the table would be read past its end.
            const double h = c0 / 65535.0 * 6, s = c1 / 65535.0, v = c2 / 65535.0;
            const double floorH = std::floor(h);
            const int sector = static_cast<int>(floorH) % 6;
            const double f = h - floorH;
            const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
            const double rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
            color.SetRgb({static_cast<float>(rgb[sector][0]), static_cast<float>(rgb[sector][1]),
                          static_cast<float>(rgb[sector][2])});
            break;
        }
        case 2:
            color.SetCmyk({c0 / 65535.0f, c1 / 65535.0f, c2 / 65535.0f, c3 / 65535.0f});
            break;
        case 7:
            // Lightness runs from 0 to 10000. The other two are signed, hence the cast, and -12800
            // to 12700 maps to 0 to 1: a stored 0 becomes 12800 / 25500, about 0.502.
            color.SetLab({display.components[0] / 10000.0f,
                          (static_cast<int16_t>(display.components[1]) + 12800) / 25500.0f,
                          (static_cast<int16_t>(display.components[2]) + 12800) / 25500.0f});
            break;
        case 8: {
            // Gray also runs to 10000 instead of 65535, so 5000 gives 0.5 in all three components.
            const float gray = c0 / 10000.0f;
            color.SetRgb({gray, gray, gray});
            break;
        }
        // A colour space not listed leaves the channel without a display colour, but still with
        // its name and type.
        default:
            has = false;
            break;
    }
    info.SetHasDisplayColor(has ? 1 : 0);
    if (has) info.SetDisplayColor(color);
    return info;
}

void WriteUnicodeAlphaNames(const std::vector<uni16string>& names, std::vector<uint8_t>& out) {
    const size_t at = StartResource(out, 1045);
    for (const uni16string& name : names) {
        // The count includes the closing zero, as the reader expects, so an empty name is written
        // as 1 and not as 0, which would end the reading.
        Put32(out, static_cast<uint32_t>(name.size() + 1));
        for (char16_t unit : name) Put16(out, unit);
        Put16(out, 0);
    }
    EndResource(out, at);
}

void WriteDisplayInfo(const std::vector<ChannelInfo>& channels, std::vector<uint8_t>& out) {
    const size_t at = StartResource(out, 1007);
    for (const ChannelInfo& channel : channels) {
        // The kind is settled before any byte is written, so a channel left out leaves no partial
        // record. Names written alongside must leave out the same channels, because the reader
        // pairs the two by index.
        uint8_t kind;
        if (channel.GetType() == ChannelInfo::kColor)
            kind = 2;
        else if (channel.GetType() == ChannelInfo::kExtraAlpha1 || channel.GetType() == ChannelInfo::kAlpha)
            kind = 1;
        else
            continue;
        Put16(out, 0);
        const std::vector<float>& rgb = channel.GetDisplayColor().GetRgb();
        for (size_t c = 0; c < 3; ++c) {
            // Missing components count as 0, and the clamp keeps the rounded result within 16
            // bits: 0.5 becomes 32768.
            const double value = c < rgb.size() ? rgb[c] : 0.0;
            Put16(out, static_cast<uint32_t>(std::lround(65535.0 * std::clamp(value, 0.0, 1.0))));
        }
        Put16(out, 0);
        const KvelColor::SeparationManager& manager = KvelColor::SeparationManager::Instance();
        const auto found = manager.Find(channel.GetName());
        // Opacity is 100 only for a name the separation manager knows as opaque; an unknown name
        // gets 0.
        Put16(out, found != manager.end() && found->second->IsOpaque() ? 100 : 0);
        out.push_back(kind);
        out.push_back(0);
    }
    EndResource(out, at);
}

}  // namespace KvelImg
