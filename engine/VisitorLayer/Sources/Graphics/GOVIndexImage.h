#pragma once
// "Convert images to indexed color space" (identity 2099): every selected
// image of at most 256 distinct colours whose palette index needs fewer
// bits than its pixels is stored again as an Indexed image over its own
// colour space, compressed with Flate.
//
// Left alone, because the new image could not show the same thing: JPEG
// images, images already Indexed or in a pattern space, stencil masks,
// images of more than 8 bits per component (the index scan widens samples
// to one byte), images with a Decode of their own or a colour-key Mask
// (neither carries over to palette indices), images to be interpolated
// (viewers do not smooth Indexed images), JPEG 2000 images whose data
// hold their own soft mask, images whose soft mask carries a Matte (the
// Matte is a colour of the base space, not of the Indexed one), and images
// whose decoded size exceeds what the conversion handles in memory.
#include <cstdint>

#include "GOVChange.h"
#include "GOVImageFacts.h"

class GOImageInterface;
class XAReportRecordCursor;

class GOVIndexImage : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 2099;
    // The largest decoded image, in bytes, that is scanned for its colours.
    static constexpr int64_t kMaxDecodedSize = int64_t{1} << 30;

    GOVIndexImage();
    GOVIndexImage(const GOVIndexImage& other);
    ~GOVIndexImage() override;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVIndexImage(*this); }
    int32_t GetVersion() const override { return 1; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetUpMessages() override;
    // "Warning" with "Converted image to indexed color space" and the count.
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    // An image XObject placed several times is converted once; every
    // placement shows the result.
    int32_t ChangeImage(GOImage* object) override;
    // 3 when the image was converted, else 0.
    int32_t ChangeImageInterface(GOImageInterface* object) override;

    // The conversion itself, without the filter test: 3 or 0.
    static int32_t ConvertToIndexed(GOImageInterface* image);

private:
    GOVSharedImageResults fResults;
};
