/*
 * Default bodies for streams that neither move nor hold back data.
 */
#include "GOutStream.h"

GOutStream::~GOutStream() {}

int64_t GOutStream::Skip(int64_t) { return 0; }

void GOutStream::Rewind() {}

bool GOutStream::Flush() { return true; }
