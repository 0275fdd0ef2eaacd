#pragma once
// What the document information check and selection share: the six text
// fields by InfoType (1 title, 2 subject, 3 author, 4 keywords, 5 producer,
// 6 creator) with their names, the reading of a field from where ReadFrom
// says, and the comparison of a value with the compare text. An InfoType
// outside 1 to 6 names no field: it reads as the empty text and has empty
// names.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GString.h"
#include "GTable.h"

class GODocument;
class GOVisitorBase;

class GOVDocInfoMatch {
public:
    enum Comparator : int32_t { kEquals = 1, kNotEquals = 2, kIsEmpty = 3, kContains = 4, kNotContains = 5 };

    static bool IsInfoType(int32_t infoType) { return infoType >= 1 && infoType <= 6; }
    // The Info key's text, "" outside 1 to 6.
    static const char* KeyOf(int32_t infoType);
    // Text ids of the display name ("Title") and the lower-case field name
    // ("title"); 0 outside 1 to 6.
    static int32_t DisplayNameOf(int32_t infoType);
    static int32_t FieldNameOf(int32_t infoType);
    // The older field index (0 producer, 1 title, 2 subject, 3 author,
    // 4 creator, 5 keywords) and back: an InfoType outside 1 to 6 gives 1,
    // an index outside 0 to 5 gives InfoType 0.
    static int32_t OldIndexOf(int32_t infoType);
    static int32_t InfoTypeOf(int32_t oldIndex);

    // The field as the document gives it: 0 its current value, 1 the XMP
    // text (arrays joined with commas), 2 the Info text; absent reads empty.
    static GString Read(GODocument& document, int32_t infoType, int32_t location);

    // The named parameters both classes publish ("ExactMatch", "InfoType",
    // "Operation", "CompareString", "ReadFrom"), set or replaced, and read
    // back where they hold a value of the field's type.
    static void PublishSettings(GOVisitorBase& visitor, bool replace, bool exactMatch, int32_t infoType,
                                int32_t operation, const GString& compareString, int32_t readFrom);
    static void ApplySettings(GOVisitorBase& visitor, bool& exactMatch, int32_t& infoType, int32_t& operation,
                              GString& compareString, int32_t& readFrom);

    GOVDocInfoMatch() = default;
    GOVDocInfoMatch(const GString& compareText, bool exactMatch) { Set(compareText, exactMatch); }
    // The words are split here, once, and shared by copies.
    void Set(const GString& compareText, bool exactMatch);

    // Whether the value satisfies the comparator; a code outside 1 to 5
    // never does. For equals and contains `matched` (when given) receives
    // the matched texts: the value, or the words found in the order of the
    // compare text.
    bool Holds(int32_t comparator, const GString& value, GTable<GString>* matched = nullptr) const;

    int32_t WordCount() const { return fWords ? static_cast<int32_t>(fWords->exact.size()) : 0; }
    GString WordAt(int32_t index) const;

    // The compare text split into words: a double quote switches quoting,
    // two in a row give one quote, a comma outside quotes ends a word, the
    // last word always counts; each word is trimmed of U+0008 to U+000B,
    // U+000D and blanks.
    static std::vector<std::u16string> SplitWords(const GString& compareText);

private:
    struct Words {
        std::vector<std::u16string> exact;  // as written, for the report
        std::vector<std::u16string> keys;   // as compared (upper-cased unless exact)
        std::u16string whole;               // the compare text as compared
    };
    bool Equals(const GString& value) const;
    bool Contains(const GString& value, GTable<GString>* matched) const;

    bool fExact = false;
    std::shared_ptr<const Words> fWords;
};
