// The document's catalog properties: the catalog's minimum structure,
// page mode and reading direction, page-label records and the labels of
// pages (against qpdf over the corpus, and written labels read back by
// qpdf), destinations and name trees (also ones that loop).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAException.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GONumberTree.h"
#include "GOPage.h"
#include "GOPageLabel.h"
#include "GPathName.h"
#include "OvJson.h"
#include "OvTestSupport.h"

namespace {

// Drives a GODocument through page labels, catalog entries, destinations and inherited page
// attributes, then checks the results in the raw dictionaries. The fixture builds one document per
// test and keeps its GADoc and catalog as handles, so a test can edit the very objects the
// document reads. Small helpers make direct names and strings, and bring both the library's text
// and qpdf's UTF-8 to UTF-16 so the two can be compared. The corpus tests run qpdf, parse its JSON
// and skip themselves when the tool or the corpus is absent.
GAName GODocCatTestName(const GADoc& doc, const char* text) { return GAName(doc, GBuffer(text), kGADirect); }

// The length is passed along, so the bytes do not end at an embedded zero. The string is direct
// and so sits inside the array or dictionary that takes it.
GAString GODocCatTestString(const GADoc& doc, const std::string& text) {
    return GAString(doc, GBuffer(text.data(), static_cast<int32_t>(text.size())), kGADirect);
}

// The text as UTF-16 units (the corpus's prefixes are plain text).
std::u16string GODocCatTestUnits(const GString& text) {
    // ConvertToUnicode changes the string it is called on, so it works on a copy and the caller's
    // text stays as it was.
    GString copy(text);
    copy.ConvertToUnicode();
    std::u16string units;
    for (int32_t i = 0; i < copy.UnitLength(); ++i) units.push_back(copy.UnitAt(i));
    return units;
}

// UTF-8 to UTF-16 for the texts qpdf writes.
std::u16string GODocCatTestFromUtf8(const std::string& text) {
    std::u16string units;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t code = c;
        // The lead byte tells how many bytes follow, and the mask drops its length bits. For C3
        // A9, extra is 1, the mask is 0x1F, C3 leaves 3, and 3 << 6 | 0x29 gives 0xE9.
        size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra) code = c & (0x3F >> extra);
        // The second condition stops at the end of the text, so a sequence cut short gives the
        // bits gathered so far instead of reading past the end.
        for (size_t k = 1; k <= extra && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += 1 + extra;
        // Codes above the 16-bit range become a surrogate pair. U+1F600 less 0x10000 is 0xF600,
        // whose upper part 0x3D gives D83D and whose lower ten bits 0x200 give DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
    }
    return units;
}

// The style of qpdf's "/S" value ("/D", ...).
int32_t GODocCatTestStyle(const ovtest::Json* style) {
    // A missing value or a lone slash counts as style 0, no style. Otherwise the slash is skipped,
    // so "/D" is looked up as "D" and gives 1.
    if (!style || style->text.size() < 2) return 0;
    return PageLabelStyleFromName(style->text.c_str() + 1);
}

}  // namespace

class GODocumentCatalogTest : public ::testing::Test {
protected:
    // The file layer is registered before GOInitialize, and the document is made only after both.
    // The catalog handle refers to the document's own dictionary, so a Put through it is seen by
    // the document.
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDocument = new GODocument(true);
        fDoc = fDocument->GetGADoc();
        fDoc.GetCatalog(fCatalog);
    }
    // The document goes first, then the two handles, so that nothing of the fixture still refers
    // to objects when GOTerminate runs. Default hooks are put back last, so the next test starts
    // from the same state.
    void TearDown() override {
        delete fDocument;
        fDoc = GADoc();
        fCatalog = GADict();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    // The label ranges: key, style, prefix, start.
    struct Range {
        int32_t key;
        int32_t style;
        std::u16string prefix;
        int32_t start;
        bool operator==(const Range& o) const {
            return key == o.key && style == o.style && prefix == o.prefix && start == o.start;
        }
    };
    // Reads the label tree afresh on each call, in the order GetKeys gives. GetPageLabelsTree
    // makes the tree when there is none, so calling this on an unlabelled document gives it
    // labels.
    std::vector<Range> Ranges() {
        std::vector<Range> out;
        GONumberTree tree(fDocument->GetPageLabelsTree());
        GTable<int32_t> keys;
        tree.GetKeys(keys);
        for (int32_t i = 0; i < keys.Count(); ++i) {
            GAObject value;
            tree.Get(keys[i], value);
            GOPageLabel label;
            // Offset 0 asks for the label of the range's first page, so GetNumber is the range's
            // start value and not that of a later page.
            label.ReadFrom(GADict(value), 0);
            out.push_back({keys[i], label.GetStyle(), GODocCatTestUnits(label.GetPrefix()), label.GetNumber()});
        }
        return out;
    }

    GODocument* fDocument = nullptr;
    GADoc fDoc;
    GADict fCatalog;
};

TEST_F(GODocumentCatalogTest, RecordsReadWriteAndContinue) {
    RegisterFileLayer();
    ASSERT_TRUE(GOInitialize());
    {
        // This test uses a document of its own. The inner block ends the life of its handles and
        // dictionaries before the GOTerminate that follows.
        GADoc doc;
        doc.Open();
        GOPageLabel label(GOPageLabel::kDecimal, GString(), 3);
        // An empty dictionary must overwrite the decimal 3 already in the label. Without a start
        // entry the range begins at 1, so offset 4 gives number 5, with no style and no prefix.
        label.ReadFrom(GADict(doc, kGADirect), 4);
        EXPECT_TRUE(label == GOPageLabel(GOPageLabel::kNone, GString(), 5));
        const GADict odd(doc, kGADirect);
        // A style name that is not one of the known letters reads as no style instead of failing.
        odd.Put(GName("S"), GODocCatTestName(doc, "Q"));
        label.ReadFrom(odd, 0);
        EXPECT_EQ(label.GetStyle(), 0);
        // Matching is by the whole name and by case: "D" is 1 while "d", "DD" and the empty name
        // are 0.
        const struct {
            const char* name;
            int32_t style;
        } names[] = {{"D", 1}, {"R", 2}, {"r", 3}, {"A", 4}, {"a", 5}, {"d", 0}, {"DD", 0}, {"", 0}};
        for (const auto& n : names) EXPECT_EQ(PageLabelStyleFromName(n.name), n.style) << n.name;

        // An empty prefix and a start of 1 are defaults and are left out, so only Type and S
        // remain.
        const GADict plain = GOPageLabel(GOPageLabel::kDecimal, GString(), 1).MakeDict(doc);
        EXPECT_EQ(plain.GetCount(), 2);
        EXPECT_TRUE(plain.Has(GName("Type")) && plain.Has(GName("S")));
        // Here no field has its default value, so the round trip proves that style, prefix and
        // start are each written and read.
        const GOPageLabel full(GOPageLabel::kLowerLetter, GString("A-"), 7);
        GOPageLabel back;
        back.ReadFrom(full.MakeDict(doc), 0);
        EXPECT_TRUE(back == full);
        EXPECT_EQ(GOPageLabel(GOPageLabel::kNone, GString("x"), 1).MakeDict(doc).Has(GName("S")), false);

        // Continues asks whether the argument is the label of the very next page: same style, same
        // prefix and a number one higher. From A-6 only decimal A-7 qualifies; each of the other
        // three differs in one point.
        const GOPageLabel six(GOPageLabel::kDecimal, GString("A-"), 6);
        EXPECT_TRUE(six.Continues(GOPageLabel(GOPageLabel::kDecimal, GString("A-"), 7)));
        EXPECT_FALSE(six.Continues(GOPageLabel(GOPageLabel::kUpperRoman, GString("A-"), 7)));
        EXPECT_FALSE(six.Continues(GOPageLabel(GOPageLabel::kDecimal, GString("B-"), 7)));
        EXPECT_FALSE(six.Continues(GOPageLabel(GOPageLabel::kDecimal, GString("A-"), 5)));
        doc.Close();
    }
    GOTerminate();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

// Setting page 5 to roman 1 in a decimal document gives 0 decimal, 5 roman,
// 6 decimal from 7; then page 6 to roman 2 merges 6 away and the decimal
// range restarts at 7 with 8.
TEST_F(GODocumentCatalogTest, SettingLabelsSplitsAndMergesRanges) {
    EXPECT_FALSE(fDocument->HasPageLabels());
    // Asking for the tree is enough to create it, with a single decimal range that starts at page
    // 0 with number 1.
    fDocument->GetPageLabelsTree();
    EXPECT_TRUE(fDocument->HasPageLabels());
    EXPECT_EQ(Ranges(), (std::vector<Range>{{0, 1, u"", 1}}));
    fDocument->SetPageLabel(5, GOPageLabel(GOPageLabel::kUpperRoman, GString(), 1));
    // Keys are page indexes from 0 while the numbers start at 1. Page 6 showed 7 before the
    // change, so the new range at 6 has to start at 7 to keep the later labels as they were.
    EXPECT_EQ(Ranges(), (std::vector<Range>{{0, 1, u"", 1}, {5, 2, u"", 1}, {6, 1, u"", 7}}));
    // Roman 2 on page 6 is what the range at 5 would give there anyway, so key 6 disappears. Page
    // 7 showed decimal 8 and now needs its own key to keep it.
    fDocument->SetPageLabel(6, GOPageLabel(GOPageLabel::kUpperRoman, GString(), 2));
    EXPECT_EQ(Ranges(), (std::vector<Range>{{0, 1, u"", 1}, {5, 2, u"", 1}, {7, 1, u"", 8}}));
    GOPageLabel label;
    // No key exists at 6 or 9, so the label is counted from the range before: 1 + (6 - 5) = 2 in
    // roman, and 8 + (9 - 7) = 10 in decimal.
    fDocument->GetPageLabel(6, label);
    EXPECT_TRUE(label == GOPageLabel(GOPageLabel::kUpperRoman, GString(), 2));
    fDocument->GetPageLabel(9, label);
    EXPECT_TRUE(label == GOPageLabel(GOPageLabel::kDecimal, GString(), 10));
    // The label a page already has writes nothing.
    fDocument->SetPageLabel(9, GOPageLabel(GOPageLabel::kDecimal, GString(), 10));
    EXPECT_EQ(Ranges().size(), 3u);
}

// Every page label of every corpus file, against the ranges qpdf lists.
TEST_F(GODocumentCatalogTest, CorpusPageLabelsAgreeWithQpdf) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    int32_t labelled = 0;
    for (const std::string& path : ovtest::CorpusPdfFiles()) {
        std::string json;
        // Only the label and page sections are asked for. A file for which qpdf reports anything
        // but success, warnings included, is left out of the comparison.
        if (ovtest::RunToolCapture({"qpdf", "--json=2", "--json-key=pagelabels", "--json-key=pages", path}, json) != 0)
            continue;
        const ovtest::Json report = ovtest::ParseJson(json);
        const ovtest::Json& ranges = report.At("pagelabels");
        const size_t pages = report.At("pages").items.size();
        GODocument* document = nullptr;
        // A file that GODocument cannot open is passed over, not counted as a failure; the test
        // compares only what both sides can read.
        try {
            document = new GODocument(GPathName(path.c_str()));
        } catch (GException&) {
            continue;
        }
        EXPECT_EQ(document->HasPageLabels(), !ranges.items.empty()) << path;
        if (!ranges.items.empty()) ++labelled;
        for (size_t page = 0; page < pages && !ranges.items.empty(); ++page) {
            const ovtest::Json* range = nullptr;
            // The loop keeps the last range that starts at or before the page and so relies on
            // ascending indexes. With ranges at 0, 5 and 7, page 6 ends up with the one at 5.
            for (const ovtest::Json& r : ranges.items)
                if (r.At("index").number <= static_cast<double>(page)) range = &r;
            GOPageLabel ours;
            document->GetPageLabel(static_cast<int32_t>(page), ours);
            // A page before the first range has no expected label in the report. GetPageLabel has
            // still been called for it, so an exception there would fail the test.
            if (!range) continue;
            const ovtest::Json& label = range->At("label");
            const ovtest::Json* start = label.Find("/St");
            const ovtest::Json* prefix = label.Find("/P");
            const int32_t offset = static_cast<int32_t>(page) - static_cast<int32_t>(range->At("index").number);
            EXPECT_EQ(ours.GetStyle(), GODocCatTestStyle(label.Find("/S"))) << path << " page " << page;
            // A range without "/St" starts at 1. For a range at index 4 with start 10, page 6 has
            // offset 2 and must show 12.
            EXPECT_EQ(ours.GetNumber(), (start ? static_cast<int32_t>(start->number) : 1) + offset) << path << " " << page;
            // qpdf marks readable text with "u:", which is cut off here. A prefix that is missing
            // or marked otherwise is expected to be empty.
            const std::string expected = prefix && prefix->text.compare(0, 2, "u:") == 0 ? prefix->text.substr(2) : "";
            EXPECT_TRUE(GODocCatTestUnits(ours.GetPrefix()) == GODocCatTestFromUtf8(expected)) << path << " " << page;
        }
        delete document;
    }
    std::printf("%d corpus files have page labels\n", labelled);
}

// Labels written into a real file read back the same with qpdf.
TEST_F(GODocumentCatalogTest, WrittenLabelsReadBackWithQpdf) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    ovtest::ScratchDir scratch;
    const std::string saved = scratch.File("labels.pdf");
    {
        // The document lives only inside this block, so it is saved and destroyed before qpdf
        // opens the written file.
        GODocument document{GPathName((corpus + "/calrgb.pdf").c_str())};
        ASSERT_GT(document.GetPageCount(), 2);
        // This makes the second page read "A-iv". The next page gets a prefix without a style, so
        // it shows "Cover" and no number.
        document.SetPageLabel(1, GOPageLabel(GOPageLabel::kLowerRoman, GString("A-"), 4));
        document.SetPageLabel(2, GOPageLabel(GOPageLabel::kNone, GString("Cover"), 1));
        document.GetGADoc().Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    }
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    std::string json;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json=2", "--json-key=pagelabels", saved}, json), 0);
    const ovtest::Json report = ovtest::ParseJson(json);
    const ovtest::Json& ranges = report.At("pagelabels");
    // Pages 0, 1 and 2 each need a range, because none of their labels continues the one before.
    // This must be an ASSERT, as the lines below index the list.
    ASSERT_GE(ranges.items.size(), 3u);
    const ovtest::Json& second = ranges.items[1];
    EXPECT_EQ(second.At("index").number, 1);
    EXPECT_EQ(second.At("label").At("/S").text, "/r");
    EXPECT_EQ(second.At("label").At("/P").text, "u:A-");
    EXPECT_EQ(second.At("label").At("/St").number, 4);
    const ovtest::Json& third = ranges.items[2];
    EXPECT_EQ(third.At("index").number, 2);
    // A label without a style must leave the key out altogether, not write an empty name.
    EXPECT_EQ(third.At("label").Find("/S"), nullptr);
    EXPECT_EQ(third.At("label").At("/P").text, "u:Cover");
    // The pages after keep their labels: decimal, continuing from page 3.
    if (ranges.items.size() > 3) {
        // A fourth range exists only if the file has a page after "Cover". Index 3 is the fourth
        // page, so its decimal range has to start at 4 to show what it showed before.
        EXPECT_EQ(ranges.items[3].At("index").number, 3);
        EXPECT_EQ(ranges.items[3].At("label").At("/S").text, "/D");
        EXPECT_EQ(ranges.items[3].At("label").At("/St").number, 4);
    }
}

TEST_F(GODocumentCatalogTest, CatalogStructurePageModeAndReadingDirection) {
    // A catalog that lost its root's Kids and Count gets them back.
    GADict root;
    // The handle shares the page tree root with the document. The removals damage the real tree,
    // and the repair is seen through the same handle, which shows that the root is mended in
    // place.
    fCatalog.GetDict(root, GName("Pages"));
    root.Remove(GName("Kids"));
    root.Remove(GName("Count"));
    root.Remove(GName("Type"));
    fDocument->EnsureCatalog();
    EXPECT_TRUE(root.Has(GName("Type")) && root.Has(GName("Kids")));
    EXPECT_EQ(fDocument->GetPageCount(), 0);

    const char* const modes[] = {"UseNone", "UseOutlines", "UseThumbs", "FullScreen"};
    for (int32_t mode = 0; mode < 4; ++mode) {
        fDocument->SetPageMode(mode);
        GAName name;
        fCatalog.GetName(name, GName("PageMode"));
        EXPECT_TRUE(name.Equals(modes[mode])) << mode;
    }
    // A mode outside 0 to 3 is ignored, so the last valid one, FullScreen, is still there.
    fDocument->SetPageMode(7);
    GAName name;
    fCatalog.GetName(name, GName("PageMode"));
    EXPECT_TRUE(name.Equals("FullScreen"));

    // Direction 1 is left to right and is also the answer when the catalog says nothing; 2 is
    // right to left.
    EXPECT_EQ(fDocument->GetReadingDirection(), 1);
    // The first call reports a change although the direction was already 1, because it adds an
    // empty ViewerPreferences dictionary. The second call finds nothing to do and returns false.
    EXPECT_TRUE(fDocument->SetReadingDirection(1));
    GADict preferences;
    fCatalog.GetDict(preferences, GName("ViewerPreferences"));
    EXPECT_EQ(preferences.GetCount(), 0);
    EXPECT_FALSE(fDocument->SetReadingDirection(1));
    // "Direction" as a string is no name: "PageDirection" decides.
    preferences.Put(GName("Direction"), GODocCatTestString(fDoc, "L2R"));
    preferences.Put(GName("PageDirection"), GODocCatTestName(fDoc, "R2L"));
    EXPECT_EQ(fDocument->GetReadingDirection(), 2);
    // Left to right is the default, so it is set by removing the "PageDirection" entry, not by
    // writing "L2R" there.
    EXPECT_TRUE(fDocument->SetReadingDirection(1));
    EXPECT_FALSE(preferences.Has(GName("PageDirection")));
    EXPECT_EQ(fDocument->GetReadingDirection(), 1);
    EXPECT_TRUE(fDocument->SetReadingDirection(2));
    EXPECT_EQ(fDocument->GetReadingDirection(), 2);
}

// Named destinations: through the Dests name tree from 1.2 on (a 1.4
// document without "Names" throws the wrong-type exception), through the
// catalog's "Dests" for 1.1; explicit ones directly. Name trees that loop
// or run deep answer null.
TEST_F(GODocumentCatalogTest, DestinationsAndNameTrees) {
    for (int32_t i = 0; i < 3; ++i) fDocument->InsertNewPage(i, GRectBase<double>(0, 0, 10 + i, 10));
    const GADict third = fDocument->GetPage(2)->GetDict();
    // The array is indirect, so the name tree and the old "Dests" dictionary below can both refer
    // to this one object.
    const GAArray explicitDest(fDoc, kGAIndirect);
    explicitDest.Append(third);
    explicitDest.Append(GODocCatTestName(fDoc, "Fit"));

    GSharedObject<GOPage> page = fDocument->GetPageOfDestination(explicitDest);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GetIndex(), 2);
    // Both ways of reaching the page give the same GOPage object, not two wrappers of one
    // dictionary.
    EXPECT_EQ(fDocument->GetPage(2).Get(), page.Get());

    fDocument->SetVersion(1, 4);
    EXPECT_THROW(fDocument->GetPageOfDestination(GODocCatTestName(fDoc, "there")), GAExWrongObjectType);
    // Names -> Dests: a root with two kids, the value in the second one's leaf.
    const GADict names(fDoc, kGAIndirect);
    const GADict dests(fDoc, kGAIndirect);
    const GADict kidA(fDoc, kGAIndirect);
    const GADict kidB(fDoc, kGAIndirect);
    // Builds the Limits pair, the lowest and highest key below a node, which lets a search pass
    // over a whole branch.
    auto limits = [&](const char* low, const char* high) {
        const GAArray array(fDoc, kGADirect);
        array.Append(GODocCatTestString(fDoc, low));
        array.Append(GODocCatTestString(fDoc, high));
        return array;
    };
    // Makes the node a leaf with one entry; Names holds keys and values in turn.
    auto leaf = [&](const GADict& node, const char* key, const GAObject& value) {
        const GAArray array(fDoc, kGADirect);
        array.Append(GODocCatTestString(fDoc, key));
        array.Append(value);
        node.Put(GName("Names"), array);
    };
    // The two ranges do not overlap, so "there" can only be in the second kid: it sorts after "t"
    // and before "thereafter".
    kidA.Put(GName("Limits"), limits("a", "c"));
    leaf(kidA, "a", explicitDest);
    kidB.Put(GName("Limits"), limits("t", "thereafter"));
    // The destination may also sit in a dictionary under D. It points to page 0 while the explicit
    // array points to page 2, so the page index tells which value was found.
    const GADict wrapped(fDoc, kGADirect);
    const GAArray toFirst(fDoc, kGADirect);
    toFirst.Append(fDocument->GetPage(0)->GetDict());
    wrapped.Put(GName("D"), toFirst);
    leaf(kidB, "there", wrapped);
    const GAArray kids(fDoc, kGADirect);
    kids.Append(kidA);
    kids.Append(kidB);
    dests.Put(GName("Kids"), kids);
    names.Put(GName("Dests"), dests);
    fCatalog.Put(GName("Names"), names);
    page = fDocument->GetPageOfDestination(GODocCatTestName(fDoc, "there"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GetIndex(), 0);
    // "the" lies within the second kid's limits but is not in its leaf, while "zzz" is outside
    // both kids. Both misses must give null and not throw.
    EXPECT_FALSE(fDocument->GetPageOfDestination(GODocCatTestString(fDoc, "the")));
    EXPECT_FALSE(fDocument->GetPageOfDestination(GODocCatTestString(fDoc, "zzz")));
    EXPECT_TRUE(fDocument->GetPageOfDestination(GODocCatTestString(fDoc, "a")));

    // Version 1.1: the catalog's own "Dests" dictionary.
    fDocument->SetVersion(1, 1);
    const GADict old(fDoc, kGAIndirect);
    old.Put(GName("there"), explicitDest);
    fCatalog.Put(GName("Dests"), old);
    page = fDocument->GetPageOfDestination(GODocCatTestName(fDoc, "there"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GetIndex(), 2);

    // A kid that leads back to the root, and a chain too deep: null.
    const GAArray loop(fDoc, kGADirect);
    loop.Append(dests);
    // The kid keeps its limits, so a search for "there" still enters it and is led back to the
    // root.
    kidB.Remove(GName("Names"));
    kidB.Put(GName("Kids"), loop);
    EXPECT_FALSE(GODocument::LookupNameTree(dests, GBuffer("there")).IsValid() &&
                 GODocument::LookupNameTree(dests, GBuffer("there")).GetType() != kGANull);
    GADict deep(fDoc, kGAIndirect);
    leaf(deep, "k", explicitDest);
    // Each round puts a new parent above the chain. The limits "a" to "z" let "k" through on every
    // level, so the key is reachable and only the depth of 300 can make the lookup give up.
    for (int32_t i = 0; i < 300; ++i) {
        const GADict up(fDoc, kGAIndirect);
        const GAArray one(fDoc, kGADirect);
        deep.Put(GName("Limits"), limits("a", "z"));
        one.Append(deep);
        up.Put(GName("Kids"), one);
        deep = up;
    }
    const GAObject none = GODocument::LookupNameTree(deep, GBuffer("k"));
    EXPECT_FALSE(none.IsValid() && none.GetType() != kGANull);
}

// Inheritable attributes move down to the kids that lack them and leave
// their node; a value of the wrong type ends the work on its node, whose
// later kids are skipped and whose keys stay.
TEST_F(GODocumentCatalogTest, InheritedAttributesArePushedDown) {
    GADict root;
    fCatalog.GetDict(root, GName("Pages"));
    // Only the right edge varies, so it serves to tell which node a box came from.
    auto box = [&](double right) {
        const GAArray array(fDoc, kGADirect);
        for (double v : {0.0, 0.0, right, 100.0}) array.Append(GANumber(fDoc, v, kGADirect));
        return array;
    };
    // The new node is appended to the parent's existing Kids array, so a parent needs that array
    // before this is called; that is why n1 gets an empty one first.
    auto node = [&](const GADict& parent, const char* type) {
        const GADict dict(fDoc, kGAIndirect);
        dict.Put(GName("Type"), GODocCatTestName(fDoc, type));
        dict.Put(GName("Parent"), parent);
        GAArray kids;
        parent.GetArray(kids, GName("Kids"));
        kids.Append(dict);
        return dict;
    };
    const GADict resources(fDoc, kGADirect);
    resources.Put(GName("ProcSet"), GAArray(fDoc, kGADirect));
    root.Put(GName("Resources"), resources);
    root.Put(GName("MediaBox"), box(300));
    root.Put(GName("Rotate"), GANumber(fDoc, 90, kGADirect));
    const GADict p0 = node(root, "Page");
    p0.Put(GName("MediaBox"), box(50));
    const GADict n1 = node(root, "Pages");
    n1.Put(GName("Kids"), GAArray(fDoc, kGADirect));
    // A name where an array is expected is the wrong type that stops the work on n1.
    n1.Put(GName("CropBox"), GODocCatTestName(fDoc, "bad"));
    const GADict p1 = node(n1, "Page");
    const GADict p2 = node(n1, "Page");
    fDocument->PushInheritedAttributes();

    for (const char* key : {"Resources", "MediaBox", "Rotate"}) {
        EXPECT_FALSE(root.Has(GName(key))) << key;
        EXPECT_TRUE(p0.Has(GName(key))) << key;
        EXPECT_TRUE(n1.Has(GName(key))) << key;
    }
    GAArray own;
    p0.GetArray(own, GName("MediaBox"));
    GANumber right;
    own.GetNumber(right, 2);
    // The page's own box of 50 wins over the inherited 300.
    EXPECT_EQ(right.GetValue(), 50);
    // The order of the keys shows here: Resources and MediaBox had reached p1 before CropBox
    // failed, and Rotate, which comes after it, had not.
    EXPECT_TRUE(p1.Has(GName("Resources")) && p1.Has(GName("MediaBox")));
    EXPECT_FALSE(p1.Has(GName("CropBox")) || p1.Has(GName("Rotate")));
    EXPECT_EQ(p2.GetCount(), 2);  // Type and Parent: skipped
    EXPECT_TRUE(n1.Has(GName("CropBox")));

    // Once per document: a second call through the insertion path pushes
    // nothing until the document is reset.
    fDocument->PushInheritedAttributesOnce();
    // The value is now a proper array and would move down if a push ran. That p2 still lacks it
    // shows that the second call did nothing.
    n1.Put(GName("CropBox"), box(10));
    fDocument->PushInheritedAttributesOnce();
    EXPECT_FALSE(p2.Has(GName("CropBox")));
    fDocument->Reset(false);
    fDocument->PushInheritedAttributesOnce();
    EXPECT_TRUE(p2.Has(GName("CropBox")));
    EXPECT_FALSE(n1.Has(GName("CropBox")));
}
