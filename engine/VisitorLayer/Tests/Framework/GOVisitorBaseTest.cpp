// The visitor base: stored identity, versions, named parameters shared with
// clones and the logging part's forwarding (descriptions in every language
// and the fixed-record report line have files of their own).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GANumber.h"
#include "GName.h"
#include "GOValueDict.h"
#include "GOVisitorTestSupport.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"

using govtest::GOVTestAction;
using govtest::GOVTestObjects;

namespace {

struct GOVBTLogRow {
    const char* name;
    std::function<void(GOVisitorDefaultLogging&, GOVTestObjects&)> call;
    std::function<const void*(GOVTestObjects&)> whole;
    std::function<const void*(GOVTestObjects&)> part;
    std::vector<std::string> expected;
};

const std::vector<GOVBTLogRow>& GOVBTLogRows() {
    static const std::vector<GOVBTLogRow> rows = {
        {"LogUnknownObject", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogUnknownObject(&o.unknown); }, [](GOVTestObjects& o) -> const void* { return &o.unknown; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogUnknownObject", "LogContentObject", "LogObject"}},
        {"LogAnnotation", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogAnnotation(&o.annotation); }, [](GOVTestObjects& o) -> const void* { return &o.annotation; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogAnnotation", "LogObject"}},
        {"LogTilingPatternContent", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogTilingPatternContent(&o.tiling); }, [](GOVTestObjects& o) -> const void* { return &o.tiling; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogTilingPatternContent", "LogContent", "LogObject"}},
        {"LogImageResource", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogImageResource(&o.imageResource); }, [](GOVTestObjects& o) -> const void* { return &o.imageResource; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogImageResource", "LogXObjectResource", "LogResource", "LogObject"}},
        {"LogFormResource", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogFormResource(&o.formResource); }, [](GOVTestObjects& o) -> const void* { return &o.formResource; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogFormResource", "LogXObjectResource", "LogResource", "LogObject"}},
        {"LogXObjectResource", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogXObjectResource(&o.xobjectResource); }, [](GOVTestObjects& o) -> const void* { return &o.xobjectResource; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogXObjectResource", "LogResource", "LogObject"}},
        {"LogShadingResource", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogShadingResource(&o.shadingResource); }, [](GOVTestObjects& o) -> const void* { return &o.shadingResource; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogShadingResource", "LogResource", "LogObject"}},
        {"LogPropertiesResource", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogPropertiesResource(&o.properties); }, [](GOVTestObjects& o) -> const void* { return &o.properties; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogPropertiesResource", "LogResource", "LogObject"}},
        {"LogType3FontResource", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogType3FontResource(&o.type3Font); }, [](GOVTestObjects& o) -> const void* { return &o.type3Font; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogType3FontResource", "LogFontResource", "LogResource", "LogObject"}},
        {"LogType1FontResource", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogType1FontResource(&o.type1Font); }, [](GOVTestObjects& o) -> const void* { return &o.type1Font; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogType1FontResource", "LogFontResource", "LogResource", "LogObject"}},
        {"LogType0FontResource", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogType0FontResource(&o.type0Font); }, [](GOVTestObjects& o) -> const void* { return &o.type0Font; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogType0FontResource", "LogFontResource", "LogResource", "LogObject"}},
        {"LogTrueTypeFontResource", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogTrueTypeFontResource(&o.trueTypeFont); }, [](GOVTestObjects& o) -> const void* { return &o.trueTypeFont; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogTrueTypeFontResource", "LogFontResource", "LogResource", "LogObject"}},
        {"LogMMFontResource", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogMMFontResource(&o.mmFont); }, [](GOVTestObjects& o) -> const void* { return &o.mmFont; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogMMFontResource", "LogFontResource", "LogResource", "LogObject"}},
        {"LogFontResource", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogFontResource(&o.simpleFont); }, [](GOVTestObjects& o) -> const void* { return &o.simpleFont; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogFontResource", "LogResource", "LogObject"}},
        {"LogExtGStateResource", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogExtGStateResource(&o.extGState); }, [](GOVTestObjects& o) -> const void* { return &o.extGState; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogExtGStateResource", "LogResource", "LogObject"}},
        {"LogColorSpaceResource", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogColorSpaceResource(&o.gray); }, [](GOVTestObjects& o) -> const void* { return &o.gray; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogColorSpaceResource", "LogResource", "LogObject"}},
        {"LogResource", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogResource(&o.extGState); }, [](GOVTestObjects& o) -> const void* { return &o.extGState; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogResource", "LogObject"}},
        {"LogType3GlyphContent", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogType3GlyphContent(&o.glyph); }, [](GOVTestObjects& o) -> const void* { return &o.glyph; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogType3GlyphContent", "LogContent", "LogObject"}},
        {"LogShading", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogShading(&o.shading); }, [](GOVTestObjects& o) -> const void* { return &o.shading; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogShading", "LogElement", "LogContentObject", "LogObject"}},
        {"LogEndCompatibility", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogEndCompatibility(&o.endCompat); }, [](GOVTestObjects& o) -> const void* { return &o.endCompat; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogEndCompatibility", "LogContentObject", "LogObject"}},
        {"LogBeginCompatibility", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogBeginCompatibility(&o.beginCompat); }, [](GOVTestObjects& o) -> const void* { return &o.beginCompat; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogBeginCompatibility", "LogContentObject", "LogObject"}},
        {"LogMark", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogMark(&o.mark); }, [](GOVTestObjects& o) -> const void* { return &o.mark; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogMark", "LogContentObject", "LogObject"}},
        {"LogImageInterface", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogImageInterface(static_cast<GOImageInterface*>(&o.image)); }, [](GOVTestObjects& o) -> const void* { return &o.image; }, [](GOVTestObjects& o) -> const void* { (void)o; return static_cast<const void*>(static_cast<const GOImageInterface*>(&o.image)); }, {"LogImageInterface@part"}},
        {"LogInlinePS", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogInlinePS(&o.inlinePS); }, [](GOVTestObjects& o) -> const void* { return &o.inlinePS; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogInlinePS", "LogContentObject", "LogObject"}},
        {"LogInlineImage", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogInlineImage(&o.inlineImage); }, [](GOVTestObjects& o) -> const void* { return &o.inlineImage; }, [](GOVTestObjects& o) -> const void* { (void)o; return static_cast<const void*>(static_cast<const GOImageInterface*>(&o.inlineImage)); }, {"LogInlineImage", "LogElement", "LogContentObject", "LogObject", "LogImageInterface@part"}},
        {"LogImage", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogImage(&o.image); }, [](GOVTestObjects& o) -> const void* { return &o.image; }, [](GOVTestObjects& o) -> const void* { (void)o; return static_cast<const void*>(static_cast<const GOImageInterface*>(&o.image)); }, {"LogImage", "LogXObject", "LogElement", "LogContentObject", "LogObject", "LogImageInterface@part"}},
        {"LogText", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogText(&o.text); }, [](GOVTestObjects& o) -> const void* { return &o.text; }, [](GOVTestObjects& o) -> const void* { (void)o; return static_cast<const void*>(static_cast<const GOTextBase*>(&o.text)); }, {"LogText", "LogTextBase@part", "LogElement", "LogContentObject", "LogObject"}},
        {"LogSubPath", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogSubPath(&o.subPath); }, [](GOVTestObjects& o) -> const void* { return &o.subPath; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogSubPath", "LogContentObject", "LogObject"}},
        {"LogPSXObject", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogPSXObject(&o.psXObject); }, [](GOVTestObjects& o) -> const void* { return &o.psXObject; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogPSXObject", "LogXObject", "LogElement", "LogContentObject", "LogObject"}},
        {"LogPath", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogPath(&o.path); }, [](GOVTestObjects& o) -> const void* { return &o.path; }, [](GOVTestObjects& o) -> const void* { (void)o; return static_cast<const void*>(static_cast<const GOPathBase*>(&o.path)); }, {"LogPath", "LogPathBase@part", "LogElement", "LogContentObject", "LogObject"}},
        {"LogPageContent", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogPageContent(&o.pageContent); }, [](GOVTestObjects& o) -> const void* { return &o.pageContent; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogPageContent", "LogContent", "LogObject"}},
        {"LogPage", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogPage(&o.page); }, [](GOVTestObjects& o) -> const void* { return &o.page; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogPage", "LogObject"}},
        {"LogDocument", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogDocument(&o.document); }, [](GOVTestObjects& o) -> const void* { return &o.document; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogDocument", "LogObject"}},
        {"LogObject", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogObject(&o.bookmark); }, [](GOVTestObjects& o) -> const void* { return &o.bookmark; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogObject"}},
        {"LogFormContent", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogFormContent(&o.formContent); }, [](GOVTestObjects& o) -> const void* { return &o.formContent; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogFormContent", "LogContent", "LogObject"}},
        {"LogForm", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogForm(&o.form); }, [](GOVTestObjects& o) -> const void* { return &o.form; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogForm", "LogXObject", "LogElement", "LogContentObject", "LogObject"}},
        {"LogXObject", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogXObject(&o.xobject); }, [](GOVTestObjects& o) -> const void* { return &o.xobject; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogXObject", "LogElement", "LogContentObject", "LogObject"}},
        {"LogElement", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogElement(&o.path); }, [](GOVTestObjects& o) -> const void* { return &o.path; }, [](GOVTestObjects& o) -> const void* { (void)o; return static_cast<const void*>(static_cast<const GOPathBase*>(&o.path)); }, {"LogElement", "LogContentObject", "LogObject"}},
        {"LogTextBase", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogTextBase(static_cast<GOTextBase*>(&o.text)); }, [](GOVTestObjects& o) -> const void* { return &o.text; }, [](GOVTestObjects& o) -> const void* { (void)o; return static_cast<const void*>(static_cast<const GOTextBase*>(&o.text)); }, {"LogTextBase@part"}},
        {"LogPathBase", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogPathBase(static_cast<GOPathBase*>(&o.path)); }, [](GOVTestObjects& o) -> const void* { return &o.path; }, [](GOVTestObjects& o) -> const void* { (void)o; return static_cast<const void*>(static_cast<const GOPathBase*>(&o.path)); }, {"LogPathBase@part"}},
        {"LogContentObject", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogContentObject(&o.mark); }, [](GOVTestObjects& o) -> const void* { return &o.mark; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogContentObject", "LogObject"}},
        {"LogContent", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogContent(&o.appearance); }, [](GOVTestObjects& o) -> const void* { return &o.appearance; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogContent", "LogObject"}},
        {"LogClipText", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogClipText(&o.clipText); }, [](GOVTestObjects& o) -> const void* { return &o.clipText; }, [](GOVTestObjects& o) -> const void* { (void)o; return static_cast<const void*>(static_cast<const GOTextBase*>(&o.clipText)); }, {"LogClipText", "LogTextBase@part", "LogClippingObject"}},
        {"LogClipPath", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogClipPath(&o.clipPath); }, [](GOVTestObjects& o) -> const void* { return &o.clipPath; }, [](GOVTestObjects& o) -> const void* { (void)o; return static_cast<const void*>(static_cast<const GOPathBase*>(&o.clipPath)); }, {"LogClipPath", "LogPathBase@part", "LogClippingObject"}},
        {"LogMarkedContainer", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogMarkedContainer(&o.marked); }, [](GOVTestObjects& o) -> const void* { return &o.marked; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogMarkedContainer", "LogContentObject", "LogObject"}},
        {"LogMarkedClipSequence", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogMarkedClipSequence(&o.clipSequence); }, [](GOVTestObjects& o) -> const void* { return &o.clipSequence; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogMarkedClipSequence", "LogClippingGroup", "LogClippingObject"}},
        {"LogTextClippingGroup", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogTextClippingGroup(&o.textClipGroup); }, [](GOVTestObjects& o) -> const void* { return &o.textClipGroup; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogTextClippingGroup", "LogClippingGroup", "LogClippingObject"}},
        {"LogClippingGroup", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogClippingGroup(&o.clipGroup); }, [](GOVTestObjects& o) -> const void* { return &o.clipGroup; }, [](GOVTestObjects& o) -> const void* { (void)o; return nullptr; }, {"LogClippingGroup", "LogClippingObject"}},
        {"LogClippingObject", [](GOVisitorDefaultLogging& l, GOVTestObjects& o) { l.LogClippingObject(&o.clipPath); }, [](GOVTestObjects& o) -> const void* { return &o.clipPath; }, [](GOVTestObjects& o) -> const void* { (void)o; return static_cast<const void*>(static_cast<const GOPathBase*>(&o.clipPath)); }, {"LogClippingObject"}},
    };
    return rows;
}

// A stored action built from (key, kind, value) entries: kind 'l' integer,
// 'b' boolean, 't' table of the integers in `table`.
struct GOVBTEntry {
    int32_t key;
    char kind;
    int32_t value;
    std::vector<int32_t> table;
};

const GOValueDict& GOVBTStored(govtest::GOVTStoredAction& holder, const std::vector<GOVBTEntry>& entries) {
    GOValueDict& stored = holder.Renew();
    for (const GOVBTEntry& e : entries) {
        if (e.kind == 'l') stored.PutLong(e.key, e.value);
        if (e.kind == 'b') stored.PutBool(e.key, e.value != 0);
        if (e.kind == 't') {
            GTable<int32_t> table;
            for (int32_t v : e.table) table.Append(v);
            stored.PutLongTable(e.key, table);
        }
    }
    return stored;
}

std::string GOVBTText(const GString& s) { return s.ToStdString(GUTF8Encoding::Instance()); }


}  // namespace

TEST(GOVisitorBaseTest, ANewActionHasTheInitialSettings) {
    GOVTestAction action;
    EXPECT_EQ(action.GetIdentityCode(), 4711);
    EXPECT_EQ(action.GetActionID(), 4711);
    EXPECT_EQ(action.GetCategory(), 0);
    EXPECT_EQ(action.GetLevel(), 1);
    EXPECT_EQ(action.GetFailureLevel(), 2);
    EXPECT_FALSE(action.GetAllowSignOff());
    EXPECT_EQ(action.GetCertifyCategory(), 0xFFFFFFFFu);
    EXPECT_EQ(action.GetRequiredPermissions(), 0u);
    EXPECT_EQ(action.GetReservedKeyBase(), 2147483632);
    EXPECT_EQ(action.GetReportVariant(), 1);
    GString message("untouched");
    EXPECT_TRUE(action.IsReady(message));
    EXPECT_EQ(GOVBTText(message), "untouched");
    // Every part converts back to the whole visitor.
    GOVisitorIdentity* identity = &action;
    GOVisitorDefaultLogging* logging = &action;
    GOVisitorCertify* certify = &action;
    EXPECT_EQ(dynamic_cast<GOVisitorBase*>(identity), &action);
    EXPECT_EQ(dynamic_cast<GOVisitorBase*>(logging), &action);
    EXPECT_EQ(dynamic_cast<GOVisitorBase*>(certify), &action);
}

TEST(GOVisitorBaseTest, LoadingTheIdentityTakesTheDefaultsOfMissingKeys) {
    const struct {
        const char* what;
        std::vector<GOVBTEntry> stored;
        int32_t code, level, failure;
        bool signOff;
    } cases[] = {
        {"nothing stored", {}, -1, 1, 1, false},
        {"off with level 3", {{100003, 'b', 0, {}}, {100004, 'l', 3, {}}}, -1, 3, 3, false},
        {"on without level", {{100003, 'b', 1, {}}}, -1, 2, 3, false},
        {"on with level 1", {{100003, 'b', 1, {}}, {100004, 'l', 1, {}}}, -1, 2, 3, false},
        {"off with level 1", {{100003, 'b', 0, {}}, {100004, 'l', 1, {}}}, -1, 1, 1, false},
        {"everything",
         {{100000, 'l', 1234, {}}, {100003, 'b', 1, {}}, {100004, 'l', 3, {}}, {100006, 'l', 2, {}},
          {100007, 'b', 1, {}}},
         1234, 3, 2, true},
        {"keys of the wrong type", {{100000, 'b', 1, {}}, {100003, 'l', 1, {}}, {100004, 'b', 1, {}}}, -1, 1, 1, false},
    };
    govtest::GOVTStoredAction holder;
    for (const auto& c : cases) {
        GOVTestAction action;
        action.SetLevel(4);
        action.SetFailureLevel(4);
        action.SetAllowSignOff(true);
        action.LoadIdentity(GOVBTStored(holder, c.stored));
        EXPECT_EQ(action.GetIdentityCode(), c.code) << c.what;
        EXPECT_EQ(action.GetLevel(), c.level) << c.what;
        EXPECT_EQ(action.GetFailureLevel(), c.failure) << c.what;
        EXPECT_EQ(action.GetAllowSignOff(), c.signOff) << c.what;
    }
}

TEST(GOVisitorBaseTest, TheStoredVersionIsTheNewestThatTheClassCanRead) {
    const struct {
        const char* what;
        std::vector<GOVBTEntry> stored;
        int32_t classVersion;
        int32_t expected;
    } cases[] = {
        {"no version table", {}, 1, 1},
        {"[1, 2, 5] read by version 4", {{100005, 't', 0, {1, 2, 5}}}, 4, 2},
        {"[3] read by version 2", {{100005, 't', 0, {3}}}, 2, -1},
        {"a single integer", {{100005, 'l', 7, {}}}, 9, 7},
        {"an empty table", {{100005, 't', 0, {}}}, 3, -1},
        {"not a version table", {{100005, 'b', 1, {}}}, 3, -1},
    };
    govtest::GOVTStoredAction holder;
    for (const auto& c : cases) {
        GOVTestAction action(GOVisitorBase::kFamilyCheck, c.classVersion);
        EXPECT_EQ(action.GetStoredVersion(GOVBTStored(holder, c.stored)), c.expected) << c.what;
    }
}

TEST(GOVisitorBaseTest, SavingWritesTheIdentityAndTheStoredFamily) {
    // Family 7 (control steps) and codes outside 1 to 8 write no family.
    const int32_t stored[][2] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 1}, {6, 1}, {7, -1}, {8, 8}, {0, -1}, {9, -1}};
    govtest::GOVTStoredAction holder;
    for (const auto& row : stored) {
        GOVTestAction action(row[0], 3);
        action.SetLevel(3);
        action.SetFailureLevel(2);
        action.SetAllowSignOff(true);
        action.width = 12;
        GOValueDict& dict = holder.Renew();
        action.SaveIdentity(dict);
        int32_t value = 0;
        EXPECT_EQ(dict.GetLong(100001, value), row[1] >= 0) << row[0];
        if (row[1] >= 0) {
            EXPECT_EQ(value, row[1]) << row[0];
        }
        EXPECT_TRUE(dict.GetLong(100000, value));
        EXPECT_EQ(value, 4711);
        bool flag = false;
        EXPECT_TRUE(dict.GetBool(100003, flag));
        EXPECT_TRUE(flag);
        GTable<int32_t> versions;
        ASSERT_TRUE(dict.GetLongTable(100005, versions));
        ASSERT_EQ(versions.Count(), 1);
        EXPECT_EQ(versions[0], 3);
        EXPECT_TRUE(dict.GetLong(100006, value));
        EXPECT_EQ(value, 2);
        EXPECT_TRUE(dict.GetLong(100004, value));
        EXPECT_EQ(value, 3);
        EXPECT_TRUE(dict.GetBool(100007, flag));
        EXPECT_TRUE(flag);
        // The class's own parameters follow.
        EXPECT_TRUE(dict.GetLong(1, value));
        EXPECT_EQ(value, 12);

        GOVTestAction loaded(row[0], 3);
        loaded.SetIdentityNumber(1);
        loaded.LoadIdentity(dict);
        EXPECT_EQ(loaded.GetIdentityCode(), 4711);
        EXPECT_EQ(loaded.GetLevel(), 3);
        EXPECT_EQ(loaded.GetFailureLevel(), 2);
        EXPECT_TRUE(loaded.GetAllowSignOff());
        EXPECT_EQ(loaded.width, 12);
    }
    // A level of -1 is not written.
    GOVTestAction action;
    action.SetLevel(-1);
    GOValueDict& dict = holder.Renew();
    action.SaveIdentity(dict);
    EXPECT_FALSE(dict.Has(100004));
}

TEST(GOVisitorBaseTest, ParametersAreSetReplacedAndApplied) {
    GOVTestAction action;
    ASSERT_EQ(action.GetParameterCount(), 1);
    action.ReplaceParameter(GBuffer("Height"), GValue(3.0));
    EXPECT_EQ(action.GetParameterCount(), 1);
    EXPECT_EQ(action.FindParameter(GBuffer("Height")), nullptr);
    action.SetParameter(GBuffer("Height"), GValue(3.0));
    EXPECT_EQ(action.GetParameterCount(), 2);
    ASSERT_NE(action.FindParameter(GBuffer("Height")), nullptr);
    // Names compare byte by byte.
    EXPECT_EQ(action.FindParameter(GBuffer("height")), nullptr);

    action.ReplaceParameter(GBuffer("Width"), GValue(4.5));
    action.ApplyParameters();
    EXPECT_EQ(action.width, 4.5);
    // A value of another type is ignored and the setting stays.
    action.SetParameter(GBuffer("Width"), GValue(int32_t(9)));
    action.ApplyParameters();
    EXPECT_EQ(action.width, 4.5);
    // Publishing and updating write the setting back under its name.
    action.UpdateParameters();
    EXPECT_EQ(*action.FindParameter(GBuffer("Width"))->PeekValue<double>(), 4.5);
}

TEST(GOVisitorBaseTest, AClonesValuesAreSharedUntilReplacedAndThePrototypeKeepsItsOwn) {
    GOVTestAction prototype;
    prototype.SetLevel(3);
    prototype.SetCertifyCategory(0x10);
    std::unique_ptr<GOVisitorBase> clone(prototype.Clone());
    EXPECT_EQ(clone->GetIdentityCode(), 4711);
    EXPECT_EQ(clone->GetLevel(), 3);
    EXPECT_EQ(clone->GetCertifyCategory(), 0x10u);
    EXPECT_EQ(clone->GetGroupingClass(), GOVisitorBase::kGroupAnywhere);
    const GValue* mine = prototype.FindParameter(GBuffer("Width"));
    GValue* theirs = clone->FindParameter(GBuffer("Width"));
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(mine->GetImp(), theirs->GetImp());

    // Every way of setting a value gives the clone's entry a new holder.
    clone->SetParameter(GBuffer("Width"), GValue(7.0));
    EXPECT_NE(prototype.FindParameter(GBuffer("Width"))->GetImp(), clone->FindParameter(GBuffer("Width"))->GetImp());
    clone->ApplyParameters();
    EXPECT_EQ(static_cast<GOVTestAction*>(clone.get())->width, 7.0);
    std::unique_ptr<GOVisitorBase> second(prototype.Clone());
    second->ReplaceParameter(GBuffer("Width"), GValue(8.0));
    *second->FindParameter(GBuffer("Width")) = GValue(9.0);
    EXPECT_EQ(*prototype.FindParameter(GBuffer("Width"))->PeekValue<double>(), 1.0);
    prototype.ApplyParameters();
    EXPECT_EQ(prototype.width, 1.0);
    // A further clone of the prototype still starts from its values.
    std::unique_ptr<GOVisitorBase> third(prototype.Clone());
    EXPECT_EQ(*third->FindParameter(GBuffer("Width"))->PeekValue<double>(), 1.0);
}

TEST(GOVisitorBaseTest, TheExpansionIsAClone) {
    GOVTestAction action;
    GTable<GOVisitorBase*> chain;
    action.AppendExpansion(chain);
    ASSERT_EQ(chain.Count(), 1);
    EXPECT_NE(chain[0], &action);
    EXPECT_EQ(chain[0]->GetIdentityCode(), 4711);
    chain.DeleteAll();
}

TEST(GOVisitorBaseTest, EveryLogOperationForwardsToItsMoreGeneralKind) {
    GOVTestObjects objects;
    govtest::GOVTestLogTrace trace;
    for (const GOVBTLogRow& row : GOVBTLogRows()) {
        trace.Expect(row.whole(objects), row.part(objects));
        row.call(trace, objects);
        EXPECT_EQ(trace.log, row.expected) << row.name;
    }
}
