#pragma once
// A network path (\\server\share\rest) that names a share of this very
// machine, turned into the local path of the shared folder. The shares are
// those of the share table (the machine's Samba configuration).
//
// Result codes: 0 resolved; 1 not a share of this machine (unchanged);
// 2 output arguments missing; 3 empty path; 4 malformed; 5 the machine's
// name is not available; 6 no such share (its system error passed out);
// 7 not a disk share; 8 the buffer is too small (the size needed passed
// back); 9 out of memory; 10 the text does not convert.
//
// `*buffer` null: the result is allocated and freed with
// ReleaseLocalSharePath; otherwise it is the caller's, `*size` characters
// long. `*size` comes back as the result's size with its terminator. On
// failure the caller's buffer is left as it was.
#include <cstdint>

namespace KvelSys {

extern const char16_t kLongPathPrefix[];

int32_t ResolveLocalSharePathW(const char16_t* path, char16_t** buffer, uint32_t* size, uint32_t* systemError);
int32_t ResolveLocalSharePath(const char* path, char** buffer, uint32_t* size, uint32_t* systemError);
void ReleaseLocalSharePath(char16_t* buffer);
void ReleaseLocalSharePath(char* buffer);

}  // namespace KvelSys
