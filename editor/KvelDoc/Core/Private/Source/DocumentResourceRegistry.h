#pragma once
// The document's resource cache: the binding of an engine document's
// resources to their editable counterparts, so that one PDF image read
// twice is one picture, one picture source is wrapped once, and a colour
// space or another small object written for the same values is written once
// and reused. One per document, bound to the engine document that is
// loaded, told after each save, exchanged with another document's when
// their contents are swapped, and replaced when the document reverts.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "GAObject.h"
#include "PicturePaint.h"

class GODocument;
class GOImage;
class GOInlineImage;

namespace KvelImg {
class PictureData;
class PictureSource;
}  // namespace KvelImg

namespace KvelDoc {

class DocumentResourceRegistry {
public:
    using PicturePointer = std::shared_ptr<KvelImg::PictureData>;
    using SourcePointer = std::shared_ptr<KvelImg::PictureSource>;

    DocumentResourceRegistry() = default;
    DocumentResourceRegistry(const DocumentResourceRegistry&) = delete;
    DocumentResourceRegistry& operator=(const DocumentResourceRegistry&) = delete;

    // Another engine document drops the bindings of the previous one.
    void Bind(GODocument* document);
    GODocument* GetDocument() const { return fDocument; }
    // After a save the engine's resources are those written: the bindings
    // stay, and the count of saves tells users that they were rewritten.
    void DidSave() { ++fSaves; }
    int32_t GetSaveCount() const { return fSaves; }
    void Swap(DocumentResourceRegistry& other);

    // The editable resource bound to an engine resource, or null.
    std::shared_ptr<void> Find(const void* engineResource) const;
    void Register(const void* engineResource, const std::shared_ptr<void>& resource);
    size_t GetCount() const { return fBindings.size(); }

    // The picture registered for an image XObject whose picture source
    // (with alpha) is the same as one made for `image` now; null otherwise.
    PicturePointer FindImagePicture(GOImage& image) const;
    // Entered under the image's key and appended to the picture list.
    void RegisterImagePicture(GOImage& image, const PicturePointer& picture);
    // The same for inline images. They are keyed by the CRC-32 of their
    // encoded data; a CRC says nothing certain, so the data themselves are
    // compared before a picture is shared.
    PicturePointer FindInlinePicture(GOInlineImage& image) const;
    void RegisterInlinePicture(GOInlineImage& image, const PicturePointer& picture);
    // The picture of the list whose source is this very object, else a new
    // one made for it (and listed).
    PicturePointer PictureDataFor(const SourcePointer& source);
    // The first picture registered for the engine stream a picture was read
    // from (the given one when it is the first); a picture not read from an
    // engine image is its own.
    PicturePointer SharePicture(const PicturePointer& picture);
    size_t GetPictureCount() const { return fPictures.size(); }

    // A colour space written for a channel mapping, under a key the writer
    // chooses; an empty handle when none matches (see MappingsMatch).
    GAObject FindColorSpaceObject(int32_t key, const KvelPaint::ChannelMapping& mapping) const;
    // Appended unless a matching entry exists.
    void RegisterColorSpaceObject(int32_t key, const KvelPaint::ChannelMapping& mapping, const GAObject& object);
    // Another written object, under a key with a value and a flag matched
    // exactly.
    GAObject FindCodedObject(int32_t key, int32_t value, uint8_t flag) const;
    void RegisterCodedObject(int32_t key, int32_t value, uint8_t flag, const GAObject& object);

    // The CRC-32 of the zlib and PKZIP formats of an inline image's encoded
    // data, and those data.
    static uint32_t InlineImageCrc(GOInlineImage& image);
    static std::vector<uint8_t> InlineImageData(GOInlineImage& image);

private:
    struct InlineEntry {
        std::shared_ptr<const std::vector<uint8_t>> data;
        PicturePointer picture;
    };
    struct ColorSpaceEntry {
        KvelPaint::ChannelMapping mapping;
        GAObject object;
    };
    struct CodedEntry {
        int32_t value;
        uint8_t flag;
        GAObject object;
    };

    GODocument* fDocument = nullptr;
    int32_t fSaves = 0;
    std::map<const void*, std::shared_ptr<void>> fBindings;
    std::map<uint32_t, std::vector<PicturePointer>> fImagePictures;
    std::map<uint32_t, std::vector<InlineEntry>> fInlinePictures;
    std::vector<PicturePointer> fPictures;
    std::map<const void*, PicturePointer> fStreamPictures;
    std::map<int32_t, std::vector<ColorSpaceEntry>> fColorSpaces;
    std::map<int32_t, std::vector<CodedEntry>> fCodedObjects;
};

// Whether a colour space written for `stored` serves `given`: the same
// entries (a separation of the one found in the other with the same channel,
// the flag compared only where a channel is set) and attributes; a single
// white ink with and without the registration flag differs. An entry without
// a separation raises the colour list's std::runtime_error.
bool MappingsMatch(const KvelPaint::ChannelMapping& stored, const KvelPaint::ChannelMapping& given);

}  // namespace KvelDoc
