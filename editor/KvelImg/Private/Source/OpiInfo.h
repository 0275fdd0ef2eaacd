#pragma once
// The OPI 1.3 information of a form: the high-resolution file that stands
// behind the form's proxy image, with its pixel size, cropped part and
// position, read from the form's OPI dictionary and written back to it.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "FileSpec.h"
#include "GADict.h"
#include "RotatedRectangle.h"
#include "Uni16String.h"

namespace KvelImg {

using KvelSys::Core::uni16string;

struct OpiSize {
    int32_t width = 0;
    int32_t height = 0;
};

struct OpiCropRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The position: the upper-left (anchor 0), upper-right (anchor 2) and
// lower-right (anchor 8) corners of the placed image in editor units; the
// lower-left corner is anchor 6.
using OpiPosition = KvelObj::Parallelogram;

class OpiInfo {
public:
    OpiInfo(const KvelSys::FileSpec& file, const uni16string& name, const OpiSize& size, const OpiCropRect& crop,
            const OpiPosition& position);

    const uni16string& GetName() const { return fName; }
    const uni16string& GetId() const { return fId; }
    bool HasId() const { return fHasId; }
    void SetId(const uni16string& id);
    const OpiPosition& GetPosition() const { return fPosition; }
    void SetPosition(const OpiPosition& position) { fPosition = position; }
    const KvelSys::FileSpec& GetFile() const { return fFile; }
    void SetFile(const KvelSys::FileSpec& file) { fFile = file; }
    const OpiSize& GetSize() const { return fSize; }
    const OpiCropRect& GetCropRect() const { return fCrop; }

private:
    KvelSys::FileSpec fFile;
    bool fHasId = false;
    uni16string fId;
    uni16string fName;
    OpiSize fSize;
    OpiCropRect fCrop;
    OpiPosition fPosition;
};

// OPI data that cannot be used.
class OpiError : public std::exception {
public:
    OpiError() = default;
    OpiError(const OpiError& other) = default;
    const char* what() const noexcept override;
};

// The information of the dictionary's "1.3" entry; empty when it cannot be
// used (wrong types or lengths, numbers outside 32 bits or not finite, a
// position that is no parallelogram).
std::shared_ptr<OpiInfo> ReadOpiDictionary(const GADict& opi);
// Writes the information into the dictionary's "1.3" entry, making the
// entry when there is none; nothing for empty information.
const GADict& WriteOpiDictionary(const GADict& opi, const std::shared_ptr<OpiInfo>& info);
// The file the text names, tried as a DOS, a plain, a Mac and a Unix path;
// the last one tried when none names an existing file.
KvelSys::FileSpec FindOpiFile(const std::string& text);

}  // namespace KvelImg
