/*
 * Appends each written buffer to the borrowed target and returns the length it had beforehand.
 */
#include "GMemoryOutStream.h"

#include "GBuffer.h"

GMemoryOutStream::GMemoryOutStream(GBuffer& buffer) : fBuffer(&buffer) {}

GMemoryOutStream::~GMemoryOutStream() {}

int32_t GMemoryOutStream::Write(const GBuffer& in) {
    const int32_t length = in.Length();
    fBuffer->Append(in);
    return length;
}
