/*
 * Decodes and encodes bare JPEG 2000 codestreams with OpenJPEG, reading and writing through engine
 * streams. OpenJPEG calls back for each read, write, skip and seek, and a Session carries the
 * streams, the position and any failure between those callbacks and the method that started the
 * call. Decode first checks the sizes the codestream declares, then lets OpenJPEG read the header
 * and the samples into an Image that owns the result. For the other direction CreateImage lays out
 * an empty picture, and Encode turns the options into OpenJPEG parameters and writes the picture
 * out. Exceptions raised by a stream are parked in the Session and thrown again once OpenJPEG has
 * returned.
 */
#include "GJPXCodestreamCodec.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstdio>
#include <exception>

#include "GBuffer.h"
#include "GException.h"
#include "GInStream.h"
#include "GJPXEncodeOptions.h"
#include "GOutStream.h"
#include "GTable.h"

namespace {

constexpr int32_t kCodestreamInvalidData = 2452;
constexpr int32_t kCannotWrite = 2460;
constexpr int32_t kLibraryFailure = 2461;
constexpr int32_t kCannotEncode = 2462;

constexpr OPJ_SIZE_T kStreamBufferSize = 1 << 16;
constexpr int32_t kMaxComponents = 16384;

// What OpenJPEG's callbacks report back to the caller of an OpenJPEG call.
struct Session {
    GInStream* input = nullptr;
    GOutStream* output = nullptr;
    // Offset in the target of the codestream's first byte, and the position
    // in the codestream of the next byte (both for output).
    int64_t base = 0;
    // The input callbacks keep it as well, since a backward skip has to be turned into an offset
    // from the start.
    int64_t position = 0;
    bool failed = false;
    // Set when the target took fewer bytes than given, which lets Encode report 2460 instead of
    // the general 2462.
    bool shortWrite = false;
    // An exception that a stream raised inside a callback.
    std::exception_ptr pending;

    // Call this before looking at OpenJPEG's own result: a failure there may be just the
    // consequence of the stream's exception, which would otherwise be replaced by a less exact
    // error. The pointer is cleared first, so an exception is raised once.
    void RethrowPending() {
        if (pending) {
            std::exception_ptr e = pending;
            pending = nullptr;
            std::rethrow_exception(e);
        }
    }
};

void OnError(const char*, void* client) { static_cast<Session*>(client)->failed = true; }
void OnQuiet(const char*, void*) {}

// Fills as much of the request as the source can give. OpenJPEG expects -1, not 0, at the end of
// the data. Nothing may be thrown from here, because the exception would have to cross OpenJPEG's
// C code.
OPJ_SIZE_T ReadCallback(void* buffer, OPJ_SIZE_T n, void* user) {
    Session* session = static_cast<Session*>(user);
    try {
        GBuffer piece;
        OPJ_SIZE_T done = 0;
        while (done < n) {
            // Asking for at most 1 MiB at a time keeps the count within int32_t, whatever size
            // OpenJPEG requests.
            const int32_t ask = static_cast<int32_t>(std::min<OPJ_SIZE_T>(n - done, 1 << 20));
            const int32_t got = session->input->Read(piece, ask);
            if (got <= 0) break;
            std::copy(piece.Data(), piece.Data() + got, static_cast<uint8_t*>(buffer) + done);
            done += static_cast<OPJ_SIZE_T>(got);
        }
        session->position += static_cast<int64_t>(done);
        return done > 0 ? done : static_cast<OPJ_SIZE_T>(-1);
    } catch (...) {
        session->pending = std::current_exception();
        return static_cast<OPJ_SIZE_T>(-1);
    }
}

OPJ_BOOL InputSeekCallback(OPJ_OFF_T offset, void* user) {
    Session* session = static_cast<Session*>(user);
    try {
        if (offset < 0) return OPJ_FALSE;
        // An absolute position is reached by rewinding and skipping forward. If the data end
        // earlier, position records where the stream really stands and the seek fails.
        session->input->Rewind();
        const int64_t done = session->input->Skip(offset);
        session->position = done;
        return done == offset ? OPJ_TRUE : OPJ_FALSE;
    } catch (...) {
        session->pending = std::current_exception();
        return OPJ_FALSE;
    }
}

OPJ_OFF_T InputSkipCallback(OPJ_OFF_T n, void* user) {
    Session* session = static_cast<Session*>(user);
    if (n < 0) {
        // Backwards: there again from the start.
        const int64_t target = session->position + n;
        // At position 100 a skip of -30 becomes a seek to 70, and the return value is the -30 that
        // was asked for.
        if (target < 0 || !InputSeekCallback(target, user)) return -1;
        return n;
    }
    try {
        const int64_t done = session->input->Skip(n);
        session->position += done;
        // A skip cut short by the end of the data returns what was really skipped; one that could
        // not move at all returns -1.
        return (done > 0 || n == 0) ? done : -1;
    } catch (...) {
        session->pending = std::current_exception();
        return -1;
    }
}

OPJ_SIZE_T WriteCallback(void* buffer, OPJ_SIZE_T n, void* user) {
    Session* session = static_cast<Session*>(user);
    try {
        OPJ_SIZE_T done = 0;
        while (done < n) {
            // OpenJPEG counts in size_t but the buffer in int32_t, so large requests go out in
            // pieces of at most 1 GiB.
            const int32_t piece = static_cast<int32_t>(std::min<OPJ_SIZE_T>(n - done, 1 << 30));
            GBuffer view;
            view.Attach(static_cast<const uint8_t*>(buffer) + done, piece);
            const int32_t written = session->output->Write(view);
            if (written != piece) {
                session->shortWrite = true;
                return static_cast<OPJ_SIZE_T>(-1);
            }
            done += static_cast<OPJ_SIZE_T>(piece);
        }
        session->position += static_cast<int64_t>(done);
        return done;
    } catch (...) {
        session->pending = std::current_exception();
        return static_cast<OPJ_SIZE_T>(-1);
    }
}

OPJ_BOOL OutputSeekCallback(OPJ_OFF_T offset, void* user) {
    Session* session = static_cast<Session*>(user);
    try {
        if (offset < 0) return OPJ_FALSE;
        session->output->Rewind();
        // OpenJPEG counts from the start of the codestream, the target from its own start. With a
        // base of 85, offset 10 is byte 95 of the target. The target must therefore support Rewind
        // followed by Skip over what it already holds.
        const int64_t target = session->base + offset;
        if (session->output->Skip(target) != target) return OPJ_FALSE;
        session->position = offset;
        return OPJ_TRUE;
    } catch (...) {
        session->pending = std::current_exception();
        return OPJ_FALSE;
    }
}

OPJ_OFF_T OutputSkipCallback(OPJ_OFF_T n, void* user) {
    Session* session = static_cast<Session*>(user);
    // A relative move in either direction becomes a seek to an offset in the codestream; one
    // before its first byte is refused.
    const int64_t target = session->position + n;
    if (target < 0 || !OutputSeekCallback(target, user)) return -1;
    return n;
}

// Frees what OpenJPEG allocated, whichever way the scope is left.
struct CodecScope {
    opj_codec_t* codec = nullptr;
    opj_stream_t* stream = nullptr;
    ~CodecScope() {
        if (stream) opj_stream_destroy(stream);
        if (codec) opj_destroy_codec(codec);
    }
};

// The library keeps the address of the session, which must therefore live as long as the codec.
void QuietHandlers(opj_codec_t* codec, Session& session) {
    opj_set_error_handler(codec, OnError, &session);
    opj_set_warning_handler(codec, OnQuiet, &session);
    opj_set_info_handler(codec, OnQuiet, &session);
}

// Repeats short reads until n bytes are there; a smaller count means the stream has ended.
int32_t ReadFully(GInStream& in, uint8_t* bytes, int32_t n) {
    GBuffer piece;
    int32_t done = 0;
    while (done < n) {
        const int32_t got = in.Read(piece, n - done);
        if (got <= 0) break;
        std::copy(piece.Data(), piece.Data() + got, bytes + done);
        done += got;
    }
    return done;
}

uint32_t JPXGet16(const uint8_t* p) { return (static_cast<uint32_t>(p[0]) << 8) | p[1]; }
uint32_t JPXGet32(const uint8_t* p) { return (JPXGet16(p) << 16) | JPXGet16(p + 2); }
uint64_t CeilDiv(uint64_t a, uint64_t b) { return (a + b - 1) / b; }

// Clearing the lowest set bit leaves 0 for a power of two: 64 & 63 is 0, but 48 & 47 is 32.
bool IsPowerOfTwo(int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

GJPXCodestreamCodec::Image::~Image() { Reset(nullptr); }

void GJPXCodestreamCodec::Image::Reset(opj_image_t* image) {
    // Passing the image already held must not destroy it, as it stays in use.
    if (fImage && fImage != image) opj_image_destroy(fImage);
    fImage = image;
}

void GJPXCodestreamCodec::CheckDeclaredSize(GInStream& codestream, int64_t length) {
    // The image and tile sizes of the SIZ segment, checked before OpenJPEG
    // allocates anything for them.
    uint8_t head[6];
    // A codestream must open with the SOC marker (0xFF4F) directly followed by the SIZ marker
    // (0xFF51).
    if (ReadFully(codestream, head, 6) < 6 || JPXGet16(head) != 0xFF4F || JPXGet16(head + 2) != 0xFF51) {
        throw GSimpleException(kCodestreamInvalidData);
    }
    const uint32_t segment = JPXGet16(head + 4);
    // The segment length counts its own two bytes but not the marker. The fixed fields take 38
    // bytes and each component 3, so 41 is the least, for a single component.
    if (segment < 41) throw GSimpleException(kCodestreamInvalidData);
    GBuffer siz;
    siz.SetLength(static_cast<int32_t>(segment - 2));
    if (ReadFully(codestream, siz.Data(), siz.Length()) < siz.Length()) throw GSimpleException(kCodestreamInvalidData);
    // The buffer begins behind the length field, with the two capability bytes, so the sizes start
    // at offset 2 and the component entries at 36.
    const uint8_t* p = siz.Data();
    const uint64_t x1 = JPXGet32(p + 2), y1 = JPXGet32(p + 6), x0 = JPXGet32(p + 10), y0 = JPXGet32(p + 14);
    const uint64_t tileWidth = JPXGet32(p + 18), tileHeight = JPXGet32(p + 22);
    const uint64_t tileX0 = JPXGet32(p + 26), tileY0 = JPXGet32(p + 30);
    const uint32_t components = JPXGet16(p + 34);
    // Besides refusing empty images and tiles, these tests protect the arithmetic below: the
    // differences cannot wrap, no tile size divides by zero, and every component entry lies inside
    // the buffer.
    if (x1 <= x0 || y1 <= y0 || tileWidth == 0 || tileHeight == 0 || tileX0 > x0 || tileY0 > y0 ||
        components == 0 || components > static_cast<uint32_t>(kMaxComponents) ||
        static_cast<uint32_t>(siz.Length()) < 36 + 3 * components) {
        throw GSimpleException(kCodestreamInvalidData);
    }
    const uint64_t tiles = CeilDiv(x1 - tileX0, tileWidth) * CeilDiv(y1 - tileY0, tileHeight);
    // Tiles times components is what is limited. With 1000 columns in tiles of 256 there are 4
    // tiles across. Dividing the limit instead of multiplying the count avoids an overflow.
    if (tiles > static_cast<uint64_t>(kMaxTileComponents) / components) throw GSimpleException(kCodestreamInvalidData);

    uint64_t samples = 0;
    for (uint32_t c = 0; c < components; ++c) {
        const uint64_t dx = p[36 + 3 * c + 1], dy = p[36 + 3 * c + 2];
        if (dx == 0 || dy == 0) throw GSimpleException(kCodestreamInvalidData);
        // A component has the grid columns that are multiples of its sampling step. From 1 up to 5
        // with step 2 this gives 3 - 1 = 2, namely columns 2 and 4.
        const uint64_t w = CeilDiv(x1, dx) - CeilDiv(x0, dx);
        const uint64_t h = CeilDiv(y1, dy) - CeilDiv(y0, dy);
        // Each factor is below 2^32, so one product fits; the sum stops at
        // the ceiling.
        samples += w * h;
        // The product is tested by itself too, because adding a huge one could wrap the sum back
        // to a small value.
        if (w * h > static_cast<uint64_t>(kSampleCeiling) || samples > static_cast<uint64_t>(kSampleCeiling)) {
            throw GSimpleException(kCodestreamInvalidData);
        }
    }
    // The samples allowed grow with the length of the codestream, up to the ceiling, so a few
    // header bytes cannot make OpenJPEG allocate an enormous image. Short codestreams may still
    // declare up to kSampleFloor. The division in the condition keeps the multiplication from
    // overflowing.
    const int64_t proven = length > kSampleCeiling / kSamplesPerByte ? kSampleCeiling : length * kSamplesPerByte;
    if (static_cast<int64_t>(samples) > std::max(kSampleFloor, proven)) throw GSimpleException(kCodestreamInvalidData);
}

void GJPXCodestreamCodec::Decode(GInStream& codestream, int64_t length, Image& out) {
    out.Reset(nullptr);
    codestream.Rewind();
    CheckDeclaredSize(codestream, length);
    // The check has consumed the start of the codestream, and OpenJPEG must see it from the first
    // byte.
    codestream.Rewind();

    // Declared before the scope and so destroyed after it: the codec and the stream hold its
    // address.
    Session session;
    session.input = &codestream;
    CodecScope scope;
    scope.codec = opj_create_decompress(OPJ_CODEC_J2K);
    if (!scope.codec) throw GSimpleException(kLibraryFailure);
    QuietHandlers(scope.codec, session);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(scope.codec, &parameters)) throw GSimpleException(kLibraryFailure);

    scope.stream = opj_stream_create(kStreamBufferSize, OPJ_TRUE);
    if (!scope.stream) throw GSimpleException(kLibraryFailure);
    opj_stream_set_user_data(scope.stream, &session, nullptr);
    // OpenJPEG cannot find out the length of a stream that is served by callbacks, so it has to be
    // told.
    opj_stream_set_user_data_length(scope.stream, static_cast<OPJ_UINT64>(length));
    opj_stream_set_read_function(scope.stream, ReadCallback);
    opj_stream_set_skip_function(scope.stream, InputSkipCallback);
    opj_stream_set_seek_function(scope.stream, InputSeekCallback);

    opj_image_t* image = nullptr;
    const OPJ_BOOL headerRead = opj_read_header(scope.stream, scope.codec, &image);
    // Ownership passes before any check can throw. When decoding fails later, out still holds this
    // image, perhaps without all its samples.
    out.Reset(image);
    session.RethrowPending();
    if (!headerRead || !image) throw GSimpleException(kCodestreamInvalidData);

    // OpenJPEG tolerates a tile-part more than its header declares (the last
    // tile-part's index equal to the declared count) by itself.
    const bool decoded = opj_decode(scope.codec, scope.stream, image) && opj_end_decompress(scope.codec, scope.stream);
    session.RethrowPending();
    if (!decoded) throw GSimpleException(kCodestreamInvalidData);
    // Decoding can succeed and yet leave a component without samples; this check lets callers rely
    // on the data of every component.
    for (OPJ_UINT32 c = 0; c < image->numcomps; ++c) {
        if (!image->comps[c].data) throw GSimpleException(kCodestreamInvalidData);
    }
}

// Lays out unsigned components of equal size, with 1 to 16 bits per sample. No samples are written
// here; they have to be filled in before Encode is of use.
void GJPXCodestreamCodec::CreateImage(int32_t components, uint32_t width, uint32_t height, int32_t bitDepth,
                                      const GJPXEncodeOptions& options, Image& out) {
    out.Reset(nullptr);
    if (components <= 0 || components > kMaxComponents || width == 0 || height == 0 || bitDepth <= 0 ||
        bitDepth > 16 || options.imageAreaX < 0 || options.imageAreaY < 0 ||
        static_cast<uint64_t>(options.imageAreaX) + width > UINT32_MAX ||
        static_cast<uint64_t>(options.imageAreaY) + height > UINT32_MAX ||
        static_cast<uint64_t>(width) * height * static_cast<uint64_t>(components) >
            static_cast<uint64_t>(kSampleCeiling)) {
        throw GSimpleException(kCannotEncode);
    }
    GTable<opj_image_cmptparm_t> parameters;
    parameters.SetCount(components);
    for (int32_t c = 0; c < components; ++c) {
        opj_image_cmptparm_t& p = parameters[c];
        p.dx = 1;
        p.dy = 1;
        p.w = width;
        p.h = height;
        p.x0 = static_cast<OPJ_UINT32>(options.imageAreaX);
        p.y0 = static_cast<OPJ_UINT32>(options.imageAreaY);
        p.prec = static_cast<OPJ_UINT32>(bitDepth);
        p.sgnd = 0;
    }
    opj_image_t* image = opj_image_create(static_cast<OPJ_UINT32>(components), parameters.Data(), OPJ_CLRSPC_UNKNOWN);
    if (!image) throw GSimpleException(kCannotEncode);
    // Creating the image does not set its area on the reference grid. With an offset of 10 and a
    // width of 100 it runs from 10 to 110; the check above made sure that this sum fits in 32
    // bits. Encode compares the tile origin with these values.
    image->x0 = static_cast<OPJ_UINT32>(options.imageAreaX);
    image->y0 = static_cast<OPJ_UINT32>(options.imageAreaY);
    image->x1 = image->x0 + width;
    image->y1 = image->y0 + height;
    out.Reset(image);
}

// The target must already stand at base: the first bytes go wherever it is, while later seeks are
// worked out from base. All options are checked before OpenJPEG gets to write.
void GJPXCodestreamCodec::Encode(const Image& image, const GJPXEncodeOptions& options, GOutStream& target,
                                 int64_t base) {
    opj_image_t* picture = image.Get();
    if (!picture) throw GSimpleException(kCannotEncode);

    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);

    // Rate: a fraction of the uncompressed size for the last layer, and the
    // layers below it; OpenJPEG takes compression ratios (0: no limit).
    const int32_t layers = options.layerRates.Count() + 1;
    // OpenJPEG's table of rates has 100 entries, and the last layer needs one of them.
    if (layers > 100) throw GSimpleException(kCannotEncode);
    for (int32_t i = 0; i < layers - 1; ++i) {
        const double rate = options.layerRates[i];
        // Put as a negation so that a NaN is refused as well as zero and negative rates.
        if (!(rate > 0.0)) throw GSimpleException(kCannotEncode);
        // A rate of 0.25 becomes the ratio 4; rates of 1 and above become 0, which sets no limit.
        parameters.tcp_rates[i] = rate >= 1.0 ? 0.0f : static_cast<float>(1.0 / rate);
    }
    if (!(options.rate > 0.0)) throw GSimpleException(kCannotEncode);
    parameters.tcp_rates[layers - 1] = options.rate >= 1.0 ? 0.0f : static_cast<float>(1.0 / options.rate);
    parameters.tcp_numlayers = layers;
    // Makes OpenJPEG allocate the layers by the rates above.
    parameters.cp_disto_alloc = 1;

    // Mode 0 selects the reversible wavelet transform, any other value the irreversible one.
    parameters.irreversible = options.mode != 0 ? 1 : 0;
    if (options.progression < GJPXEncodeOptions::kLRCP || options.progression > GJPXEncodeOptions::kCPRL) {
        throw GSimpleException(kCannotEncode);
    }
    // The orders are numbered alike.
    parameters.prog_order = static_cast<OPJ_PROG_ORDER>(options.progression);

    // The tile grid may not start to the right of or below the image. The sign tests come first,
    // since a negative value would turn into a huge one in the unsigned comparison.
    if (options.tileWidth <= 0 || options.tileHeight <= 0 || options.tileGridX < 0 || options.tileGridY < 0 ||
        static_cast<uint32_t>(options.tileGridX) > picture->x0 ||
        static_cast<uint32_t>(options.tileGridY) > picture->y0) {
        throw GSimpleException(kCannotEncode);
    }
    // Without this flag OpenJPEG ignores the tile size and codes the picture as a single tile.
    parameters.tile_size_on = OPJ_TRUE;
    parameters.cp_tx0 = options.tileGridX;
    parameters.cp_ty0 = options.tileGridY;
    parameters.cp_tdx = options.tileWidth;
    parameters.cp_tdy = options.tileHeight;

    if (options.resolutionLevels < 1 || options.resolutionLevels > OPJ_J2K_MAXRLVLS) {
        throw GSimpleException(kCannotEncode);
    }
    // OpenJPEG refuses more levels than the nominal tile size allows (each
    // level halves it); fewer levels there lose nothing, as the smaller
    // bands would be empty.
    const uint32_t tileSide = static_cast<uint32_t>(std::min(options.tileWidth, options.tileHeight));
    // For tiles of 20 by 64 and 6 levels, 1 << 5 is 32 and exceeds 20, so 5 levels remain, as 16
    // fits.
    int32_t levels = options.resolutionLevels;
    while (levels > 1 && (uint64_t(1) << (levels - 1)) > tileSide) --levels;
    parameters.numresolution = levels;

    if (!IsPowerOfTwo(options.precinctWidth) || !IsPowerOfTwo(options.precinctHeight) ||
        options.precinctWidth > 32768 || options.precinctHeight > 32768) {
        throw GSimpleException(kCannotEncode);
    }
    // 32768 is the size that applies when a codestream declares no precincts, so it needs no
    // entries.
    if (options.precinctWidth != 32768 || options.precinctHeight != 32768) {
        // The same precinct size at every resolution.
        parameters.csty |= 0x01;
        // Uses the reduced level count, so this must come after the loop that lowers it; one entry
        // is filled for each resolution.
        parameters.res_spec = levels;
        for (int32_t i = 0; i < levels; ++i) {
            parameters.prcw_init[i] = options.precinctWidth;
            parameters.prch_init[i] = options.precinctHeight;
        }
    }
    // The area is limited too: 64 by 64 and 1024 by 4 both reach 4096 and pass, 128 by 64 is
    // refused. The product is formed last, when both sides are known to be at most 1024.
    if (!IsPowerOfTwo(options.codeBlockWidth) || !IsPowerOfTwo(options.codeBlockHeight) ||
        options.codeBlockWidth < 4 || options.codeBlockHeight < 4 || options.codeBlockWidth > 1024 ||
        options.codeBlockHeight > 1024 || options.codeBlockWidth * options.codeBlockHeight > 4096) {
        throw GSimpleException(kCannotEncode);
    }
    parameters.cblockw_init = options.codeBlockWidth;
    parameters.cblockh_init = options.codeBlockHeight;

    // The transform mixes the first three components, so with fewer it stays off even when it is
    // asked for.
    parameters.tcp_mct = (options.multiComponentTransform && picture->numcomps >= 3) ? 1 : 0;
    // Added to the flags, not assigned, because the precinct bit may already be set.
    if (options.sop) parameters.csty |= 0x02;
    if (options.eph) parameters.csty |= 0x04;
    // Each option is one bit of the code-block style, and they combine freely: lazy with termall
    // gives 0x05.
    int32_t style = 0;
    if (options.lazy) style |= 0x01;
    if (options.resetprob) style |= 0x02;
    if (options.termall) style |= 0x04;
    if (options.vcausal) style |= 0x08;
    if (options.pterm) style |= 0x10;
    if (options.segsym) style |= 0x20;
    parameters.mode = style;
    // The codestream stores the guard bits in a field of three bits, hence the limit of 7.
    if (options.guardBits < 0 || options.guardBits > 7) throw GSimpleException(kCannotEncode);

    Session session;
    session.output = &target;
    session.base = base;
    CodecScope scope;
    scope.codec = opj_create_compress(OPJ_CODEC_J2K);
    if (!scope.codec) throw GSimpleException(kLibraryFailure);
    QuietHandlers(scope.codec, session);
    if (!opj_setup_encoder(scope.codec, &parameters, picture)) throw GSimpleException(kCannotEncode);
    char guard[32];
    std::snprintf(guard, sizeof guard, "GUARD_BITS=%d", static_cast<int>(options.guardBits));
    const char* const extra[] = {guard, nullptr};
    // OpenJPEG accepts extra options only after the encoder is set up and before compression
    // starts, as a list ended by a null pointer.
    if (!opj_encoder_set_extra_options(scope.codec, extra)) throw GSimpleException(kCannotEncode);

    scope.stream = opj_stream_create(kStreamBufferSize, OPJ_FALSE);
    if (!scope.stream) throw GSimpleException(kLibraryFailure);
    opj_stream_set_user_data(scope.stream, &session, nullptr);
    opj_stream_set_write_function(scope.stream, WriteCallback);
    opj_stream_set_skip_function(scope.stream, OutputSkipCallback);
    opj_stream_set_seek_function(scope.stream, OutputSeekCallback);

    // The chain stops at the first step that fails. The last step belongs to the result, because
    // it completes the codestream and flushes what is still buffered.
    const bool encoded = opj_start_compress(scope.codec, picture, scope.stream) &&
                         opj_encode(scope.codec, scope.stream) && opj_end_compress(scope.codec, scope.stream);
    // From the most exact cause to the most general: the target's own exception, then a short
    // write, then a plain refusal by OpenJPEG.
    session.RethrowPending();
    if (session.shortWrite) throw GSimpleException(kCannotWrite);
    if (!encoded) throw GSimpleException(kCannotEncode);
}
