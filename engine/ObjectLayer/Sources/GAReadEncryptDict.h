#pragma once
// Reading the entries of a standard encryption dictionary for
// GAStandardSecurityHandler::Open. An entry of the wrong type raises
// GAExWrongObjectType; whoever opens the document reports it as the
// encryption trailer error 1000124.
#include <cstdint>

#include "GBuffer.h"
#include "GString.h"

class GADict;

// Reads, in this order: "Filter"; "O" and "U" (when present); "P" and "R"
// (when present); "V" (0 when absent); "EncryptMetadata" (true when absent);
// the crypt methods (GAReadCryptFilters); the key length
// (GAGetEncryptionKeyLength). Entries that are absent leave the caller's
// values, which start as P and R -1, key length 5 and both methods 1.
// P is taken as the 32 bits it stands for, so that the unsigned form some
// writers use gives the same flags.
void GAReadEncryptDict(const GADict& encrypt, GString& filter, GBuffer& O, GBuffer& U, int32_t& P, int32_t& R,
                       int32_t& V, bool& encryptMetadata, int32_t& streamMethod, int32_t& stringMethod,
                       int32_t& keyLength);

// The same entries gathered in one value, from the defaults named above.
struct GAEncryptDictEntries {
    GString filter;
    GBuffer O;
    GBuffer U;
    int32_t P = -1;
    int32_t R = -1;
    int32_t V = 0;
    bool encryptMetadata = true;
    int32_t streamMethod = 1;
    int32_t stringMethod = 1;
    int32_t keyLength = 5;
};
GAEncryptDictEntries GAReadEncryptDict(const GADict& encrypt);

// The crypt methods (GAStandardSecurityHandler's kGACrypt codes) of streams
// ("StmF") and strings ("StrF"): 1 when the entry is absent or "Identity",
// else the method of the crypt filter "StdCF" ("CFM": "V2" 4, "AESV2" 8,
// "None" or absent 2). Any other filter or method, or "StdCF" named but not
// defined, raises GAExLowLevel 1000124.
void GAReadCryptFilters(const GADict& encrypt, int32_t& streamMethod, int32_t& stringMethod);

// The file key length in bytes for the version V: 5 for V 1; "Length" / 8
// (5 without it) for V 2 and 3; for V 4 the "Length" of the crypt filter
// "StdCF", taken as a byte count, or 16. Another V raises GAExLowLevel
// 1000121.
int32_t GAGetEncryptionKeyLength(const GADict& encrypt, int32_t V);
