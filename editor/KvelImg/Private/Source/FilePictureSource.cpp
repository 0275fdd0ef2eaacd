/*
 * Checks a file specification before any reader relies on it, compares sources by that
 * specification, and builds the tree of debug switches for the picture code. Failed checks throw
 * an ImageException carrying localized text. Each switch is a function-local static that asks
 * another function for its parent, so the parent exists before its child whichever is requested
 * first.
 */
#include "FilePictureSource.h"

#include "Localization.h"

namespace KvelImg {

uni16string GetLocalizedImageText(const std::string& key) {
    return KvelSys::Localization::GetLocalizedString(key, "KvelImg", std::string());
}

ImageException::~ImageException() = default;

FilePictureSource::FilePictureSource(const KvelSys::FileSpec& spec) : PictureSource(false), fFileSpec(spec) {
    // Throwing here ends construction before a derived reader's own constructor body runs.
    if (!fFileSpec.Exists())
        throw ImageException(GetLocalizedImageText("FILE DOES NOT EXIST"));
    if (fFileSpec.IsFolder())
        throw ImageException(GetLocalizedImageText("CANNOT OPEN FOLDER AS IMAGE"));
}

FilePictureSource::~FilePictureSource() = default;

bool FilePictureSource::IsSameAs(const PictureSource& other) const {
    const auto* file = dynamic_cast<const FilePictureSource*>(&other);
    return file != nullptr && file->fFileSpec == fFileSpec;
}

KvelSys::DebugSwitch& ImageSwitch() {
    static KvelSys::DebugSwitch node("Image", "Image", &KvelSys::GetRootSwitch());
    return node;
}

KvelSys::DebugSwitch& ImageInputSwitch() {
    static KvelSys::DebugSwitch node("Input", "Image input", &ImageSwitch());
    return node;
}

KvelSys::DebugSwitch& PictureDataSwitch() {
    static KvelSys::DebugSwitch node("PictureData", "Picture Data", &ImageSwitch());
    return node;
}

KvelSys::DebugSwitch& ImageInputTraceSwitch() {
    static KvelSys::DebugSwitch node("Trace", "Tracing Image input", &ImageInputSwitch());
    return node;
}

}  // namespace KvelImg
