// Texts per language: tag normalisation, the choice of an item and the
// setting rules, with the lists written as tag=text pairs in order.
#include <gtest/gtest.h>

#include <string>

#include "VP2LangAlt.h"

namespace vp2langalttest {

using VP2::LangAlt;

LangAlt List(std::initializer_list<LangAlt::Item> items) {
    LangAlt list;
    for (const LangAlt::Item& item : items) list.AppendItem(item.first, item.second);
    return list;
}

std::string Show(const LangAlt& list) {
    std::string out;
    for (const LangAlt::Item& item : list.GetItems()) {
        if (!out.empty()) out += ", ";
        out += item.first + "=" + item.second;
    }
    return out;
}

TEST(VP2LangAltTest, NormaliseTag) {
    const struct {
        const char* tag;
        const char* normalised;
    } cases[] = {
        {"EN-us", "en-US"},       {"de-ch-1996", "de-CH-1996"}, {"zh-Hant-TW", "zh-hant-tw"},
        {"x-default", "x-default"}, {"FR", "fr"},               {"en-", "en-"},
        {"", ""},                 {"-us", "-US"},               {"i-klingon", "i-klingon"},
    };
    for (const auto& c : cases) EXPECT_EQ(LangAlt::NormaliseTag(c.tag), c.normalised) << c.tag;
}

TEST(VP2LangAltTest, SetText) {
    const struct {
        LangAlt before;
        const char* generic;
        const char* specific;
        const char* text;
        const char* after;
    } cases[] = {
        {List({}), "en", "en-US", "T", "x-default=T, en-US=T"},
        {List({{"x-default", "T"}, {"en-US", "T"}}), "", "x-default", "U", "x-default=U, en-US=T"},
        {List({{"x-default", "T"}, {"en-US", "T"}}), "", "de-DE", "V", "x-default=T, en-US=T, de-DE=V"},
        {List({{"en-US", "T"}}), "", "en-US", "W", "x-default=W, en-US=W"},
        {List({{"x-default", "A"}, {"fr-FR", "A"}}), "", "fr-FR", "B", "x-default=B, fr-FR=B"},
        {List({{"x-default", "A"}, {"fr-FR", "C"}}), "", "fr-FR", "B", "x-default=A, fr-FR=B"},
        // Several items of the generic language: the specific one is added.
        {List({{"en-US", "A"}, {"en-GB", "B"}}), "en", "en-AU", "C", "en-US=A, en-GB=B, en-AU=C"},
        // One item of the generic language changes, x-default in step.
        {List({{"x-default", "A"}, {"en-US", "A"}}), "en", "en-GB", "D", "x-default=D, en-US=D"},
        // The lone x-default item takes the text before the item is added.
        {List({{"x-default", "A"}}), "de", "de-DE", "E", "x-default=E, de-DE=E"},
        // No match and no x-default: appended after the first item.
        {List({{"fr-FR", "A"}}), "de", "de-DE", "F", "fr-FR=A, de-DE=F"},
        {List({}), "", "x-default", "G", "x-default=G"},
    };
    for (const auto& c : cases) {
        LangAlt list = c.before;
        list.SetText(c.generic, c.specific, c.text);
        EXPECT_EQ(Show(list), c.after) << Show(c.before) << " G=" << c.generic << " S=" << c.specific;
    }
}

TEST(VP2LangAltTest, Choose) {
    const LangAlt list = List({{"fr-FR", "1"}, {"en-US", "2"}, {"x-default", "3"}, {"en-GB", "4"}, {"de", "5"}});
    const struct {
        const char* generic;
        const char* specific;
        LangAlt::Kind kind;
        int32_t index;
    } cases[] = {
        {"en", "en-GB", LangAlt::kSpecificMatch, 3}, {"de", "de-AT", LangAlt::kSingleGeneric, 4},
        {"en", "en-AU", LangAlt::kMultipleGeneric, 1}, {"it", "it-IT", LangAlt::kXDefault, 2},
        // An empty generic language matches no item with a primary subtag.
        {"", "it-IT", LangAlt::kXDefault, 2},
    };
    for (const auto& c : cases) {
        int32_t index = -2;
        EXPECT_EQ(list.Choose(c.generic, c.specific, index), c.kind) << c.specific;
        EXPECT_EQ(index, c.index) << c.specific;
    }
    int32_t index = -2;
    EXPECT_EQ(List({{"fr-FR", "1"}}).Choose("it", "it-IT", index), LangAlt::kFirstItem);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(LangAlt().Choose("it", "it-IT", index), LangAlt::kNoValues);
    EXPECT_EQ(index, -1);
    // An item with an empty primary subtag is what an empty generic matches.
    EXPECT_EQ(List({{"fr-FR", "1"}, {"-x", "2"}}).Choose("", "it-IT", index), LangAlt::kSingleGeneric);
    EXPECT_EQ(index, 1);
}

TEST(VP2LangAltTest, DefaultTextAndEmptiness) {
    EXPECT_EQ(List({{"de-DE", "D"}}).GetDefaultText(), "D");
    EXPECT_EQ(List({{"de-DE", "D"}, {"x-default", "X"}}).GetDefaultText(), "X");
    EXPECT_EQ(LangAlt().GetDefaultText(), "");
    std::string text = "left over";
    EXPECT_FALSE(LangAlt().GetText("en", "en-US", text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(List({{"de-DE", "D"}}).GetText("en", "en-US", text));
    EXPECT_EQ(text, "D");

    EXPECT_TRUE(List({{"x-default", ""}}).HasNoText());
    EXPECT_TRUE(LangAlt().HasNoText());
    EXPECT_FALSE(List({{"x-default", ""}, {"de-DE", "D"}}).HasNoText());
    EXPECT_EQ(Show(LangAlt("T")), "x-default=T");

    LangAlt list = List({{"x-default", "A"}, {"fr-FR", "C"}});
    list.SetDefaultText("Z");
    EXPECT_EQ(Show(list), "x-default=Z");
}

}  // namespace vp2langalttest
