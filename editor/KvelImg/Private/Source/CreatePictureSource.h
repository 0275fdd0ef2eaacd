#pragma once
// The picture source of an image file that the user opens or places, chosen
// by the file's MIME type.
#include "FilePictureSource.h"

namespace KvelImg {

// A new source owned by the caller. "UNSUPPORTED FILE TYPE" for a missing
// file, a folder and a type that no reader takes; a reader's own
// ImageException passes through.
PictureSource* CreatePictureSource(const KvelSys::FileSpec& file);

}  // namespace KvelImg
