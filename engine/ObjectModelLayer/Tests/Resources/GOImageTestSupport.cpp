/*
 * Presents an image resource as an image with a matrix, so that image code can be tested without a
 * page. Reads go through to the current resource, except that a stencil image takes its colour
 * space from fMaskColor. New data never alter the old stream: SetDataAndColorSpace builds a second
 * resource and puts it in place of the first, so pointers to the former resource no longer follow
 * the image. TrickleStream can be put around the samples to deliver them one byte at a time.
 */
#include "GOImageTestSupport.h"

#include <memory>

#include "GAArray.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAShallowCloneStrategy.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GOObjectFactory.h"
#include "GOUniformColorSpace.h"

namespace goimgtest {

ResourceImage::ResourceImage(GOImageResource* resource) : fResource(resource), fTrickle(false) {}

// An image fills the unit square of its own space, so its box is that square under the matrix.
void ResourceImage::GetBoundingBox(GRectBase<double>& out) const {
    out = GRectBase<double>(0, 0, 1, 1);
    out.Transform(fMatrix);
}

GInStream* ResourceImage::GetSampleStream(bool) {
    GInStream* data = fResource->GetStream().GetInStream(true);
    return fTrickle ? new TrickleStream(data) : data;
}

GOColorSpaceResource* ResourceImage::GetColorSpace() {
    if (IsImageMask()) return fMaskColor.GetColorSpace();
    return fResource->GetColorSpace();
}

void ResourceImage::SetColorSpace(GOColorSpaceResource* space) {
    if (IsImageMask()) {
        fMaskColor.SetColorSpace(space);
        return;
    }
    fResource->SetColorSpace(space);
}

// True means that the array comes from the dictionary; false means that defaults were filled in.
// An Indexed space of 8 bits gets 0 and 255, other uniform spaces the range of each component, and
// a space that is not uniform leaves the table empty.
bool ResourceImage::GetDecode(GTable<double>& out) {
    fResource->GetDecode(out);
    if (!out.IsEmpty()) return true;
    if (IsImageMask()) {
        out.Append(0.0);
        out.Append(1.0);
        return false;
    }
    GOColorSpaceResource* space = GetColorSpace();
    if (space->GetColorSpaceType() == GOColorSpaceResource::kIndexed) {
        out.Append(0.0);
        out.Append(static_cast<double>((int64_t(1) << GetBitsPerComponent()) - 1));
        return false;
    }
    GTable<GORange> ranges;
    if (space->IsUniform()) static_cast<GOUniformColorSpace*>(space)->GetRanges(ranges);
    for (int32_t i = 0; i < ranges.Count(); ++i) {
        out.Append(ranges[i].min);
        out.Append(ranges[i].max);
    }
    return false;
}

int64_t ResourceImage::GetEncodedLength() {
    GBuffer stored;
    std::unique_ptr<GInStream> raw(fResource->GetStream().GetInStream(false));
    return ReadAll(*raw).Length();
}

void ResourceImage::SetData(GInStream& data, const GTable<GAFilter>& filters, int32_t width, int32_t height,
                            int32_t components, int32_t bits, bool encoded, bool resetDecode) {
    SetDataAndColorSpace(data, filters, width, height, components, bits, GetColorSpace(), encoded, resetDecode);
}

void ResourceImage::SetDataAndColorSpace(GInStream& data, const GTable<GAFilter>& filters, int32_t width,
                                         int32_t height, int32_t, int32_t bits, GOColorSpaceResource* space,
                                         bool encoded, bool resetDecode) {
    GADict old;
    fResource->GetStream().GetDict(old);
    // The removals below must not reach the dictionary of the old stream, so they work on a
    // shallow clone. The three entries describe the old data and would contradict the new.
    GAObject copy(old);
    GAShallowCloneStrategy shallow;
    copy.Clone(shallow, old.GetDoc());
    const GADict dict(copy);
    dict.Remove(GName("Length"));
    dict.Remove(GName("Filter"));
    dict.Remove(GName("DecodeParms"));
    const GAStream stream(old.GetDoc(), dict, data, filters, encoded ? 1 : 0);
    GSharedObject<GOImageResource> made(new GOImageResource(stream));
    made->SetSize(width, height);
    made->SetBitsPerComponent(bits);
    if (resetDecode) made->SetDecode(GTable<double>());
    if (!made->IsImageMask()) made->SetColorSpace(space);
    // The old resource is held until this point because the space passed in may have come from it.
    fResource = made;
}

// Gives one byte per call however large max is, which exposes callers that expect full reads.
// Returns 0 when nothing is asked for and -1 at the end.
int32_t TrickleStream::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (max <= 0) return 0;
    if (fAt >= fPending.Length()) {
        fAt = 0;
        if (fSource->Read(fPending, 4096) <= 0) {
            fPending.Clear();
            return -1;
        }
    }
    out.AppendByte(fPending[fAt++]);
    return 1;
}

GBuffer Bytes(const std::vector<uint8_t>& bytes) {
    return GBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

GBuffer ReadAll(GInStream& stream) {
    GBuffer all, chunk;
    while (stream.Read(chunk, 65536) > 0) all.Append(chunk);
    return all;
}

}  // namespace goimgtest
