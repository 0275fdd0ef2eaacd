// Gathering what a save needs: the save-information records of the reachable
// indirect objects with their pinned marks, the indirect objects of a
// subgraph in visiting order, and the pages of a page tree with their
// inherited attributes moved down into them.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "FileLayerTestSupport.h"
#include "GAArray.h"
#include "GADeepProcessingStrategy.h"
#include "GADict.h"
#include "GAName.h"
#include "GAObjectLayerConstants.h"
#include "GANumber.h"
#include "GAPartialProcessingStrategy.h"
#include "GASaveInfoTable.h"
#include "GAVGatherLinearizedSaveInfo.h"
#include "GAVGatherObjects.h"
#include "GAVGatherSaveInfo.h"
#include "GAMergeEqualObjects.h"
#include "GANativeOptiMergeStrategy.h"
#include "GANativeObjectFactory.h"
#include "NativeDocTestSupport.h"
#include "OvTestSupport.h"

using namespace nativetest;

namespace {

using doctest::ArrayNumbers;

}  // namespace

// Factories for objects of fDoc. The defaults differ on purpose: Dict() is indirect, so it has a
// number and can get a record, while Array() is direct and lies inside its holder. Names and
// numbers are direct. A test that wants the opposite has to pass the mode.
class GASaveInfoTest : public NativeTest {
protected:
    GADict Dict(int32_t mode = kGAIndirect) const { return GADict(fDoc, mode); }
    GAArray Array(int32_t mode = kGADirect) const { return GAArray(fDoc, mode); }
    // The array and its four numbers are all direct, so a box has no object number and belongs to
    // the one dictionary it was put into.
    GAArray Box(double a, double b, double c, double d) const {
        const GAArray box = Array();
        for (double v : {a, b, c, d}) box.Append(GANumber(fDoc, v, kGADirect));
        return box;
    }
    GAName Name(const char* text) const { return GAName(fDoc, Bytes(text), kGADirect); }
};

TEST_F(GASaveInfoTest, EveryReachableIndirectObjectGetsAZeroRecord) {
    // trailer -> Root -> Pages -> Kids [page -> Annots [a1 a2]], AcroForm
    // { Fields -> indirect [a1] }; trailer -> Info.
    const GADict trailer = Dict(kGADirect);
    const GADict catalog = Dict();
    const GADict pages = Dict();
    const GADict page = Dict();
    const GADict a1 = Dict();
    const GADict a2 = Dict();
    const GADict info = Dict();
    // This is the only array made indirect, because the pinned mark is checked on the indirect
    // value of a key. Annots and Kids stay direct and get no record.
    const GAArray fields = Array(kGAIndirect);
    const GADict acroForm = Dict(kGADirect);
    const GAArray kids = Array();
    const GAArray annots = Array();
    trailer.Put(GName("Root"), catalog);
    trailer.Put(GName("Info"), info);
    catalog.Put(GName("Pages"), pages);
    catalog.Put(GName("AcroForm"), acroForm);
    acroForm.Put(GName("Fields"), fields);
    fields.Append(a1);
    pages.Put(GName("Kids"), kids);
    kids.Append(page);
    // Parent closes the cycle pages, Kids, page, pages, and the P entry of a1 closes a second one
    // through Annots. The walk has to stop at objects it has already met, or it would not end.
    page.Put(GName("Parent"), pages);
    page.Put(GName("Annots"), annots);
    annots.Append(a1);
    annots.Append(a2);
    a1.Put(GName("P"), page);

    GASaveInfoTable table;
    // The record is entered beforehand with number 77, generation 3 and offset 99. The loop below
    // expects the real number and generation of info and offset 0, so it fails if the walk leaves
    // ids alone that are already in the table.
    table.Set(IdOf(info), GASaveInfo(77, 3)).offset = 99;  // replaced by the walk
    GAVGatherSaveInfo gather(table);
    GADeepProcessingStrategy deep;
    trailer.Accept(gather, deep);

    const std::vector<GAObject> indirect = {catalog, pages, page, a1, a2, info, fields};
    // Seven objects are indirect. The trailer, acroForm, kids and annots are direct, so the walk
    // passes through them without adding to the count.
    EXPECT_EQ(table.Count(), static_cast<int32_t>(indirect.size()));
    for (const GAObject& object : indirect) {
        const GASaveInfo* rec = table.Find(IdOf(object));
        ASSERT_NE(rec, nullptr) << object.GetObjectNumber();
        EXPECT_EQ(rec->number, object.GetObjectNumber());
        EXPECT_EQ(rec->generation, object.GetGeneration());
        EXPECT_EQ(rec->offset, 0);
        EXPECT_EQ(rec->objectStream, 0u);
        EXPECT_EQ(rec->index, 0u);
        EXPECT_EQ(rec->part, 0);
        EXPECT_EQ(rec->partIndex, 0u);
        EXPECT_FALSE(rec->notWritten);
        EXPECT_FALSE(rec->keepsNumber);
        // Only the indirect value of "Fields" itself: the annotations sit in
        // arrays, under no key.
        EXPECT_EQ(rec->pinned, object.IsSameObject(fields)) << object.GetObjectNumber();
    }
    // The renumbering view gives the record's number.
    table.Find(IdOf(page))->number = 1;
    GAObjectId saved;
    // The id asked for carries the kChanged flag, the stored key does not. Lookup has to find the
    // record all the same and answer with the number set just above, 1, not with the page's own
    // number.
    ASSERT_TRUE(table.Lookup(GAObjectId(IdOf(page).GetWord() | GAObjectId::kChanged, 0), saved));
    EXPECT_EQ(saved.GetNumber(), 1u);
    EXPECT_FALSE(table.Lookup(GAObjectId(999, 0), saved));
    // Emptying these two dictionaries cuts both cycles, Parent with Kids and P with Annots, so
    // that the objects do not keep each other alive after the test.
    page.Clear();
    a1.Clear();
}

// One indirect array hangs at two places below the root. Its record is made at the first arrival,
// and the key of that place alone decides the mark; a later arrival under another key neither sets
// nor clears it.
TEST_F(GASaveInfoTest, PinnedOnlyWhereTheWalkFirstReachesTheObject) {
    struct Case {
        const char* key;    // the key of the first place
        bool annotsFirst;   // the "Annots" or "Fields" place comes first
        bool pinned;
    };
    // For example, {"Annots", false, false} builds the root as [other, holder]: the array is met
    // under Other first and stays unpinned, although Annots follows. The Kids row shows that
    // coming first is not enough, the key has to be one of those that pin.
    const Case cases[] = {
        {"Annots", true, true}, {"Annots", false, false}, {"Fields", true, true},
        {"Fields", false, false}, {"Kids", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.annotsFirst ? " first" : " second"));
        const GAArray shared = Array(kGAIndirect);
        // Both dictionaries and the root array are direct, so the shared array is the only object
        // that can get a record. The count of 1 below relies on that.
        const GADict holder = Dict(kGADirect);
        holder.Put(GName(c.key), shared);
        const GADict other = Dict(kGADirect);
        other.Put(GName("Other"), shared);
        const GAArray root = Array();
        root.Append(c.annotsFirst ? holder : other);
        root.Append(c.annotsFirst ? other : holder);

        GASaveInfoTable table;
        GAVGatherSaveInfo gather(table);
        GADeepProcessingStrategy deep;
        root.Accept(gather, deep);
        ASSERT_EQ(table.Count(), 1);
        EXPECT_EQ(table.Find(IdOf(shared))->pinned, c.pinned);
    }
}

// The order is depth first, with an object listed before what it holds: root, first, inner,
// second. An object reached again is not listed again.
TEST_F(GASaveInfoTest, GatherObjectsListsIndirectObjectsInVisitingOrder) {
    const GADict root = Dict();
    const GAArray list = Array();
    const GADict first = Dict();
    const GADict second = Dict();
    const GADict inner = Dict();
    root.Put(GName("L"), list);
    list.Append(first);
    // A direct dictionary between two indirect ones must leave no gap and no entry in the result.
    list.Append(Dict(kGADirect));
    list.Append(second);
    // The second mention of first, like the second way to inner through second, checks that each
    // object is listed once.
    list.Append(first);
    first.Put(GName("I"), inner);
    second.Put(GName("I"), inner);

    GTable<GAObject> gathered;
    GAVGatherObjects gather(gathered);
    GADeepProcessingStrategy deep;
    root.Accept(gather, deep);
    const std::vector<GAObject> expected = {root, first, inner, second};
    ASSERT_EQ(gathered.Count(), static_cast<int32_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(gathered[static_cast<int32_t>(i)].IsSameObject(expected[i])) << i;

    // A direct root is not listed.
    GTable<GAObject> fromDirect;
    // Starting at the list leaves first, inner and second, hence 3. The root does not count
    // because nothing in the list leads back to it.
    GAVGatherObjects gatherDirect(fromDirect);
    GADeepProcessingStrategy again;
    list.Accept(gatherDirect, again);
    EXPECT_EQ(fromDirect.Count(), 3);
}

// A page keeps its own value and otherwise takes the one of the nearest Pages node above it on the
// way down through Kids. Afterwards the values lie in the pages and are gone from the Pages nodes.
TEST_F(GASaveInfoTest, PagesInheritWhatTheyLackAndNodesLoseIt) {
    // root (Pages: Resources R, MediaBox A4, Rotate 90)
    //   n1 (Pages: MediaBox 100) -> p1 (Rotate 0), p2
    //   p3 (CropBox own)
    //   odd (Type /Pagez, CropBox 5) -> p4
    //   p1 again (listed once)
    const GADict resources = Dict();
    const GADict root = Dict();
    const GADict n1 = Dict();
    const GADict odd = Dict();
    std::vector<GADict> p;
    // The vector counts from 0 and the drawing from 1: p[0] is p1 and p[3] is p4.
    for (int i = 0; i < 4; ++i) {
        p.push_back(Dict());
        p.back().Put(kGAKeyType, Name("Page"));
    }
    root.Put(kGAKeyType, Name("Pages"));
    root.Put(GName("Resources"), resources);
    root.Put(GName("MediaBox"), Box(0, 0, 595, 842));
    root.Put(GName("Rotate"), GANumber(fDoc, 90, kGADirect));
    n1.Put(kGAKeyType, Name("Pages"));
    n1.Put(GName("MediaBox"), Box(0, 0, 100, 100));
    // A node whose Type is neither Page nor Pages still lets the root's attributes through to its
    // kids, but its own CropBox is neither handed down nor removed.
    odd.Put(kGAKeyType, Name("Pagez"));
    odd.Put(GName("CropBox"), Box(5, 5, 5, 5));
    // The page's own value is 0 while the root says 90. It must survive, so the test for a missing
    // attribute has to ask whether the key is present, not whether the value is zero.
    p[0].Put(GName("Rotate"), GANumber(fDoc, 0, kGADirect));
    p[2].Put(GName("CropBox"), Box(1, 2, 3, 4));
    const GAArray rootKids = Array();
    rootKids.Append(n1);
    rootKids.Append(p[2]);
    rootKids.Append(odd);
    // This page was already reached through n1 and has taken the MediaBox of 100 from there.
    // Meeting it again directly below the root must neither list it twice nor give it the root's
    // box.
    rootKids.Append(p[0]);
    root.Put(GName("Kids"), rootKids);
    const GAArray n1Kids = Array();
    n1Kids.Append(p[0]);
    n1Kids.Append(p[1]);
    n1.Put(GName("Kids"), n1Kids);
    const GAArray oddKids = Array();
    oddKids.Append(p[3]);
    odd.Put(GName("Kids"), oddKids);
    // Parent points at the root for all four pages, even for the two below n1. They still get n1's
    // MediaBox, which shows that inheritance follows the way down and not the Parent entries.
    for (const GADict& page : p) page.Put(GName("Parent"), root);

    GTable<GAObject> pages;
    {
        // The block ends the visitor and its strategy before the checks, so these see only what
        // remains in the table and in the tree.
        GAVGatherLinearizedSaveInfo gather(pages);
        GAPartialProcessingStrategy kidsOnly(true, true);
        // With Kids as the only key, the walk goes down the page tree and does not turn back
        // through Parent or wander into Resources.
        kidsOnly.AddKey(GName("Kids"));
        root.Accept(gather, kidsOnly);
    }

    ASSERT_EQ(pages.Count(), 4);
    const int order[] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(pages[i].IsSameObject(p[order[i]])) << i;

    auto box = [](const GADict& d, const char* key) {
        GAArray a;
        d.GetArray(a, GName(key));
        return ArrayNumbers(a);
    };
    auto rotate = [](const GADict& d) {
        GANumber n;
        d.GetNumber(n, GName("Rotate"));
        return n.GetValue();
    };
    EXPECT_EQ(rotate(p[0]), 0);
    EXPECT_EQ(box(p[0], "MediaBox"), (std::vector<double>{0, 0, 100, 100}));
    // This page has neither attribute. Rotate 90 comes from the root past n1, which has none, and
    // the MediaBox from n1, which hides the one of the root.
    EXPECT_EQ(rotate(p[1]), 90);
    EXPECT_EQ(box(p[1], "MediaBox"), (std::vector<double>{0, 0, 100, 100}));
    EXPECT_EQ(box(p[2], "MediaBox"), (std::vector<double>{0, 0, 595, 842}));
    EXPECT_EQ(box(p[2], "CropBox"), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(box(p[3], "MediaBox"), (std::vector<double>{0, 0, 595, 842}));
    EXPECT_FALSE(p[3].Has(GName("CropBox")));  // the odd node passes nothing on
    for (const GADict& page : p) {
        GAObject r;
        page.Get(r, GName("Resources"));
        EXPECT_TRUE(r.IsSameObject(resources));  // the indirect value is shared
    }
    // Direct values are copies: each page has its own.
    GAArray box2, box3;
    p[2].GetArray(box2, GName("MediaBox"));
    p[3].GetArray(box3, GName("MediaBox"));
    // Both pages got the root's MediaBox, which is a direct array. If they shared it, a change to
    // the box of one page would show in the other.
    EXPECT_FALSE(box2.IsSameObject(box3));
    EXPECT_TRUE(box2.IsDirect());

    for (const char* key : {"Resources", "MediaBox", "CropBox", "Rotate"}) {
        EXPECT_FALSE(root.Has(GName(key))) << key;
        EXPECT_FALSE(n1.Has(GName(key))) << key;
    }
    EXPECT_TRUE(odd.Has(GName("CropBox")));
    // Parent is taken out again to break the cycle from the root through Kids to each page and
    // back.
    for (const GADict& page : p) page.Remove(GName("Parent"));
}

TEST_F(GASaveInfoTest, ForeignValuesAreCopiedIntoThePage) {
    const GADict root = Dict();
    const GADict page = Dict();
    root.Put(kGAKeyType, Name("Pages"));
    page.Put(kGAKeyType, Name("Page"));
    const GAArray kids = Array();
    kids.Append(page);
    root.Put(GName("Kids"), kids);
    // An inherited value that belongs to another document is copied into
    // the page's document with what it reaches.
    const GADict foreign(fOther, kGAIndirect);
    foreign.Put(GName("Font"), GAName(fOther, Bytes("F1"), kGADirect));
    root.Put(GName("Resources"), foreign);

    GTable<GAObject> pages;
    {
        GAVGatherLinearizedSaveInfo gather(pages);
        GAPartialProcessingStrategy kidsOnly(true, true);
        kidsOnly.AddKey(GName("Kids"));
        root.Accept(gather, kidsOnly);
    }
    ASSERT_EQ(pages.Count(), 1);
    GADict resources;
    page.GetDict(resources, GName("Resources"));
    EXPECT_FALSE(resources.IsSameObject(foreign));
    // The copy has to belong to the page's document, and the name inside it must have come along,
    // which the Font check below confirms.
    EXPECT_EQ(resources.GetDoc().GetObjectImp(), fDoc.GetObjectImp());
    GAName font;
    resources.GetName(font, GName("Font"));
    EXPECT_TRUE(font.Equals("F1"));
}

// ---------------------------------------------------------------------------
// Real files

namespace {

// The objects reachable from the trailer as an independent reader parses
// them (qpdf's JSON), and the pages and annotations among them.
const char kReachableScript[] = R"PY(
import json, re, sys
data = json.load(open(sys.argv[1]))["qpdf"][1]
objects, trailer = {}, None
for key, entry in data.items():
    if key == "trailer":
        trailer = entry["value"]
        continue
    m = re.match(r"obj:(\d+) (\d+) R$", key)
    objects[(int(m[1]), int(m[2]))] = entry["value"] if "value" in entry else entry["stream"]["dict"]
ref = re.compile(r"^(\d+) (\d+) R$")
def refs(value, out):
    if isinstance(value, str):
        m = ref.match(value)
        if m: out.append((int(m[1]), int(m[2])))
    elif isinstance(value, list):
        for v in value: refs(v, out)
    elif isinstance(value, dict):
        for v in value.values(): refs(v, out)
seen, todo = set(), []
refs(trailer, todo)
while todo:
    r = todo.pop()
    if r in seen or r not in objects: continue
    seen.add(r)
    refs(objects[r], todo)
for n, g in sorted(seen):
    v = objects[(n, g)]
    keep = isinstance(v, dict) and (v.get("/Type") in ("/Page", "/Pages", "/Annot") or v.get("/Subtype") in ("/Link", "/Widget", "/Line", "/Text", "/FileAttachment", "/Highlight", "/Ink", "/Popup", "/FreeText", "/Square", "/Circle", "/StrikeOut", "/Squiggly", "/Underline", "/Stamp"))
    print(n, g, 1 if keep else 0)
)PY";

}  // namespace

class GASaveInfoCorpusTest : public doctest::FileLayerTest {};

// Gathering from the trailer of real files records exactly the objects an
// independent reader finds reachable from it; merging them never merges a
// page, a page-tree node or an annotation.
TEST_F(GASaveInfoCorpusTest, RecordsAreTheObjectsReachableFromTheTrailer) {
    if (!HaveTool("qpdf") || !HaveTool("python3")) GTEST_SKIP() << "qpdf or python3 is not installed";
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    const std::string script = fScratch.File("reachable.py");
    doctest::WriteFile(script, kReachableScript);
    // The strategy is installed once for all the files and removed after the loop.
    // MergeEqualObjects takes no strategy as an argument.
    InstallOptiMergeStrategy();
    int32_t files = 0;
    for (const char* name : {"160F-2019.pdf", "annotation-choice-widget.pdf", "attachment.pdf"}) {
        SCOPED_TRACE(name);
        const std::string path = corpus + "/" + name;
        bool ok = false;
        const std::string jsonPath = fScratch.File(std::string(name) + ".json");
        doctest::WriteFile(jsonPath, RunTool({"qpdf", "--json=2", "--json-key=qpdf", path}, ok));
        // A file that qpdf fails on is passed over instead of failing the test. The count of files
        // at the end makes sure that at least one was really compared.
        if (!ok) continue;
        const std::string listing = RunTool({"python3", script, jsonPath}, ok);
        ASSERT_TRUE(ok);
        std::set<std::pair<uint32_t, uint16_t>> reachable, kept;
        std::istringstream lines(listing);
        uint32_t number = 0, generation = 0, keep = 0;
        // Each line of the script's output is number, generation and keep: "12 0 1" puts {12, 0}
        // into both sets, "12 0 0" into the first only.
        while (lines >> number >> generation >> keep) {
            reachable.emplace(number, static_cast<uint16_t>(generation));
            if (keep) kept.emplace(number, static_cast<uint16_t>(generation));
        }
        // An empty listing would equal an empty table, and the comparison below would then prove
        // nothing.
        ASSERT_FALSE(reachable.empty());

        GADoc doc(doctest::Path(path), GBuffer(), 0);
        // The cast holds only for a document whose objects come from the native factory, as those
        // of an opened file do here. The factory gives the trailer for the walk and later serves
        // the merge.
        GANativeObjectFactory* factory = static_cast<GANativeObjectFactory*>(doc.GetObjectFactory());
        GASaveInfoTable table;
        {
            GAVGatherSaveInfo gather(table);
            GADeepProcessingStrategy deep;
            factory->GetTrailer().Accept(gather, deep);
        }
        std::set<std::pair<uint32_t, uint16_t>> gathered;
        const GASaveInfoTable::Records& records = table.GetRecords();
        for (int32_t i = records.FirstEntry(); i >= 0; i = records.NextEntry(i))
            gathered.emplace(records.KeyAt(i).GetNumber(), records.KeyAt(i).GetGeneration());
        // Comparing whole sets finds objects missed as well as objects recorded too many. The
        // script drops references to objects the file does not hold, so such numbers must not have
        // a record either.
        EXPECT_EQ(gathered, reachable);

        // Merging comes after the comparison because it changes the records. An object merged away
        // keeps its record and is marked notWritten, so the loop below looks at the mark and not
        // only at whether a record exists.
        MergeEqualObjects(table, *factory);
        for (const auto& id : kept) {
            const GASaveInfo* info = table.Find(GAObjectId(id.first, id.second));
            ASSERT_NE(info, nullptr);
            EXPECT_FALSE(info->notWritten) << id.first;
        }
        doc.Close();
        ++files;
    }
    RemoveOptiMergeStrategy();
    EXPECT_GT(files, 0);
}
