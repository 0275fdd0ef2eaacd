/*
 * Ties the objects of one engine document to the pictures made from them and to the objects
 * written for it. Image, inline image, colour space and coded object lookups go in two steps: a
 * key picks a bucket, then a comparison of the entries decides, so an equal key alone is no match.
 * Registered pictures also go into one flat list, which PictureDataFor searches by source. Picture
 * registrations append without looking for a match, so callers look first; those of written
 * objects look themselves. The hooks at the end are a separate process-wide list, independent of
 * any registry.
 */
#include "DocumentResourceRegistry.h"

#include <zlib.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "DocumentHooks.h"
#include "EmbeddedPictureSource.h"
#include "GBuffer.h"
#include "GInStream.h"
#include "GOImage.h"
#include "GOImageResource.h"
#include "GOInlineImage.h"
#include "PictureData.h"
#include "Separation.h"

namespace KvelDoc {

void DocumentResourceRegistry::Bind(GODocument* document) {
    // Binding the same document again keeps everything. For another one all tables go, since their
    // keys are addresses and their handles belong to the old document; the save count is kept.
    if (document != fDocument) {
        fBindings.clear();
        fImagePictures.clear();
        fInlinePictures.clear();
        fPictures.clear();
        fStreamPictures.clear();
        fColorSpaces.clear();
        fCodedObjects.clear();
    }
    fDocument = document;
}

// Exchanges every field, so the tables travel with the document pointer they were filled for. A
// new table has to be added both here and in Bind.
void DocumentResourceRegistry::Swap(DocumentResourceRegistry& other) {
    std::swap(fDocument, other.fDocument);
    std::swap(fSaves, other.fSaves);
    fBindings.swap(other.fBindings);
    fImagePictures.swap(other.fImagePictures);
    fInlinePictures.swap(other.fInlinePictures);
    fPictures.swap(other.fPictures);
    fStreamPictures.swap(other.fStreamPictures);
    fColorSpaces.swap(other.fColorSpaces);
    fCodedObjects.swap(other.fCodedObjects);
}

std::shared_ptr<void> DocumentResourceRegistry::Find(const void* engineResource) const {
    const auto found = fBindings.find(engineResource);
    return found != fBindings.end() ? found->second : nullptr;
}

void DocumentResourceRegistry::Register(const void* engineResource, const std::shared_ptr<void>& resource) {
    fBindings[engineResource] = resource;
}

namespace {

// The engine keeps one object per PDF object: its identity is the image's.
const void* ImageIdentity(GOImage& image) {
    GOImageResource* resource = image.GetImageResource();
    // Images without a resource all yield null and so share one bucket; IsSameImage then has to
    // tell them apart.
    return resource != nullptr ? static_cast<const void*>(resource->GetObject().GetObjectImp()) : nullptr;
}

uint32_t HashOf(const void* identity) {
    const size_t hash = std::hash<const void*>()(identity);
    // Folds the upper half of a 64-bit hash into the lower: 0x0000000500000003 gives 3 ^ 5 = 6.
    // Different identities can fold to one key, hence the lists in the map.
    return static_cast<uint32_t>(hash ^ (static_cast<uint64_t>(hash) >> 32));
}

// Feeds the encoded data of an inline image to `take` a kilobyte at a time.
template <class Take>
void ReadInlineData(GOInlineImage& image, Take take) {
    std::unique_ptr<GInStream> stream(image.GetEncodedDataStream());
    // Without a stream `take` is never called, which leaves a CRC of 0 and empty data.
    if (!stream) return;
    GBuffer chunk;
    for (;;) {
        const int32_t count = stream->Read(chunk, 1024);
        // A negative count ends the reading just as the end of the data does.
        if (count <= 0) break;
        take(chunk.Data(), static_cast<size_t>(count));
    }
}

}  // namespace

uint32_t DocumentResourceRegistry::InlineImageCrc(GOInlineImage& image) {
    uLong crc = crc32(0L, Z_NULL, 0);
    ReadInlineData(image, [&crc](const uint8_t* bytes, size_t count) {
        // Carrying the CRC from chunk to chunk gives the value of one pass over the whole data, so
        // this key equals the one RegisterInlinePicture computes.
        crc = crc32(crc, bytes, static_cast<uInt>(count));
    });
    return static_cast<uint32_t>(crc);
}

std::vector<uint8_t> DocumentResourceRegistry::InlineImageData(GOInlineImage& image) {
    std::vector<uint8_t> data;
    ReadInlineData(image, [&data](const uint8_t* bytes, size_t count) { data.insert(data.end(), bytes, bytes + count); });
    return data;
}

DocumentResourceRegistry::PicturePointer DocumentResourceRegistry::FindImagePicture(GOImage& image) const {
    const auto found = fImagePictures.find(HashOf(ImageIdentity(image)));
    if (found == fImagePictures.end()) return nullptr;
    for (const PicturePointer& picture : found->second)
        if (picture && picture->GetSource() && picture->GetSource()->IsSameImage(image)) return picture;
    return nullptr;
}

void DocumentResourceRegistry::RegisterImagePicture(GOImage& image, const PicturePointer& picture) {
    if (!picture) return;
    fImagePictures[HashOf(ImageIdentity(image))].push_back(picture);
    fPictures.push_back(picture);
}

DocumentResourceRegistry::PicturePointer DocumentResourceRegistry::FindInlinePicture(GOInlineImage& image) const {
    const auto found = fInlinePictures.find(InlineImageCrc(image));
    if (found == fInlinePictures.end()) return nullptr;
    // The data are read a second time only once the CRC has found a bucket.
    const std::vector<uint8_t> data = InlineImageData(image);
    for (const InlineEntry& entry : found->second)
        if (entry.picture && *entry.data == data && entry.picture->GetSource() &&
            entry.picture->GetSource()->IsSameInlineImage(image))
            return entry.picture;
    return nullptr;
}

void DocumentResourceRegistry::RegisterInlinePicture(GOInlineImage& image, const PicturePointer& picture) {
    if (!picture) return;
    auto data = std::make_shared<const std::vector<uint8_t>>(InlineImageData(image));
    const uint32_t crc = static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), data->data(), static_cast<uInt>(data->size())));
    fInlinePictures[crc].push_back(InlineEntry{data, picture});
    fPictures.push_back(picture);
}

DocumentResourceRegistry::PicturePointer DocumentResourceRegistry::PictureDataFor(const SourcePointer& source) {
    // Compares source pointers, not contents: two equal but separate sources get a picture each.
    for (const PicturePointer& picture : fPictures)
        if (picture && picture->GetSource() == source) return picture;
    PicturePointer made = KvelImg::PictureData::Create(source);
    fPictures.push_back(made);
    return made;
}

DocumentResourceRegistry::PicturePointer DocumentResourceRegistry::SharePicture(const PicturePointer& picture) {
    if (!picture) return picture;
    const auto* embedded = dynamic_cast<const KvelImg::EmbeddedPictureSource*>(picture->GetSource().get());
    if (embedded == nullptr || embedded->GetImageResource() == nullptr) return picture;
    const void* stream = embedded->GetImageResource()->GetObject().GetObjectImp();
    // emplace leaves an existing entry alone: if A was entered for a stream, a later B of that
    // stream returns A.
    return fStreamPictures.emplace(stream, picture).first->second;
}

bool MappingsMatch(const KvelPaint::ChannelMapping& stored, const KvelPaint::ChannelMapping& given) {
    const KvelPaint::PictureChannel storedAll = stored.GetAllValue(), givenAll = given.GetAllValue();
    if (stored.size() != given.size() || storedAll.channel != givenAll.channel) return false;
    // The channels are equal by now. With both at -1, flags 0 and 1 still match; with both at 2
    // they do not.
    if ((storedAll.channel >= 0 || givenAll.channel >= 0) && storedAll.flag != givenAll.flag) return false;
    if (stored.IsSparse() != given.IsSparse()) return false;
    // Looking up only the stored entries is enough, as the sizes were found equal above.
    for (const auto& entry : stored) {
        const auto found = given.Find(entry.GetSeparation());
        if (found == given.end() || found->value.channel != entry.value.channel) return false;
        if ((entry.value.channel >= 0 || found->value.channel >= 0) && found->value.flag != entry.value.flag)
            return false;
    }
    // For a single entry, a differing IsAll matters only when both inks are white; other inks
    // still match.
    if (stored.size() == 1 && stored.IsAll() != given.IsAll()) {
        const bool white = stored.begin()->GetSeparation().GetInkType() == KvelColor::White &&
                           given.begin()->GetSeparation().GetInkType() == KvelColor::White;
        if (white) return false;
    }
    return true;
}

GAObject DocumentResourceRegistry::FindColorSpaceObject(int32_t key, const KvelPaint::ChannelMapping& mapping) const {
    const auto found = fColorSpaces.find(key);
    if (found != fColorSpaces.end())
        for (const ColorSpaceEntry& entry : found->second)
            if (MappingsMatch(entry.mapping, mapping)) return entry.object;
    // The cast selects the constructor taking an implementation pointer; callers test the empty
    // handle with IsValid.
    return GAObject(static_cast<GAObjectImp*>(nullptr));
}

void DocumentResourceRegistry::RegisterColorSpaceObject(int32_t key, const KvelPaint::ChannelMapping& mapping,
                                                        const GAObject& object) {
    // The first object registered for a matching mapping stays; later ones are ignored.
    if (FindColorSpaceObject(key, mapping).IsValid()) return;
    fColorSpaces[key].push_back(ColorSpaceEntry{mapping, object});
}

GAObject DocumentResourceRegistry::FindCodedObject(int32_t key, int32_t value, uint8_t flag) const {
    const auto found = fCodedObjects.find(key);
    if (found != fCodedObjects.end())
        for (const CodedEntry& entry : found->second)
            if (entry.value == value && entry.flag == flag) return entry.object;
    return GAObject(static_cast<GAObjectImp*>(nullptr));
}

void DocumentResourceRegistry::RegisterCodedObject(int32_t key, int32_t value, uint8_t flag, const GAObject& object) {
    if (FindCodedObject(key, value, flag).IsValid()) return;
    fCodedObjects[key].push_back(CodedEntry{value, flag, object});
}

namespace {

std::vector<PreOpenHook>& PreOpenHooks() {
    // Built on first use, so a hook can be registered even during static initialisation.
    static std::vector<PreOpenHook> hooks;
    return hooks;
}

}  // namespace

void RegisterPreOpenHook(const PreOpenHook& hook) { PreOpenHooks().push_back(hook); }
void ClearPreOpenHooks() { PreOpenHooks().clear(); }

bool RunPreOpenHooks(const KvelSys::FileSpec& file, const OpenOptions& options) {
    bool changed = false;
    // Works on a copy, so a hook may register or clear hooks without upsetting the loop; such
    // changes count from the next run.
    const std::vector<PreOpenHook> hooks = PreOpenHooks();
    // The call stands left of the || so that each hook runs even after one has returned true. With
    // results true then false, both run and the outcome is true.
    for (const PreOpenHook& hook : hooks) changed = hook(file, options) || changed;
    return changed;
}

}  // namespace KvelDoc
