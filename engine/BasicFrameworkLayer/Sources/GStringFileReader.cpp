/*
 * Picks the string files of a folder by name and feeds their texts into the string tables.
 * LoadFolder lists the candidates through ListMatchingFiles, which tests each name with
 * MatchesName, and then runs a separate reader over each file. During that run the base class
 * parses and calls BeginTable for each table header, which selects the destination, and AddString
 * for each item, which stores the text there. Since a stored text replaces an earlier one, the
 * sorted order of the list decides which file wins.
 */
#include "GStringFileReader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "GASCIIEncoding.h"
#include "GException.h"
#include "GFileSystem.h"
#include "GFileSystemIterator.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "PWin32FileImp.h"
#include "platform/PlatformFiles.h"

namespace {

// The ASCII bytes of the text, or false when it is not exactly ASCII.
bool ExactASCII(const GString& text, GBuffer& out) {
    out.Clear();
    if (text.IsEmpty()) return true;
    return text.ConvertTo(out, GASCIIEncoding::Instance()) == kEncodingExact;
}

// C's atoi over the bytes: optional sign, then digits up to the first other
// byte; held at the 32-bit limits.
int32_t DecimalPrefix(const uint8_t* bytes, int32_t n) {
    int32_t i = 0;
    while (i < n && (bytes[i] == ' ' || (bytes[i] >= '\t' && bytes[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < n && (bytes[i] == '+' || bytes[i] == '-')) negative = bytes[i++] == '-';
    int64_t value = 0;
    // The cap is one above INT32_MAX so that "-2147483648" still comes out exactly, while the
    // positive number is cut to INT32_MAX below. Capping at each digit also keeps the
    // multiplication by 10 far from 64-bit overflow.
    for (; i < n && bytes[i] >= '0' && bytes[i] <= '9'; ++i)
        value = std::min<int64_t>(value * 10 + (bytes[i] - '0'), static_cast<int64_t>(INT32_MAX) + 1);
    if (negative) value = -value;
    return static_cast<int32_t>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, value)));
}

}  // namespace

// The table pointer is borrowed: the table belongs to the registry in GStringTable, and Terminate
// deletes it.
GStringFileReader::GStringFileReader(const GPathName& path) : GStringFileReaderBase(path), fTable(nullptr) {}

GStringFileReader::~GStringFileReader() {}

// GetOrCreateTable makes a missing table without searching for files, so a load that FindTable
// started does not set off another one for a language met inside a file.
void GStringFileReader::BeginTable() { fTable = GStringTable::GetOrCreateTable(Language()); }

void GStringFileReader::AddString(int32_t id, const GString& text) {
    if (!fTable) BeginTable();
    fTable->Set(id, text, Encoding());
}

bool GStringFileReader::MatchesName(const GString& leafName, const GString& prefix, int32_t minVersion,
                                    int32_t maxVersion, int32_t digitCount, const GString& language) {
    const GPathName leaf(leafName);
    GString extension = leaf.GetExtension();
    extension.ToUpper();
    if (extension != GString("LNG")) return false;
    GString base = leaf.GetBaseName();
    base.ToUpper();
    GBuffer baseBytes;
    if (!ExactASCII(base, baseBytes)) return false;
    if (digitCount < 0) digitCount = 0;
    GString upperLanguage(language);
    upperLanguage.ToUpper();
    // File names are matched without regard to case: the base name and the
    // language are compared upper-cased, and so is the prefix.
    GString upperPrefix(prefix);
    upperPrefix.ToUpper();
    GBuffer prefixBytes;
    if (!ExactASCII(upperPrefix, prefixBytes)) return false;
    // The minimum length guarantees that the digitCount bytes read after the prefix lie inside the
    // base name. With prefix "AB", three digits and language "frFR" it is 2 + 4 + 3 = 9, which
    // "AB120FRFR" just meets.
    const int64_t needed = static_cast<int64_t>(prefixBytes.Length()) +
                           (language.IsUnicode() ? language.UnitLength() : language.ByteLength()) + digitCount;
    if (baseBytes.Length() < needed) return false;
    if (baseBytes.Mid(0, prefixBytes.Length()) != prefixBytes) return false;
    if (!upperLanguage.IsEmpty() && base.Find(upperLanguage) < 0) return false;
    // A non-digit ends the number early, so "12A" counts as version 12. With a digitCount of 0 the
    // version is 0, and the range must include 0 for anything to match.
    const int32_t version = DecimalPrefix(baseBytes.Data() + prefixBytes.Length(), digitCount);
    return version >= minVersion && version <= maxVersion;
}

void GStringFileReader::ListMatchingFiles(const GPathName& folder, const GString& prefix, int32_t minVersion,
                                          int32_t maxVersion, int32_t digitCount, const GString& language,
                                          GTable<GPathName>& out) {
    out.RemoveAll();
    if (folder.GetString().IsEmpty() || !GFileSystem::FolderExistsNoThrow(folder)) return;
    const std::string folderText = PWin32FileImp::PlatformText(folder);
    std::vector<std::string> names;
    try {
        for (GFileSystemIterator it(folder, GFileSystemIterator::kFiles, 0); it != GFileSystemIterator::End();
             it.Advance()) {
            const std::string full = PWin32FileImp::PlatformText(*it.Current());
            // Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole text is
            // taken as the name.
            names.push_back(full.substr(full.rfind('/') + 1));
        }
    } catch (const GException&) {
        // Nothing has been appended to the result yet, so a folder that fails halfway yields an
        // empty list rather than part of one.
        return;
    }
    // A fixed order, so that which file wins over which does not depend on
    // the file system.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (name.empty() || name[0] == '.') continue;  // hidden
        const GString leaf(name, GUTF8Encoding::Instance());
        if (!MatchesName(leaf, prefix, minVersion, maxVersion, digitCount, language)) continue;
        ovplatform::FileInfo info;
        const std::string full = folderText + "/" + name;
        if (ovplatform::GetFileInfo(full, true, info) != 0 || !info.isRegular) continue;
        GPathName path;
        path.SetFromPlatform(GString(full, GUTF8Encoding::Instance()));
        if (GFileSystem::IsShortcut(path)) continue;
        out.Append(path);
    }
}

int32_t GStringFileReader::LoadFolder(const GPathName& folder, const GString& prefix, int32_t minVersion,
                                      int32_t maxVersion, int32_t digitCount, const GString& language) {
    GTable<GPathName> files;
    ListMatchingFiles(folder, prefix, minVersion, maxVersion, digitCount, language, files);
    for (int32_t i = 0; i < files.Count(); ++i) {
        // A new reader for each file keeps symbols, language and encoding from carrying over. An
        // exception from ReadFile ends the whole load, but texts already stored stay in their
        // tables.
        GStringFileReader reader(files[i]);
        reader.ReadFile();
    }
    return files.Count();
}
