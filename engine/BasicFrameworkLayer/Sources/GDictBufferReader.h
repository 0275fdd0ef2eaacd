#pragma once
// Reads a two-level table (group name -> key -> value) from the engine's
// dictionary text form, used by the preferences file and the trace settings:
//
//   <begin marker>
//
//   "group"
//   #BEGINDICT
//   "key" "value"
//   #ENDDICT
//
//   <end marker>
//
// Names, keys and values are quoted strings with backslash escapes; group
// names and keys go through the ASCII encoding (MakeKey). Malformed text
// never throws: a text without the begin marker leaves the table empty, and
// the first group that cannot be read is dropped and ends the reading, the
// groups before it staying. Only failures of the stream itself propagate.
#include <cstdint>

#include "GASCIIEncoding.h"
#include "GBin2TextStream.h"
#include "GBuffer.h"
#include "GBufferedInStream.h"
#include "GBufferedInStreamDecorator.h"
#include "GDict.h"
#include "GFileInStream.h"
#include "GFileSystem.h"
#include "GPathName.h"
#include "GString.h"

// The key forms the reader makes from a quoted text.
inline void GDictBufferReaderMakeKey(const GString& text, GBuffer& key) {
    text.ConvertTo(key, GASCIIEncoding::Instance());
}
inline void GDictBufferReaderMakeKey(const GString& text, GString& key) {
    GBuffer bytes;
    text.ConvertTo(bytes, GASCIIEncoding::Instance());
    key.Assign(bytes, GASCIIEncoding::Instance());
}

template <class K, class V>
class GDictBufferReader {
public:
    using Group = GDict<K, V>;
    using Table = GDict<K, Group>;

    // The table is borrowed and must outlive the reader.
    GDictBufferReader(Table& target, const GString& beginMarker, const GString& endMarker)
        : fTarget(&target), fBegin(beginMarker), fEnd(endMarker) {}
    virtual ~GDictBufferReader() {}

    // A group name or key from its text, through the ASCII encoding.
    virtual void MakeKey(const GString& text, K& key) const { GDictBufferReaderMakeKey(text, key); }
    virtual bool IsBegin(const GString& word) const { return word == fBegin; }
    virtual bool IsEnd(const GString& word) const { return word == fEnd; }

    // Replaces the table from the stream. A null encoding is detected from a
    // byte-order mark (UTF-16 after FF FE or FE FF, the platform's 8-bit
    // encoding otherwise). False when the text does not begin with the begin
    // marker or holds a stray word between groups.
    bool Read(GBufferedInStream& stream, const GEncoding* encoding) {
        fTarget->RemoveAll();
        GBin2TextStream text(stream, encoding);
        GString word;
        text.ReadWord(word);
        if (!IsBegin(word)) return false;
        GString name;
        for (;;) {
            text.SkipWhiteSpace(true);
            if (!text.ReadQuotedString(name)) {
                // No group name here. A name cut off by the end of the text
                // has consumed everything, so the word below finds the end.
                if (!text.ReadWord(word) || IsEnd(word)) return true;
                return false;
            }
            K key;
            MakeKey(name, key);
            Group& group = fTarget->Set(key, Group());
            if (!ReadGroup(text, group)) {
                fTarget->Remove(key);
                return true;
            }
        }
    }

    // Reads the file, its encoding detected; a missing file gives an empty
    // table and true.
    bool ReadFile(const GPathName& path) {
        if (!GFileSystem::FileExists(path)) {
            fTarget->RemoveAll();
            return true;
        }
        GFileInStream file(path);
        GBufferedInStreamDecorator buffered(file, kChunkSize);
        return Read(buffered, nullptr);
    }

    // One block: "#BEGINDICT", its entries, then "#ENDDICT" (or any other
    // word beginning with "#", so that a group cut short by the end marker
    // keeps its entries). Entries go into `group` as they are read; false
    // when the text does not begin with "#BEGINDICT" or the block is cut off
    // or holds a stray word. The single-block texts of the engine (colour
    // library entries, placement settings) are read with this too.
    // Keys are made by `keys` (a reader's own MakeKey), or through the ASCII
    // encoding when it is null.
    static bool ReadBlock(GBin2TextStream& text, Group& group, const GDictBufferReader* keys = nullptr) {
        GString word;
        if (!text.ReadWord(word) || word != GString("#BEGINDICT")) return false;
        text.SkipWhiteSpace(true);
        GString keyText;
        GString value;
        GString rest;
        for (;;) {
            text.SkipWhiteSpace(false);
            if (text.ReadQuotedString(keyText)) {
                text.SkipWhiteSpace(false);
                if (!text.ReadQuotedString(value)) return false;
                // Whatever follows the value on its line is ignored.
                text.ReadLine(rest);
                K key;
                if (keys)
                    keys->MakeKey(keyText, key);
                else
                    GDictBufferReaderMakeKey(keyText, key);
                group.Set(key, value);
                continue;
            }
            if (!text.ReadWord(word)) return false;
            if (word == GString("#ENDDICT") || BeginsWithHash(word)) {
                text.ReadLine(rest);
                return true;
            }
            return false;
        }
    }

private:
    static constexpr int32_t kChunkSize = 4096;

    static bool BeginsWithHash(const GString& word) {
        GString unicode(word);
        unicode.ConvertToUnicode();
        return unicode.UnitLength() > 0 && unicode.UnitAt(0) == u'#';
    }

    bool ReadGroup(GBin2TextStream& text, Group& group) { return ReadBlock(text, group, this); }

    Table* fTarget;
    GString fBegin;
    GString fEnd;
};
