/*
 * Replaces variables such as "%Page Number;padding=4%" in a text by their values, and converts
 * texts between this form and an older stored one. FindVariable cuts a token out of the text,
 * ParseVariable splits it into name and options, and a callback supplies the value that takes its
 * place. The older form has no options: it knows two padded names and one page offset kept beside
 * the text. Positions and lengths count 16-bit units, so texts are converted to Unicode before
 * they are searched or cut.
 */
#include "GOVVariableTranslator.h"

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>

#include "GDate.h"
#include "GName.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GPathName.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"

namespace {

// The position in this list is the variable's identity: the short codes below use the same order,
// and the code further down picks names by index. Index 8, for instance, is "%Page Number%" here
// and "%#p" there. Inserting a name in the middle would shift every later pairing.
const char* const kGOVVTLongNames[] = {
    "%Current Document Name%", "%Full Document Path%", "%Time%",        "%UTC Time%",
    "%Date%",                  "%UTC Date%",           "%User Company%", "%User Name%",
    "%Page Number%",           "%Padded Page Number%", "%Page Count%",  "%Padded Page Count%",
    "%Document Title%",
};
const char* const kGOVVTShortCodes[] = {"%#f", "%#F", "%#h", "%#H", "%#t", "%#T", "%#c",
                                        "%#u", "%#p", "%#l", "%#P", "%#L", "%#i"};
// Has to equal the length of both lists, since the loops over them run to this number.
constexpr int32_t kGOVVTNameCount = 13;
// The two padded names exist only in the older form; GetCurrentNames leaves them out, and the
// current form uses a padding option instead.
constexpr int32_t kGOVVTPaddedPageNumber = 9;
constexpr int32_t kGOVVTPaddedPageCount = 11;

// Entries of the language-neutral string table that the engine's
// configuration fills.
constexpr int32_t kGOVVTUserName = 2000004;
constexpr int32_t kGOVVTUserCompany = 2000005;

// The padding of the older stored form's padded variables.
constexpr int32_t kGOVVTLegacyPadding = 6;

GString GOVVTText(const char* ascii) { return GString(ascii, GUTF8Encoding::Instance()); }

GString GOVVTLower(const GString& text) {
    GString lower(text);
    lower.ToLower();
    return lower;
}

// Position of `pattern` in `text` from `start` (16-bit units), or -1.
int32_t GOVVTFind(const GString& text, const GString& pattern, int32_t start, bool ignoreCase) {
    if (start < 0) start = 0;
    // Case is ignored by lowering both strings, so the position found is used in the original text
    // on the understanding that lowering keeps the length.
    GString haystack = ignoreCase ? GOVVTLower(text) : text;
    haystack.ConvertToUnicode();
    if (start > haystack.UnitLength()) return -1;
    return haystack.Find(ignoreCase ? GOVVTLower(pattern) : pattern, start);
}

int32_t GOVVTLength(const GString& text) {
    // Measured on a copy, because the conversion changes the string it is called on.
    GString copy(text);
    copy.ConvertToUnicode();
    return copy.UnitLength();
}

// The C library's atol, saturated to 32 bits: leading blanks, a sign, digits
// up to the first other character; no digits give 0.
int32_t GOVVTReadLong(const GString& text) {
    const std::string s = text.ToStdString(GUTF8Encoding::Instance());
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int64_t value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i] - '0');
        // Held at one above INT32_MAX on every round, so the multiplication by ten cannot overflow
        // 64 bits however many digits follow. The extra one lets a negative number reach
        // INT32_MIN: "-99999999999" gives -2147483648, while "99999999999" is cut to 2147483647
        // below.
        if (value > INT32_MAX + int64_t(1)) value = INT32_MAX + int64_t(1);
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return static_cast<int32_t>(value);
}

// "%.*d": at least `padding` digits, zero-filled; a zero with precision 0 is
// no digit at all. The padding is capped (see kMaxPadding).
GString GOVVTNumber(int64_t value, int32_t padding) {
    if (padding > GOVVariableTranslator::kMaxPadding) padding = GOVVariableTranslator::kMaxPadding;
    // The cap on the padding bounds the output; the 32 extra bytes leave room for the sign, the
    // terminator and the up to 19 digits of a 64-bit number when the padding is small. A negative
    // padding counts as no precision at all and prints the plain number.
    char buffer[GOVVariableTranslator::kMaxPadding + 32];
    std::snprintf(buffer, sizeof buffer, "%.*" PRId64, static_cast<int>(padding), value);
    return GOVVTText(buffer);
}

// The last component of a path, after its last "/" or ":".
GString GOVVTLeaf(const GString& path) {
    GString copy(path);
    copy.ConvertToUnicode();
    int32_t at = -1;
    for (int32_t i = copy.UnitLength() - 1; i >= 0 && at < 0; --i) {
        const char16_t unit = copy.UnitAt(i);
        if (unit == u'/' || unit == u':') at = i;
    }
    // For "/a/b.pdf" the scan from the end stops at 2 and the result is "b.pdf". Without a
    // separator `at` stays -1 and the whole text is returned; a path that ends in a separator
    // gives an empty text.
    return copy.Mid(at + 1);
}

// The value of one token of a current-list variable.
GString GOVVTValue(GODocument* document, int32_t pageNumber, int32_t pageCount, const GString& name,
                   const GOVVariableTranslator::Options& options) {
    // Stays empty for an unknown name and for a document variable without a document, so such a
    // token is replaced by nothing. Names are compared exactly, which works because ParseVariable
    // has already put them into the spelling of the list.
    GString out;
    const GBuffer padding("padding");
    if (name == GOVVTText(kGOVVTLongNames[0])) {
        if (document) out = GOVVTLeaf(document->GetPathName().GetString());
    } else if (name == GOVVTText(kGOVVTLongNames[1])) {
        if (document) out = document->GetPathName().GetString();
    } else if (name == GOVVTText(kGOVVTLongNames[2]) || name == GOVVTText(kGOVVTLongNames[3])) {
        GDate(true).FormatTime(out, name == GOVVTText(kGOVVTLongNames[3]), GString());
    } else if (name == GOVVTText(kGOVVTLongNames[4]) || name == GOVVTText(kGOVVTLongNames[5])) {
        GDate(true).FormatDate(out, name == GOVVTText(kGOVVTLongNames[5]), GString());
    } else if (name == GOVVTText(kGOVVTLongNames[6])) {
        GStringTable::GetLanguageString(GString("Neutral"), kGOVVTUserCompany, out);
    } else if (name == GOVVTText(kGOVVTLongNames[7])) {
        GStringTable::GetLanguageString(GString("Neutral"), kGOVVTUserName, out);
    } else if (name == GOVVTText(kGOVVTLongNames[8])) {
        // Added in 64 bits, so a large offset cannot overflow. Page 3 with offset=10 and padding=4
        // becomes "0013"; the page count further down takes padding only.
        const int64_t number =
            static_cast<int64_t>(pageNumber) + GOVVariableTranslator::GetIntOption(GBuffer("offset"), options);
        out = GOVVTNumber(number, GOVVariableTranslator::GetIntOption(padding, options));
    } else if (name == GOVVTText(kGOVVTLongNames[10])) {
        out = GOVVTNumber(pageCount, GOVVariableTranslator::GetIntOption(padding, options));
    } else if (name == GOVVTText(kGOVVTLongNames[12])) {
        if (document) document->GetInfoEntry(GName("Title"), out);
    }
    return out;
}

// One token in the older stored form; false when that form cannot hold it.
// The first page-number token sets the text's offset, later ones must agree.
bool GOVVTLegacyToken(const GString& token, bool& offsetSet, int32_t& offset, GString& out) {
    GString name;
    GOVVariableTranslator::Options options;
    GOVVariableTranslator::ParseVariable(token, name, options);
    const GBuffer paddingKey("padding"), offsetKey("offset");
    if (name == GOVVTText(kGOVVTLongNames[8])) {
        for (int32_t i = options.FirstEntry(); i >= 0; i = options.NextEntry(i))
            if (!(options.KeyAt(i) == paddingKey) && !(options.KeyAt(i) == offsetKey)) return false;
        const int32_t own = GOVVariableTranslator::GetIntOption(offsetKey, options);
        // The older form keeps one offset for the whole text. A token without an offset reads as
        // 0, so a plain page number beside one with offset=2 cannot be stored either.
        if (offsetSet && own != offset) return false;
        offsetSet = true;
        offset = own;
        const int32_t padding = GOVVariableTranslator::GetIntOption(paddingKey, options);
        // Only no padding and a padding of 6 have a name in the older form. "%Page
        // Number;padding=6;offset=2%" becomes "%Padded Page Number%" with offset 2, whereas
        // padding=3 is refused.
        if (padding == 0) out = GOVVTText(kGOVVTLongNames[8]);
        else if (padding == kGOVVTLegacyPadding) out = GOVVTText(kGOVVTLongNames[kGOVVTPaddedPageNumber]);
        else return false;
        return true;
    }
    if (name == GOVVTText(kGOVVTLongNames[10])) {
        if (options.Count() == 0) {
            out = GOVVTText(kGOVVTLongNames[10]);
            return true;
        }
        if (options.Count() == 1 && options.Contains(paddingKey) &&
            GOVVariableTranslator::GetIntOption(paddingKey, options) == kGOVVTLegacyPadding) {
            out = GOVVTText(kGOVVTLongNames[kGOVVTPaddedPageCount]);
            return true;
        }
        return false;
    }
    // The remaining variables have no counterpart for options in the older form; without options
    // they are the same in both.
    if (options.Count() > 0) return false;
    out = token;
    return true;
}

std::unique_ptr<GOVVariableTranslator>& GOVVTInstalled() {
    static std::unique_ptr<GOVVariableTranslator> installed;
    return installed;
}

}  // namespace

GOVVariableTranslator::GOVVariableTranslator() { GetCurrentNames(fNames); }

GOVVariableTranslator::~GOVVariableTranslator() = default;

void GOVVariableTranslator::GetLongNames(GTable<GString>& out) {
    out.RemoveAll();
    for (int32_t i = 0; i < kGOVVTNameCount; ++i) out.Append(GOVVTText(kGOVVTLongNames[i]));
}

void GOVVariableTranslator::GetShortCodes(GTable<GString>& out) {
    out.RemoveAll();
    for (int32_t i = 0; i < kGOVVTNameCount; ++i) out.Append(GOVVTText(kGOVVTShortCodes[i]));
}

void GOVVariableTranslator::GetCurrentNames(GTable<GString>& out) {
    out.RemoveAll();
    for (int32_t i = 0; i < kGOVVTNameCount; ++i)
        if (i != kGOVVTPaddedPageNumber && i != kGOVVTPaddedPageCount) out.Append(GOVVTText(kGOVVTLongNames[i]));
}

// Gives a name typed in any case the spelling of the list, on which the exact comparisons
// elsewhere depend. An unknown name is left as it is.
void GOVVariableTranslator::NormalizeName(GString& name) {
    GTable<GString> names;
    GetCurrentNames(names);
    const GString lower = GOVVTLower(name);
    for (int32_t i = 0; i < names.Count(); ++i) {
        if (GOVVTLower(names[i]) == lower) {
            name = names[i];
            return;
        }
    }
}

// Looks for the plain token and for one with options, and returns the earlier. In "p %Page
// Number;offset=2% of" the opening "%Page Number;" is found at 2, the closing "%" at 23, and the
// token is the 22 units between them, both included. An option value can therefore not contain
// "%". Without a match the result is -1 and the token is empty.
int32_t GOVVariableTranslator::FindVariable(const GString& text, const GString& name, int32_t start,
                                            GString& token) {
    token.Clear();
    const int32_t nameLength = GOVVTLength(name);
    // A usable name has at least one character between its two percent signs.
    if (nameLength < 3) return -1;
    GString copy(text);
    copy.ConvertToUnicode();
    GString open(name);
    open.ConvertToUnicode();
    // The closing "%" gives way to ";", so the opening has the same length as the name and the
    // options start at withOptions + nameLength.
    open = open.Mid(0, nameLength - 1);
    open.Append(GOVVTText(";"));
    const int32_t plain = GOVVTFind(copy, name, start, true);
    const int32_t withOptions = GOVVTFind(copy, open, start, true);
    if (withOptions >= 0 && !(plain >= 0 && withOptions > plain)) {
        const int32_t close = copy.FindChar(u'%', withOptions + nameLength);
        if (close >= 0) {
            token = copy.Mid(withOptions, close - withOptions + 1);
            return withOptions;
        }
    }
    // Also reached when the options are never closed by a "%"; such an opening is passed over in
    // favour of a plain token.
    if (plain >= 0) token = copy.Mid(plain, nameLength);
    return plain;
}

void GOVVariableTranslator::ParseVariable(const GString& token, GString& name, Options& options) {
    name.Clear();
    options.RemoveAll();
    GString copy(token);
    copy.ConvertToUnicode();
    const int32_t length = copy.UnitLength();
    // The second "%" has to be the last unit. Anything else is no single token and leaves the name
    // and the options empty.
    if (length < 2 || copy.UnitAt(0) != u'%' || copy.FindChar(u'%', 1) != length - 1) return;
    GString inner = copy.Mid(1, length - 2);
    GTable<GString> parts;
    for (int32_t from = 0; from <= inner.UnitLength();) {
        int32_t end = inner.FindChar(u';', from);
        if (end < 0) end = inner.UnitLength();
        // Empty parts are dropped, so doubled or trailing semicolons add no option.
        if (end > from) parts.Append(inner.Mid(from, end - from));
        from = end + 1;
    }
    if (parts.Count() == 0) return;
    name = GOVVTText("%");
    name.Append(parts[0]);
    name.Append(GOVVTText("%"));
    NormalizeName(name);
    for (int32_t i = 1; i < parts.Count(); ++i) {
        GString key, value;
        const int32_t equals = parts[i].FindChar(u'=');
        // A part without "=", or with nothing before it, is stored under an empty key with an
        // empty value. It still counts as an option, so GOVVTLegacyToken refuses the token.
        if (equals > 0) {
            key = parts[i].Mid(0, equals);
            value = parts[i].Mid(equals + 1);
        }
        options.Set(key.Converted(GUTF8Encoding::Instance()), value);
    }
}

void GOVVariableTranslator::BuildVariable(const GString& name, const Options& options, GString& token) {
    token = name;
    if (options.Count() == 0) return;
    token.ConvertToUnicode();
    // Takes off the closing "%", which is added again after the last option. The name must
    // therefore be complete, with both percent signs.
    token = token.Mid(0, token.UnitLength() - 1);
    for (int32_t i = options.FirstEntry(); i >= 0; i = options.NextEntry(i)) {
        token.Append(GOVVTText(";"));
        token.Append(GString(options.KeyAt(i), GUTF8Encoding::Instance()));
        token.Append(GOVVTText("="));
        token.Append(options.ValueAt(i));
    }
    token.Append(GOVVTText("%"));
}

int32_t GOVVariableTranslator::GetIntOption(const GBuffer& key, const Options& options) {
    const GString* value = options.Lookup(key);
    // A missing option and one without digits both read as 0; a caller that has to tell them apart
    // must ask the options themselves.
    return value ? GOVVTReadLong(*value) : 0;
}

// Works through the pairs in order, so a later pattern is also found in text that an earlier pair
// inserted. Within one pair the search goes on behind the inserted text, which keeps a replacement
// containing its own pattern from being replaced without end. Surplus entries of the longer list
// are ignored.
void GOVVariableTranslator::ReplaceAll(const GTable<GString>& from, const GTable<GString>& to, GString& text,
                                       bool ignoreCase) {
    text.ConvertToUnicode();
    for (int32_t i = 0; i < from.Count() && i < to.Count(); ++i) {
        const int32_t length = GOVVTLength(from[i]);
        // An empty pattern would match at every position.
        if (length == 0) continue;
        const int32_t inserted = GOVVTLength(to[i]);
        for (int32_t at = GOVVTFind(text, from[i], 0, ignoreCase); at >= 0;
             at = GOVVTFind(text, from[i], at + inserted, ignoreCase)) {
            text.Remove(at, length);
            text.Insert(at, to[i]);
        }
    }
}

bool GOVVariableTranslator::ToLegacy(GString& text, int32_t& offset) {
    GTable<GString> names;
    GetCurrentNames(names);
    // All replacing is done on a copy. If one token has no older form, the caller's text and
    // offset keep their values.
    GString work(text);
    work.ConvertToUnicode();
    bool offsetSet = false;
    int32_t found = 0;
    for (int32_t n = 0; n < names.Count(); ++n) {
        GString token;
        for (int32_t at = FindVariable(work, names[n], 0, token); at >= 0;) {
            GString replacement;
            if (!GOVVTLegacyToken(token, offsetSet, found, replacement)) return false;
            work.Remove(at, GOVVTLength(token));
            work.Insert(at, replacement);
            at = FindVariable(work, names[n], at + GOVVTLength(replacement), token);
        }
    }
    text = work;
    offset = found;
    return true;
}

// With offset 2, "%Padded Page Number%" becomes "%Page Number;padding=6;offset=2%". Without an
// offset the plain page number already has its current form and needs no pair. The page count
// never receives the offset.
void GOVVariableTranslator::FromLegacy(GString& text, int32_t offset) {
    GTable<GString> from, to;
    const GString number(offset);
    if (offset != 0) {
        from.Append(GOVVTText(kGOVVTLongNames[8]));
        to.Append(GOVVTText("%Page Number;offset=") + number + GOVVTText("%"));
        from.Append(GOVVTText(kGOVVTLongNames[kGOVVTPaddedPageNumber]));
        to.Append(GOVVTText("%Page Number;padding=6;offset=") + number + GOVVTText("%"));
    } else {
        from.Append(GOVVTText(kGOVVTLongNames[kGOVVTPaddedPageNumber]));
        to.Append(GOVVTText("%Page Number;padding=6%"));
    }
    from.Append(GOVVTText(kGOVVTLongNames[kGOVVTPaddedPageCount]));
    to.Append(GOVVTText("%Page Count;padding=6%"));
    ReplaceAll(from, to, text, true);
}

bool GOVVariableTranslator::EncodeForStorage(GString& text, int32_t& offset) {
    // On failure both arguments are unchanged, and the caller has to store the text in another
    // way.
    if (!ToLegacy(text, offset)) return false;
    // Exactly, as DecodeFromStorage reads them: the codes of a pair differ
    // only in case ("%#f" the document's name, "%#F" its path), so a search
    // ignoring case would turn both into the first one's variable.
    GTable<GString> codes, names;
    GetShortCodes(codes);
    GetLongNames(names);
    ReplaceAll(codes, names, text, false);
    return true;
}

bool GOVVariableTranslator::DowngradeText(GString& text, bool& needsNewer) const {
    GString older(text);
    int32_t offset = 0;
    if (!ToLegacy(older, offset)) {
        needsNewer = true;
        return false;
    }
    // The offset is not handed out, so a text that depends on one is reported here even though its
    // tokens could be converted.
    needsNewer = offset != 0;
    text = older;
    return true;
}

// The codes have to be expanded first, because some of them stand for the padded names that only
// FromLegacy turns into options: "%#l" becomes "%Padded Page Number%" and then, with offset 0,
// "%Page Number;padding=6%". The other way round the padded name would remain in the text.
void GOVVariableTranslator::DecodeFromStorage(GString& text, int32_t offset) {
    GTable<GString> codes, names;
    GetShortCodes(codes);
    GetLongNames(names);
    ReplaceAll(codes, names, text, false);
    FromLegacy(text, offset);
}

// Runs one pass per name. A value is skipped in the pass that inserted it, so it may contain its
// own variable without an endless loop; the passes for later names do search it.
void GOVVariableTranslator::ReplaceTokens(const GTable<GString>& names, const ValueOfToken& valueOf, GString& text) {
    text.ConvertToUnicode();
    for (int32_t n = 0; n < names.Count(); ++n) {
        GString token;
        for (int32_t at = FindVariable(text, names[n], 0, token); at >= 0;) {
            GString name;
            Options options;
            ParseVariable(token, name, options);
            const GString value = valueOf(name, options);
            text.Remove(at, GOVVTLength(token));
            text.Insert(at, value);
            at = FindVariable(text, names[n], at + GOVVTLength(value), token);
        }
    }
}

// Page numbers count from 1 here. The callback captures the arguments by reference, which is
// enough because ReplaceTokens uses it only during this call.
void GOVVariableTranslator::Translate(GODocument* document, int32_t pageNumber, int32_t pageCount, GString& text) {
    ReplaceTokens(
        fNames,
        [&](const GString& name, const Options& options) {
            return GOVVTValue(document, pageNumber, pageCount, name, options);
        },
        text);
}

void GOVVariableTranslator::TranslateForPage(GOPage* page, GString& text) {
    GODocument* document = page ? page->GetDocument() : nullptr;
    if (!page) {
        // Without a page the text reads as page 1 of 1, and the variables that need a document
        // become empty.
        Translate(nullptr, 1, 1, text);
        return;
    }
    // The index counts from 0, the printed page number from 1.
    Translate(document, page->GetIndex() + 1, document ? document->GetPageCount() : 1, text);
}

void GOVVariableTranslator::TranslateForCurrentPage(GString& text) {
    const GTable<GOPage*>& pages = GOContext::PageStack();
    // The last entry of the stack is the page being worked on; an empty stack is treated as no
    // page.
    TranslateForPage(pages.IsEmpty() ? nullptr : pages[pages.Count() - 1], text);
}

void GOVVariableTranslator::GetVariableNames(GTable<GString>& out) const {
    out.RemoveAll();
    for (int32_t i = 0; i < fNames.Count(); ++i) out.Append(fNames[i]);
}

// Makes a default translator on first use and again after SetInstance(nullptr). The installed
// pointer owns the object, so callers must not delete it.
GOVVariableTranslator* GOVVariableTranslator::Instance() {
    std::unique_ptr<GOVVariableTranslator>& installed = GOVVTInstalled();
    if (!installed) installed.reset(new GOVVariableTranslator());
    return installed.get();
}

void GOVVariableTranslator::SetInstance(GOVVariableTranslator* translator) {
    std::unique_ptr<GOVVariableTranslator>& installed = GOVVTInstalled();
    // Resetting the pointer to the object it already holds would delete the translator that is to
    // stay. A different one deletes its predecessor, so pointers obtained earlier from Instance
    // become invalid.
    if (installed.get() != translator) installed.reset(translator);
}
