#pragma once
// The Photoshop image-resource block that TIFF files (tag 34377) and
// Photoshop files carry: a walk that hands each resource to a visitor, the
// two visitors that collect a picture's clipping path and the names and
// display information of its extra channels, and the writers of those two
// resources.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "PhotoshopPaths.h"
#include "PictureSource.h"

namespace KvelObj {
class Compound;
}

namespace KvelImg {

// The big-endian numbers of Photoshop data.
inline uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
inline uint32_t Be32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

class PhotoshopTagVisitor {
public:
    virtual ~PhotoshopTagVisitor();
    virtual void Visit(uint16_t id, const std::string& name, const uint8_t* data, uint32_t size) = 0;
};

// Visits every resource in file order, reading no byte past the block; a
// resource whose size runs past the block ends the walk. A null block does
// nothing.
void VisitPhotoshopResources(const uint8_t* block, size_t length, PhotoshopTagVisitor& visitor);

class ClipInformant : public PhotoshopTagVisitor {
public:
    ClipInformant() = default;
    ClipInformant(const ClipInformant&) = delete;
    ClipInformant& operator=(const ClipInformant&) = delete;

    // Paths (2000 to 2998) by name and the clipping path's name (2999); a
    // resource that cannot be read is skipped.
    void Visit(uint16_t id, const std::string& name, const uint8_t* data, uint32_t size) override;
    // A new compound owned by the caller: the path the clipping path's name
    // names; null when none does.
    KvelObj::Compound* GetClipPath() const;
    // The clipping path's records as read; null when no path is named so.
    const ImagePath* GetClipImagePath() const;

private:
    std::map<std::string, ImagePath> fPaths;
    std::string fClipPathName;
};

// One display-information record of an extra channel.
struct ChannelDisplayInfo {
    uint16_t colorSpace = 0;
    uint16_t components[4] = {0, 0, 0, 0};
    uint16_t opacity = 0;
    uint8_t kind = 0;  // 0 selected-areas alpha, 1 protected-areas alpha, 2 spot
};

class ChannelInformant : public PhotoshopTagVisitor {
public:
    // 1006 (names, unless names are known), 1045 (Unicode names, replacing
    // any) and 1007 (display information).
    void Visit(uint16_t id, const std::string& name, const uint8_t* data, uint32_t size) override;

    // The smaller of the number of names and of display records.
    int32_t GetChannelCount() const;
    bool IsAlphaChannel(int32_t index) const;
    ChannelInfo GetChannelInfo(int32_t index) const;
    const std::vector<uni16string>& GetNames() const { return fNames; }
    const std::vector<ChannelDisplayInfo>& GetDisplay() const { return fDisplay; }

private:
    std::vector<uni16string> fNames;
    std::vector<ChannelDisplayInfo> fDisplay;
};

// Appends a 1045 resource of the names.
void WriteUnicodeAlphaNames(const std::vector<uni16string>& names, std::vector<uint8_t>& out);
// Appends a 1007 resource of the channels: colour channels as spots, alpha
// channels (types 1 and 2) as protected-areas alpha; other types are left
// out.
void WriteDisplayInfo(const std::vector<ChannelInfo>& channels, std::vector<uint8_t>& out);

}  // namespace KvelImg
