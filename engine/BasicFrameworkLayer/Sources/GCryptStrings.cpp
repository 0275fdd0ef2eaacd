/*
 * Supplies the English texts for cryptographic failures and registers them in one call, with the
 * count taken from the table's size.
 */
#include "GCryptStrings.h"

#include "GBuffer.h"

// An entry of -1 takes the number after its predecessor: the first group runs from 10000 to 10007,
// the second from 10050 to 10057. Inserting a text renumbers those behind it in its group.
const GStringTableItem kGCryptStrings[] = {
    {10000, "An error occured while encrypting/decrypting"},
    {-1, "Unsupported PKCS#7 object"},
    {-1, "Unsupported private key"},
    {-1, "Unsupported algorithm"},
    {-1, "Decoding error"},
    {-1, "Data contains unknown ASN.1 Object ID"},
    {-1, "Invalid argument"},
    {-1, "Encoding error"},
    {10050, "%1 : %2"},
    {-1, "could not open %1"},
    {-1, "%1 did not contain a valid pkcs12 structure"},
    {-1, "error while parsing %1"},
    {-1, "error while parsing private key from %1"},
    {-1, "%1 did not contain a private key"},
    {-1, "error while parsing public key certificate from %1"},
    {-1, "%1 did not contain a public key certificate"},
};

const int32_t kGCryptStringCount = static_cast<int32_t>(sizeof(kGCryptStrings) / sizeof(kGCryptStrings[0]));

void GCryptAddStrings() {
    GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kGCryptStrings, kGCryptStringCount, false);
}
