#pragma once
// The base of every reader of an image file, the one exception the readers
// report a damaged or unsuitable file with, and the trace switches of the
// picture code.
#include <exception>
#include <string>

#include "ApplicationFolders.h"
#include "FileSpec.h"
#include "PictureSource.h"

namespace KvelImg {

// The user's text for an image-error key of the "KvelImg" table; the key
// itself when the table has no entry.
uni16string GetLocalizedImageText(const std::string& key);

class ImageException : public std::exception {
public:
    explicit ImageException(const uni16string& message) : fMessage(message) {}
    ImageException(const ImageException& other) = default;
    ~ImageException() override;

    const uni16string& GetMessage() const { return fMessage; }

private:
    uni16string fMessage;
};

class FilePictureSource : public PictureSource {
public:
    // Refuses a missing file ("FILE DOES NOT EXIST") and a folder ("CANNOT
    // OPEN FOLDER AS IMAGE") before any byte is read.
    explicit FilePictureSource(const KvelSys::FileSpec& spec);
    ~FilePictureSource() override;

    const KvelSys::FileSpec& GetFileSpec() const { return fFileSpec; }

    int32_t GetSourceKind() const override { return 1; }
    // Any two file sources of the same file, whatever reads it.
    bool IsSameAs(const PictureSource& other) const override;

private:
    KvelSys::FileSpec fFileSpec;
};

KvelSys::DebugSwitch& ImageSwitch();
KvelSys::DebugSwitch& ImageInputSwitch();
KvelSys::DebugSwitch& PictureDataSwitch();
KvelSys::DebugSwitch& ImageInputTraceSwitch();

}  // namespace KvelImg
