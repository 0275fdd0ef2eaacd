/*
 * Tests a text, such as an entry of the document information, against a compare text, either as a
 * whole or as a comma-separated list of words. Set parses the compare text once into fWords;
 * Equals and Contains read that list, and Holds picks between them by comparator. Read fetches the
 * value from one of three places in the document, by the keys of a table of six entries.
 * PublishSettings and ApplySettings carry the same five settings to and from a visitor's
 * parameters, so their names must stay in step.
 */
#include "GOVDocInfoMatch.h"

#include "GName.h"
#include "GODocument.h"
#include "GOVDocumentSupport.h"
#include "GOVisitorBase.h"
#include "GUnicodeEncoding.h"

namespace {

struct GOVDocInfoRow {
    const char* key;
    int32_t displayName;
    // A second numbering of the same six entries, 0 to 5 with no repeats, so that InfoTypeOf can
    // turn it back.
    int32_t oldIndex;
};

// By InfoType 1 to 6.
const GOVDocInfoRow kGOVDocInfoRows[6] = {
    {"Title", 4302017, 1},    {"Subject", 4302018, 2},  {"Author", 4302016, 3},
    {"Keywords", 4302019, 5}, {"Producer", 4302014, 0}, {"Creator", 4302015, 4},
};
constexpr int32_t kGOVDocInfoFieldNames = 492159;

// Both sides of a comparison must come through here with the same value of upper, or equal texts
// would differ by case.
std::u16string GOVDocInfoUnits(const GString& text, bool upper) {
    GString unicode(text);
    if (upper)
        unicode.ToUpper();
    else
        unicode.ConvertToUnicode();
    std::u16string out;
    const int32_t count = unicode.IsEmpty() ? 0 : unicode.UnitLength();
    out.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) out.push_back(unicode.UnitAt(i));
    return out;
}

GString GOVDocInfoText(const std::u16string& units) {
    if (units.empty()) return GString();
    // The length is given in bytes, two for each UTF-16 unit: a word of 5 units passes 10.
    return GString(units.data(), static_cast<int32_t>(units.size() * 2), GUnicodeEncoding::Instance());
}

bool GOVDocInfoTrimmed(char16_t unit) { return (unit >= 0x08 && unit <= 0x0B) || unit == 0x0D || unit == 0x20; }

// A word made up of trimmed characters alone becomes empty.
std::u16string GOVDocInfoTrim(const std::u16string& word) {
    size_t start = 0, end = word.size();
    while (start < end && GOVDocInfoTrimmed(word[start])) ++start;
    while (end > start && GOVDocInfoTrimmed(word[end - 1])) --end;
    return word.substr(start, end - start);
}

}  // namespace

const char* GOVDocInfoMatch::KeyOf(int32_t infoType) {
    return IsInfoType(infoType) ? kGOVDocInfoRows[infoType - 1].key : "";
}

int32_t GOVDocInfoMatch::DisplayNameOf(int32_t infoType) {
    return IsInfoType(infoType) ? kGOVDocInfoRows[infoType - 1].displayName : 0;
}

int32_t GOVDocInfoMatch::FieldNameOf(int32_t infoType) {
    // The base lies one below the first text: type 1 gives 492160 and type 6 gives 492165.
    return IsInfoType(infoType) ? kGOVDocInfoFieldNames + infoType : 0;
}

int32_t GOVDocInfoMatch::OldIndexOf(int32_t infoType) {
    // An unknown type falls back to 1, the old index of Title.
    return IsInfoType(infoType) ? kGOVDocInfoRows[infoType - 1].oldIndex : 1;
}

int32_t GOVDocInfoMatch::InfoTypeOf(int32_t oldIndex) {
    for (int32_t infoType = 1; infoType <= 6; ++infoType)
        if (kGOVDocInfoRows[infoType - 1].oldIndex == oldIndex) return infoType;
    // No row has type 0, so it stands for an old index that was not found.
    return 0;
}

// An unknown type or location gives an empty string, which a caller cannot tell from an empty
// entry.
GString GOVDocInfoMatch::Read(GODocument& document, int32_t infoType, int32_t location) {
    GString out;
    if (!IsInfoType(infoType)) return out;
    const GName key(KeyOf(infoType));
    switch (location) {
        case 0:
            document.GetInfoEntry(key, out);
            break;
        case 1:
            document.GetXMPInfoText(key, out);
            break;
        case 2:
            document.GetInfoText(key, out);
            break;
        default:
            break;
    }
    return out;
}

void GOVDocInfoMatch::PublishSettings(GOVisitorBase& visitor, bool replace, bool exactMatch, int32_t infoType,
                                      int32_t operation, const GString& compareString, int32_t readFrom) {
    auto put = [&](const char* name, const GValue& value) {
        if (replace)
            visitor.ReplaceParameter(GBuffer(name), value);
        else
            visitor.SetParameter(GBuffer(name), value);
    };
    put("ExactMatch", GValue(exactMatch));
    put("InfoType", GValue(infoType));
    put("Operation", GValue(operation));
    put("CompareString", GValue(compareString));
    put("ReadFrom", GValue(readFrom));
}

void GOVDocInfoMatch::ApplySettings(GOVisitorBase& visitor, bool& exactMatch, int32_t& infoType, int32_t& operation,
                                    GString& compareString, int32_t& readFrom) {
    GOVDocumentSupport::ReadParameter(visitor, "ExactMatch", exactMatch);
    GOVDocumentSupport::ReadParameter(visitor, "InfoType", infoType);
    GOVDocumentSupport::ReadParameter(visitor, "Operation", operation);
    GOVDocumentSupport::ReadParameter(visitor, "CompareString", compareString);
    GOVDocumentSupport::ReadParameter(visitor, "ReadFrom", readFrom);
}

// Splits at commas outside quotes and trims each word, even where the spaces were quoted. For
// example, a, "b,c" , d""e gives the three words a and b,c and d"e.
std::vector<std::u16string> GOVDocInfoMatch::SplitWords(const GString& compareText) {
    const std::u16string units = GOVDocInfoUnits(compareText, false);
    std::vector<std::u16string> words;
    std::u16string word;
    bool quoted = false;
    bool justToggled = false;
    for (char16_t unit : units) {
        if (unit == u'"') {
            if (justToggled) {
                // The second of two quotes: a literal quote, quoting as before.
                word.push_back(u'"');
                // The first quote of the pair has already flipped the state, so flipping it again
                // restores it.
                quoted = !quoted;
                // Cleared so that a third quote in a row counts as a new single quote.
                justToggled = false;
            } else {
                quoted = !quoted;
                justToggled = true;
            }
            continue;
        }
        justToggled = false;
        if (!quoted && unit == u',') {
            words.push_back(GOVDocInfoTrim(word));
            word.clear();
            continue;
        }
        word.push_back(unit);
    }
    // The last word has no comma after it. The list therefore has at least one word: an empty text
    // gives one empty word, and a text ending in a comma ends with one.
    words.push_back(GOVDocInfoTrim(word));
    return words;
}

void GOVDocInfoMatch::Set(const GString& compareText, bool exactMatch) {
    fExact = exactMatch;
    // Filled completely before it replaces fWords, so whoever still shares the old list sees no
    // change.
    std::shared_ptr<Words> words(new Words());
    words->exact = SplitWords(compareText);
    words->keys.reserve(words->exact.size());
    for (const std::u16string& word : words->exact)
        words->keys.push_back(exactMatch ? word : GOVDocInfoUnits(GOVDocInfoText(word), true));
    // Kept unsplit, so for Equals the commas, quotes and spaces of the compare text count.
    words->whole = GOVDocInfoUnits(compareText, !exactMatch);
    fWords = words;
}

GString GOVDocInfoMatch::WordAt(int32_t index) const {
    if (!fWords || index < 0 || index >= WordCount()) return GString();
    return GOVDocInfoText(fWords->exact[static_cast<size_t>(index)]);
}

bool GOVDocInfoMatch::Equals(const GString& value) const {
    const std::u16string units = GOVDocInfoUnits(value, !fExact);
    // Before Set has been called, only an empty value is equal.
    return fWords ? units == fWords->whole : units.empty();
}

bool GOVDocInfoMatch::Contains(const GString& value, GTable<GString>* matched) const {
    if (!fWords) return value.IsEmpty();
    const std::u16string units = GOVDocInfoUnits(value, !fExact);
    bool any = false;
    for (size_t i = 0; i < fWords->keys.size(); ++i) {
        const std::u16string& key = fWords->keys[i];
        // A search for an empty key would succeed in any text, so an empty word matches an empty
        // value only.
        const bool hit = key.empty() ? units.empty() : units.find(key) != std::u16string::npos;
        if (!hit) continue;
        any = true;
        // Without a list to fill, the first hit decides; with one, the loop goes on to collect
        // each matching word, adding to what the list already holds.
        if (!matched) return true;
        matched->Append(GOVDocInfoText(fWords->exact[i]));
    }
    return any;
}

bool GOVDocInfoMatch::Holds(int32_t comparator, const GString& value, GTable<GString>* matched) const {
    switch (comparator) {
        case kEquals:
            if (!Equals(value)) return false;
            // Reports the value as it was passed in, not its upper-case form.
            if (matched) matched->Append(value);
            return true;
        case kNotEquals:
            return !Equals(value);
        case kIsEmpty:
            return value.IsEmpty();
        case kContains:
            return Contains(value, matched);
        case kNotContains:
            // Null keeps matched untouched and lets the search end at the first hit.
            return !Contains(value, nullptr);
        default:
            // An unknown comparator never holds, whatever the value.
            return false;
    }
}
