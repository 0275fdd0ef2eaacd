/*
 * Turns a table of strings into a quoted list text and back. Both write forms share one block
 * routine: the string form runs it on a UTF-8 memory stream, the stream form keeps the encoding of
 * the caller's stream. Reading converts the text to UTF-8 bytes and parses them record by record.
 */
#include "GTableText.h"

#include "GBin2TextStream.h"
#include "GBuffer.h"
#include "GException.h"
#include "GMemoryInStream.h"
#include "GMemoryOutStream.h"
#include "GText2BinStream.h"
#include "GUTF8Encoding.h"

void GTableTextRead(const GString& text, GTable<GString>& out, int32_t maxRecords) {
    out.RemoveAll();
    GBuffer bytes;
    text.ConvertTo(bytes, GUTF8Encoding::Instance());
    GMemoryInStream stream(bytes);
    GBin2TextStream reader(stream, GUTF8Encoding::Instance());
    try {
        GString word;
        if (!reader.ReadWord(word) || word != GString("#BEGINTABLE")) return;
        reader.SkipWhiteSpace(true);
        GString record;
        GString rest;
        // The table was emptied above, so a limit of 0 or less reads nothing.
        while (out.Count() < maxRecords) {
            reader.SkipWhiteSpace(false);
            // A record cut off by the end of the text is not one.
            if (!reader.ReadQuotedString(record)) break;
            out.Append(record);
            // Drops what follows the closing quote on the line.
            reader.ReadLine(rest);
        }
    } catch (const GException&) {
        // Bytes the reader cannot take end the list; what was read stays.
    }
}

GString GTextOfBlock(const std::function<void(GText2BinStream&)>& write) {
    GBuffer bytes;
    {
        GMemoryOutStream stream(bytes);
        GText2BinStream writer(stream, GUTF8Encoding::Instance());
        write(writer);
        // The writer does not pass a flush on, so the memory stream is flushed itself, before the
        // bytes are read.
        stream.Flush();
    }
    return GString(bytes, GUTF8Encoding::Instance());
}

void GTableTextWrite(const GTable<GString>& records, GString& out) {
    out = GTextOfBlock([&records](GText2BinStream& text) { GTableTextWriteBlock(text, records); });
}

void GTableTextWriteBlock(GText2BinStream& text, const GTable<GString>& records) {
    text.WriteCString("#BEGINTABLE");
    text.WriteLineEnd();
    for (int32_t i = 0; i < records.Count(); ++i) {
        text.WriteQuotedString(records[i]);
        text.WriteLineEnd();
    }
    text.WriteCString("#ENDTABLE");
    text.WriteLineEnd();
}
