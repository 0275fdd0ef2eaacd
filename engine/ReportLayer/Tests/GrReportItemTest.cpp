// Report items: which object entries one item gathers, the texts of the
// whole item and of one entry, report item strings made from items and
// persisted, and the typed getters the report generator reads items with.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GANumber.h"
#include "GName.h"
#include "GRangeSet.h"
#include "GrAnyObjectID.h"
#include "GrFactory.h"
#include "GrRecordConfigStore.h"
#include "GrRecordConfiguration.h"
#include "GrRecordConstants.h"
#include "GrRecordContext.h"
#include "GrRecordObject.h"
#include "GrReportCategory.h"
#include "GrReportDatabase.h"
#include "GrReportItem.h"
#include "GrReportItemString.h"
#include "GrReportTestSupport.h"
#include "GrValueBool.h"
#include "GrValueBuffer.h"
#include "GrValueEmpty.h"
#include "GrValueNumber.h"
#include "GrValueReportItemString.h"
#include "GrValueSize.h"
#include "GrValueString.h"
#include "GrValueSupport.h"
#include "OvTestSupport.h"

namespace {

using grtest::U8;

// Builds report items from short message texts and raw value pointers, and turns their texts into
// UTF-8 for comparison. The helpers take over the values passed to them, so a list of values
// serves for one call and its pointers must not be used again.
class GrReportItemTest : public grtest::ReportTest {
protected:
    // A configuration of a message stored as English text (no string
    // table), in a database of its own; constants by name.
    GrRecordConfiguration& Configuration(const char* message,
                                         std::vector<std::pair<const char*, GrValue*>> constants = {}) {
        // A database per call keeps the configurations of one test apart. The returned reference
        // points into the store of that database, which is why the database is kept in fDatabases
        // and not in a local.
        fDatabases.emplace_back(new GrReportDatabase());
        GrRecordConfigStore& store = fDatabases.back()->GetConfigurationStore();
        GrRecordContext* context = store.NewContext();
        context->SetText(GBuffer("enUS"), GString(message));
        GrRecordConstants* values = store.NewConstants();
        // Wrapping the raw pointer hands the value to the constants; the caller must not delete
        // it.
        for (const auto& c : constants) values->SetOwnedValue(GName(c.first), GAutoPtr<GrValue>(c.second));
        return *store.GetOrCreate(context, values, 3, true);
    }
    // Object `index` with its values and the instance count of one.
    static GrRecordObject Entry(int32_t index, std::vector<std::pair<const char*, GrValue*>> values) {
        // The index becomes the object's ID, so entries made with different indices stand for
        // different objects.
        GrRecordObject entry(GAutoPtr<GrObjectID>(new GrAnyObjectID(index)));
        for (const auto& v : values) entry.SetValue(GName(v.first), GAutoPtr<GrValue>(v.second));
        entry.PutValue(GName("Instances"), GrValueNumber(1));
        return entry;
    }
    // The text of the whole item from GetText, which puts the occurrences after the message, as in
    // "Too small: 5 (2x on pages 1-2)".
    static std::string Text(GrReportItem& item) {
        GString out;
        item.GetText(out);
        return U8(out);
    }
    // The text from BuildText, which fills in the message and adds no occurrences. An entry of -1
    // asks for the item as a whole.
    static std::string EntryText(GrReportItem& item, int32_t entry) {
        GString out;
        item.BuildText(out, entry);
        return U8(out);
    }

    // Owns the configurations that the items refer to. The items are locals of the test bodies and
    // so are gone before the fixture releases these.
    std::vector<std::unique_ptr<GrReportDatabase>> fDatabases;
};

// Offers three entries with the sizes 5, 5 and 7 on pages 0, 1 and 2. With "%Size%" the 7 is
// refused, which leaves two entries and "pages 1-2", as the text counts pages from 1. With
// "%[]Size%" the 7 joins, and the list names the repeated 5 once: "5, 7 (3x on pages 1-3)".
TEST_F(GrReportItemTest, AOneValueVariableRefusesAnotherValueAndAllValuesGatherEverything) {
    struct Case {
        const char* message;
        // Whether the entry with the size 7 is accepted after the two with 5.
        bool thirdJoins;
        const char* text;
        const char* entryText;
    };
    const std::vector<Case> cases = {
        {"Too small: %Size%", false, "Too small: 5 (2x on pages 1-2)", "Too small: 5"},
        {"Too small: %[]Size%", true, "Too small: 5, 7 (3x on pages 1-3)", "Too small: 5"},
        // Named in the message, "Instances" is a variable like any other
        // and nothing follows the message.
        {"Too small: %Size% %Instances%", false, "Too small: 5 1", "Too small: 5 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        GrReportItem item(Configuration(c.message), GRectBase<double>(1, 2, 3, 4));
        EXPECT_TRUE(item.TryAddEntry(Entry(1, {{"Size", new GrValueNumber(5)}}), 0));
        EXPECT_TRUE(item.TryAddEntry(Entry(2, {{"Size", new GrValueNumber(5)}}), 1));
        const GrRecordObject third = Entry(3, {{"Size", new GrValueNumber(7)}});
        // Asked before the entry is offered: CanAddEntry has to give the same answer as
        // TryAddEntry, and a refused entry must leave the count at 2.
        EXPECT_EQ(item.CanAddEntry(third, 2), c.thirdJoins);
        EXPECT_EQ(item.TryAddEntry(third, 2), c.thirdJoins);
        EXPECT_EQ(item.GetEntryCount(), c.thirdJoins ? 3 : 2);
        EXPECT_EQ(Text(item), c.text);
        // An entry's own text shows its own value.
        EXPECT_EQ(EntryText(item, 0), c.entryText);
        // Entry 2 exists only if the third entry joined.
        if (c.thirdJoins) {
            EXPECT_EQ(EntryText(item, 2), "Too small: 7");
        }
        GRangeSet pages;
        int32_t count = 0;
        const bool named = std::string(c.message).find("%Instances%") != std::string::npos;
        // GetOccurrences answers false when the message itself names "Instances"; the count is
        // then not looked at. Otherwise it equals the number of entries, because Entry gives each
        // of them one instance.
        ASSERT_EQ(item.GetOccurrences(pages, count), !named);
        if (!named) {
            EXPECT_EQ(count, item.GetEntryCount());
        }
        // The third number of the rectangle given to the constructor, still there after the
        // entries were added.
        EXPECT_EQ(item.GetFirstObjectBox().right, 3);
    }
}

// No entry was added to either item, so there is nothing to count and the variable of the second
// message has no value. GetText still puts its separating space after the message, while BuildText
// adds none.
TEST_F(GrReportItemTest, TheWholeTextEndsWithASpaceEvenWithoutOccurrences) {
    GrReportItem item(Configuration("Nothing to count"), GRectBase<double>());
    EXPECT_EQ(Text(item), "Nothing to count ");
    // BuildText appends and names what it does not know.
    GrReportItem unknown(Configuration("Shown: %Other%"), GRectBase<double>());
    // The text already in the string shows that BuildText appends; clearing it first would lose
    // the "> ".
    GString out("> ");
    unknown.BuildText(out, -1);
    EXPECT_EQ(U8(out), "> Shown: <MISSING VALUE!!>");
}

TEST_F(GrReportItemTest, ConstantsFillTheirGroupsAndComeBeforeTheEntrysValues) {
    // "Where" stands in the message, the other constants do not. They can still be read from the
    // item: "Category" and "ActionID" through getters of their own, "Kind" by name.
    GrReportItem item(Configuration("%Where%: %Size%", {{"Where", new GrValueString(GString("Page"))},
                                                         {"Kind", new GrValueString(GString("Constant"))},
                                                         {"Category", new GrValueBuffer(GBuffer("Fonts"))},
                                                         {"ActionID", new GrValueNumber(4740.9)}}),
                      GRectBase<double>());
    // "Kind" is now given twice, as the constant "Constant" and as the entry's "Own". The lookup
    // by name below has to find the constant.
    item.AddEntry(Entry(1, {{"Size", new GrValueNumber(5)}, {"Kind", new GrValueString(GString("Own"))}}), 0);
    EXPECT_EQ(EntryText(item, 0), "Page: 5");
    EXPECT_EQ(EntryText(item, -1), "Page: 5");
    // An entry with another value of a constant's variable is refused.
    EXPECT_FALSE(item.CanAddEntry(Entry(2, {{"Where", new GrValueString(GString("Elsewhere"))}}), 0));
    int32_t status = -1;
    const GrValue* kind = item.GetValueStatus(0, GName("Kind"), status);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(status, GrReportItem::kHasValue);
    EXPECT_EQ(U8(static_cast<const GrValueString*>(kind)->GetText()), "Constant");
    // The number 4740.9 loses its fraction and is not rounded to 4741.
    EXPECT_EQ(item.GetActionID(), 4740);
    EXPECT_EQ(item.GetCategory(), GrReportCategory::FromName(GBuffer("Fonts")));
    // No constant about signing off was set, so this is the answer an item gives by default.
    EXPECT_TRUE(item.GetAllowSignOff());
}

TEST_F(GrReportItemTest, TypedGettersAnswerOnlyForTheirKind) {
    // The message names none of the values below, so the getters are seen to reach an entry's
    // values whether or not the message shows them.
    GrReportItem item(Configuration("%A%"), GRectBase<double>());
    item.AddEntry(Entry(1, {{"Text", new GrValueString(GString("abc"))},
                            {"Empty", new GrValueString(GString())},
                            {"Number", new GrValueNumber(-7.8)},
                            {"Huge", new GrValueNumber(1e12)},
                            {"Bool", new GrValueBool(true)},
                            {"Bytes", new GrValueBuffer(GBuffer("xyz"))},
                            {"Size", new GrValueSize(20, 30)}}),
                  -1);
    struct Case {
        const char* name;
        int32_t kind;
        int32_t status;
    };
    // The status depends on the kind asked for as well as on the value: "Number" is kOtherKind
    // when asked for as a string and kHasValue when asked for as a number. An empty string has a
    // status of its own, apart from a missing value.
    const std::vector<Case> cases = {
        {"Text", GrValue::kString, GrReportItem::kHasValue},   {"Empty", GrValue::kString, GrReportItem::kEmptyString},
        {"Number", GrValue::kString, GrReportItem::kOtherKind}, {"Missing", GrValue::kNumber, GrReportItem::kNoValue},
        {"Number", GrValue::kNumber, GrReportItem::kHasValue},  {"Size", GrValue::kSize, GrReportItem::kHasValue},
    };
    for (const Case& c : cases) {
        int32_t status = -1;
        item.GetTypedValue(0, GName(c.name), c.kind, status);
        EXPECT_EQ(status, c.status) << c.name;
    }
    // The old text shows both outcomes: success replaces it and failure clears it. It is set again
    // before the "Number" case because the failure on "Empty" has already cleared it.
    GString text("old");
    EXPECT_TRUE(GrValueSupport::GetString(item, 0, GName("Text"), text));
    EXPECT_EQ(U8(text), "abc");
    EXPECT_FALSE(GrValueSupport::GetString(item, 0, GName("Empty"), text));
    EXPECT_TRUE(text.IsEmpty());
    text = GString("old");
    EXPECT_FALSE(GrValueSupport::GetString(item, 0, GName("Number"), text));
    EXPECT_TRUE(text.IsEmpty());
    int32_t integer = 5;
    // The fraction is cut toward zero: -7.8 gives -7, where rounding down would give -8.
    EXPECT_TRUE(GrValueSupport::GetInteger(item, 0, GName("Number"), integer));
    EXPECT_EQ(integer, -7);
    // 1e12 lies beyond the 32-bit range, which ends at 2147483647. The getter still answers true
    // and gives 0, so a caller cannot tell this from a stored 0 by the result.
    EXPECT_TRUE(GrValueSupport::GetInteger(item, 0, GName("Huge"), integer));
    EXPECT_EQ(integer, 0);
    EXPECT_FALSE(GrValueSupport::GetInteger(item, 0, GName("Text"), integer));
    double number = 1;
    // A bool is not converted to a number: the call fails, and the 1 set before is replaced by 0.
    EXPECT_FALSE(GrValueSupport::GetNumber(item, 0, GName("Bool"), number));
    EXPECT_EQ(number, 0);
    bool flag = false;
    EXPECT_TRUE(GrValueSupport::GetBool(item, 0, GName("Bool"), flag));
    EXPECT_TRUE(flag);
    GBuffer bytes("old");
    EXPECT_TRUE(GrValueSupport::GetBuffer(item, 0, GName("Bytes"), bytes));
    EXPECT_TRUE(bytes == GBuffer("xyz"));
    EXPECT_FALSE(GrValueSupport::GetBuffer(item, 0, GName("Text"), bytes));
    EXPECT_EQ(bytes.Length(), 0);
    double width = 1;
    double height = 1;
    EXPECT_TRUE(GrValueSupport::GetSize(item, 0, GName("Size"), width, height));
    EXPECT_EQ(width, 20);
    EXPECT_EQ(height, 30);
    // The failed call has to clear both outputs, which still hold 20 and 30 from the call before.
    EXPECT_FALSE(GrValueSupport::GetSize(item, 0, GName("Bytes"), width, height));
    EXPECT_EQ(width + height, 0);
    // An entry index past the entries has no values of its own.
    int32_t status = -1;
    // The item has one entry, so index 9 is out of range. That is answered with null and kNoValue,
    // not with an exception.
    EXPECT_EQ(item.GetValueStatus(9, GName("Text"), status), nullptr);
    EXPECT_EQ(status, GrReportItem::kNoValue);
}

// Makes one string from entry 0 and one from the whole item, then writes both into fDoc and reads
// them back from a saved file. The entries differ in "Size" and agree in "Name", so both fit an
// item whose message gathers all sizes but takes one name.
TEST_F(GrReportItemTest, AReportItemStringShowsTheTextOfItsItemAlsoAfterItWasStored) {
    GrReportItem item(Configuration("Too small: %[]Size% (%Name%)"), GRectBase<double>());
    item.AddEntry(Entry(1, {{"Size", new GrValueNumber(5)}, {"Name", new GrValueString(GString("a"))}}), 0);
    item.AddEntry(Entry(2, {{"Size", new GrValueNumber(7)}, {"Name", new GrValueString(GString("a"))}}), 3);
    GrReportItemString first;
    item.MakeReportItemString(first, 0);
    GString firstText;
    first.GetText(firstText);
    EXPECT_EQ(U8(firstText), EntryText(item, 0));
    EXPECT_EQ(U8(firstText), "Too small: 5 (a)");
    GrReportItemString whole;
    item.MakeReportItemStringWithInstances(whole);
    // The instances are carried as a group of the string, yet its text shows no count: the "(a)"
    // below comes from "%Name%" in the message.
    ASSERT_NE(whole.GetGroup(GName("Instances")), nullptr);
    GString wholeText;
    whole.GetText(wholeText);
    EXPECT_EQ(U8(wholeText), "Too small: 5, 7 (a)");

    // Stored in a file and read back, the value shows the same texts.
    const GrValueReportItemString value(whole);
    // Equality looks at the kind of value and not at the text: strings with other texts, even an
    // empty one, count as equal, while a GrValueEmpty does not. The constant hash of 0 fits this,
    // since equal values must hash alike.
    EXPECT_TRUE(value.IsEqual(GrValueReportItemString(first)));
    EXPECT_TRUE(value.IsEqual(GrValueReportItemString()));
    EXPECT_FALSE(value.IsEqual(GrValueEmpty()));
    EXPECT_EQ(value.Hash(), 0);
    GADict catalog;
    fDoc.GetCatalog(catalog);
    catalog.Put(GName("OVItem"), value.Write(fDoc));
    catalog.Put(GName("OVFirst"), GrValueReportItemString(first).Write(fDoc));
    // The document starts without pages; the page tree has to be there before saving so that qpdf
    // --check accepts the file.
    AddEmptyPageTree(fDoc);
    ovtest::ScratchDir scratch;
    const std::string path = scratch.File("item.pdf");
    GADoc reopened = SaveAndReopen(fDoc, path);
    grtest::ExpectQpdfClean(path);
    GADict readCatalog;
    reopened.GetCatalog(readCatalog);
    for (const auto& stored : {std::make_pair("OVItem", "Too small: 5, 7 (a)"),
                               std::make_pair("OVFirst", "Too small: 5 (a)")}) {
        GAObject object;
        readCatalog.Get(object, GName(stored.first));
        GAutoPtr<GrValue> back = GrFactory::GetInstance().ReadValue(object);
        // The kind is asserted first because the cast on the next line does not check the type.
        ASSERT_EQ(back->GetKind(), GrValue::kReportItemString);
        EXPECT_EQ(U8(static_cast<const GrValueReportItemString*>(back.Get())->GetText()), stored.second);
        GString shown;
        GrValueSupport::ValueToText(*back, shown, -1);
        EXPECT_EQ(U8(shown), stored.second);
    }
    reopened.Close();
}

TEST_F(GrReportItemTest, AStoredItemStringWithoutContextOrGroupsIsRefused) {
    for (const char* missing : {"Context", "VariableGroups"}) {
        // A fresh dictionary per round, so that just the entry under test has the wrong type: a
        // number takes the place of "Context" or "VariableGroups".
        GADict dict(GrValueReportItemString().Write(fDoc));
        dict.Put(GName(missing), GANumber(fDoc, 1, kGADirect));
        GrValueReportItemString value;
        EXPECT_THROW(value.Read(dict), GAExWrongObjectType) << missing;
    }
    // A value made empty reads back empty.
    GrValueReportItemString empty;
    empty.Read(GrValueReportItemString().Write(fDoc));
    EXPECT_TRUE(empty.GetText().IsEmpty());
}

TEST_F(GrReportItemTest, ARecordObjectCopyOwnsClonesOfItsValues) {
    // Held by pointer so that the original can be destroyed while the copy lives on.
    std::unique_ptr<GrRecordObject> original(new GrRecordObject(Entry(4, {{"Size", new GrValueNumber(5)}})));
    const GrRecordObject copy(*original);
    // This pointer dangles once the original is reset. It is compared with the copy's pointer but
    // must not be read through.
    const GrValue* kept = original->GetValue(GName("Size"));
    original.reset();
    ASSERT_NE(copy.GetValue(GName("Size")), nullptr);
    EXPECT_NE(copy.GetValue(GName("Size")), kept);
    EXPECT_EQ(static_cast<const GrValueNumber*>(copy.GetValue(GName("Size")))->GetValue(), 5);
    EXPECT_TRUE(copy.GetID().IsEqual(GrAnyObjectID(4)));
}

}  // namespace
