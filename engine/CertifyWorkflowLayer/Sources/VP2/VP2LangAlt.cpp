/*
 * Keeps one text per language in an ordered list and finds or updates the item that best fits a
 * wanted language. Choose does the matching, from an exact tag down to the first item; GetText
 * returns what it picked, and SetText lets the kind of match decide whether an item is overwritten
 * or a new one appended. Tags are compared exactly, so both sides must already share one spelling,
 * such as the one NormaliseTag produces.
 */
#include "VP2LangAlt.h"

#include <algorithm>

namespace {

// The tag up to its first "-", or the whole tag.
std::string VP2PrimarySubtag(const std::string& tag) { return tag.substr(0, tag.find('-')); }

// ASCII only: tags are ASCII, and the locale must not change them.
char VP2Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char VP2Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

namespace VP2 {

const char* const LangAlt::kDefaultLanguage = "x-default";

LangAlt::LangAlt(const std::string& text) { fItems.emplace_back(kDefaultLanguage, text); }

// True for an empty list too, as all_of holds when there are no items.
bool LangAlt::HasNoText() const {
    return std::all_of(fItems.begin(), fItems.end(), [](const Item& item) { return item.second.empty(); });
}

LangAlt::Kind LangAlt::Choose(const std::string& generic, const std::string& specific, int32_t& index) const {
    const int32_t count = static_cast<int32_t>(fItems.size());
    for (int32_t i = 0; i < count; ++i) {
        if (fItems[i].first == specific) {
            index = i;
            return kSpecificMatch;
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        if (VP2PrimarySubtag(fItems[i].first) != generic) continue;
        // The first match is reported even when a second one turns the result into
        // kMultipleGeneric, so GetText still has an item to return.
        index = i;
        for (int32_t j = i + 1; j < count; ++j) {
            if (VP2PrimarySubtag(fItems[j].first) == generic) return kMultipleGeneric;
        }
        return kSingleGeneric;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (fItems[i].first == kDefaultLanguage) {
            index = i;
            return kXDefault;
        }
    }
    if (count > 0) {
        index = 0;
        return kFirstItem;
    }
    index = -1;
    return kNoValues;
}

bool LangAlt::GetText(const std::string& generic, const std::string& specific, std::string& out) const {
    int32_t index = -1;
    if (Choose(generic, specific, index) == kNoValues) {
        out.clear();
        return false;
    }
    out = fItems[index].second;
    return true;
}

std::string LangAlt::GetDefaultText() const {
    std::string text;
    GetText(std::string(), kDefaultLanguage, text);
    return text;
}

void LangAlt::SetText(const std::string& generic, const std::string& specific, const std::string& text) {
    int32_t index = -1;
    switch (Choose(generic, specific, index)) {
        case kSpecificMatch:
        case kSingleGeneric: {
            if (specific != kDefaultLanguage) {
                // Must run before the chosen item changes, since its old text is what shows that
                // "x-default" duplicates it: with "x-default" and "fr" both "A", setting "fr" to
                // "B" changes both.
                for (Item& item : fItems) {
                    if (item.first == kDefaultLanguage && item.second == fItems[index].second) {
                        item.second = text;
                        break;
                    }
                }
            }
            fItems[index].second = text;
            if (fItems.size() == 1 && fItems[0].first != kDefaultLanguage) {
                fItems.insert(fItems.begin(), Item(kDefaultLanguage, text));
            }
            break;
        }
        case kMultipleGeneric:
        case kFirstItem:
            fItems.emplace_back(specific, text);
            break;
        case kXDefault:
            // A lone "x-default" takes the new text as well: "x-default" holding "A", set for
            // "en-US" to "B", ends as two items that both hold "B".
            if (fItems.size() == 1) fItems[0].second = text;
            fItems.emplace_back(specific, text);
            break;
        case kNoValues:
            fItems.emplace_back(kDefaultLanguage, text);
            if (specific != kDefaultLanguage) fItems.emplace_back(specific, text);
            break;
    }
}

void LangAlt::SetDefaultText(const std::string& text) {
    fItems.clear();
    SetText(std::string(), kDefaultLanguage, text);
}

std::string LangAlt::NormaliseTag(const std::string& tag) {
    std::string out(tag);
    std::transform(out.begin(), out.end(), out.begin(), VP2Lower);
    const size_t dash = out.find('-');
    if (dash == std::string::npos) return out;
    size_t end = out.find('-', dash + 1);
    if (end == std::string::npos) end = out.size();
    // For "EN-us" the dash is at 2 and the end at 5, so 5 - 2 - 1 = 2 and the result is "en-US";
    // "zh-Hant" has four letters there and becomes "zh-hant".
    if (end - dash - 1 == 2) {
        out[dash + 1] = VP2Upper(out[dash + 1]);
        out[dash + 2] = VP2Upper(out[dash + 2]);
    }
    return out;
}

}  // namespace VP2
