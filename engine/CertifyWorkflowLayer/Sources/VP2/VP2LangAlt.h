#pragma once
// A text kept per language: an ordered list of (language tag, text) items,
// stored as an XMP alternative-text array. Choosing and setting follow the
// XMP rules for localised text with the workflow's own differences (an
// "x-default" item is kept in step with the text it duplicates; nothing
// prevents a tag from occurring twice). Texts are UTF-8.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace VP2 {

class LangAlt {
public:
    typedef std::pair<std::string, std::string> Item;  // tag, text

    // How Choose found its item.
    enum Kind : int32_t {
        kSpecificMatch = 0,
        kSingleGeneric = 1,
        kMultipleGeneric = 2,
        kXDefault = 3,
        kFirstItem = 4,
        kNoValues = 5,
    };

    static const char* const kDefaultLanguage;  // "x-default"

    LangAlt() = default;
    // The single item ("x-default", text).
    explicit LangAlt(const std::string& text);

    const std::vector<Item>& GetItems() const { return fItems; }
    // Appends an item as it is (readers add the stored items in order).
    void AppendItem(const std::string& tag, const std::string& text) { fItems.emplace_back(tag, text); }
    void Clear() { fItems.clear(); }

    bool HasNoText() const;
    // The kind, and the chosen item's index in `index` (-1 for kNoValues).
    Kind Choose(const std::string& generic, const std::string& specific, int32_t& index) const;
    // False, and an empty text, for an empty list.
    bool GetText(const std::string& generic, const std::string& specific, std::string& out) const;
    std::string GetDefaultText() const;
    void SetText(const std::string& generic, const std::string& specific, const std::string& text);
    // The list becomes the single "x-default" item holding the text.
    void SetDefaultText(const std::string& text);

    // Lower case, with a two-letter second subtag in upper case.
    static std::string NormaliseTag(const std::string& tag);

    bool operator==(const LangAlt& other) const { return fItems == other.fItems; }
    bool operator!=(const LangAlt& other) const { return !(*this == other); }

private:
    std::vector<Item> fItems;
};

}  // namespace VP2
