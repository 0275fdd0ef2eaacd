/*
 * Asks for the MIME type of a file and builds the reader that belongs to it, handing over the file
 * specification as it was received.
 */
#include "CreatePictureSource.h"

#include <cstring>

#include "FileSpecFunctions.h"
#include "ImageFileLimits.h"
#include "JpegPictureSource.h"
#include "PdfPictureSource.h"
#include "PngPictureSource.h"
#include "PsdPictureSource.h"
#include "TiffPictureSource.h"

namespace KvelImg {

PictureSource* CreatePictureSource(const KvelSys::FileSpec& file) {
    KvelSys::FileSpec spec(file);
    KvelSys::FileSpecFunctions functions;
    // The content first: the extension decides only when no signature does.
    const char* type = functions.GetMimeType(spec, 1);
    // RefuseImage must not return: a null type would reach strcmp below, and the last call of the
    // function has no return value after it.
    if (type == nullptr) RefuseImage("UNSUPPORTED FILE TYPE");
    if (std::strcmp(type, "image/tiff") == 0) return new TiffPictureSource(file);
    if (std::strcmp(type, "image/jpeg") == 0) return new JpegPictureSource(file);
    if (std::strcmp(type, "image/png") == 0) return new PngPictureSource(file);
    if (std::strcmp(type, "application/pdf") == 0) return new PdfPictureSource(file);
    // Two MIME names are in use for this format, and both lead to the same reader.
    if (std::strcmp(type, "image/photoshop") == 0 || std::strcmp(type, "image/x-photoshop") == 0)
        return new PsdPictureSource(file);
    RefuseImage("UNSUPPORTED FILE TYPE");
}

}  // namespace KvelImg
