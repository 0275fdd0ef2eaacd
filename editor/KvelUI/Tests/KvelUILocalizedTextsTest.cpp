/*
 * Checks how the key of a text is built and what the lookups return when no resource is found. An
 * id is first turned into a word through a table, the word goes into a key, and a key without a
 * translation is itself the result. Resource names get their prefix separately, and a failed file
 * lookup gives false or an unset file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUILocalizedTexts.h"

namespace {

using KvelSys::Core::FourCharCode;

TEST(LocalizedTextsTest, KeysAreContextKindAndWord) {
    struct Case {
        uint32_t kind;
        uint32_t context;
        const char* word;
        const char* key;
    };
    // The context leads in the key although the kind is the first argument. A null word counts as
    // empty and still leaves the trailing slash. The number 0x41424344 reads as ABCD, highest byte
    // first.
    for (const Case& c : std::vector<Case>{{FourCharCode("menu"), FourCharCode("popm"), "OPEN", "popm/menu/OPEN"},
                                           {FourCharCode("docu"), FourCharCode("****"), "UNTITLED", "****/docu/UNTITLED"},
                                           {FourCharCode("tltp"), FourCharCode("tool"), "", "tool/tltp/"},
                                           {FourCharCode("wind"), 0x41424344, nullptr, "ABCD/wind/"}}) {
        EXPECT_EQ(KvelUI::MakeLocalizationKey(c.kind, c.context, c.word), c.key);
    }
}

TEST(LocalizedTextsTest, AKeyNoTableHoldsComesBackAsItself) {
    // The tests' program has no resources folder: every table is missing.
    EXPECT_EQ(KvelUI::LocalizeKey(FourCharCode("menu"), FourCharCode("popm"), "OPEN", nullptr, nullptr),
              u"popm/menu/OPEN");
    EXPECT_EQ(KvelUI::LocalizeKey(FourCharCode("menu"), FourCharCode("popm"), "OPEN", "en"), u"popm/menu/OPEN");
    // The entry with a null word ends the table. Id 2 finds CLOSE; 9 is not listed, so UNTITLED
    // takes its place, as it also does when the table is null.
    static const KvelUI::KvelUIStringTableEntry table[] = {{1, "OPEN"}, {2, "CLOSE"}, {0, nullptr}};
    EXPECT_EQ(KvelUI::LocalizeKeyId(FourCharCode("menu"), FourCharCode("popm"), 2, table), u"popm/menu/CLOSE");
    EXPECT_EQ(KvelUI::LocalizeKeyId(FourCharCode("menu"), FourCharCode("popm"), 9, table, "KvelUIFramework"),
              u"popm/menu/UNTITLED");
    EXPECT_EQ(KvelUI::LocalizeKeyId(FourCharCode("menu"), FourCharCode("popm"), 1, nullptr), u"popm/menu/UNTITLED");
}

TEST(LocalizedTextsTest, ResourceNamesTakeTheGroupOrTheApplicationPrefix) {
    EXPECT_EQ(KvelUI::ResourceName("arrow", nullptr), "App_arrow");
    EXPECT_EQ(KvelUI::ResourceName("arrow", ""), "App_arrow");
    EXPECT_EQ(KvelUI::ResourceName("arrow", "tools"), "tools_arrow");
}

TEST(LocalizedTextsTest, AMissingResourceIsFalseAndUnset) {
    // The file starts with a path, so its unset state afterwards shows that the failed search
    // cleared it.
    KvelSys::FileSpec file(std::string("/tmp/was-set"));
    EXPECT_FALSE(KvelUI::FindImageFile("no-such-picture", "tools", file));
    EXPECT_FALSE(file.IsSet());
    EXPECT_FALSE(KvelUI::ImageFileExists("no-such-picture", nullptr));
    EXPECT_FALSE(KvelUI::ResourceFileExists("no-such-file.txt", ""));
    EXPECT_FALSE(KvelUI::GetResourceFile("no-such-file.txt").IsSet());
}

}  // namespace
