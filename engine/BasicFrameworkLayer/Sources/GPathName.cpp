/*
 * Holds a path as one encoded text and answers questions about it by decoding that text to UTF-16
 * units, working on the units with the free functions below and encoding what results as UTF-8.
 * Nothing derived from the text is kept, so an index or length is good only until the path
 * changes. Changes such as AppendText and SetVolume end in SetPath, which brings the text back to
 * normal form; SetString skips that step, and the text constructors canonicalise right after it.
 * The form conversions write to their `out` argument and leave the path itself alone.
 */
#include "GPathName.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "GASCIIEncoding.h"
#include "GException.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"

namespace {

using Units = std::u16string;
using Parts = std::vector<Units>;

constexpr char16_t kSlash = u'/';
constexpr char16_t kColon = u':';
constexpr char16_t kDot = u'.';

// A byte that does not start a valid UTF-8 sequence is carried as the lone
// low surrogate U+DC80 to U+DCFF and written back as the byte itself, so
// that file names that are not UTF-8 pass through unchanged.
constexpr char16_t kByteEscape = 0xDC00;

// The instance comparison settles the usual case cheaply; the names catch other encoding objects
// that stand for the same two encodings.
bool ReadsAsUTF8(const GEncoding* encoding) {
    if (encoding == GUTF8Encoding::Instance() || encoding == GASCIIEncoding::Instance()) return true;
    return encoding->IsNamed(GBuffer("UTF-8Encoding")) || encoding->IsNamed(GBuffer("ASCIIEncoding"));
}

Units DecodeUTF8(const uint8_t* b, int32_t n) {
    Units out;
    // One unit per byte is enough: a stray byte gives one unit, and a sequence of four bytes gives
    // two.
    out.reserve(static_cast<size_t>(n));
    int32_t i = 0;
    while (i < n) {
        int32_t length = 0;
        const int32_t code = GUTF8Encoding::DecodeSequence(b + i, n - i, length);
        if (code < 0) {
            // Only this one byte is skipped, so decoding picks up again at the next one: the bytes
            // 61 FF 62 become "a", U+DCFF, "b".
            out.push_back(static_cast<char16_t>(kByteEscape | b[i]));
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            // A code above U+FFFF becomes a surrogate pair: U+1F600 leaves 0xF600, whose upper
            // bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
            const uint32_t c = static_cast<uint32_t>(code) - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 | (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return out;
}

// Reverses DecodeUTF8, escaped bytes included, so a text that is decoded and stored again keeps
// the bytes that were not UTF-8.
GBuffer EncodeUTF8(const Units& units) {
    GBuffer out;
    const size_t n = units.size();
    // Three bytes per unit always suffice, as a surrogate pair needs four for its two units. The
    // limit keeps n * 3 within int32_t and the buffer's capacity.
    if (n > static_cast<size_t>(GBuffer::kMaxCapacity / 3 - 2)) throw GMemoryException();
    out.Reserve(static_cast<int32_t>(n * 3));
    for (size_t i = 0; i < n; ++i) {
        const char16_t u = units[i];
        uint32_t code = u;
        // The pair test must come before the escape test, because the low half of a real pair can
        // lie in the escape range: U+1F480 is D83D DC80, and its DC80 must not be written as the
        // byte 80.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((static_cast<uint32_t>(u - 0xD800) << 10) | (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= (kByteEscape | 0x80) && u <= (kByteEscape | 0xFF)) {
            out.AppendByte(static_cast<uint8_t>(u & 0xFF));
            continue;
        }
        uint8_t bytes[4];
        out.Append(bytes, GUTF8Encoding::EncodeSequence(code, bytes));
    }
    return out;
}

// The text in UTF-16. Text of other encodings is read by its encoding,
// without the precomposition of GString's conversions: the file system tells
// composed and decomposed names apart.
Units UnitsOf(const GString& text) {
    const GEncoding* encoding = text.Encoding();
    if (!encoding || text.IsEmpty()) return Units();
    const GBuffer& bytes = text.Bytes();
    GBuffer unicode;
    if (text.IsUnicode()) {
        unicode = bytes;
    } else if (ReadsAsUTF8(encoding)) {
        return DecodeUTF8(bytes.Data(), bytes.Length());
    } else {
        encoding->ToUnicode(bytes, GUnicodeEncoding::Instance(), unicode);
    }
    // The units are assembled low byte first; an odd byte at the end is dropped by the division.
    Units out(static_cast<size_t>(unicode.Length() / 2), u'\0');
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<char16_t>(unicode[static_cast<int32_t>(2 * i)] |
                                       (unicode[static_cast<int32_t>(2 * i + 1)] << 8));
    }
    return out;
}

GString TextOf(const Units& units) { return GString(EncodeUTF8(units), GUTF8Encoding::Instance()); }

// A text shorter than the prefix compares unequal, since compare clamps the length to what is
// there.
bool UnitsStartWith(const Units& u, const char16_t* prefix) { return u.compare(0, Units(prefix).size(), prefix) == 0; }

int32_t Size(const Units& u) {
    if (u.size() > static_cast<size_t>(INT32_MAX)) throw GMemoryException();
    return static_cast<int32_t>(u.size());
}

// Length of the volume at the start of the text: 2 for "C:/a", 8 for "//server/a", 5 for "Disk:",
// 0 for "/a". Any unit before a ":" in second place counts as a drive, not just a letter, and that
// test wins over the others.
int32_t VolumeLength(const Units& u) {
    const int32_t n = Size(u);
    if (n >= 2 && u[1] == kColon) return 2;
    if (n >= 3 && u[0] == kSlash && u[1] == kSlash) {
        const size_t k = u.find(kSlash, 2);
        return k == Units::npos ? n : static_cast<int32_t>(k);
    }
    if (n < 2) return 0;
    if (u[n - 1] == kColon) return n;
    return 0;
}

bool HasVolume(const Units& u) {
    if (u.size() < 2) return false;
    return u[1] == kColon || (u[0] == kSlash && u[1] == kSlash) || u.back() == kColon;
}

// A drive or server is rooted only with a separator after it: "C:/" and "//server/" are, "C:",
// "C:a" and "//server" are not.
bool IsRooted(const Units& u) {
    const size_t n = u.size();
    if (n == 0) return false;
    if (n <= 2) return u[0] == kSlash;
    if (u[1] == kColon && u[2] == kSlash) return true;
    if (u[0] == kSlash && u[1] != kSlash) return true;
    if (u[0] == kSlash && u[1] == kSlash) return u.find(kSlash, 2) != Units::npos;
    return false;
}

// A POSIX absolute path: one "/" first, no volume.
bool IsPosixAbsolute(const Units& u) { return !u.empty() && u[0] == kSlash && (u.size() == 1 || u[1] != kSlash); }

// The empty text counts as relative, so appending an empty path is allowed.
bool IsRelative(const Units& u) { return !HasVolume(u) && !IsPosixAbsolute(u); }

// Units that canonicalising and GetPrefix must not cut into: 3 for "C:/a", 9 for "//server/a", 1
// for "/a", 0 for "a".
int32_t RootLength(const Units& u) {
    const int32_t length = VolumeLength(u) + (IsRooted(u) ? 1 : 0);
    // A rooted Mac volume ("/a:") has no separator after its volume.
    return length < Size(u) ? length : Size(u);
}

// A ":" matters only when there is no "/" at all: "C:a" gives 2, "/x:y" gives 1.
int32_t LeafStart(const Units& u) {
    if (u.empty()) return -1;
    const size_t k = u.rfind(kSlash);
    size_t start;
    if (k == Units::npos) {
        const size_t c = u.rfind(kColon);
        // Without either separator the whole text is the leaf.
        start = c == Units::npos ? 0 : c + 1;
    } else if (k == 1 && u[0] == kSlash) {
        // The last "/" is the second of the leading two, so the text is a bare server, which has
        // no leaf.
        return -1;
    } else {
        start = k + 1;
    }
    return start >= u.size() ? -1 : static_cast<int32_t>(start);
}

// Splits u from `from` on at every separator, keeping empty parts.
Parts SplitAt(const Units& u, char16_t separator, size_t from = 0) {
    Parts parts;
    size_t c = from;
    for (;;) {
        const size_t k = u.find(separator, c);
        if (k == Units::npos) break;
        parts.push_back(u.substr(c, k - c));
        c = k + 1;
    }
    // The rest is added even when it is empty, so the result has at least one part and callers may
    // read parts[0] and parts.back() unchecked. "a/" gives "a" and "".
    parts.push_back(u.substr(c < u.size() ? c : u.size()));
    return parts;
}

Units JoinWith(const Parts& parts, char16_t separator) {
    Units out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out.push_back(separator);
        out += parts[i];
    }
    return out;
}

// Removes "." components, "name/.." pairs and one trailing "/"; true (and
// `out` set) when anything was removed. Kept components form a stack, so
// that a ".." meets the nearest name that is still kept, in one pass.
bool Canonicalised(const Units& u, Units& out) {
    if (u.empty()) return false;
    // The root is set aside before splitting, so no ".." can remove a drive, a server or the
    // leading "/".
    const int32_t root = RootLength(u);
    const Parts parts = SplitAt(u, kSlash, static_cast<size_t>(root));
    Parts kept;
    kept.reserve(parts.size());
    bool removed = false;
    for (const Units& part : parts) {
        // A ".." with no name before it is kept: "a/../../b" becomes "../b", and "/../a" stays as
        // it is. An empty component, as in "a//..", also stops the removal.
        if (part == u".." && !kept.empty() && kept.back() != u".." && !kept.back().empty()) {
            kept.pop_back();
            removed = true;
        } else if (part == u".") {
            removed = true;
        } else {
            kept.push_back(part);
        }
    }
    // An empty last part means the text ended with "/". For a bare root such as "/" the only part
    // is the empty one, so the size test leaves the root's separator in place.
    if (kept.size() >= 2 && kept.back().empty() && (kept.size() > 2 || !kept[0].empty())) {
        kept.pop_back();
        removed = true;
    }
    // Reporting "nothing removed" lets Canonicalise leave the stored text, and so its encoding,
    // untouched.
    if (!removed) return false;
    out = u.substr(0, static_cast<size_t>(root)) + JoinWith(kept, kSlash);
    return true;
}

Units Canonical(const Units& u) {
    Units out;
    return Canonicalised(u, out) ? out : u;
}

// The path's components, dropping empty ones.
Parts Components(const Units& u) {
    // The volume is not set apart here: "C:/a" gives "C:" and "a", "//server/a" gives "server" and
    // "a".
    Parts parts;
    for (Units& part : SplitAt(u, kSlash)) {
        if (!part.empty()) parts.push_back(std::move(part));
    }
    return parts;
}

}  // namespace

GPathName::GPathName(const GString& text) {
    // A virtual call from a constructor runs GPathName's own version, even while an object of a
    // derived class is being built.
    SetString(text);
    Canonicalise();
}

GPathName::GPathName(const char* text) {
    // A C-string path on this platform holds the file system's bytes, which
    // are UTF-8: read as ASCII, every other character would be lost.
    SetString(GString(text, GUTF8Encoding::Instance()));
    Canonicalise();
}

// Copies the folder's text as it stands; an empty `relative` leaves it unchanged.
GPathName::GPathName(const GPathName& folder, const GPathName& relative) : fText(folder.fText) { Append(relative); }

GPathName::~GPathName() {}

void GPathName::SetPath(const GString& text) {
    fText = text;
    Canonicalise();
}

const GString& GPathName::GetString() const { return fText; }

// Goes through the virtual ToPortableForm, so a derived class that overrides that one changes this
// form too; FromAlternateForm works the same way.
void GPathName::ToAlternateForm(const GString& in, GString& out) const { ToPortableForm(in, out); }

void GPathName::FromAlternateForm(const GString& in, GString& out) const { FromPortableForm(in, out); }

// Splits at "/", replaces the mount point by its volume name, turns ".." into empty parts and
// joins with ":". If the mapped name is "Data", "/Volumes/Data/a" becomes "Data:a"; "a/b" becomes
// ":a:b" and "../a" becomes "::a". A single plain name stays without colons.
void GPathName::ToHFSForm(const GString& in, GString& out) const {
    const Units u = UnitsOf(in);
    if (u.empty()) {
        out = TextOf(u);
        return;
    }
    Parts parts = SplitAt(u, kSlash);
    size_t start = 0;
    if (parts[0].empty()) {
        Units mountPoint = u"/";
        if (parts.size() >= 3 && parts[1] == u"Volumes") {
            mountPoint = u"/Volumes/" + parts[2];
            // Drops "Volumes" and the volume's name but keeps the empty part 0, which then
            // receives the mapped name.
            parts.erase(parts.begin() + 1, parts.begin() + 3);
        }
        parts[0] = UnitsOf(MapVolumeName(TextOf(mountPoint)));
        start = 1;
        if (parts.size() == 1) {
            // For a volume alone the added empty part yields the final colon, as in "Data:";
            // without it the text would read as a relative name.
            parts.push_back(Units());
            start = 2;
        }
    } else if (parts.size() > 1 || parts[0] == u"..") {
        // Relative HFS names begin with ":".
        parts.insert(parts.begin(), Units());
    }
    // An empty part needs a colon on both sides to mean "parent", so a last ".." gets one more
    // part after it: ".." alone becomes "::".
    if (parts.back() == u"..") parts.push_back(Units());
    // `start` skips the mapped volume name, so its characters are not exchanged.
    for (size_t i = start; i < parts.size(); ++i) {
        if (parts[i] == u"..") {
            parts[i].clear();
        } else {
            for (char16_t& c : parts[i]) {
                // ":" separates in HFS text, so a colon inside a name is written as "/";
                // FromHFSForm swaps it back.
                if (c == kColon) c = kSlash;
            }
        }
    }
    out = TextOf(JoinWith(parts, kColon));
}

// Reverses ToHFSForm. A leading colon marks a relative path; a colon further on means that the
// first part is a volume; a text without colons is a plain relative name.
void GPathName::FromHFSForm(const GString& in, GString& out) const {
    const Units u = UnitsOf(in);
    if (u.empty()) {
        out = TextOf(u);
        return;
    }
    Parts parts = SplitAt(u, kColon);
    bool hasMountPoint = false;
    Units mountPoint;
    if (parts[0].empty()) {
        // Only the marker of a relative path goes; further empty parts stand for "..": "::a"
        // splits into "", "", "a" and ends as "../a".
        parts.erase(parts.begin());
    } else if (parts.size() > 1) {
        mountPoint = UnitsOf(MapVolumeName(TextOf(parts[0])));
        hasMountPoint = true;
        parts.erase(parts.begin());
    }
    // The colon that ends a folder's text leaves an empty part that must not turn into "..":
    // "Data:" means the volume, and "::" is "..".
    if (!parts.empty() && parts.back().empty()) parts.pop_back();
    for (Units& part : parts) {
        if (part.empty()) {
            part = u"..";
        } else {
            for (char16_t& c : part) {
                if (c == kSlash) c = kColon;
            }
        }
    }
    Units result = JoinWith(parts, kSlash);
    if (hasMountPoint) {
        // A mount point of "/" already ends with the separator. For a volume alone the result
        // keeps a final "/", which SetFromHFS then removes through SetPath.
        if (mountPoint.empty() || mountPoint.back() != kSlash) mountPoint.push_back(kSlash);
        result = mountPoint + result;
    }
    out = TextOf(result);
}

void GPathName::ToPortableForm(const GString& in, GString& out) const { out = in; }

void GPathName::FromPortableForm(const GString& in, GString& out) const { out = in; }

void GPathName::CanonicalForm(const GString& in, GString& out) const { out = GPathName(in).fText; }

void GPathName::SetString(const GString& text) { fText = text; }

void GPathName::SetFromPlatform(const GString& text) {
    // Converts into a local first, so the path changes only once the conversion has succeeded.
    GString path;
    FromPlatformForm(text, path);
    SetPath(path);
}

void GPathName::SetFromHFS(const GString& text) {
    GString path;
    FromHFSForm(text, path);
    SetPath(path);
}

void GPathName::SetFromAlternate(const GString& text) {
    GString path;
    FromAlternateForm(text, path);
    SetPath(path);
}

void GPathName::SetFromFileSpecString(const GString& text) {
    const Units u = UnitsOf(text);
    // Tested before anything is stored, so the path keeps its old value when this throws. The
    // comparison is case-sensitive.
    if (UnitsStartWith(u, u"http://") || UnitsStartWith(u, u"ftp://")) throw GSimpleException(40090);
    SetPath(FileSpecToPath(text));
}

int32_t GPathName::GetVolumeLength() const { return VolumeLength(UnitsOf(fText)); }

// The leading "::" picks the free function; inside the class the plain name would find the member
// itself.
bool GPathName::HasVolume() const { return ::HasVolume(UnitsOf(fText)); }

bool GPathName::IsRelative() const { return ::IsRelative(UnitsOf(fText)); }

bool GPathName::IsRooted() const { return ::IsRooted(UnitsOf(fText)); }

GString GPathName::GetVolumeString() const {
    const Units u = UnitsOf(fText);
    return TextOf(u.substr(0, static_cast<size_t>(VolumeLength(u))));
}

GPathName GPathName::GetVolume() const { return GPathName(GetVolumeString()); }

GPathName GPathName::GetRoot() const {
    const Units u = UnitsOf(fText);
    return GPathName(TextOf(u.substr(0, static_cast<size_t>(RootLength(u)))));
}

int32_t GPathName::GetLeafStart() const { return LeafStart(UnitsOf(fText)); }

// Returns the leaf in platform form, while GetLeafStart indexes the normal form, so the two need
// not match in length. SetLeafName takes its name in platform form to fit this.
GString GPathName::GetLeafName() const {
    const Units u = UnitsOf(fText);
    const int32_t start = LeafStart(u);
    if (start < 0) return GString();
    GString leaf;
    ToPlatformForm(TextOf(u.substr(static_cast<size_t>(start))), leaf);
    return leaf;
}

GString GPathName::GetBaseName() const {
    const Units leaf = UnitsOf(GetLeafName());
    const size_t dot = leaf.rfind(kDot);
    // A dot in first place belongs to the name: ".profile" is its own base name, while "a.b.c"
    // gives "a.b".
    if (dot != Units::npos && dot >= 1) return TextOf(leaf.substr(0, dot));
    return TextOf(leaf);
}

GString GPathName::GetExtension() const {
    const Units leaf = UnitsOf(GetLeafName());
    const size_t dot = leaf.rfind(kDot);
    if (dot == Units::npos || dot == 0 || dot + 1 == leaf.size()) return GString();
    return TextOf(leaf.substr(dot + 1));
}

// A path without a leaf is its own parent, since GetPrefix returns the path for -1; a loop that
// climbs upwards must stop on that.
GPathName GPathName::GetParent() const { return GetPrefix(GetLeafStart()); }

GPathName GPathName::GetPrefix(int32_t leafStart) const {
    if (leafStart == -1) return GPathName(fText);
    const Units u = UnitsOf(fText);
    // The leaf directly follows a single leading unit, which is kept: the parent of "/a" is "/".
    if (leafStart == 1) return GPathName(TextOf(u.substr(0, 1)));
    if (leafStart < 2) return GPathName();
    // The separator before the leaf is dropped unless it belongs to the root: "/a/b" with 3 gives
    // "/a", "C:/a" with 3 keeps "C:/", and "C:a" with 2 keeps "C:".
    const int32_t n = leafStart == RootLength(u) ? leafStart : leafStart - 1;
    return GPathName(TextOf(u.substr(0, static_cast<size_t>(n))));
}

bool GPathName::IsWithin(const GPathName& folder) const {
    const Units f = UnitsOf(folder.fText);
    const Units t = UnitsOf(fText);
    if (!f.empty() && f.size() < t.size()) {
        // Where the separator must stand in the longer text: at the folder's own last unit for a
        // folder like "/", else right after the folder. For "/a/b" and "/a/bc" unit 4 is "c", so
        // the answer is false.
        const size_t at = f.back() == kSlash ? f.size() - 1 : f.size();
        if (t[at] != kSlash) return false;
        return GPathName(TextOf(t.substr(0, f.size()))) == folder;
    }
    // Equal texts count as within; an empty folder holds only the empty path.
    if (f.size() == t.size()) return f == t;
    return false;
}

bool GPathName::IsSameOrInside(const GPathName& path, const GPathName& folder) {
    return path == folder || path.IsWithin(folder);
}

// Counts the leading components that both paths share, then adds one ".." for each one left in
// `base` and the rest of this path. "/a/b/c" relative to "/a/d/e" gives "../../b/c". `base` is
// taken as a folder, and equal paths give an empty result.
GPathName GPathName::MakeRelative(const GPathName& base) const {
    const Units t = UnitsOf(fText);
    const Units b = UnitsOf(base.fText);
    if (!(::IsRooted(t) || ::HasVolume(t)) || !(::IsRooted(b) || ::HasVolume(b))) throw GSimpleException(40067);
    if (GetVolume() != base.GetVolume()) throw GSimpleException(40033);
    const Parts ours = Components(t);
    const Parts theirs = Components(b);
    size_t common = 0;
    while (common < ours.size() && common < theirs.size() && Canonical(ours[common]) == Canonical(theirs[common])) {
        ++common;
    }
    Parts relative;
    for (size_t i = common; i < theirs.size(); ++i) relative.push_back(u"..");
    for (size_t i = common; i < ours.size(); ++i) relative.push_back(ours[i]);
    return GPathName(TextOf(JoinWith(relative, kSlash)));
}

GString GPathName::GetPlatformString() const {
    GString out;
    ToPlatformForm(fText, out);
    return out;
}

GString GPathName::GetPlatformPath() const {
    GString out;
    ToPlatformPathForm(fText, out);
    return out;
}

GString GPathName::GetFileSpecString() const { return PathToFileSpec(fText); }

GString GPathName::GetFileURL() const {
    Units path;
    if (!::IsRelative(UnitsOf(fText))) {
        path = UnitsOf(fText);
    } else {
        GPathName absolute(CurrentFolderText());
        // Works on a copy joined to the current folder, so the path itself stays relative.
        absolute.AppendText(fText);
        path = UnitsOf(absolute.fText);
    }
    Units url = u"file://";
    if (path.empty() || path[0] != kSlash) url.push_back(kSlash);
    for (char16_t c : path) {
        if (c == u' ') {
            url += u"%20";
        } else {
            url.push_back(c);
        }
    }
    return TextOf(url);
}

// Compares decoded units, so the same name stored in ASCII and in UTF-8 is equal.
bool GPathName::operator==(const GPathName& other) const { return UnitsOf(fText) == UnitsOf(other.fText); }

// Hashes the units rather than the stored bytes, so paths that are equal under operator== hash
// alike whatever their encodings; GDictTraits relies on the two agreeing.
uint32_t GPathName::Hash() const {
    const Units u = UnitsOf(fText);
    if (u.size() > static_cast<size_t>(GBuffer::kMaxCapacity / 2)) throw GMemoryException();
    GBuffer bytes;
    bytes.Reserve(static_cast<int32_t>(2 * u.size()));
    for (char16_t c : u) bytes.AppendUnit(c);
    return bytes.Hash();
}

void GPathName::Append(const GPathName& relative) {
    if (!::IsRelative(UnitsOf(relative.fText))) throw GSimpleException(40066);
    AppendText(relative.fText);
}

// Does not check that the text is relative; Append does that for its callers.
void GPathName::AppendText(const GString& relative) {
    const Units rel = UnitsOf(relative);
    if (rel.empty()) return;
    Units u = UnitsOf(fText);
    if (u.empty()) {
        SetPath(relative);
        return;
    }
    // Adding "/" after a root would make "//a" out of "/" and "a", which reads as a server instead
    // of a rooted path.
    if (u.back() != kSlash) u.push_back(kSlash);
    u += rel;
    // SetPath also resolves what the join brings in: "/a/b" with "../c" becomes "/a/c".
    SetPath(TextOf(u));
}

void GPathName::SetLeafName(const GString& name) {
    GString leaf;
    FromPlatformForm(name, leaf);
    Units u = UnitsOf(fText);
    const int32_t start = LeafStart(u);
    // Built in a separate object, so an exception on the way leaves this path as it was.
    GPathName result;
    if (start >= 1 && u[static_cast<size_t>(start - 1)] == kColon) {
        // A leaf right after a volume ("C:a"): the volume keeps its colon and
        // gains no separator.
        u.resize(static_cast<size_t>(start));
        result.SetPath(TextOf(u + UnitsOf(leaf)));
    } else {
        // Cuts the leaf and the separator before it, which AppendText puts back: "C:/a" shrinks to
        // "C:" and becomes "C:/x". With start 1 the "/" stays, and without a leaf nothing is cut,
        // so "//server" gains a leaf.
        if (start >= 0) u.resize(static_cast<size_t>(start >= 2 ? start - 1 : start));
        if (u.empty()) {
            result.SetPath(leaf);
        } else {
            // The shortened text is stored directly; AppendText canonicalises once the new leaf is
            // on.
            result.fText = TextOf(u);
            result.AppendText(leaf);
        }
    }
    *this = std::move(result);
}

void GPathName::SetBaseName(const GString& name) {
    // Read before the leaf is replaced, since it comes from the current one.
    const Units extension = UnitsOf(GetExtension());
    if (extension.empty()) {
        SetLeafName(name);
    } else {
        SetLeafName(TextOf(UnitsOf(name) + u"." + extension));
    }
}

void GPathName::SetExtension(const GString& extension) {
    Units leaf = UnitsOf(GetLeafName());
    if (leaf.empty()) return;
    const size_t dot = leaf.rfind(kDot);
    // A leaf that ends with a dot already has its separator: "a." with "txt" becomes "a.txt", not
    // "a..txt".
    if (dot != Units::npos && dot >= 1 && dot + 1 == leaf.size()) {
        leaf += UnitsOf(extension);
    } else {
        // Only a dot after the first unit starts an old extension: "a.b" becomes "a.txt", but
        // ".profile" becomes ".profile.txt".
        if (dot != Units::npos && dot >= 1) leaf.resize(dot);
        leaf.push_back(kDot);
        leaf += UnitsOf(extension);
    }
    SetLeafName(TextOf(leaf));
}

void GPathName::SetVolume(const GString& volume) {
    const Units u = UnitsOf(fText);
    // Only the volume is exchanged and the separator after it stays: "C:/a" with "D:" gives
    // "D:/a". An empty volume leaves "/a".
    SetPath(TextOf(UnitsOf(volume) + u.substr(static_cast<size_t>(VolumeLength(u)))));
}

// The volume becomes the first component: "C:/a" gives "/C/a" and "//server/a" gives "/server/a".
// A rooted path without a volume gets a second slash, "/a" to "//a", to tell it from those two.
GString GPathName::PathToFileSpec(const GString& text) {
    const Units u = UnitsOf(text);
    if (u.empty()) return GString("./");
    if (u == u"..") return GString("../");
    if (u.size() >= 2 && u[1] == kColon) return TextOf(Units(1, kSlash) + u[0] + u.substr(2));
    if (UnitsStartWith(u, u"//")) return TextOf(u.substr(1));
    if (u[0] == kSlash) return TextOf(Units(1, kSlash) + u);
    return TextOf(u);
}

GString GPathName::FileSpecToPath(const GString& text) {
    const Units u = UnitsOf(text);
    if (!u.empty() && u[0] == kSlash) {
        // The drive test comes before the server test, so a first component of one unit is a
        // drive, "/C/a" to "C:/a", and a longer one is a server, "/server/a" to "//server/a".
        if (u.size() == 2 || (u.size() > 2 && u[2] == kSlash)) return TextOf(Units(1, u[1]) + kColon + u.substr(2));
        if (u.size() == 1 || u[1] != kSlash) return TextOf(Units(1, kSlash) + u);
        return TextOf(u.substr(1));
    }
    if (u == u"./") return TextOf(Units());
    if (u == u"../") return TextOf(u"..");
    return TextOf(u);
}

// Meant for a single name, since the mask can select "/" itself: mask 4 with "_" turns "a/b?" into
// "a_b_".
void GPathName::ReplaceIllegalCharacters(GString& name, uint32_t mask, char16_t replacement) {
    Units selected;
    if (mask & (1 | 4)) selected.push_back(kColon);
    if (mask & (2 | 4 | 8)) selected.push_back(kSlash);
    if (mask & 4) selected += u"\\*?\"<>|";
    if (selected.empty()) return;
    Units u = UnitsOf(name);
    bool replaced = false;
    for (char16_t& c : u) {
        if (selected.find(c) != Units::npos) {
            c = replacement;
            replaced = true;
        }
    }
    // A name without selected characters keeps its text and encoding; a changed one is stored as
    // UTF-8.
    if (replaced) name = TextOf(u);
}

void GPathName::Canonicalise() {
    Units canonical;
    if (Canonicalised(UnitsOf(fText), canonical)) fText = TextOf(canonical);
}
