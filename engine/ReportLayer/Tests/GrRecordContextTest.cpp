/*
 * Checks how a message text with %...% variables is split, how a record context finds its text and
 * variable names, and how a table of named constants is compared and stored. The parser cases turn
 * the callbacks into one log string. The context cases put a text into the string table or into
 * the context itself, then ask for the message and its variables. Contexts and constants are also
 * written to a dictionary and built again from it. The string tables and the current language are
 * reached through static calls, so they are state shared between contexts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GName.h"
#include "GStringTable.h"
#include "GrContextParser.h"
#include "GrContextParserClient.h"
#include "GrGroupAll.h"
#include "GrGroupInstances.h"
#include "GrGroupOne.h"
#include "GrGroupRange.h"
#include "GrRecordConstants.h"
#include "GrRecordContext.h"
#include "GrReportTestSupport.h"
#include "GrValueBuffer.h"
#include "GrValueNumber.h"
#include "GrValueString.h"
#include "GrVariable.h"
#include "OvTestSupport.h"

namespace {

using grtest::U8;

// Writes what the parser reports as "T(text)" and "V(name:kind)".
class GrContextTestRecorder : public GrContextParserClient {
public:
    // The recorder takes over the variable: the unique_ptr deletes it on return, so the log keeps
    // text and not the pointer. The kind is read from the runtime type of the group, and "?" makes
    // the comparison fail for a group that is none of the three.
    void OnVariable(const GName& name, GrVariable* variable) override {
        std::unique_ptr<GrVariable> owned(variable);
        const GrValueGroup& group = variable->GetGroup();
        const char* kind = dynamic_cast<const GrGroupAll*>(&group)     ? "all"
                           : dynamic_cast<const GrGroupRange*>(&group) ? "range"
                           : dynamic_cast<const GrGroupOne*>(&group)   ? "one"
                                                                        : "?";
        // The name comes as bytes with a length, so the string is built from both and does not
        // count on a closing zero.
        const GBuffer& bytes = name.GetText();
        log += "V(" + std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length())) +
               ":" + kind + ")";
    }
    void OnText(const GString& text) override { log += "T(" + U8(text) + ")"; }
    std::string log;
};

std::string Parsed(const char* text) {
    GrContextTestRecorder recorder;
    GrContextParser::Parse(GString(text), recorder);
    return recorder.log;
}

class GrRecordContextTest : public grtest::ReportTest {};

TEST_F(GrRecordContextTest, TheParser) {
    struct Case {
        const char* text;
        const char* pieces;
    };
    // A doubled percent sign outside a variable is one literal sign and joins the text around it.
    // Inside a variable the next sign closes the name, so "%a%%b%" is two variables. A name also
    // ends at the dash in "%Name-rest", which stays in the text, or at the end of the message. An
    // empty name reports nothing: "a % b" loses its sign and falls into two texts. Of two group
    // marks in a row the later one counts.
    const std::vector<Case> cases = {
        {"100%% sure", "T(100% sure)"},
        {"%ObjectType%", "V(ObjectType:one)"},
        {"%[]ObjectType%", "V(ObjectType:all)"},
        {"%[...]ObjectType%", "V(ObjectType:range)"},
        {"Font %FontName% not embedded", "T(Font )V(FontName:one)T( not embedded)"},
        {"Size %Size", "T(Size )V(Size:one)"},
        {"a % b", "T(a )T( b)"},
        {"%[]%", ""},
        {"%[][...]Name%", "V(Name:range)"},
        {"%[...][]Name%", "V(Name:all)"},
        {"%[ab", ""},
        {"%Name-rest", "V(Name:one)T(-rest)"},
        {"%a%%b%", "V(a:one)V(b:one)"},
        {"end %", "T(end )"},
        {"%%%x%", "T(%)V(x:one)"},
        {"%[.]x% y", ""},  // the dot swallows "]" and "x"; the group runs to the end
        {"", ""},
    };
    // The cases share one source line, so the text is added to tell which of them failed.
    for (const Case& c : cases) EXPECT_EQ(Parsed(c.text), c.pieces) << c.text;
}

TEST_F(GrRecordContextTest, MessageTextsAndVariables) {
    const int32_t id = 5201098;
    GStringTable::GetOrCreateTable(GString("enUS"))->Set(id, GString("%Context% uses %[]ColorSpace%"), nullptr);
    GStringTable::GetOrCreateTable(GString("enUS"))->Set(id + 1, GString("The page"), nullptr);
    GrRecordContext context(nullptr);
    context.SetStringID(id);
    // Without extension text "%Context%" stays, and is a variable.
    EXPECT_EQ(U8(context.GetMessageText(true)), "%Context% uses %[]ColorSpace%");
    EXPECT_TRUE(context.HasVariable(GName("Context")));
    EXPECT_TRUE(context.HasVariable(GName("ColorSpace")));
    // No text here names Instances: the context adds it by itself, which makes three names with
    // Context and ColorSpace.
    EXPECT_TRUE(context.HasVariable(GName("Instances")));
    EXPECT_EQ(context.GetVariableNames().Count(), 3);
    GDict<GName, GrValueGroup*> groups;
    // The copied groups belong to the caller. The dictionary holds bare pointers, hence the loop
    // below that deletes them.
    context.CopyVariables(groups);
    GrValueGroup* colorSpace = nullptr;
    ASSERT_TRUE(groups.Get(GName("ColorSpace"), colorSpace));
    EXPECT_NE(dynamic_cast<GrGroupAll*>(colorSpace), nullptr);
    GrValueGroup* instances = nullptr;
    ASSERT_TRUE(groups.Get(GName("Instances"), instances));
    EXPECT_NE(dynamic_cast<GrGroupInstances*>(instances), nullptr);
    for (int32_t i = groups.FirstEntry(); i >= 0; i = groups.NextEntry(i)) delete groups.ValueAt(i);

    GrRecordContext extended(nullptr);
    extended.SetStringID(id);
    extended.SetExtensionID(id + 1);
    // The extension text takes the place of "%Context%", so that name stops being a variable,
    // while the other variable stays in the message as written.
    EXPECT_EQ(U8(extended.GetMessageText(true)), "The page uses %[]ColorSpace%");
    EXPECT_FALSE(extended.HasVariable(GName("Context")));

    GrRecordContext plain(nullptr);
    plain.SetText(GBuffer("enUS"), GString("No variables here"));
    EXPECT_EQ(plain.GetVariableNames().Count(), 1);
    EXPECT_TRUE(plain.HasVariable(GName("Instances")));
    EXPECT_TRUE(context.IsEqual(plain) == false);
    // Equality goes by content: a message number and a text of its own differ, while two separate
    // contexts with the same number are equal.
    GrRecordContext sameIDs(nullptr);
    sameIDs.SetStringID(id);
    EXPECT_TRUE(context.IsEqual(sameIDs));
}

// A fix makes its configurations first and gives each its message when it
// knows what it did: values named before the message must not leave the
// message's own variables unknown ("<MISSING VALUE!!>" in the report).
TEST_F(GrRecordContextTest, AMessageSetLaterBringsItsOwnVariables) {
    const int32_t id = 99000931;
    GStringTable::GetOrCreateTable(GString("enUS"))->Set(id, GString("Changed %Version% to %Profile%"), nullptr);
    GStringTable::GetOrCreateTable(GString("enUS"))->Set(id + 1, GString("Made %Other%"), nullptr);
    GrRecordContext context(nullptr);
    // Asking before there is a message is the point of the test: if the context kept this first
    // answer, the names of the message set next would stay unknown.
    EXPECT_FALSE(context.HasVariable(GName("Version")));
    context.SetStringID(id);
    EXPECT_TRUE(context.HasVariable(GName("Version")));
    EXPECT_TRUE(context.HasVariable(GName("Profile")));
    EXPECT_EQ(context.GetVariableNames().Count(), 3);
    context.SetExtensionID(id + 1);
    // The new number drops the names of the old message. Other and Instances are left, so the
    // count falls from three to two.
    context.SetStringID(id + 1);
    EXPECT_FALSE(context.HasVariable(GName("Version")));
    EXPECT_TRUE(context.HasVariable(GName("Other")));
    EXPECT_EQ(context.GetVariableNames().Count(), 2);

    GrRecordContext texted(nullptr);
    EXPECT_FALSE(texted.HasVariable(GName("Name")));
    texted.SetText(GBuffer("enUS"), GString("Named %Name%"));
    EXPECT_TRUE(texted.HasVariable(GName("Name")));
}

TEST_F(GrRecordContextTest, StoredTextsSurviveASavedDocumentPerLanguage) {
    GStringTable::GetOrCreateTable(GString("frFR"));
    GrRecordContext context(nullptr);
    context.SetText(GBuffer("enUS"), GString("Too small"));
    context.SetText(GBuffer("frFR"), GString("Trop petit (old)"));
    // A second text for the same language replaces the first, as the French string read back below
    // shows.
    context.SetText(GBuffer("frFR"), GString("Trop petit"));
    EXPECT_EQ(context.GetLanguages().Count(), 3);
    const GADict written(context.Write(fDoc));
    EXPECT_TRUE(written.IsIndirect());
    GANumber stringID;
    written.GetNumber(stringID, GName("StringID"));
    // A context with texts of its own and no message number stores -1.
    EXPECT_EQ(stringID.GetLong(), -1);
    GADict catalog;
    fDoc.GetCatalog(catalog);
    // The catalog entry makes the dictionary reachable, so that it can be found again in the
    // reopened document.
    catalog.Put(GName("OVContext"), written);

    ovtest::ScratchDir scratch;
    GADoc reopened = SaveAndReopen(fDoc, scratch.File("context.pdf"));
    GADict readCatalog;
    reopened.GetCatalog(readCatalog);
    GADict stored;
    readCatalog.GetDict(stored, GName("OVContext"));
    GAString french;
    stored.GetString(french, GName("frFR"));
    GString frenchText;
    french.GetText(frenchText);
    EXPECT_EQ(U8(frenchText), "Trop petit");

    GrRecordContext back(stored, nullptr);
    EXPECT_EQ(back.GetStringID(), -1);
    EXPECT_EQ(U8(back.GetMessageText(false)), "Too small");
    ASSERT_TRUE(GStringTable::SetLanguage(GString("frFR")));
    EXPECT_EQ(U8(back.GetMessageText(false)), "Trop petit");
    // With true the English text is returned even while French is current; with false the current
    // language decides.
    EXPECT_EQ(U8(back.GetMessageText(true)), "Too small");
    // The language was switched by a static call and would outlast this test, so it is set back.
    GStringTable::SetLanguage(GString("enUS"));
    reopened.Close();
}

TEST_F(GrRecordContextTest, NumberedContextsWriteTheTextOfTheCurrentLanguage) {
    GrRecordContext context(nullptr);
    context.SetStringID(5201010);
    context.SetExtensionID(5201011);
    // The resolved text is stored beside both numbers, so the dictionary can be read without the
    // string table.
    const GADict written(context.Write(fDoc));
    GAString english;
    written.GetString(english, GName("enUS"));
    GString text;
    english.GetText(text);
    EXPECT_EQ(U8(text), "yes");
    GrRecordContext back(written, nullptr);
    EXPECT_EQ(back.GetStringID(), 5201010);
    EXPECT_EQ(back.GetExtensionID(), 5201011);
    // A dictionary without a number under "StringID" is refused.
    GADict broken(fDoc, kGADirect);
    broken.Put(GName("StringID"), GAName(fDoc, GBuffer("x"), kGADirect));
    EXPECT_THROW(GrRecordContext(broken, nullptr), GAExWrongObjectType);
}

TEST_F(GrRecordContextTest, Constants) {
    GrRecordConstants constants(nullptr);
    constants.SetOwnedValue(GName("Category"), GAutoPtr<GrValue>(new GrValueBuffer(GBuffer("Check"))));
    constants.SetOwnedValue(GName("ActionID"), GAutoPtr<GrValue>(new GrValueNumber(1)));
    // A second value under the same name replaces the first, so two names remain and ActionID is
    // 2002. The cast below relies on the kind of value stored here.
    constants.SetOwnedValue(GName("ActionID"), GAutoPtr<GrValue>(new GrValueNumber(2002)));
    EXPECT_EQ(constants.GetNames().Count(), 2);
    EXPECT_EQ(static_cast<const GrValueNumber*>(constants.Get(GName("ActionID")))->GetValue(), 2002);
    EXPECT_EQ(constants.Get(GName("Missing")), nullptr);

    GrRecordConstants copy(constants, nullptr);
    EXPECT_TRUE(copy.IsEqual(constants));
    // Changing the copy must leave the source as it was. If both shared their values, they would
    // still compare equal.
    copy.SetOwnedValue(GName("ActionID"), GAutoPtr<GrValue>(new GrValueNumber(7)));
    EXPECT_FALSE(copy.IsEqual(constants));
    GrRecordConstants more(constants, nullptr);
    more.SetOwnedValue(GName("Extra"), GAutoPtr<GrValue>(new GrValueString(GString("x"))));
    EXPECT_FALSE(more.IsEqual(constants));
    // Both directions are needed: the two names in constants have equal partners in more, so a
    // comparison that walked just its own names would miss Extra.
    EXPECT_FALSE(constants.IsEqual(more));

    const GADict written(constants.Write(fDoc));
    EXPECT_FALSE(written.Has(GName("Type")));
    GrRecordConstants back(written, nullptr);
    EXPECT_TRUE(back.IsEqual(constants));
    // The kept dictionary is written again for the same document.
    EXPECT_TRUE(back.Write(fDoc).IsSameObject(written));
}

}  // namespace
