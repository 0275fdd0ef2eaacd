#pragma once
// Random bytes from the operating system's cryptographic generator, for keys,
// initialisation vectors and identifiers.
#include <cstddef>
#include <cstdint>

namespace ovplatform {

// Fills `length` bytes at `out`. Returns 0, or the error (errno) that kept
// the generator from delivering; `out` is then not to be used.
uint32_t RandomBytes(void* out, size_t length);

}  // namespace ovplatform
