#pragma once
// Pictures written as uncompressed TIFF files that other imaging programs
// open: resolution, ink names, spot and alpha channels (with their
// Photoshop channel resources) and the ICC profile.
#include <memory>

#include "FileSpec.h"
#include "PictureSource.h"

namespace KvelColor {
class ICCProfile;
}

namespace KvelImg {

class PictureData;

// Pictures whose colour space has no TIFF form (HSB, none) are converted
// first into `target` (the CMYK default when empty). The file is written
// beside `file` and put in its place only when complete: on any failure
// nothing is left under either name, an existing file keeps its contents,
// and the answer is false. No exception leaves.
bool WritePictureAsTiff(const PictureData& picture, const KvelSys::FileSpec& file,
                        const std::shared_ptr<KvelColor::ICCProfile>& target);
bool WritePictureAsTiff(const std::shared_ptr<PictureSource>& source, const KvelSys::FileSpec& file,
                        const std::shared_ptr<KvelColor::ICCProfile>& target);

}  // namespace KvelImg
