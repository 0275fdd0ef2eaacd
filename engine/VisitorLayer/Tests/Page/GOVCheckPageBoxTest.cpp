// The page box check: both modes over pages that sit on and just past
// their tolerances, the messages by which dimension fails, the stored
// versions, the older box code 100, and the report lines of stored records.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GANumber.h"
#include "GName.h"
#include "GODBInterpreter.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVCheckPageBox.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByPageBox.h"
#include "GOValueDict.h"
#include "GTable.h"
#include "GrValueNumber.h"
#include "GrValueRect.h"
#include "GrValueWithUnit.h"
#include "GrRecordedTestSupport.h"
#include "GrReportDatabase.h"
#include "XAReportRecordCursor.h"

namespace {

using GOVCPBRect = GOVCheckPageBox::Rect;

// The catalog is object 1 and the page tree object 2, so page i becomes object i + 3. Two pages
// give /Kids [3 0 R 4 0 R ] and /Count 2. The pages have to be appended right after the tree, in
// the same order, for these numbers to hold.
std::vector<std::string> GOVCPBObjects(const std::vector<std::string>& pages) {
    std::string kids;
    for (size_t i = 0; i < pages.size(); ++i) kids += std::to_string(i + 3) + " 0 R ";
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [" + kids +
                                                                                 "] /Count " +
                                                                                 std::to_string(pages.size()) + " >>"};
    for (const std::string& page : pages) objects.push_back("<< /Type /Page /Parent 2 0 R " + page + " >>");
    return objects;
}

// %g drops trailing zeros and keeps six significant digits, so 595 prints as "595" and 600.1 as
// "600.1".
std::string GOVCPBNumber(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A recorded value, lengths and rectangles with unit as their numbers.
std::string GOVCPBValue(const GrValue* value) {
    // The unit is taken off first, so that the two casts below see the number or rectangle inside.
    // What is neither of them goes to ValueText unchanged.
    if (const auto* unit = dynamic_cast<const GrValueWithUnit*>(value)) value = unit->GetInner();
    if (const auto* number = dynamic_cast<const GrValueNumber*>(value)) return GOVCPBNumber(number->GetValue());
    if (const auto* rect = dynamic_cast<const GrValueRect*>(value)) {
        const GRectBase<double>& r = rect->GetRect();
        return GOVCPBNumber(r.left) + " " + GOVCPBNumber(r.bottom) + " " + GOVCPBNumber(r.right) + " " +
               GOVCPBNumber(r.top);
    }
    return govdoctest::ValueText(value);
}

// The named values of the hits under the configuration, "name=value", the
// hit counts left out.
std::vector<std::string> GOVCPBHits(GrRecordConfiguration* configuration) {
    std::vector<std::string> out;
    GrReportDatabase* database = GrReportDatabase::GetCurrent();
    // A missing configuration counts as one without hits, so Hits can ask for all of its
    // configurations whichever mode the check is in.
    if (!database || !configuration) return out;
    for (const grtest::RecordedValue& recorded : grtest::Recorded(*database, configuration))
        if (recorded.name != "Instances") out.push_back(recorded.name + "=" + GOVCPBValue(recorded.value));
    return out;
}

// Reads a value that is set on the configuration itself, such as the required width, and not one
// recorded with a hit. "none" stands for a missing configuration as well as for a missing value.
std::string GOVCPBPending(GrRecordConfiguration* configuration, const char* name) {
    const GrValue* value = configuration ? configuration->GetPendingValue(GName(name)) : nullptr;
    return value ? GOVCPBValue(value) : "none";
}

// Keeps the lines written to it.
class GOVCPBInterpreter : public GODBInterpreter {
public:
    // Lines without an object carry no page, so they are kept with page 0 and can be told from
    // object lines, whose page is kept as it was passed.
    void WriteLine(int32_t severity, const GString& text, int32_t, int32_t) override { Add(severity, text, 0); }
    void WriteMessage(int32_t severity, const GString& text, int32_t) override { Add(severity, text, 0); }
    void WriteObjectLine(int32_t severity, const GString& text, int32_t, int32_t page, const Box& box,
                         int32_t) override {
        Add(severity, text, page);
        boxes.push_back(box);
    }
    void Add(int32_t severity, const GString& text, int32_t page) {
        lines.push_back(std::to_string(severity) + " p" + std::to_string(page) + " " + govdoctest::UTF8(text));
    }
    std::vector<std::string> lines;
    // Filled by WriteObjectLine alone, so boxes[i] belongs to lines[i] only as long as no other
    // kind of line has been written.
    std::vector<Box> boxes;
};

class GOVCheckPageBoxTest : public govfixture::FixtureTest {
protected:
    std::unique_ptr<GODocument> Pages(const std::vector<std::string>& pages) {
        // The same file name is used by each call. Hits is done with its document by the time it
        // returns, so a later call does not disturb one still in use.
        return Open("pages.pdf", GOVCPBObjects(pages));
    }
    // Runs the check over a file of one page; the hits of every
    // configuration, "which: name=value" (the last page's records are the
    // ones a walk without a run leaves readable).
    std::vector<std::string> Hits(const std::function<GOVCheckPageBox*()>& make, const std::string& page) {
        // The check is made here by the factory, run once over the page and then kept in
        // fLastCheck. The hits are collected before the function returns, while both the document
        // and the check still exist.
        std::unique_ptr<GOVCheckPageBox> made(make());
        GOVCheckPageBox& check = *made;
        std::unique_ptr<GODocument> document = Pages({page});
        govdoctest::RunVisitorOverPages(check, *document);
        std::vector<std::string> out;
        const struct {
            const char* which;
            GrRecordConfiguration* configuration;
        } all[] = {{"rect", check.GetCheckSize() ? nullptr : check.GetConfiguration()},
                   {"width", check.GetWidthConfiguration()},
                   {"height", check.GetHeightConfiguration()},
                   {"both", check.GetBothConfiguration()}};
        for (const auto& entry : all)
            for (const std::string& hit : GOVCPBHits(entry.configuration)) out.push_back(std::string(entry.which) + ": " + hit);
        fLastWidth = check.GetWidthConfiguration();
        fLastHeight = check.GetHeightConfiguration();
        fLastBoth = check.GetBothConfiguration();
        fLast = check.GetConfiguration();
        // The configurations noted above were handed out by this check, so it is kept along with
        // them. The assignment destroys the check of the call before, whose pointers have been
        // replaced by then.
        fLastCheck = std::move(made);
        return out;
    }
    std::unique_ptr<GOVCheckPageBox> fLastCheck;
    // These hold for the latest call of Hits. A test that looks at pending values has to do so
    // before it calls Hits again.
    GrRecordConfiguration* fLast = nullptr;
    GrRecordConfiguration* fLastWidth = nullptr;
    GrRecordConfiguration* fLastHeight = nullptr;
    GrRecordConfiguration* fLastBoth = nullptr;
    // A size-mode check with its relations.
    std::function<GOVCheckPageBox*()> SizeCheck(int32_t box, const GOVCPBRect& rect, int32_t tolerance, int32_t width,
                                               int32_t height) {
        // Captures copies of the numbers and of the rectangle, so a temporary passed to SizeCheck
        // may be gone when the factory is called. It also captures the fixture for Relations and
        // must not outlive it. Each call returns a new object that the caller owns.
        return [=] {
            auto* check = new GOVCheckPageBox(box, rect, true, tolerance);
            Relations(*check, width, height);
            return check;
        };
    }
    static std::function<GOVCheckPageBox*()> RectCheck(int32_t box, const GOVCPBRect& rect, int32_t tolerance) {
        return [=] { return new GOVCheckPageBox(box, rect, false, tolerance); };
    }
    // A size-mode check loaded from a stored form of version 3.
    void Relations(GOVCheckPageBox& check, int32_t width, int32_t height) {
        // The tests set the relations by way of the stored form: save, overwrite key 6 for the
        // width and key 7 for the height, load again. This works for a size-mode check, whose form
        // has the version that reads these two keys.
        GOValueDict stored;
        stored.SetDict(GADict(Doc(), kGADirect));
        check.SaveParameters(stored);
        stored.PutLong(6, width);
        stored.PutLong(7, height);
        check.LoadParameters(stored);
    }
};

TEST_F(GOVCheckPageBoxTest, RectangleModeAllowsTheToleranceOnEveryCoordinate) {
    // With a tolerance of 5 the page [5 -5 600 847] is off by exactly 5 on each coordinate and
    // passes, so the limit itself is allowed; 5.01 on a single coordinate fails.
    const auto check = RectCheck(GOPage::kMediaBox, GOVCPBRect(0, 0, 595, 842), 5);
    EXPECT_EQ(std::unique_ptr<GOVCheckPageBox>(check())->GetIdentityCode(), 1193);
    EXPECT_TRUE(Hits(check, "/MediaBox [5 -5 600 847]").empty());
    EXPECT_EQ(Hits(check, "/MediaBox [5.01 0 595 842]"),
              std::vector<std::string>({"rect: ActualDimensions=5.01 0 595 842"}));
    EXPECT_EQ(GOVCPBPending(fLast, "ReferenceDimensions"), "0 0 595 842");
    EXPECT_EQ(govdoctest::Pending(fLast, "BoxType"), "#4309551");
    // With no tolerance the page that has just passed is reported, and an exact match still
    // passes.
    const auto exact = RectCheck(GOPage::kMediaBox, GOVCPBRect(0, 0, 595, 842), 0);
    EXPECT_EQ(Hits(exact, "/MediaBox [5 -5 600 847]"), std::vector<std::string>({"rect: ActualDimensions=5 -5 600 847"}));
    EXPECT_TRUE(Hits(exact, "/MediaBox [0 0 595 842]").empty());
}

TEST_F(GOVCheckPageBoxTest, SizeModeReportsTheDimensionThatFails) {
    // Width "smaller than" 595, height "equal to" 842.
    const auto check = SizeCheck(GOPage::kMediaBox, GOVCPBRect(0, 0, 595, 842), 5, 2, 1);
    EXPECT_EQ(std::unique_ptr<GOVCheckPageBox>(check())->GetIdentityCode(), 1192);
    EXPECT_EQ(std::unique_ptr<GOVCheckPageBox>(check())->GetWidthRelation(), 2);
    EXPECT_TRUE(Hits(check, "/MediaBox [0 0 589 842]").empty());
    EXPECT_EQ(Hits(check, "/MediaBox [0 0 590 842]"), std::vector<std::string>({"width: Width=590"}));
    EXPECT_EQ(govdoctest::Pending(fLastWidth, "WidthComparator"), "#494082");
    EXPECT_EQ(GOVCPBPending(fLastWidth, "RequiredWidth"), "595");
    // The width of 580 is fine and the height is 58 off, so the hit goes to the height
    // configuration and the other two stay empty.
    EXPECT_EQ(Hits(check, "/MediaBox [0 0 580 900]"), std::vector<std::string>({"height: Height=900"}));
    EXPECT_EQ(GOVCPBPending(fLastHeight, "RequiredHeight"), "842");
    // When both dimensions fail, the page is reported once under the configuration for both, and
    // not again under width and height.
    EXPECT_EQ(Hits(check, "/MediaBox [0 0 600 900]"), std::vector<std::string>({"both: Height=900", "both: Width=600"}));
    EXPECT_EQ(govdoctest::Pending(fLastBoth, "HeightComparator"), "#494081");
    EXPECT_EQ(govdoctest::Pending(fLastBoth, "BoxType"), "#4309551");
    // "smaller than or equal to": 600 passes, 600.1 fails.
    const auto most = SizeCheck(GOPage::kMediaBox, GOVCPBRect(0, 0, 595, 842), 5, 3, 1);
    EXPECT_TRUE(Hits(most, "/MediaBox [0 0 600 842]").empty());
    EXPECT_EQ(Hits(most, "/MediaBox [0 0 600.1 842]"), std::vector<std::string>({"width: Width=600.1"}));
}

TEST_F(GOVCheckPageBoxTest, BoxesFallBackAndAreCutToTheMediaBox) {
    // The tolerance is 0 and both relations are "equal to", so a page passes only if the box found
    // is exactly 500 by 700.
    const auto trim = SizeCheck(GOPage::kTrimBox, GOVCPBRect(0, 0, 500, 700), 0, 1, 1);
    EXPECT_EQ(std::unique_ptr<GOVCheckPageBox>(trim())->GetIdentityCode(), 1198);
    // The four pages reach 500 by 700 in different ways: from the crop box as there is no trim
    // box, from the media box as there is neither, from a crop box cut down to the media box, and
    // from a trim box of their own.
    for (const char* page : {"/MediaBox [0 0 595 842] /CropBox [0 0 500 700]", "/MediaBox [0 0 500 700]",
                             "/MediaBox [0 0 500 700] /CropBox [-50 -50 800 900]",
                             "/MediaBox [0 0 595 842] /TrimBox [0 0 500 700]"})
        EXPECT_TRUE(Hits(trim, page).empty()) << page;
    // With neither a trim nor a crop box the media box is measured, and its 595 by 842 fails in
    // both dimensions.
    EXPECT_EQ(Hits(trim, "/MediaBox [0 0 595 842]"), std::vector<std::string>({"both: Height=842", "both: Width=595"}));
    const auto crop = RectCheck(GOPage::kCropBox, GOVCPBRect(0, 0, 500, 700), 0);
    EXPECT_TRUE(Hits(crop, "/MediaBox [0 0 500 700] /CropBox [-50 -50 800 900]").empty());
    // The recorded rectangle is the one after cutting: 900 by 900 is reduced to the media box
    // before it is compared and reported.
    EXPECT_EQ(Hits(crop, "/MediaBox [0 0 595 842] /CropBox [0 0 900 900]"),
              std::vector<std::string>({"rect: ActualDimensions=0 0 595 842"}));
}

TEST_F(GOVCheckPageBoxTest, TheStoredFormHoldsTheLowestVersionThatKeepsTheSettings) {
    struct Row {
        bool checkSize;
        int32_t tolerance;
        std::vector<int32_t> versions;
        bool hasTolerance, hasRelations;
    };
    // A rectangle check with the tolerance of 5 fits version 1, which implies that value and does
    // not store it. Any other tolerance needs version 2. Size mode takes version 3 because of its
    // relations, even when the tolerance is 5.
    const Row rows[] = {{false, 5, {1}, false, false}, {false, 2, {2}, true, false}, {true, 5, {3}, true, true},
                        {true, 0, {3}, true, true}};
    for (const Row& row : rows) {
        GOVCheckPageBox check(GOPage::kArtBox, GOVCPBRect(0, 0, 300, 400), row.checkSize, row.tolerance);
        GOValueDict stored;
        stored.SetDict(GADict(Doc(), kGADirect));
        check.SaveParameters(stored);
        EXPECT_EQ(govdoctest::StoredVersions(stored), row.versions);
        EXPECT_EQ(stored.Has(5), row.hasTolerance);
        EXPECT_EQ(stored.Has(6), row.hasRelations);
        EXPECT_EQ(stored.Has(7), row.hasRelations);
        // Starts with the other mode, another box and a tolerance of 9. In the version 1 row the 5
        // must therefore come from the version's implied value, as the form has no key for it.
        GOVCheckPageBox loaded(GOPage::kMediaBox, GOVCPBRect(), !row.checkSize, 9);
        loaded.LoadParameters(stored);
        EXPECT_EQ(loaded.GetBoxType(), GOPage::kArtBox);
        EXPECT_EQ(loaded.GetCheckSize(), row.checkSize);
        EXPECT_DOUBLE_EQ(loaded.GetTolerance(), row.tolerance);
        EXPECT_DOUBLE_EQ(loaded.GetSize().height, 400);
        EXPECT_DOUBLE_EQ(loaded.GetRect().right, 300);
        // The identity is the constructor's.
        EXPECT_EQ(loaded.GetIdentityCode(), GOVCheckPageBox::IdentityOf(GOPage::kMediaBox, !row.checkSize));
        const auto* selection = dynamic_cast<const GOVSelectByPageBox*>(loaded.GetSelection());
        ASSERT_NE(selection, nullptr);
        EXPECT_EQ(selection->GetCheckSize(), row.checkSize);
        // The selection is inverted: it describes the wanted box and picks the pages that do not
        // have it. It has to follow the loaded mode and tolerance, or the check would go on with
        // the constructor's.
        EXPECT_TRUE(selection->GetInvert());
        EXPECT_DOUBLE_EQ(selection->GetTolerance(), row.tolerance);
    }
}

TEST_F(GOVCheckPageBoxTest, OlderStoredFormsLoadWithTheirImpliedValues) {
    // Version 2 in size mode: both relations "equal to".
    GOVCheckPageBox check(GOPage::kMediaBox, GOVCPBRect(0, 0, 595, 842), true, 5);
    Relations(check, 2, 4);
    GOValueDict stored;
    stored.SetDict(GADict(Doc(), kGADirect));
    check.SaveParameters(stored);
    GTable<int32_t> two;
    two.Append(2);
    // Turns the version 3 form into one of version 2 by its table alone. The relations 2 and 4 are
    // still in the dictionary, which makes sure that they are passed over because of the version
    // and not because they are missing.
    stored.PutLongTable(GOVisitorBase::kKeyVersions, two);
    stored.PutDouble(5, 7);
    GOVCheckPageBox loaded(GOPage::kMediaBox, GOVCPBRect(), true, 5);
    // The relations start at 5, so the 1 expected below shows that loading sets them and does not
    // leave them as they were.
    Relations(loaded, 5, 5);
    loaded.LoadParameters(stored);
    EXPECT_EQ(loaded.GetWidthRelation(), 1);
    EXPECT_EQ(loaded.GetHeightRelation(), 1);
    EXPECT_DOUBLE_EQ(loaded.GetTolerance(), 7);
    // Without a version table: version 1, tolerance 5.
    stored.Remove(GOVisitorBase::kKeyVersions);
    loaded.LoadParameters(stored);
    EXPECT_DOUBLE_EQ(loaded.GetTolerance(), 5);
    // The box code 100 is the older page size check.
    GOValueDict old;
    old.SetDict(GADict(Doc(), kGADirect));
    // The form says rectangle mode under key 2, yet the code 100 overrides that: the check becomes
    // a size check of the media box, with the size from the stored values. The object below starts
    // as a trim box check in rectangle mode, so both have to change.
    old.PutLong(1, 100);
    old.PutBool(2, false);
    old.PutRect(3, GOVCPBRect(0, 0, 612, 792));
    old.PutPoint(4, GPointBase<double>(612, 792));
    GOVCheckPageBox fromOld(GOPage::kTrimBox, GOVCPBRect(), false, 5);
    fromOld.LoadParameters(old);
    EXPECT_EQ(fromOld.GetBoxType(), GOPage::kMediaBox);
    EXPECT_TRUE(fromOld.GetCheckSize());
    EXPECT_DOUBLE_EQ(fromOld.GetSize().width, 612);
}

TEST_F(GOVCheckPageBoxTest, TenPrototypesUnderTheirIdentities) {
    for (int32_t identity = 1192; identity <= 1201; ++identity) {
        govdoctest::ExpectPrototype(identity, "Check page size", 0x20);
        const auto* check = dynamic_cast<const GOVCheckPageBox*>(GOVRegistry::Find(identity));
        ASSERT_NE(check, nullptr) << identity;
        // The identities come in pairs, one pair for each box: the even one checks the size and
        // the odd one the rectangle. For 1198 this gives 1 + 6 / 2 = 4 in size mode; the division
        // drops the remainder, so 1199 has the same box.
        EXPECT_EQ(check->GetBoxType(), 1 + (identity - 1192) / 2);
        EXPECT_EQ(check->GetCheckSize(), identity % 2 == 0);
        EXPECT_DOUBLE_EQ(check->GetTolerance(), 5);
        std::unique_ptr<GOVisitorBase> clone(check->Clone());
        EXPECT_EQ(clone->GetIdentityCode(), identity);
        // A clone must come with a selection, since a check cannot pick out its pages without one.
        EXPECT_NE(static_cast<GOVCheckPageBox*>(clone.get())->GetSelection(), nullptr);
    }
    // An unbounded rectangle asks for an unbounded size.
    const double inf = std::numeric_limits<double>::infinity();
    // The width alone is infinite and the height is 10, yet both dimensions of the size become
    // infinite.
    GOVCheckPageBox unbounded(GOPage::kMediaBox, GOVCPBRect(0, 0, inf, 10), true, 5);
    EXPECT_EQ(unbounded.GetSize().width, inf);
    EXPECT_EQ(unbounded.GetSize().height, inf);
}

TEST_F(GOVCheckPageBoxTest, StoredRecordsBecomeReportLines) {
    GOVCPBInterpreter interpreter;
    // The interpreter is a local object, so the previous one has to be put back before the
    // function can be left. That is why the exchange at the end comes before the first ASSERT,
    // which returns at once when it fails.
    GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&interpreter);
    auto numbers = [&](std::initializer_list<double> values) {
        GAArray array(Doc(), kGADirect);
        for (double value : values) array.Append(GANumber(Doc(), value, kGADirect));
        return array;
    };
    // The fields of a record are stored under encoded names, so the test builds its keys with the
    // encoder that belongs to the cursor.
    auto key = [](int32_t field) { return GName(XAReportRecordCursor::EncodeKey(field)); };
    GADict size(Doc(), kGADirect);
    size.Put(key(GOVCheckPageBox::kFieldLevel), GANumber(Doc(), 13, kGADirect));
    size.Put(key(GOVCheckPageBox::kFieldActual), numbers({598, 840}));
    size.Put(key(GOVCheckPageBox::kFieldRequired), numbers({595, 842}));
    // The page index counts from 0: the 2 stored here appears as page 3 in the line.
    size.Put(key(GOVCheckPageBox::kFieldPageIndex), GANumber(Doc(), 2, kGADirect));
    // This record has neither a level nor a page index, and its line is expected with page 1, as
    // for an index of 0.
    GADict rect(Doc(), kGADirect);
    rect.Put(key(GOVCheckPageBox::kFieldActual), numbers({1, 2, 3, 4}));
    rect.Put(key(GOVCheckPageBox::kFieldRequired), numbers({0, 0, 5, 6}));
    XAReportRecordCursor cursor;
    GOVCheckPageBox sizeCheck(GOPage::kTrimBox, GOVCPBRect(), true, 5);
    cursor.SetRecord(size, Doc());
    EXPECT_TRUE(sizeCheck.WriteRecordReport(cursor));
    GOVCheckPageBox rectCheck(GOPage::kBleedBox, GOVCPBRect(), false, 5);
    cursor.SetRecord(rect, Doc());
    // The two modes differ in what they return, true for the size and false for the rectangle, but
    // each of them writes its line.
    EXPECT_FALSE(rectCheck.WriteRecordReport(cursor));
    GODBInterpreter::ExchangeCurrent(previous);
    ASSERT_EQ(interpreter.lines.size(), 2u);
    // rfind with a start of 0 can match nowhere but at the beginning, so a result of 0 means that
    // the line starts with this text.
    EXPECT_EQ(interpreter.lines[0].rfind("301001 p3 Trim box size (598, 840) ", 0), 0u) << interpreter.lines[0];
    EXPECT_NE(interpreter.lines[0].find(" of page 3 is not equal to (595, 842) "), std::string::npos)
        << interpreter.lines[0];
    // The record holds left, bottom, right, top as 1, 2, 3, 4, while the line names left and right
    // before bottom and top, hence (1, 3, 2, 4).
    EXPECT_EQ(interpreter.lines[1].rfind("301002 p1 Bleed box rectangle (1, 3, 2, 4) ", 0), 0u) << interpreter.lines[1];
    // The box passed along with the line is made from the actual values and not the required ones:
    // 598 is the measured width, and 4 the top of the recorded rectangle.
    EXPECT_DOUBLE_EQ(interpreter.boxes[0].right, 598);
    EXPECT_DOUBLE_EQ(interpreter.boxes[1].top, 4);
}

}  // namespace
