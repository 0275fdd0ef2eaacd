#include "GImageBitExpander.h"

#include <algorithm>

#include "GBitExpander.h"
#include "GException.h"

namespace {
bool ValidBits(int32_t bits) {
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 32;
}
}  // namespace

GImageBitExpander::GImageBitExpander(GInStream& source, const GSizeBase<int32_t>& size, int32_t components,
                                     int32_t bits)
    : GFilterInStream(source), fWidth(size.width), fHeight(size.height), fComponents(components), fBits(bits),
      fRowSamples(0), fPadding(0), fRowPosition(0), fInput(nullptr) {
    Init();
}

GImageBitExpander::GImageBitExpander(GInStream* source, const GSizeBase<int32_t>& size, int32_t components,
                                     int32_t bits)
    : GFilterInStream(source), fWidth(size.width), fHeight(size.height), fComponents(components), fBits(bits),
      fRowSamples(0), fPadding(0), fRowPosition(0), fInput(nullptr) {
    Init();
}

GImageBitExpander::GImageBitExpander(GInStream* input, const GImageBitExpander& model)
    : GFilterInStream(input), fWidth(model.fWidth), fHeight(model.fHeight), fComponents(model.fComponents),
      fBits(model.fBits), fRowSamples(model.fRowSamples), fPadding(model.fPadding),
      fRowPosition(model.fRowPosition), fInput(nullptr) {}

GImageBitExpander::~GImageBitExpander() {}

void GImageBitExpander::Init() {
    if (fWidth < 1 || fHeight < 0 || fComponents < 1 || !ValidBits(fBits)) throw GSimpleException(2452);
    fRowSamples = int64_t{fWidth} * fComponents;
    if (fBits < 8) {
        // Borrows the source: this object's base deletes it when it was adopted.
        fExpander.reset(new GBitExpander(Source(), fBits));
        fInput = fExpander.get();
        const int64_t rowBits = fRowSamples * fBits;
        fPadding = ((8 - rowBits % 8) % 8) / fBits;
    }
}

GInStream* GImageBitExpander::Clone() {
    std::unique_ptr<GInStream> input(Input().Clone());
    if (!input) return nullptr;
    GImageBitExpander* clone = new GImageBitExpander(input.get(), *this);
    input.release();
    return clone;
}

int32_t GImageBitExpander::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (max <= 0) return -1;
    PrepareOutput(out, 0);
    while (out.Length() < max) {
        // Rows that end on a byte boundary need nothing taken out: read
        // across them.
        const int64_t wanted =
            fPadding == 0 ? max - out.Length() : std::min<int64_t>(fRowSamples - fRowPosition, max - out.Length());
        const int32_t got = Input().Read(fPiece, static_cast<int32_t>(wanted));
        if (got <= 0) break;
        out.Append(fPiece.Data(), got);
        if (fPadding == 0) continue;
        fRowPosition += got;
        if (fRowPosition >= fRowSamples) {
            ReadAndDiscard(Input(), fPadding, 8);
            fRowPosition = 0;
        }
    }
    return out.Length() > 0 ? out.Length() : -1;
}

void GImageBitExpander::Rewind() {
    Input().Rewind();
    fRowPosition = 0;
}
