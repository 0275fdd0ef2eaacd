/*
 * Converts dictionaries to and from their one-block text, and numbers to and from strings. Reading
 * encodes the text as UTF-8, wraps the bytes in a stream and lets GDictBufferReader::ReadBlock
 * fill the dictionary; the strict reader is the lenient one plus a clean-up on failure. Both ways
 * of writing share GDictTextWriteBlock.
 */
#include "GDictText.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

#include "GASCIIEncoding.h"
#include "GBin2TextStream.h"
#include "GBuffer.h"
#include "GDictBufferReader.h"
#include "GMemoryInStream.h"
#include "GTableText.h"
#include "GText2BinStream.h"
#include "GUTF8Encoding.h"

namespace {

// Created once, on first use, and kept for the life of the process. It is null if newlocale fails,
// and the callers then fall back to the current locale.
locale_t GDictTextCLocale() {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return cLocale;
}

}  // namespace

bool GDictTextReadAvailable(const GString& text, GDictTextEntries& out) {
    out.RemoveAll();
    GBuffer bytes;
    text.ConvertTo(bytes, GUTF8Encoding::Instance());
    GMemoryInStream stream(bytes);
    GBin2TextStream reader(stream, GUTF8Encoding::Instance());
    // Entries are stored with Set, so the later value wins when a key occurs twice.
    return GDictBufferReader<GString, GString>::ReadBlock(reader, out);
}

bool GDictTextRead(const GString& text, GDictTextEntries& out) {
    if (GDictTextReadAvailable(text, out)) return true;
    out.RemoveAll();
    return false;
}

void GDictTextWrite(const GDictTextEntries& entries, GString& out) {
    out = GTextOfBlock([&entries](GText2BinStream& text) { GDictTextWriteBlock(text, entries); });
}

void GDictTextWriteBlock(GText2BinStream& text, const GDictTextEntries& entries) {
    text.WriteCString("#BEGINDICT");
    text.WriteLineEnd();
    for (int32_t i = entries.FirstEntry(); i >= 0; i = entries.NextEntry(i)) {
        text.WriteQuotedString(entries.KeyAt(i));
        text.WriteCString(" ");
        text.WriteQuotedString(entries.ValueAt(i));
        text.WriteLineEnd();
    }
    text.WriteCString("#ENDDICT");
    text.WriteLineEnd();
}

GString GDictTextFromInt(int32_t value) { return GString(value); }

GString GDictTextFromDouble(double value) {
    // "%f" of the largest doubles runs to 317 characters.
    char text[400];
    // uselocale switches the calling thread only, so other threads keep their locale while this
    // one formats.
    const locale_t previous = GDictTextCLocale() ? uselocale(GDictTextCLocale()) : static_cast<locale_t>(nullptr);
    // Six decimals are kept: 1.5 becomes "1.500000" and 0.0000001 becomes "0.000000".
    int n = std::snprintf(text, sizeof text, "%f", value);
    if (previous) uselocale(previous);
    if (n < 0) n = 0;
    if (n >= static_cast<int>(sizeof text)) n = static_cast<int>(sizeof text) - 1;
    return GString(text, n, GASCIIEncoding::Instance());
}

int32_t GDictTextToInt(const GString& text) { return text.ToInt(); }

double GDictTextToDouble(const GString& text) {
    GBuffer ascii;
    text.ConvertTo(ascii, GASCIIEncoding::Instance());
    const locale_t cLocale = GDictTextCLocale();
    return cLocale ? strtod_l(ascii.CString(), nullptr, cLocale) : std::strtod(ascii.CString(), nullptr);
}
