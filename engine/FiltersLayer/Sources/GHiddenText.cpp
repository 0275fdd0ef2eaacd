#include "GHiddenText.h"

#include "GASCIIEncoding.h"
#include "GBuffer.h"
#include "GDecryptInStream.h"
#include "GException.h"
#include "GHexDecode.h"
#include "GMemoryInStream.h"
#include "GUTF8Encoding.h"

void DecodeHiddenText(GString& out, const GString& hex) {
    try {
        const GBuffer digits = hex.Converted(GASCIIEncoding::Instance());
        GMemoryInStream memory(digits);
        GHexDecode bytes(memory);
        GDecryptInStream plain(bytes);
        GBuffer text;
        GBuffer piece;
        while (plain.Read(piece, 4096) > 0) text.Append(piece);
        out.Assign(text, GUTF8Encoding::Instance());
    } catch (const GException&) {
        out.Clear();
    }
}
