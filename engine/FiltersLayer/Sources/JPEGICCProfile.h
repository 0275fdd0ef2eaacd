#pragma once
// ICC profiles embedded in JPEG files: the profile is split over APP2 markers,
// each piece behind a 14-byte header ("ICC_PROFILE", a zero byte, the piece's
// sequence number counted from 1, the number of pieces).
//
// Use on a decompression object that the caller owns, with its own error
// manager:
//     SetupReadICCProfile(&cinfo);   // before jpeg_read_header
//     jpeg_read_header(&cinfo, TRUE);
//     JOCTET* profile; uint32_t length;
//     if (ReadICCProfile(&cinfo, &profile, &length)) { ...; free(profile); }
// A caller that keeps APP2 markers itself instead must keep them whole (a
// length limit of 0xFFFF): a piece cut short gives no profile.
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

// Asks the library to keep every APP2 marker in memory with all its data.
void SetupReadICCProfile(j_decompress_ptr cinfo);

// Joins the pieces of the kept APP2 markers in the order of their numbers.
// True with a malloc'ed copy of the profile (the caller releases it with
// free) and its length. False, with a null profile and length 0, when the
// markers hold no complete, consistent profile: no piece at all, pieces that
// disagree on their number, a number of 0, above that number or seen twice, a
// missing piece, a piece cut short when it was kept, only empty pieces, or no
// memory for the result. Nothing is thrown.
bool ReadICCProfile(j_decompress_ptr cinfo, JOCTET** profile, uint32_t* length);
