#pragma once
// The editor's handle on one picture of a document: it presents the
// picture's source in a press colour view (CMYK or ink channels), keeps an
// 8-bit buffered copy of it in that view, and hands out tiles at five zoom
// levels from the shared picture-buffer cache.
#include <cstdint>
#include <memory>
#include <vector>

#include "ColorList.h"
#include "FileSpec.h"
#include "PictureBuffer.h"
#include "PictureSource.h"

namespace KvelImg {

class RandomAccessPictureSource;

// What the document glue keeps with a picture: an engine object reference
// and a flag byte.
struct PictureLinkedObject {
    const void* object = nullptr;
    uint8_t flag = 0;
};

// A rectangle in fractions of the picture's width and height.
struct PictureFractionRect {
    double x0 = 0;
    double y0 = 0;
    double x1 = 1;
    double y1 = 1;
};

class PictureData : public PictureBufferOwner {
public:
    static std::shared_ptr<PictureData> Create(std::shared_ptr<PictureSource> source);
    ~PictureData() override;
    PictureData(const PictureData&) = delete;
    PictureData& operator=(const PictureData&) = delete;

    const std::shared_ptr<PictureSource>& GetSource() const;
    void SetSource(std::shared_ptr<PictureSource> source);

    int32_t GetWidth() const;
    int32_t GetHeight() const;
    PictureColorSpace GetColorSpace() const;
    int32_t GetAlphaChannelCount() const;
    int32_t GetCompression() const;
    bool IsUnreadable() const;
    void ReportErrors(const PictureSource::ErrorCallback& callback) const;
    int32_t GetColorChannelCount() const;
    int32_t GetChannelCount() const;
    uni16string GetChannelName(int32_t index) const;
    ChannelInfo GetChannelInfo(int32_t index) const;

    const uni16string& GetName() const;
    void SetName(const uni16string& name);
    const std::shared_ptr<KvelSys::FileSpec>& GetFileSpec() const;
    void SetFileSpec(std::shared_ptr<KvelSys::FileSpec> file);
    PictureLinkedObject& GetLinkedObject();
    void SetLinkedObject(const PictureLinkedObject& linked);

    // A tile covering the rectangle at the zoom factor (1, 2, 4, 8 or 16;
    // other factors are refused with a std::logic_error), in the target's
    // colour view (the default CMYK space when it is empty). With `merge`
    // set, tiles met by the request are not merged into the new tile.
    std::shared_ptr<PictureBuffer> GetTile(const PictureFractionRect& rectangle, int32_t factor,
                                           const std::shared_ptr<KvelColor::ICCProfile>& target, bool merge);
    // A picture of PDF content becomes a clone that no longer needs it.
    void MakeIndependent();

    // The separation source once made, for the callers that read it.
    const std::shared_ptr<RandomAccessPictureSource>& GetSeparationSource() const;
    // The tiles a level holds.
    const std::vector<std::shared_ptr<PictureBuffer>>& GetTiles(int32_t level) const;

    // Forgets the tile; a failure puts the placeholder in the picture's
    // place and passes on.
    void BufferEvicted(PictureBuffer& buffer) override;

    struct Impl;

private:
    PictureData();
    // Replaces the source by a mid-tone picture with a full-intensity frame.
    void ReplaceByPlaceholder();

    std::unique_ptr<Impl> fImpl;
};

// Separations to the picture's channel indices; the "All" value is -1.
KvelColor::ChannelList MakeChannelList(std::shared_ptr<PictureData> picture);

}  // namespace KvelImg
