/*
 * Turns information records into text blocks and back, keeps them in files, and works out names
 * for new files. GfmReadRecordFile loads a bounded file through GfmReadSmallFile and hands the
 * bytes to ReadInfoText. GfmWriteRecordFile goes the other way: WriteInfoText fills a buffer,
 * which reaches its place by way of a temporary file. The file readers turn a GException into
 * false, while the writer lets errors through to its caller. MakeUniqueName takes one name after
 * another from NextNameVariant until the disk has no such name.
 */
#include "GfmInfoRecord.h"

#include <cstdlib>

#include "GASCIIEncoding.h"
#include "GBin2TextStream.h"
#include "GDictBufferReader.h"
#include "GDictText.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GFileOutStream.h"
#include "GFileSystem.h"
#include "GMemoryInStream.h"
#include "GMemoryOutStream.h"
#include "GText2BinStream.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"

namespace {

// Keys are ASCII in every file.
GString InfoRecordKeyText(const GName& key) { return GString(key.GetText(), GASCIIEncoding::Instance()); }

// Whether the text is the decimal form of an integer; the integer in `out`.
bool InfoRecordDecimal(const GString& text, int64_t& out) {
    const std::string ascii = text.ToStdString(GASCIIEncoding::Instance());
    // At most 18 characters always fit into 64 bits, so neither strtoll nor the caller's n + 1 can
    // overflow. The length comparison refuses text whose ASCII form is not as long as the text
    // itself.
    if (ascii.empty() || ascii.size() > 18 || static_cast<int32_t>(ascii.size()) != text.UnitLength()) return false;
    char* end = nullptr;
    const long long value = std::strtoll(ascii.c_str(), &end, 10);
    if (!end || *end != '\0') return false;
    // The round trip refuses forms that strtoll accepts but to_string never writes, such as "03"
    // or "+3". So "Song (03)" is followed by "Song (03) (2)", not by "Song (4)".
    if (std::to_string(value) != ascii) return false;
    out = value;
    return true;
}

// A file, a folder or a link that leads nowhere all hold the name.
bool InfoRecordNameTaken(const GPathName& path) {
    if (GFileSystem::FileExistsNoThrow(path) || GFileSystem::FolderExistsNoThrow(path)) return true;
    try {
        return GFileSystem::IsShortcut(path);
    } catch (const GException&) {
        // When the link test itself fails, the name counts as free.
        return false;
    }
}

}  // namespace

void WriteInfoText(const GfmInfoRecord& record, GText2BinStream& writer) {
    GDictTextEntries entries(record.Capacity());
    for (int32_t i = record.FirstEntry(); i >= 0; i = record.NextEntry(i))
        entries.Set(InfoRecordKeyText(record.KeyAt(i)), record.ValueAt(i));
    GDictTextWriteBlock(writer, entries);
}

bool ReadInfoText(GfmInfoRecord& record, GBin2TextStream& reader) {
    record.RemoveAll();
    // The block goes into a local dictionary first, and each pair enters the record only after its
    // lengths were checked. Keys stay raw bytes until then and become names last.
    GDict<GBuffer, GString> pairs;
    const bool complete = GDictBufferReader<GBuffer, GString>::ReadBlock(reader, pairs);
    if (pairs.Count() > kGfmMaxRecordPairs) return false;
    for (int32_t i = pairs.FirstEntry(); i >= 0; i = pairs.NextEntry(i)) {
        GString value(pairs.ValueAt(i));
        value.ConvertToUnicode();
        if (pairs.KeyAt(i).Length() > kGfmMaxRecordKeyUnits || value.UnitLength() > kGfmMaxRecordValueUnits)
            return false;
        record.Set(GName(pairs.KeyAt(i)), value);
    }
    // Pairs of a block without its end line are stored too, so after false the record must not be
    // taken for whole.
    return complete;
}

void GfmSetInfo(GfmInfoRecord& record, const char* key, const GString& value) { record.Set(GName(key), value); }

bool GfmGetInfo(const GfmInfoRecord& record, const char* key, GString& out) { return record.Get(GName(key), out); }

bool GfmHasInfo(const GfmInfoRecord& record, const char* key) { return record.Contains(GName(key)); }

void GfmRemoveInfo(GfmInfoRecord& record, const char* key) { record.Remove(GName(key)); }

void GfmSetInfoIfNotEmpty(GfmInfoRecord& record, const char* key, const GString& value) {
    if (value.IsEmpty())
        GfmRemoveInfo(record, key);
    else
        GfmSetInfo(record, key, value);
}

GString GfmFileNameFrom(const GString& name) {
    GString out(name);
    out.ConvertToUnicode();
    GString::ReplaceForbiddenFileNameChars(out, -1, u'_');
    // Starts as true so that an empty name counts as dots only. The results are "_" for "" and
    // ".", and "__" for "..", while "..." is an ordinary name and stays.
    bool onlyDots = true;
    for (int32_t i = 0; i < out.UnitLength() && onlyDots; ++i) onlyDots = out.UnitAt(i) == u'.';
    if (onlyDots && out.UnitLength() <= 2) {
        out.ReplaceChar(0, u'.', u'_');
        if (out.UnitLength() == 0) out = GString("_");
    }
    return out;
}

GString NextNameVariant(const GString& name, int32_t maxLength) {
    GString kept(name);
    kept.ConvertToUnicode();
    const int32_t length = kept.UnitLength();
    GString suffix(" (2)");
    // The search for "(" starts at length - 3, which leaves at least one character between the
    // brackets. In "Name (2)" the length is 8 and "(" is at 5, so Mid(6, 1) gives "2", the suffix
    // becomes "(3)" and "Name " is kept with its space. A name that is nothing but "(2)" is too
    // short to count on and gets " (2)" appended.
    if (length > 3 && kept.UnitAt(length - 1) == u')') {
        const int32_t open = kept.ReverseFindChar(u'(', length - 3);
        int64_t n = 0;
        if (open >= 0 && InfoRecordDecimal(kept.Mid(open + 1, length - open - 2), n)) {
            suffix = GString("(") + GString(static_cast<int64_t>(n + 1)) + GString(")");
            kept.Remove(open, length - open);
        }
    }
    suffix.ConvertToUnicode();
    // The suffix is kept whole and the name gives way: "Name" with maxLength 6 has room for 2
    // units before " (2)" and becomes "Na (2)".
    if (maxLength != 0 && kept.UnitLength() + suffix.UnitLength() > maxLength) {
        const int32_t room = maxLength - suffix.UnitLength();
        kept.Remove(room > 0 ? room : 0, kept.UnitLength());
    }
    kept.Append(suffix);
    return kept;
}

void MakeUniqueName(GPathName& path, int32_t maxLength) {
    GString leaf = path.GetLeafName();
    leaf.ConvertToUnicode();
    const int32_t length = leaf.UnitLength();
    const int32_t dot = leaf.ReverseFindChar(u'.', length - 1);
    // A dot at the very start or end makes no extension, so ".profile" and "name." are treated as
    // base names as a whole.
    const bool hasExtension = dot > 0 && dot < length - 1;
    GString base = hasExtension ? leaf.Mid(0, dot) : leaf;
    const GString extension = hasExtension ? leaf.Mid(dot + 1, -1) : GString();
    auto leafFrom = [&](const GString& b) {
        GString l(b);
        if (hasExtension) {
            l.Append(GString("."));
            l.Append(extension);
        }
        return l;
    };
    const GPathName folder = path.GetParent();
    auto place = [&](const GString& l) {
        path = folder;
        path.AppendText(l);
    };
    if (maxLength != 0 && base.UnitLength() + extension.UnitLength() > maxLength) {
        // The 1 makes room for the dot: a base of 10 and an extension of 3 units with maxLength 12
        // give a cut of 2, and 8 + 1 + 3 is 12.
        const int32_t cut = base.UnitLength() + extension.UnitLength() - maxLength + 1;
        base.Remove(base.UnitLength() - cut > 0 ? base.UnitLength() - cut : 0, base.UnitLength());
        place(leafFrom(base));
    }
    while (InfoRecordNameTaken(path)) {
        // Each round counts on from the last base, so "a.txt" is followed by "a (2).txt" and "a
        // (3).txt". The 0 means that no variant is shortened.
        base = NextNameVariant(base, 0);
        place(leafFrom(base));
    }
}

bool GfmReadSmallFile(const GPathName& path, int64_t maxBytes, GBuffer& out) {
    out.Clear();
    try {
        if (!GFileSystem::FileExistsNoThrow(path)) return false;
        GFileInStream in(path);
        const int64_t size = in.GetSize();
        if (size < 0 || size > maxBytes) return false;
        GBuffer piece;
        while (in.Read(piece, 65536) > 0) {
            // The size was checked before reading, but the file can grow meanwhile, so the total
            // is checked again before each piece is added. After this return the earlier pieces
            // are still in out, which is valid only with true.
            if (out.Length() + static_cast<int64_t>(piece.Length()) > maxBytes) return false;
            out.Append(piece);
        }
        return true;
    } catch (const GException&) {
        out.Clear();
        return false;
    }
}

bool GfmReadRecordFile(const GPathName& path, const GEncoding* encoding, int64_t maxBytes, GfmInfoRecord& record) {
    record.RemoveAll();
    GBuffer bytes;
    if (!GfmReadSmallFile(path, maxBytes, bytes)) return false;
    try {
        GMemoryInStream in(bytes);
        GBin2TextStream reader(in, encoding);
        return ReadInfoText(record, reader);
    } catch (const GException&) {
        return false;
    }
}

void GfmWriteRecordFile(const GPathName& path, const GEncoding* encoding, const GfmInfoRecord* records,
                        int32_t count) {
    // Built in memory and written in one piece.
    GBuffer bytes;
    {
        // Both streams end with this scope, the writer before the memory stream it writes to, and
        // only then is the buffer used.
        GMemoryOutStream memory(bytes);
        GText2BinStream writer(memory, encoding);
        for (int32_t i = 0; i < count; ++i) WriteInfoText(records[i], writer);
    }
    // Written aside, then copied over the file whole: a failed write never
    // leaves a half-written record file.
    GPathName temporary;
    GFileSystem::GetTemporaryFolder(temporary);
    temporary.AppendText(GString("tmpGfmRecord_XXXXX.tmp"));
    GPathName aside;
    GFileSystem::MakeUniqueFileName(temporary, aside, nullptr, false);
    try {
        {
            // The scope closes the temporary file before it is copied.
            GFileOutStream out(aside, true);
            out.Write(bytes);
            out.Flush();
        }
        // The file keeps the rights it has, and a new one gets those of a
        // file made in its folder, not the private ones of the aside copy.
        if (!GFileSystem::FileExistsNoThrow(path)) GFileOutStream(path, true);
        GFileSystem::CopyAccessRights(path, aside);
        GFileSystem::CopyFile(aside, path, true, false);
    } catch (...) {
        // The temporary file is removed on failure as well, and the caller gets the original
        // exception.
        GFileSystem::DeleteNoThrow(aside);
        throw;
    }
    GFileSystem::DeleteNoThrow(aside);
}
