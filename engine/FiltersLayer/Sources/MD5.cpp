/*
 * Computes MD5 digests over a running context: MD5Init sets it up, MD5Update takes input in pieces
 * of any size, and MD5Final pads, writes the result and wipes the context, so another digest needs
 * MD5Init again. MD5Update gathers partial blocks in the context's buffer and passes each full 64
 * bytes to Transform, which folds them into the four state words. The whole-buffer and stream
 * functions run this sequence on a local context and deliver raw bytes or, through ToHex, text.
 */
#include "MD5.h"

#include <cstring>
#include <string.h>

#include "GBuffer.h"
#include "GInStream.h"

namespace {

// Piece size of the stream digests.
constexpr int32_t kMD5StreamPiece = 1024;

// Where a bit of x is 1 the result takes y's bit, elsewhere z's.
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// The count must stay within 1 to 31, since shifting a 32-bit word by 32 is undefined; the steps
// below pass 4 to 23.
inline uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Changes only a; the calls rotate the argument order, so the word just written serves as b in the
// next step. Sums wrap modulo 2^32.
template <uint32_t (*Fn)(uint32_t, uint32_t, uint32_t)>
inline void Step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac) {
    a += Fn(b, c, d) + x + ac;
    a = RotateLeft(a, s) + b;
}

void Transform(uint32_t state[4], const uint8_t block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) {
        const uint8_t* p = block + 4 * i;
        // Assembled byte by byte, low byte first, so that neither the machine's byte order nor the
        // block's alignment matters: 01 02 03 04 becomes 0x04030201.
        x[i] = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

    Step<F>(a, b, c, d, x[0], 7, 0xd76aa478);
    Step<F>(d, a, b, c, x[1], 12, 0xe8c7b756);
    Step<F>(c, d, a, b, x[2], 17, 0x242070db);
    Step<F>(b, c, d, a, x[3], 22, 0xc1bdceee);
    Step<F>(a, b, c, d, x[4], 7, 0xf57c0faf);
    Step<F>(d, a, b, c, x[5], 12, 0x4787c62a);
    Step<F>(c, d, a, b, x[6], 17, 0xa8304613);
    Step<F>(b, c, d, a, x[7], 22, 0xfd469501);
    Step<F>(a, b, c, d, x[8], 7, 0x698098d8);
    Step<F>(d, a, b, c, x[9], 12, 0x8b44f7af);
    Step<F>(c, d, a, b, x[10], 17, 0xffff5bb1);
    Step<F>(b, c, d, a, x[11], 22, 0x895cd7be);
    Step<F>(a, b, c, d, x[12], 7, 0x6b901122);
    Step<F>(d, a, b, c, x[13], 12, 0xfd987193);
    Step<F>(c, d, a, b, x[14], 17, 0xa679438e);
    Step<F>(b, c, d, a, x[15], 22, 0x49b40821);

    // Words are now taken five apart modulo 16: 1, 6, 11, 0 and so on. The next two rounds step by
    // three from 5 and by seven from 0.
    Step<G>(a, b, c, d, x[1], 5, 0xf61e2562);
    Step<G>(d, a, b, c, x[6], 9, 0xc040b340);
    Step<G>(c, d, a, b, x[11], 14, 0x265e5a51);
    Step<G>(b, c, d, a, x[0], 20, 0xe9b6c7aa);
    Step<G>(a, b, c, d, x[5], 5, 0xd62f105d);
    Step<G>(d, a, b, c, x[10], 9, 0x02441453);
    Step<G>(c, d, a, b, x[15], 14, 0xd8a1e681);
    Step<G>(b, c, d, a, x[4], 20, 0xe7d3fbc8);
    Step<G>(a, b, c, d, x[9], 5, 0x21e1cde6);
    Step<G>(d, a, b, c, x[14], 9, 0xc33707d6);
    Step<G>(c, d, a, b, x[3], 14, 0xf4d50d87);
    Step<G>(b, c, d, a, x[8], 20, 0x455a14ed);
    Step<G>(a, b, c, d, x[13], 5, 0xa9e3e905);
    Step<G>(d, a, b, c, x[2], 9, 0xfcefa3f8);
    Step<G>(c, d, a, b, x[7], 14, 0x676f02d9);
    Step<G>(b, c, d, a, x[12], 20, 0x8d2a4c8a);

    Step<H>(a, b, c, d, x[5], 4, 0xfffa3942);
    Step<H>(d, a, b, c, x[8], 11, 0x8771f681);
    Step<H>(c, d, a, b, x[11], 16, 0x6d9d6122);
    Step<H>(b, c, d, a, x[14], 23, 0xfde5380c);
    Step<H>(a, b, c, d, x[1], 4, 0xa4beea44);
    Step<H>(d, a, b, c, x[4], 11, 0x4bdecfa9);
    Step<H>(c, d, a, b, x[7], 16, 0xf6bb4b60);
    Step<H>(b, c, d, a, x[10], 23, 0xbebfbc70);
    Step<H>(a, b, c, d, x[13], 4, 0x289b7ec6);
    Step<H>(d, a, b, c, x[0], 11, 0xeaa127fa);
    Step<H>(c, d, a, b, x[3], 16, 0xd4ef3085);
    Step<H>(b, c, d, a, x[6], 23, 0x04881d05);
    Step<H>(a, b, c, d, x[9], 4, 0xd9d4d039);
    Step<H>(d, a, b, c, x[12], 11, 0xe6db99e5);
    Step<H>(c, d, a, b, x[15], 16, 0x1fa27cf8);
    Step<H>(b, c, d, a, x[2], 23, 0xc4ac5665);

    Step<I>(a, b, c, d, x[0], 6, 0xf4292244);
    Step<I>(d, a, b, c, x[7], 10, 0x432aff97);
    Step<I>(c, d, a, b, x[14], 15, 0xab9423a7);
    Step<I>(b, c, d, a, x[5], 21, 0xfc93a039);
    Step<I>(a, b, c, d, x[12], 6, 0x655b59c3);
    Step<I>(d, a, b, c, x[3], 10, 0x8f0ccc92);
    Step<I>(c, d, a, b, x[10], 15, 0xffeff47d);
    Step<I>(b, c, d, a, x[1], 21, 0x85845dd1);
    Step<I>(a, b, c, d, x[8], 6, 0x6fa87e4f);
    Step<I>(d, a, b, c, x[15], 10, 0xfe2ce6e0);
    Step<I>(c, d, a, b, x[6], 15, 0xa3014314);
    Step<I>(b, c, d, a, x[13], 21, 0x4e0811a1);
    Step<I>(a, b, c, d, x[4], 6, 0xf7537e82);
    Step<I>(d, a, b, c, x[11], 10, 0xbd3af235);
    Step<I>(c, d, a, b, x[2], 15, 0x2ad7d2bb);
    Step<I>(b, c, d, a, x[9], 21, 0xeb86d391);

    // Adding to the old state instead of replacing it chains this block to the ones before.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    // The block may be secret input (key derivation hashes passwords).
    explicit_bzero(x, sizeof x);
}

void ToHex(const uint8_t digest[16], GBuffer& out) {
    static const char kDigits[] = "0123456789abcdef";
    char text[32];
    for (int i = 0; i < 16; ++i) {
        text[2 * i] = kDigits[digest[i] >> 4];
        text[2 * i + 1] = kDigits[digest[i] & 0x0f];
    }
    out.Assign(text, 32);
}

void StreamDigest(GInStream& in, uint8_t digest[16]) {
    MD5Context context;
    MD5Init(context);
    GBuffer piece;
    for (;;) {
        // A count of zero does not end the stream here; only a negative one stops the loop.
        const int32_t n = in.Read(piece, kMD5StreamPiece);
        if (n < 0) break;
        if (n > 0) MD5Update(context, piece.Data(), static_cast<uint32_t>(n));
    }
    MD5Final(digest, context);
}

}  // namespace

void MD5Init(MD5Context& context) {
    context.count[0] = 0;
    context.count[1] = 0;
    context.state[0] = 0x67452301;
    context.state[1] = 0xefcdab89;
    context.state[2] = 0x98badcfe;
    context.state[3] = 0x10325476;
}

void MD5Update(MD5Context& context, const void* data, uint32_t length) {
    const auto* input = static_cast<const uint8_t*>(data);
    // Bytes already waiting in the buffer, worked out before the count below moves on.
    uint32_t index = (context.count[0] >> 3) & 0x3f;
    const uint32_t bitsLow = length << 3;
    context.count[0] += bitsLow;
    // A sum smaller than what was added means the low word wrapped, so one is carried.
    if (context.count[0] < bitsLow) ++context.count[1];
    // The three bits that the shift by 3 pushed out belong to the high word.
    context.count[1] += length >> 29;

    const uint32_t partLength = 64 - index;
    uint32_t i = 0;
    if (length >= partLength) {
        std::memcpy(context.buffer + index, input, partLength);
        Transform(context.state, context.buffer);
        // Full blocks are hashed straight from the input. With 10 bytes waiting and 100 arriving,
        // 54 complete the buffer and the other 46 are kept for later.
        for (i = partLength; i + 63 < length; i += 64) Transform(context.state, input + i);
        index = 0;
    }
    if (length > i) std::memcpy(context.buffer + index, input + i, length - i);
}

void MD5Final(uint8_t digest[16], MD5Context& context) {
    uint8_t bits[8];
    // The bit count is saved before padding, because the updates below raise it.
    for (int i = 0; i < 2; ++i) {
        for (int k = 0; k < 4; ++k) bits[4 * i + k] = static_cast<uint8_t>(context.count[i] >> (8 * k));
    }
    static const uint8_t kPadding[64] = {0x80};
    const uint32_t index = (context.count[0] >> 3) & 0x3f;
    // Pads to 56 modulo 64, leaving 8 bytes for the count, and with at least one byte: index 55
    // needs 1, index 56 needs 64.
    const uint32_t padLength = index < 56 ? 56 - index : 120 - index;
    MD5Update(context, kPadding, padLength);
    // This fills the last block exactly, so it is hashed before the state is read below.
    MD5Update(context, bits, 8);
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) digest[4 * i + k] = static_cast<uint8_t>(context.state[i] >> (8 * k));
    }
    // A plain memset could be dropped by the compiler, as the context is not read again here.
    explicit_bzero(&context, sizeof context);
}

void MD5Digest(const GBuffer& in, GBuffer& out) {
    MD5Context context;
    MD5Init(context);
    MD5Update(context, in.Data(), static_cast<uint32_t>(in.Length()));
    uint8_t digest[16];
    MD5Final(digest, context);
    out.Assign(digest, 16);
}

void MD5HexDigest(const GBuffer& in, GBuffer& out) {
    MD5Context context;
    MD5Init(context);
    MD5Update(context, in.Data(), static_cast<uint32_t>(in.Length()));
    uint8_t digest[16];
    MD5Final(digest, context);
    ToHex(digest, out);
}

void MD5StreamDigest(GInStream& in, GBuffer& out) {
    uint8_t digest[16];
    StreamDigest(in, digest);
    out.Assign(digest, 16);
}

void MD5StreamHexDigest(GInStream& in, GBuffer& out) {
    uint8_t digest[16];
    StreamDigest(in, digest);
    ToHex(digest, out);
}
