// Typed value trees: look-ups, replacement, deep copies and the text form.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "Dictionary.h"

using KvelDoc::Dictionary;
using KvelDoc::List;
using KvelDoc::ValueKind;

namespace {

// Goes through the stream operator, so the comparisons below check the written form down to the
// space that follows each element or value.
std::string TextOf(const Dictionary& d) {
    std::ostringstream out;
    out << d;
    return out.str();
}

std::string TextOf(const List& l) {
    std::ostringstream out;
    out << l;
    return out.str();
}

// Expects the logic error "TypeException".
template <class F>
void ExpectTypeException(F&& f) {
    // ADD_FAILURE records the failure and returns, so the checks after this call still run. The
    // message is compared as a whole. An exception of another type isn't caught here and ends the
    // calling test.
    try {
        f();
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "TypeException");
    }
}

// Holds an integer, a float, a string, a dictionary and a list, but no boolean; tests that need
// one add it. The nested containers are filled through the references the create calls return,
// after they are already part of the tree.
Dictionary Sample() {
    Dictionary d;
    d.SetIntegerValue("key1", 1);
    d.SetFloatValue("key2", 3.14);
    d.SetStringValue("key3", "hello world");
    Dictionary& inner = d.CreateDictionaryValue("key4");
    inner.SetStringValue("key11", "hello again");
    inner.SetIntegerValue("key12", 11);
    inner.SetFloatValue("key13", 11.5);
    List& list = d.CreateListValue("key5");
    list.AppendIntegerValue(1);
    list.AppendFloatValue(2.5);
    list.AppendStringValue("done");
    return d;
}

TEST(DictionaryTest, TheSampleTreeReadsAndWritesAsBuilt) {
    Dictionary d = Sample();
    EXPECT_EQ(TextOf(d),
              "<</key1 1 /key2 3.14 /key3 (hello world) /key4 <</key11 (hello again) /key12 11 /key13 11.5 >> "
              "/key5 [1 2.5 (done) ] >>");
    EXPECT_TRUE(d.HasKey("key4"));
    EXPECT_EQ(d.size(), 5u);
    EXPECT_EQ(d.GetKeys(), (std::vector<std::string>{"key1", "key2", "key3", "key4", "key5"}));
    EXPECT_TRUE(d.GetDictionaryValue("key4").HasStringValue("key11"));
    EXPECT_EQ(d.GetDictionaryValue("key4").GetStringValue("key11"), "hello again");

    const List& list = d.GetListValue("key5");
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list.GetStringValue(2), "done");
    // Element 2 is the string "done". A getter of the wrong kind throws instead of converting.
    ExpectTypeException([&] { list.GetIntegerValue(2); });
    EXPECT_TRUE(list.HasFloatValue(0));
    // Element 0 was appended as the integer 1. Integers also answer as floats, so both the query
    // and the getter accept it.
    EXPECT_EQ(list.GetFloatValue(0), 1.0);
    EXPECT_FALSE(list.HasFloatValue(2));
    // The list has three elements, so 3 is one past the end. The query answers false there, while
    // the getter throws the same exception as for a wrong kind.
    EXPECT_FALSE(list.HasFloatValue(3));
    ExpectTypeException([&] { list.GetStringValue(3); });
    ExpectTypeException([&] { list.GetFloatValue(2); });
}

TEST(DictionaryTest, CreatedContainersAreTheStoredOnes) {
    Dictionary d;
    List& made = d.CreateListValue("l");
    made.AppendIntegerValue(7);
    // Compares addresses, not contents: the reference from the create call must be the stored list
    // itself. A value appended through either path then shows in the other, which the size of 2
    // confirms.
    EXPECT_EQ(&made, &d.GetListValue("l"));
    EXPECT_EQ(made.GetIntegerValue(0), d.GetListValue("l").GetIntegerValue(0));
    d.GetListValue("l").AppendStringValue("x");
    EXPECT_EQ(made.size(), 2u);

    List top;
    Dictionary& inList = top.AppendDictionaryValue();
    inList.SetBooleanValue("b", true);
    List& nested = top.AppendListValue();
    nested.AppendBooleanValue(false);
    EXPECT_TRUE(top.GetDictionaryValue(0).GetBooleanValue("b"));
    EXPECT_FALSE(top.GetListValue(1).GetBooleanValue(0));
    // Each container closes after its own trailing space, and the space after that belongs to the
    // enclosing list.
    EXPECT_EQ(TextOf(top), "[<</b true >> [false ] ]");
}

TEST(DictionaryTest, QueriesByKind) {
    Dictionary d = Sample();
    d.SetBooleanValue("flag", false);
    const struct {
        const char* key;
        // One expected answer per query. An integer sets two columns, integer and real, although
        // its kind is kInteger alone. A list sets none of the five and can be told here only by
        // its kind.
        bool string, integer, boolean, dictionary, real;
        ValueKind kind;
    } cases[] = {
        {"key1", false, true, false, false, true, ValueKind::kInteger},
        {"key2", false, false, false, false, true, ValueKind::kReal},
        {"key3", true, false, false, false, false, ValueKind::kString},
        {"key4", false, false, false, true, false, ValueKind::kDictionary},
        {"key5", false, false, false, false, false, ValueKind::kList},
        {"flag", false, false, true, false, false, ValueKind::kBoolean},
        {"missing", false, false, false, false, false, ValueKind::kNone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(d.HasStringValue(c.key), c.string) << c.key;
        EXPECT_EQ(d.HasIntegerValue(c.key), c.integer) << c.key;
        EXPECT_EQ(d.HasBooleanValue(c.key), c.boolean) << c.key;
        EXPECT_EQ(d.HasDictionaryValue(c.key), c.dictionary) << c.key;
        EXPECT_EQ(d.HasFloatValue(c.key), c.real) << c.key;
        EXPECT_EQ(d.GetValueKind(c.key), c.kind) << c.key;
    }
    EXPECT_EQ(d.GetFloatValue("key1"), 1.0);
    EXPECT_EQ(d.GetFloatValue("key2"), 3.14);
    EXPECT_FALSE(d.HasKey("missing"));
    // Failed look-ups change nothing.
    const std::string before = TextOf(d);
    ExpectTypeException([&] { d.GetIntegerValue("missing"); });
    ExpectTypeException([&] { d.GetFloatValue("missing"); });
    // Widening goes one way: key1 reads as the float 1.0, but the float 3.14 in key2 doesn't read
    // as an integer. Nor does the integer 1 pass as a boolean.
    ExpectTypeException([&] { d.GetIntegerValue("key2"); });
    ExpectTypeException([&] { d.GetFloatValue("key3"); });
    ExpectTypeException([&] { d.GetStringValue("key1"); });
    ExpectTypeException([&] { d.GetBooleanValue("key1"); });
    ExpectTypeException([&] { d.GetDictionaryValue("key5"); });
    ExpectTypeException([&] { d.GetListValue("key4"); });
    EXPECT_EQ(TextOf(d), before);
}

TEST(DictionaryTest, SettingReplacesAnyKind) {
    Dictionary d = Sample();
    d.SetIntegerValue("key5", 9);
    EXPECT_TRUE(d.HasIntegerValue("key5"));
    ExpectTypeException([&] { d.GetListValue("key5"); });
    // The new string is read from the dictionary that this call replaces, so the text has to
    // survive the removal of its old owner.
    d.SetStringValue("key4", d.GetDictionaryValue("key4").GetStringValue("key11"));
    EXPECT_EQ(d.GetStringValue("key4"), "hello again");
    d.CreateDictionaryValue("key1");
    EXPECT_TRUE(d.GetDictionaryValue("key1").empty());
    // Each of the three calls hit an existing key, so values were swapped in place and the count
    // stays at five.
    EXPECT_EQ(d.size(), 5u);
}

TEST(DictionaryTest, EmptyContainersAndCopies) {
    EXPECT_EQ(TextOf(Dictionary()), "<<>>");
    EXPECT_EQ(TextOf(List()), "[]");

    const Dictionary d = Sample();
    Dictionary copy = d;
    copy.GetListValue("key5").AppendIntegerValue(4);
    copy.GetDictionaryValue("key4").SetIntegerValue("key12", 12);
    // The copy has grown to four elements and holds 12 under key12, while the source still has
    // three and 11. A shallow copy would show the changes in both.
    EXPECT_EQ(d.GetListValue("key5").size(), 3u);
    EXPECT_EQ(d.GetDictionaryValue("key4").GetIntegerValue("key12"), 11);
    Dictionary assigned;
    assigned = copy;
    // Replaces the list in copy after the assignment. The assigned tree must keep its own list
    // with the three sample elements and the appended 4.
    copy.CreateListValue("key5");
    EXPECT_EQ(assigned.GetListValue("key5").size(), 4u);
    EXPECT_EQ(TextOf(Sample()), TextOf(d));

    List nested;
    // Each append returns the new inner list, so the chain goes one level deeper per call and the
    // integer lands in the third list.
    nested.AppendListValue().AppendListValue().AppendIntegerValue(1);
    List nestedCopy(nested);
    nestedCopy.GetListValue(0).GetListValue(0).AppendIntegerValue(2);
    EXPECT_EQ(TextOf(nested), "[[[1 ] ] ]");
    EXPECT_EQ(TextOf(nestedCopy), "[[[1 2 ] ] ]");
}

TEST(DictionaryTest, RealsInTheDefaultNotationStringsUnescaped) {
    Dictionary d;
    d.SetFloatValue("a", 1.0 / 3.0);
    d.SetFloatValue("b", 1e20);
    d.SetFloatValue("c", -0.5);
    d.SetStringValue("s", "(x) \\ y");
    // Written as a subtraction because 2147483648 doesn't fit a 32-bit int before the minus sign
    // is applied.
    d.SetIntegerValue("i", -2147483647 - 1);
    // Reals come out with the stream's default six significant digits, so a third is cut to
    // 0.333333. Parentheses and the single backslash pass through unchanged. Key i was set after s
    // but is written before it: the order is by key, not by insertion.
    EXPECT_EQ(TextOf(d), "<</a 0.333333 /b 1e+20 /c -0.5 /i -2147483648 /s ((x) \\ y) >>");
}

}  // namespace
