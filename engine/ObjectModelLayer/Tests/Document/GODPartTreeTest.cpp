// The document-part tree of PDF/VT files: construction from "DPartRoot",
// iteration by level, the metadata moves, hierarchies that name a part
// twice or contain themselves, and a file written by pikepdf.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODPartNode.h"
#include "GODPartNodeIterator.h"
#include "GODPartTree.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

std::string GODPTText(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

// The "T" number of each node visited, in order.
std::string GODPTVisit(GODPartNodeIterator it) {
    std::string out;
    for (; it != GODPartNodeIterator(); ++it) {
        GANumber t;
        (*it)->GetDict().GetNumber(t, GName("T"));
        // The blank goes in front of the second and later numbers, so the text has none at its end
        // and can be compared with a literal such as "2 5".
        if (!out.empty()) out += " ";
        out += std::to_string(t.GetLong());
    }
    return out;
}

class GODPartTreeTest : public ::testing::Test {
protected:
    // The file layer is registered before GOInitialize. If the assertion fails, SetUp returns
    // early with fDocument still null, which the delete in TearDown accepts.
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDocument = new GODocument(true);
        fDoc = fDocument->GetGADoc();
    }
    // Undoes SetUp in reverse: the document and the handle to it go while the object layer is
    // still initialised, and the hooks are put back to default ones last.
    void TearDown() override {
        delete fDocument;
        fDoc = GADoc();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    GAName Name(const char* text) const { return GAName(fDoc, GBuffer(text), kGADirect); }
    // A part numbered `t` under `parent`.
    GADict Part(int32_t t, const GADict& parent) const {
        // Indirect, because a part is referred to from several places: as "Parent" of its children
        // and from the "DParts" of its own parent. That is also what lets a test build cycles.
        const GADict part(fDoc, kGAIndirect);
        part.Put(GName("T"), GANumber(fDoc, t, kGADirect));
        // Sets the upward link only. The downward one comes from Children, so a test can make the
        // two disagree.
        part.Put(GName("Parent"), parent);
        return part;
    }
    // "DParts" of `parent`: one inner array per group.
    void Children(const GADict& parent, const std::vector<std::vector<GADict>>& groups) const {
        // The groups {{a, b}, {c}} become [[a b] [c]]. The arrays are direct, while the parts in
        // them are references to indirect dictionaries.
        const GAArray outer(fDoc, kGADirect);
        for (const auto& group : groups) {
            const GAArray inner(fDoc, kGADirect);
            for (const GADict& part : group) inner.Append(part);
            outer.Append(inner);
        }
        parent.Put(GName("DParts"), outer);
    }
    // DPartRoot with the level names, in the catalog.
    GADict Root(std::initializer_list<const char*> levels) const {
        // The position of a name in "NodeNameList" is the level it names: with Job, Document,
        // Record, level 0 is Job and level 2 is Record. "DPartRootNode" is left to the caller,
        // because the top part needs this dictionary as its "Parent" before it can be made.
        const GADict root(fDoc, kGAIndirect);
        const GAArray names(fDoc, kGADirect);
        for (const char* level : levels) names.Append(Name(level));
        root.Put(GName("NodeNameList"), names);
        GADict catalog;
        fDoc.GetCatalog(catalog);
        catalog.Put(GName("DPartRoot"), root);
        return root;
    }

    // Owned by the fixture: made in SetUp, deleted in TearDown.
    GODocument* fDocument = nullptr;
    GADoc fDoc;
};

}  // namespace

TEST_F(GODPartTreeTest, ADocumentWithoutDPartRootHasNoRoot) {
    GSharedObject<GODPartTree> tree(new GODPartTree(fDocument));
    EXPECT_FALSE(tree->GetRoot());
    // A null root gives the end iterator, with or without a level name, so callers can iterate
    // without testing the root first.
    EXPECT_TRUE(GODPartNodeIterator(tree->GetRoot().Get()) == GODPartNodeIterator());
    EXPECT_TRUE(GODPartNodeIterator(nullptr, GString("Record")) == GODPartNodeIterator());
}

// Job 1 > documents 2 and 5 > records 3, 4 (in two inner arrays) and 6.
TEST_F(GODPartTreeTest, LevelsAreIteratedInDocumentOrder) {
    // The "T" numbers follow document order, each part before its children, so a visit of every
    // level must read 1 to 6 without a gap.
    const GADict root = Root({"Job", "Document", "Record"});
    const GADict job = Part(1, root);
    root.Put(GName("DPartRootNode"), job);
    const GADict doc1 = Part(2, job);
    const GADict doc2 = Part(5, job);
    Children(job, {{doc1, doc2}});
    const GADict r3 = Part(3, doc1);
    const GADict r4 = Part(4, doc1);
    Children(doc1, {{r3}, {r4}});
    Children(doc2, {{Part(6, doc2)}});

    // Made only after all links are in place, so the result doesn't depend on when the tree reads
    // the dictionaries.
    GSharedObject<GODPartTree> tree(new GODPartTree(fDocument));
    GODPartNode* top = tree->GetRoot().Get();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(GODPTText(top->GetLevelName()), "Job");
    EXPECT_EQ(GODPTVisit(GODPartNodeIterator(top)), "1 2 3 4 5 6");
    EXPECT_EQ(GODPTVisit(GODPartNodeIterator(top, GString("Record"))), "3 4 6");
    EXPECT_EQ(GODPTVisit(GODPartNodeIterator(top, GString("Document"))), "2 5");
    // A level name that "NodeNameList" doesn't contain matches no node, so the iterator is at its
    // end from the start.
    EXPECT_TRUE(GODPartNodeIterator(top, GString("Page")) == GODPartNodeIterator());
    // This is the part numbered 2, whose children are records 3 and 4. The pointer comparisons
    // below rely on GetChild giving the same node each time.
    GODPartNode* document = top->GetChild(0);
    ASSERT_EQ(document->GetChildCount(), 2);  // across the inner arrays
    EXPECT_EQ(document->GetChild(0)->GetNextSibling(), document->GetChild(1));
    EXPECT_EQ(document->GetChild(1)->GetPrevSibling(), document->GetChild(0));
    // Levels count from 0 at the top part: Job 0, Document 1, Record 2.
    EXPECT_EQ(document->GetChild(1)->GetLevel(), 2);
    EXPECT_EQ(document->GetChild(1)->GetParent(), document);
    // Backwards from the first record: the end.
    GODPartNodeIterator records(top, GString("Record"));
    --records;
    EXPECT_TRUE(records == GODPartNodeIterator());
    // Backwards from the last node over every level.
    GODPartNodeIterator all(top);
    // Five steps from part 1 reach part 6, the last. A sixth would reach the end, and the loop
    // below would then visit nothing.
    for (int32_t i = 0; i < 5; ++i) ++all;
    std::string back;
    for (; all != GODPartNodeIterator(); --all) {
        GANumber t;
        (*all)->GetDict().GetNumber(t, GName("T"));
        back += std::to_string(t.GetLong());
    }
    EXPECT_EQ(back, "654321");
    // The factory gives the same node for the same dictionary.
    GSharedObject<GODPartNode> again;
    // Dictionary r4 already has a node as the second child of part 2. Equal pointers show that a
    // tree holds one node for a dictionary, however it is asked for.
    GOObjectFactory::GetInstance()->GetDPartNode(again, tree.Get(), r4);
    EXPECT_EQ(again.Get(), document->GetChild(1));
}

TEST_F(GODPartTreeTest, ManagedMetadataBecomesSuspect) {
    const GADict root = Root({"Record"});
    const GADict part = Part(1, root);
    root.Put(GName("DPartRootNode"), part);
    const GADict dpm(fDoc, kGADirect);
    const GADict managed(fDoc, kGADirect);
    // "Name" is in both dictionaries with different values, so the result shows which one wins:
    // the managed "new" replaces the suspect "old". "Age" is in the managed one alone and must be
    // carried over.
    managed.Put(GName("Name"), GAString(fDoc, GString("new"), kGADirect));
    managed.Put(GName("Age"), GANumber(fDoc, 3, kGADirect));
    const GADict suspect(fDoc, kGADirect);
    suspect.Put(GName("Name"), GAString(fDoc, GString("old"), kGADirect));
    dpm.Put(GName("GTS_Managed"), managed);
    dpm.Put(GName("GTS_Suspect"), suspect);
    part.Put(GName("DPM"), dpm);
    GSharedObject<GODPartTree> tree(new GODPartTree(fDocument));
    GODPartNode* node = tree->GetRoot().Get();
    ASSERT_TRUE(node->HasManagedMetadata());
    node->MakeAllMetadataSuspect();
    EXPECT_FALSE(node->HasManagedMetadata());
    // Read through the handle made above, not through the node, which shows that the move changed
    // the document's own dictionaries.
    EXPECT_FALSE(dpm.Has(GName("GTS_Managed")));
    GAString name;
    suspect.GetString(name, GName("Name"));
    GString text;
    name.GetText(text);
    EXPECT_EQ(GODPTText(text), "new");
    EXPECT_TRUE(suspect.Has(GName("Age")));
    // Without "DPM" the suspect dictionary is made.
    const GADict bare = Part(2, root);
    GSharedObject<GODPartNode> other;
    GOObjectFactory::GetInstance()->GetDPartNode(other, tree.Get(), bare);
    GADict made;
    // This getter writes: asking a part without "DPM" for its suspect metadata adds the entry to
    // the part's dictionary. A caller that only wants to look changes the document.
    other->GetSuspectMetadata(made);
    EXPECT_TRUE(made.IsValid());
    EXPECT_TRUE(bare.Has(GName("DPM")));
}

// A part that names itself or its ancestor in "DParts", a part named twice,
// and parents that are each other's: the tree stays a tree, reading ends,
// and everything is freed with the document (the leak checker watches).
TEST_F(GODPartTreeTest, CyclicAndSharedPartsArePlacedOnce) {
    const GADict root = Root({"A", "B", "C"});
    const GADict top = Part(1, root);
    root.Put(GName("DPartRootNode"), top);
    const GADict child = Part(2, top);
    const GADict shared = Part(3, child);
    // Part 1 lists itself, part 2 lists its parent and itself, and part 3 is listed by both 1 and
    // 2 and lists 2 back. The visit reads 1 2 3 whether part 3 hangs under 1 or under 2, so the
    // test leaves that choice open.
    Children(top, {{child, top}, {shared}});
    Children(child, {{shared, top, child}});
    Children(shared, {{child, shared}});
    GSharedObject<GODPartTree> tree(new GODPartTree(fDocument));
    EXPECT_EQ(GODPTVisit(GODPartNodeIterator(tree->GetRoot().Get())), "1 2 3");
    // Two parts that are each other's "Parent".
    const GADict x = Part(10, root);
    const GADict y = Part(11, x);
    // Replaces the "Parent" that Part had set to the root, so going up from x leads to y and back
    // to x and never reaches the root. The level is therefore only bounded: two parts allow at
    // most 1.
    x.Put(GName("Parent"), y);
    GSharedObject<GODPartNode> node;
    GOObjectFactory::GetInstance()->GetDPartNode(node, tree.Get(), x);
    ASSERT_TRUE(node);
    EXPECT_LT(node->GetLevel(), 2);
    // A hierarchy nested far deeper than any real one is refused.
    GADict deepest = Part(100, root);
    // Keeps the first part of the chain while `deepest` moves down. The loop hangs 1000 parts
    // below it, each the only child of the one before.
    const GADict start = deepest;
    for (int32_t i = 0; i < 1000; ++i) {
        const GADict next = Part(101 + i, deepest);
        Children(deepest, {{next}});
        deepest = next;
    }
    GSharedObject<GODPartNode> deepNode;
    // Asking for the top of the chain is enough to raise the exception; no iteration is needed.
    EXPECT_THROW(GOObjectFactory::GetInstance()->GetDPartNode(deepNode, tree.Get(), start), GAException);
    // A second tree of the document gets its own nodes.
    GSharedObject<GODPartTree> second(new GODPartTree(fDocument));
    // Both trees start from the same dictionary, so nodes belong to a tree and a dictionary
    // together, not to the dictionary alone.
    EXPECT_NE(second->GetRoot().Get(), tree->GetRoot().Get());
    EXPECT_EQ(second->GetRoot()->GetTree(), second.Get());
    tree = nullptr;
    second = nullptr;
    GOObjectFactory::GetInstance()->ForgetDocument(fDoc);
}

// A PDF/VT-like file written by pikepdf, read back level by level.
TEST_F(GODPartTreeTest, APikepdfFileIsIteratedLevelByLevel) {
    const std::string python = "/usr/bin/python3";
    // The import runs in a separate process, so a missing module shows as a non-zero exit and
    // skips the test instead of failing it.
    if (!ovtest::HaveTool(python) || ovtest::RunTool({python, "-c", "import pikepdf"}) != 0)
        GTEST_SKIP() << "needs pikepdf";
    ovtest::ScratchDir scratch;
    const std::string script = scratch.File("make.py");
    const std::string file = scratch.File("vt.pdf");
    {
        // The stream lives in its own block so that the script is flushed and closed before python
        // reads it.
        std::ofstream out(script);
        // The counter t numbers the parts in document order: job 1, document 2 with records 3, 4,
        // 5, document 6 with records 7 and 8. Records are split after the second, giving [[3 4]
        // [5]] and [[7 8] []], so an empty inner array is read as well.
        out << R"(import sys, pikepdf
pdf = pikepdf.new()
for i in range(6):
    pdf.add_blank_page(page_size=(200, 200))
pages = [p.obj for p in pdf.pages]
root = pdf.make_indirect(pikepdf.Dictionary(Type=pikepdf.Name.DPartRoot,
    NodeNameList=pikepdf.Array([pikepdf.Name.Job, pikepdf.Name.Document, pikepdf.Name.Record])))
job = pdf.make_indirect(pikepdf.Dictionary(Type=pikepdf.Name.DPart, Parent=root, T=1))
root.DPartRootNode = job
docs = []
t = 2
for d in range(2):
    doc = pdf.make_indirect(pikepdf.Dictionary(Type=pikepdf.Name.DPart, Parent=job, T=t))
    t += 1
    recs = []
    for r in range(3 if d == 0 else 2):
        rec = pdf.make_indirect(pikepdf.Dictionary(Type=pikepdf.Name.DPart, Parent=doc, T=t,
            Start=pages[len(recs)], End=pages[len(recs)],
            DPM=pikepdf.Dictionary(GTS_Managed=pikepdf.Dictionary(Name=pikepdf.String('r%d' % t)))))
        t += 1
        recs.append(rec)
    doc.DParts = pikepdf.Array([pikepdf.Array(recs[:2]), pikepdf.Array(recs[2:])])
    docs.append(doc)
job.DParts = pikepdf.Array([pikepdf.Array(docs)])
pdf.Root.DPartRoot = root
pdf.save(sys.argv[1])
)";
    }
    ASSERT_EQ(ovtest::RunTool({python, script, file}), 0);
    GODocument document{GPathName(file.c_str())};
    {
        // The block ends the tree before the factory is told to forget the document, and both
        // happen while the document is still open.
        GSharedObject<GODPartTree> tree(new GODPartTree(&document));
        GODPartNode* top = tree->GetRoot().Get();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(tree->GetLevelCount(), 3);
        EXPECT_EQ(GODPTVisit(GODPartNodeIterator(top, GString("Job"))), "1");
        EXPECT_EQ(GODPTVisit(GODPartNodeIterator(top, GString("Document"))), "2 6");
        EXPECT_EQ(GODPTVisit(GODPartNodeIterator(top, GString("Record"))), "3 4 5 7 8");
        EXPECT_EQ(GODPTVisit(GODPartNodeIterator(top)), "1 2 3 4 5 6 7 8");
        // Every record is written with a "GTS_Managed" dictionary, so the count must equal the
        // five records 3, 4, 5, 7 and 8.
        int32_t managed = 0;
        for (GODPartNodeIterator it(top, GString("Record")); it != GODPartNodeIterator(); ++it) {
            EXPECT_EQ(GODPTText((*it)->GetLevelName()), "Record");
            EXPECT_EQ((*it)->GetLevel(), 2);
            if ((*it)->HasManagedMetadata()) ++managed;
        }
        EXPECT_EQ(managed, 5);
    }
    GOObjectFactory::GetInstance()->ForgetDocument(document.GetGADoc());
}
