/*
 * Copies a PDF dictionary or array, depth first, into the document model's own value types. The
 * two Fill overloads call each other for nested containers, and each brackets its work with Enter
 * and Leave, so that fOpen holds the path from the root to the current container. Kind checks that
 * path to break cycles, while Count runs before a value is stored and limits the total. Both are
 * state of one Converter, made afresh for each conversion.
 */
#include "PdfValues.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"

namespace KvelDoc {

namespace {

// The length is passed explicitly, so zero bytes inside a string, as in UTF-16 text, do not cut it
// short.
std::string BytesOf(const GBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.Data()), static_cast<size_t>(buffer.Length()));
}

class Converter {
public:
    // `upward`: the dictionary is a tree node reached from one of its
    // children through "Parent", and its "Kids" are left out. They lead
    // back down to every sibling: one page would otherwise carry its whole
    // page tree, and converting each page would take time quadratic in the
    // pages. What is inherited from above stays.
    void Fill(Dictionary& out, const GADict& in, bool upward = false) {
        // The container goes on the path before its entries are read, so an entry that refers
        // straight back to it is already recognised as open.
        Enter(in);
        GADictIterator entries(in);
        GName key("");
        GAObject value;
        while (entries.Next(key, value)) {
            const std::string name = BytesOf(key.GetText());
            // Skipped before Kind and Count, so the siblings cost neither time nor part of the
            // value limit.
            if (upward && name == "Kids") continue;
            switch (Kind(value)) {
            case kGABool: Count(), out.SetBooleanValue(name, GABool(value).GetValue()); break;
            case kGANumber: SetNumber(out, name, GANumber(value)); break;
            case kGAName: Count(), out.SetStringValue(name, NameBytes(GAName(value))); break;
            case kGAString: Count(), out.SetStringValue(name, StringBytes(GAString(value))); break;
            case kGAArray:
                Count();
                // The child list is created in its parent first and filled in place, so an empty
                // array still leaves an empty list under its key.
                Fill(out.CreateListValue(name), GAArray(value));
                break;
            case kGADict:
                Count();
                // The flag is worked out anew at each step: a chain of "Parent" entries stays
                // upward, while another dictionary inside a parent, such as its resources, is
                // converted with any "Kids" it has.
                Fill(out.CreateDictionaryValue(name), GADict(value), name == "Parent");
                break;
            default: break;
            }
        }
        Leave();
    }

    void Fill(List& out, const GAArray& in) {
        Enter(in);
        const int32_t count = in.GetCount();
        GAObject value;
        for (int32_t i = 0; i < count; ++i) {
            // Elements left out leave no gap: [1 null 2] becomes a list of two, so later positions
            // can differ from those in the PDF array.
            in.Get(value, i);
            switch (Kind(value)) {
            case kGABool: Count(), out.AppendBooleanValue(GABool(value).GetValue()); break;
            case kGANumber: AppendNumber(out, GANumber(value)); break;
            case kGAName: Count(), out.AppendStringValue(NameBytes(GAName(value))); break;
            case kGAString: Count(), out.AppendStringValue(StringBytes(GAString(value))); break;
            case kGAArray:
                Count();
                Fill(out.AppendListValue(), GAArray(value));
                break;
            case kGADict:
                Count();
                Fill(out.AppendDictionaryValue(), GADict(value));
                break;
            default: break;
            }
        }
        Leave();
    }

private:
    // The object's type, or 0 when it is a container already being
    // converted further up (a cycle), empty or of no value kind.
    int32_t Kind(const GAObject& value) const {
        if (!value.IsValid()) return 0;
        const int32_t type = value.GetType();
        if ((type == kGAArray || type == kGADict) && IsOpen(value)) return 0;
        return type;
    }

    // Only the current path is searched, so a container shared by two siblings is converted twice
    // and not taken for a cycle. Indirect objects also match by object number and generation
    // together; direct ones have no number and rely on the first test.
    bool IsOpen(const GAObject& value) const {
        for (const GAObject& open : fOpen) {
            if (open.IsSameObject(value)) return true;
            if (value.IsIndirect() && open.IsIndirect() && open.GetObjectNumber() == value.GetObjectNumber() &&
                open.GetGeneration() == value.GetGeneration())
                return true;
        }
        return false;
    }

    // The root takes one level itself: 1024 containers can be open at once, and entering one more
    // throws. A throw skips the Leave calls, which does no harm because the Converter is dropped
    // with it.
    void Enter(const GAObject& container) {
        if (static_cast<int>(fOpen.size()) >= kMaxPdfValueNesting)
            throw std::length_error("a PDF value nested deeper than " + std::to_string(kMaxPdfValueNesting) + " levels");
        fOpen.push_back(container);
    }
    void Leave() { fOpen.pop_back(); }

    void Count() {
        // Counting comes before the comparison, so the 1000000th value still passes and the next
        // one throws. The root container is not counted.
        if (++fValues > kMaxPdfValues)
            throw std::length_error("a PDF value of more than " + std::to_string(kMaxPdfValues) + " values");
    }

    // Writes out only when it answers true. The range is tested in 64 bits before narrowing:
    // 2147483647 stays an integer, while 3000000000 is refused and the callers store it as a
    // float.
    static bool FitsInteger(const GANumber& number, int32_t& out) {
        if (!number.IsInteger()) return false;
        const int64_t value = number.GetInt64();
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return false;
        out = static_cast<int32_t>(value);
        return true;
    }

    void SetNumber(Dictionary& out, const std::string& key, const GANumber& number) {
        Count();
        int32_t integer = 0;
        if (FitsInteger(number, integer))
            out.SetIntegerValue(key, integer);
        else
            out.SetFloatValue(key, number.GetValue());
    }

    void AppendNumber(List& out, const GANumber& number) {
        Count();
        int32_t integer = 0;
        if (FitsInteger(number, integer))
            out.AppendIntegerValue(integer);
        else
            out.AppendFloatValue(number.GetValue());
    }

    static std::string NameBytes(const GAName& name) {
        GBuffer bytes;
        name.GetString(bytes);
        return BytesOf(bytes);
    }

    static std::string StringBytes(const GAString& string) {
        GBuffer bytes;
        string.GetBytes(bytes);
        return BytesOf(bytes);
    }

    std::vector<GAObject> fOpen;
    size_t fValues = 0;
};

}  // namespace

// An invalid handle gives an empty dictionary, the same result as a valid but empty one.
Dictionary ConvertPdfDictionary(const GADict& dictionary) {
    Dictionary out;
    if (dictionary.IsValid()) Converter().Fill(out, dictionary);
    return out;
}

List ConvertPdfArray(const GAArray& array) {
    List out;
    if (array.IsValid()) Converter().Fill(out, array);
    return out;
}

}  // namespace KvelDoc
