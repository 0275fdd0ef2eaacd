#include "PageLabels.h"

#include <set>
#include <string>

#include "EngineTypes.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectImp.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GString.h"
#include "PdfBindings.h"

namespace KvelDoc {

namespace {

// Deeper trees are not written by anyone; a bound keeps hostile nesting
// from exhausting the stack.
constexpr int kMaxTreeDepth = 64;
// A letter label this long (the style repeats one letter) would need
// gigabytes near the top of the 32-bit range; such pages show the number.
constexpr int64_t kMaxLetterLabel = 10000;

void AppendAscii(KvelSys::Core::uni16string& out, const std::string& text) {
    for (char c : text) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
}

class LabelTreeReader {
public:
    explicit LabelTreeReader(PageLabelList& out) : fOut(out) {}

    void ReadNode(const GADict& node, int depth) {
        if (depth > kMaxTreeDepth || !fPath.insert(node.GetObjectImp()).second) throw GAExWrongObjectType();
        if (!node.Has(GName("Kids"))) {
            GAArray nums;
            node.GetArray(nums, GName("Nums"));
            ReadNums(nums);
        } else {
            GAArray kids;
            node.GetArray(kids, GName("Kids"));
            for (int32_t i = 0; i < kids.GetCount(); ++i) {
                GADict kid;
                kids.GetDict(kid, i);
                ReadNode(kid, depth + 1);
            }
        }
        fPath.erase(node.GetObjectImp());
    }

private:
    void ReadNums(const GAArray& nums) {
        // A last key without its value is dropped.
        for (int32_t i = 0; i + 1 < nums.GetCount(); i += 2) {
            GANumber key;
            nums.GetNumber(key, i);
            GADict value;
            nums.GetDict(value, i + 1);
            PageLabelRange range;
            range.fStart = key.GetLong();
            if (value.Has(GName("S"))) {
                GAName style;
                value.GetName(style, GName("S"));
                GBuffer bytes;
                style.GetString(bytes);
                range.fStyle = bytes.Length() > 0 ? static_cast<uint8_t>(bytes.CString()[0]) : 0;
            }
            if (value.Has(GName("P"))) {
                GAString prefix;
                value.GetString(prefix, GName("P"));
                GString text;
                prefix.GetText(text);
                range.fPrefix = GStringToUni16(text);
            }
            if (value.Has(GName("St"))) {
                GANumber first;
                value.GetNumber(first, GName("St"));
                range.fFirstNumberMinusOne = static_cast<int32_t>(static_cast<int64_t>(first.GetLong()) - 1);
            }
            fOut.push_back(range);
        }
    }

    PageLabelList& fOut;
    std::set<const void*> fPath;
};

KvelSys::Core::uni16string Decimal(int64_t value) {
    KvelSys::Core::uni16string out;
    AppendAscii(out, std::to_string(value));
    return out;
}

}  // namespace

KvelSys::Core::uni16string GStringToUni16(const GString& text) { return KvelColor::ToUni16String(text); }

PageLabelList ReadPageLabels(const PdfDocument& document) {
    PageLabelList out;
    GODocument* engine = document.GetDocument();
    if (engine == nullptr) return out;
    GADict catalog;
    try {
        engine->GetGADoc().GetCatalog(catalog);
        if (!catalog.IsValid()) return out;
    } catch (...) {
        return out;
    }
    if (!catalog.Has(GName("PageLabels"))) return out;
    GAObject root;
    catalog.Get(root, GName("PageLabels"));
    if (!root.IsValid() || root.GetObjectImp()->AsDict() == nullptr) return out;
    LabelTreeReader(out).ReadNode(GADict(root), 0);
    return out;
}

KvelSys::Core::uni16string FormatRoman(int64_t number, bool lowerCase) {
    KvelSys::Core::uni16string out;
    if (number <= 0) return out;
    // A full thousand is one "M" each; only absurd numbers get long.
    const char* const ones[] = {"I", "X", "C"};
    const char* const fives[] = {"V", "L", "D"};
    const char* const tens[] = {"X", "C", "M"};
    std::string text(static_cast<size_t>(number / 1000), 'M');
    int64_t rest = number % 1000;
    for (int place = 2, divisor = 100; place >= 0; --place, divisor /= 10) {
        const int digit = static_cast<int>(rest / divisor);
        rest %= divisor;
        if (digit == 9) {
            text += ones[place], text += tens[place];
        } else if (digit == 4) {
            text += ones[place], text += fives[place];
        } else {
            if (digit >= 5) text += fives[place];
            for (int i = 0; i < digit % 5; ++i) text += ones[place];
        }
    }
    for (char& c : text)
        if (lowerCase) c = static_cast<char>(c - 'A' + 'a');
    AppendAscii(out, text);
    return out;
}

KvelSys::Core::uni16string FormatLetters(int64_t number, bool lowerCase) {
    KvelSys::Core::uni16string out;
    if (number <= 0) return out;
    const char16_t letter = static_cast<char16_t>((lowerCase ? u'a' : u'A') + (number - 1) % 26);
    out.assign(static_cast<size_t>((number - 1) / 26 + 1), letter);
    return out;
}

KvelSys::Core::uni16string FormatPageLabel(const PageLabelList& labels, int32_t pageNumber) {
    const PageLabelRange* range = nullptr;
    for (const PageLabelRange& candidate : labels)
        if (candidate.fStart < pageNumber) range = &candidate;
    if (range == nullptr) return {};
    const int64_t value =
        static_cast<int64_t>(range->fFirstNumberMinusOne) + static_cast<int64_t>(pageNumber) - range->fStart;
    KvelSys::Core::uni16string out = range->fPrefix;
    switch (range->fStyle) {
        case 'D': out += Decimal(value); break;
        case 'R': out += FormatRoman(value, false); break;
        case 'r': out += FormatRoman(value, true); break;
        case 'A':
        case 'a':
            if ((value - 1) / 26 + 1 > kMaxLetterLabel)
                out += Decimal(value);
            else
                out += FormatLetters(value, range->fStyle == 'a');
            break;
        default: break;
    }
    return out;
}

}  // namespace KvelDoc
