#pragma once
// A frozen, self-contained copy of another picture: every description is
// taken over once and every line is copied into a clone file of the private
// temporary folder, which goes with the clone.
#include <cstdint>
#include <memory>
#include <vector>

#include "FileSpec.h"
#include "PictureSource.h"

namespace KvelImg {

class ClonedPictureSource : public PictureSource {
public:
    class Impl;

    // Errors of the model source pass on. Without a clone file the clone
    // keeps the descriptions and its streams deliver no line.
    explicit ClonedPictureSource(PictureSource& model);
    ~ClonedPictureSource() override;

    std::shared_ptr<PictureStream> CreateStream() override;
    int32_t GetSourceKind() const override { return 1; }
    bool IsSameAs(const PictureSource& other) const override { return &other == this; }
    PictureColorSpace GetColorSpace() const override;
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    int32_t GetBitsPerComponent() const override;
    int32_t GetColorChannelCount() const override;
    int32_t GetAlphaChannelCount() const override;
    // A std::out_of_range past the channels copied.
    uni16string GetChannelName(int32_t index) const override;
    ChannelInfo GetChannelInfo(int32_t index) const override;
    int32_t GetCompression() const override;
    KvelObj::Compound* GetClipPath() const override;
    std::shared_ptr<ColorTable> GetColorTable() const override;
    std::shared_ptr<KvelColor::ICCProfile> GetIccProfile() const override;

    // Unset when no clone file could be made.
    const KvelSys::FileSpec& GetCloneFile() const;

private:
    std::shared_ptr<Impl> fImpl;
};

}  // namespace KvelImg
