#pragma once
// The engine's list texts: one quoted record per line between two markers.
//
//   #BEGINTABLE
//   "record"
//   #ENDTABLE
//
// Lines end with CR LF; records are quoted with the backslash escapes of the
// text writer, so a record may itself be such a text or a dictionary text.
// Texts are written and read in UTF-8, which equals ASCII for every text
// made of ASCII characters only.
#include <cstdint>
#include <functional>
#include <limits>

#include "GString.h"
#include "GTable.h"

class GText2BinStream;

// Replaces `out` by the records of a list text. A text that does not begin
// with "#BEGINTABLE" leaves `out` empty. Records are read while each line
// holds a quoted string; the first line that does not (an empty line, the
// end marker, a stray word, a record cut off by the end of the text) ends
// the list and the records before it stay. At most `maxRecords` are read.
void GTableTextRead(const GString& text, GTable<GString>& out,
                    int32_t maxRecords = std::numeric_limits<int32_t>::max());

// Replaces `out` by the list text of `records`, in their order.
void GTableTextWrite(const GTable<GString>& records, GString& out);
// The same text written onto a text stream, in the stream's encoding.
void GTableTextWriteBlock(GText2BinStream& text, const GTable<GString>& records);

// What `write` puts on a UTF-8 text stream, as a string: the list and the
// dictionary texts are made this way.
GString GTextOfBlock(const std::function<void(GText2BinStream&)>& write);
