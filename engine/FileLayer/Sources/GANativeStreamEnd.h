#pragma once
// Where the stored data of a stream read from a file end. A "Length" is
// taken when white space and "endstream" follow the bytes it counts; a
// Length that is missing, unusable or that ends elsewhere is replaced by
// the data's real extent: up to the next "endstream" (without the line end
// before it). The search never goes past the next "endobj", the next object
// header or the end of the file, so a stream without "endstream" ends
// there. Each byte is looked at once: the cost is linear in the bytes up to
// that bound, and a stream whose Length is right costs only the few bytes
// read behind its data.
#include <cstdint>

class GInStream;

struct GANativeStreamEnd {
    // The length of the data.
    int64_t length = 0;
    // 0 when the Length given was right; otherwise the object-syntax code of
    // what was wrong: ObjectSyntaxChecker::kLengthMismatch when "endstream"
    // was found elsewhere, ObjectSyntaxChecker::kNoEndstream when there was
    // none before the bound.
    int32_t problem = 0;
};

// `data` reads the file from the first byte of the stream's data on, up to
// the end of the file, and is rewound first. `declared` is the Length, or
// -1 when there is no usable one. The file's failures pass out.
GANativeStreamEnd FindStreamDataEnd(GInStream& data, int64_t declared);
