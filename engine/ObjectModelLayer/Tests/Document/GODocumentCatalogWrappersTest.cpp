// The document's wrappers of catalog objects: output intents, optional
// content, the document-part tree and the bookmark root, on hand-made
// documents and on the corpus against qpdf's view of each catalog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GException.h"
#include "GName.h"
#include "GOBookmark.h"
#include "GODPartNode.h"
#include "GODPartTree.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOOCGroup.h"
#include "GOOCProperties.h"
#include "GOObjectFactory.h"
#include "GOOutputIntent.h"
#include "GPathName.h"
#include "GReceiver.h"
#include "GString.h"
#include "OvJson.h"
#include "OvTestSupport.h"

namespace {

// Counts the output-intent signal of one document.
class GODCWIntentSignals : public GReceiver<GODocument*> {
public:
    // Connects to the signal for as long as the object lives. The document pointer is only
    // compared, never owned.
    explicit GODCWIntentSignals(GODocument* document) : fDocument(document) {
        GReceiver<GODocument*>::Connect(GODocument::kOutputIntentsChanged);
    }
    // The connection names a signal and not a document, so signals from other documents arrive
    // here too and must be filtered out.
    void Receive(int32_t, GODocument* const& document) override {
        if (document == fDocument) ++fCount;
    }
    int32_t fCount = 0;

private:
    GODocument* fDocument;
};

// Gives each test a document of its own, with the GADoc and the catalog as handles on the same
// objects. The tests use them to plant or damage entries directly and then ask the document's
// accessors what they see.
class GODocumentCatalogWrappersTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDocument = new GODocument(true);
        fDoc = fDocument->GetGADoc();
        fDoc.GetCatalog(fCatalog);
    }
    // Document and handles are let go before GOTerminate, and the hooks are reset to their
    // defaults after it.
    void TearDown() override {
        delete fDocument;
        fCatalog = GADict();
        fDoc = GADoc();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    GODocument* fDocument = nullptr;
    GADoc fDoc;
    GADict fCatalog;
};

}  // namespace

TEST_F(GODocumentCatalogWrappersTest, OutputIntentsAreCachedAddedAndRemoved) {
    // Connected before anything is changed, so the count covers the whole test. As a local it is
    // gone before TearDown deletes the document.
    GODCWIntentSignals signals(fDocument);
    EXPECT_EQ(fDocument->GetOutputIntentCount(), 0);
    // Without a list there is nothing to remove: the call returns false and sends no signal.
    EXPECT_FALSE(fDocument->RemoveAllOutputIntents());
    EXPECT_EQ(signals.fCount, 0);

    GOOutputIntent* first = fDocument->AddOutputIntent();
    GOOutputIntent* second = fDocument->AddOutputIntent();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Adding sends no signal; in this test only removals raise the count.
    EXPECT_EQ(signals.fCount, 0);
    GAArray array;
    fCatalog.GetArray(array, GName("OutputIntents"));
    ASSERT_EQ(array.GetCount(), 2);
    GAName type;
    first->GetDict().GetName(type, GName("Type"));
    EXPECT_TRUE(type.Equals("OutputIntent"));
    // A non-dictionary element has no wrapper but keeps its place.
    array.Append(GANumber(fDoc, 7, kGADirect));
    EXPECT_EQ(fDocument->GetOutputIntentCount(), 3);
    GTable<GOOutputIntent*> all;
    fDocument->GetOutputIntents(all);
    ASSERT_EQ(all.Count(), 3);
    // Comparing pointers shows that the wrappers made by AddOutputIntent are handed out again, not
    // built anew.
    EXPECT_EQ(all[0], first);
    EXPECT_EQ(all[1], second);
    EXPECT_EQ(all[2], nullptr);
    EXPECT_EQ(fDocument->GetOutputIntent(first->GetDict()), first);

    // With three elements, index 3 is one past the end; the call is ignored and sends no signal.
    fDocument->RemoveOutputIntent(3);
    EXPECT_EQ(signals.fCount, 0);
    // Removing index 0 moves the second intent from place 1 to place 0. Its wrapper is still found
    // by its dictionary, so the link between them does not depend on the position.
    const GADict secondDict = second->GetDict();
    fDocument->RemoveOutputIntent(0);
    EXPECT_EQ(signals.fCount, 1);
    EXPECT_EQ(fDocument->GetOutputIntentCount(), 2);
    EXPECT_EQ(fDocument->GetOutputIntent(secondDict), second);

    // Two elements are left, yet the count rises only from 1 to 2: clearing the list sends one
    // signal in all. The key leaves the catalog as well.
    EXPECT_TRUE(fDocument->RemoveAllOutputIntents());
    EXPECT_EQ(signals.fCount, 2);
    EXPECT_FALSE(fCatalog.Has(GName("OutputIntents")));
    EXPECT_EQ(fDocument->GetOutputIntentCount(), 0);
}

TEST_F(GODocumentCatalogWrappersTest, OptionalContentIsMadeOnRequestAndAnEmptiedOneGoesAtReset) {
    // Merely asking must not write to the catalog; the dictionary is made only when the argument
    // is true.
    EXPECT_EQ(fDocument->GetOCProperties(), nullptr);
    EXPECT_FALSE(fCatalog.Has(GName("OCProperties")));
    GOOCProperties* made = fDocument->GetOCProperties(true);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(fCatalog.Has(GName("OCProperties")));
    EXPECT_EQ(fDocument->GetOCProperties(), made);
    // Never had groups: not emptied, so the reset keeps the dictionary.
    fDocument->Reset(false);
    EXPECT_TRUE(fCatalog.Has(GName("OCProperties")));

    // Opened with one group whose last group is then deleted: the reset
    // removes the dictionary.
    GOOCProperties* properties = fDocument->GetOCProperties();
    ASSERT_NE(properties, nullptr);
    // With true as second argument a missing group is created. The reset that follows makes the
    // document read the properties again, this time with one group in them.
    properties->FindGroupByName(GString("Layer"), true);
    fDocument->Reset(false);
    properties = fDocument->GetOCProperties();
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->GetGroupCount(), 1);
    GADict oc;
    fCatalog.GetDict(oc, GName("OCProperties"));
    GAArray ocgs;
    oc.GetArray(ocgs, GName("OCGs"));
    // The array is shared with the catalog, so this empties the group list in place without
    // telling the properties wrapper. The next reset has to notice it from the array.
    ocgs.Clear();
    fDocument->Reset(false);
    EXPECT_FALSE(fCatalog.Has(GName("OCProperties")));
    EXPECT_EQ(fDocument->GetOCProperties(), nullptr);
}

TEST_F(GODocumentCatalogWrappersTest, DocumentPartMetadataBecomesSuspectExceptOnSkippedParts) {
    // Without a "DPartRoot" entry there is no tree, and updating the metadata does nothing. The
    // null is not remembered, as the tree is found later in this test once the entry exists.
    EXPECT_EQ(fDocument->GetDPartTree().Get(), nullptr);
    fDocument->UpdateDPartMetadata();
    const GADict root(fDoc, kGAIndirect);
    const GADict top(fDoc, kGAIndirect);
    top.Put(GName("Parent"), root);
    root.Put(GName("DPartRootNode"), top);
    std::vector<GADict> dpms;
    const GAArray inner(fDoc, kGADirect);
    // Round 0 uses the top node itself, and rounds 1 and 2 make its two children. dpms[t]
    // therefore belongs to part t, which the check at the end relies on.
    for (int32_t t = 0; t < 3; ++t) {
        const GADict part = t == 0 ? top : GADict(fDoc, kGAIndirect);
        if (t > 0) {
            part.Put(GName("Parent"), top);
            inner.Append(part);
        }
        const GADict dpm(fDoc, kGADirect);
        const GADict managed(fDoc, kGADirect);
        managed.Put(GName("N"), GANumber(fDoc, t, kGADirect));
        dpm.Put(GName("GTS_Managed"), managed);
        part.Put(GName("DPM"), dpm);
        dpms.push_back(dpm);
    }
    // DParts is an array of arrays, so the children's list is wrapped once more before it goes
    // into the top node.
    const GAArray outer(fDoc, kGADirect);
    outer.Append(inner);
    top.Put(GName("DParts"), outer);
    fCatalog.Put(GName("DPartRoot"), root);

    const GSharedObject<GODPartTree> tree = fDocument->GetDPartTree();
    ASSERT_NE(tree.Get(), nullptr);
    // While the tree is in use, a second request gives the same object.
    EXPECT_EQ(fDocument->GetDPartTree().Get(), tree.Get());
    ASSERT_EQ(tree->GetRoot()->GetChildCount(), 2);
    // Child 1 is the part made in round 2, so only dpms[2] may keep its entry.
    tree->GetRoot()->GetChild(1)->SetSkip(true);
    fDocument->UpdateDPartMetadata();
    // For parts 0 and 1 GTS_Managed is replaced by GTS_Suspect, the top node included. Skipped
    // part 2 keeps the first and does not get the second.
    for (int32_t t = 0; t < 3; ++t) {
        const bool skipped = t == 2;
        EXPECT_EQ(dpms[t].Has(GName("GTS_Managed")), skipped) << t;
        EXPECT_EQ(dpms[t].Has(GName("GTS_Suspect")), !skipped) << t;
    }
    // A reset lets go of the tree; the next request reads it again.
    fDocument->Reset(false);
    EXPECT_NE(fDocument->GetDPartTree().Get(), nullptr);
}

TEST_F(GODocumentCatalogWrappersTest, OutlinesAreMadeOnRequestAndRemovedWithTheirItems) {
    EXPECT_EQ(fDocument->GetOutlines(false), nullptr);
    // Removing outlines that do not exist must do nothing and not fail.
    fDocument->RemoveOutlines();
    // A root that is no dictionary is replaced when one is asked for.
    fCatalog.Put(GName("Outlines"), GANumber(fDoc, 1, kGADirect));
    EXPECT_EQ(fDocument->GetOutlines(false), nullptr);
    GOBookmark* root = fDocument->GetOutlines(true);
    ASSERT_NE(root, nullptr);
    GADict outlines;
    fCatalog.GetDict(outlines, GName("Outlines"));
    // Compares the underlying objects, so the new root has to be the very dictionary in the
    // catalog and not an equal copy.
    EXPECT_EQ(outlines.GetObjectImp(), root->GetDict().GetObjectImp());
    EXPECT_EQ(fDocument->GetOutlines(false), root);
    GOBookmark* item = GOObjectFactory::GetInstance()->CreateBookmark(fDoc, GString("One"));
    root->AppendChild(item);
    root->AppendChild(GOObjectFactory::GetInstance()->CreateBookmark(fDoc, GString("Two")));
    ASSERT_EQ(root->GetFirst(), item);
    // Both root and item are read after this call, so the test relies on the removal unlinking the
    // bookmarks and not deleting them.
    fDocument->RemoveOutlines();
    EXPECT_FALSE(fCatalog.Has(GName("Outlines")));
    EXPECT_EQ(root->GetFirst(), nullptr);
    EXPECT_EQ(item->GetParent(), nullptr);
}

// Each accessor sees what qpdf sees in the catalog of every corpus file.
TEST_F(GODocumentCatalogWrappersTest, CorpusCatalogsAgreeWithQpdf) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    int32_t outlines = 0, layers = 0, intents = 0;
    for (const std::string& file : files) {
        std::string text;
        if (ovtest::RunToolCapture({"qpdf", "--json=2", "--json-key=qpdf", file}, text) != 0) continue;
        ovtest::Json json;
        // A report that cannot be parsed drops the file. The variable is declared outside the try
        // because the rest of the loop reads from it.
        try {
            json = ovtest::ParseJson(text);
        } catch (...) {
            continue;
        }
        const ovtest::Json* objects = nullptr;
        // The "qpdf" entry is a list of parts; the one that holds the trailer is also the map of
        // all objects.
        for (const ovtest::Json& part : json.At("qpdf").items)
            if (part.Find("trailer")) objects = &part;
        if (!objects) continue;
        // A value of the JSON, references followed.
        auto resolve = [&](const ovtest::Json* value) {
            // A reference is a string such as "12 0 R" and leads to the entry "obj:12 0 R". Other
            // strings end the loop and are returned as they are, a missing object gives null, and
            // 32 steps bound a chain that runs in circles.
            for (int i = 0; value && value->kind == ovtest::Json::kString && i < 32; ++i) {
                const std::string& ref = value->text;
                // The shortest reference, "1 0 R", has five characters; the size check also keeps
                // the subtraction below from going under zero.
                if (ref.size() < 5 || ref.compare(ref.size() - 2, 2, " R") != 0) break;
                const ovtest::Json* object = objects->Find("obj:" + ref);
                value = object ? object->Find("value") : nullptr;
            }
            return value;
        };
        const ovtest::Json* trailer = objects->At("trailer").Find("value");
        const ovtest::Json* catalog = trailer ? resolve(trailer->Find("/Root")) : nullptr;
        if (!catalog || catalog->kind != ovtest::Json::kObject) continue;
        auto member = [&](const char* key) { return resolve(catalog->Find(key)); };

        GADoc doc;
        try {
            doc = GADoc(GPathName(file.c_str()));
        } catch (GException&) {
            continue;
        }
        {
            // The document gets an already open GADoc and lives only inside this block, so it is
            // gone before the file is forgotten and closed below.
            GODocument document(doc, false);
            const ovtest::Json* list = member("/OutputIntents");
            const bool hasList = list && list->kind == ovtest::Json::kArray;
            // These have to be ASSERTs: the loop below indexes qpdf's list by the size of the
            // table, and the list is null when there is no array.
            ASSERT_EQ(document.GetOutputIntentCount(), hasList ? static_cast<int32_t>(list->items.size()) : 0)
                << file;
            GTable<GOOutputIntent*> table;
            document.GetOutputIntents(table);
            ASSERT_EQ(table.Count(), document.GetOutputIntentCount()) << file;
            for (int32_t i = 0; i < table.Count(); ++i) {
                const ovtest::Json* element = resolve(&list->items[i]);
                // An element that is not a dictionary must have a null wrapper but still take up
                // its place, so that the indexes on both sides match.
                EXPECT_EQ(table[i] != nullptr, element && element->kind == ovtest::Json::kObject) << file << i;
            }
            intents += hasList ? 1 : 0;

            const ovtest::Json* oc = member("/OCProperties");
            const bool hasOC = oc && oc->kind == ovtest::Json::kObject;
            GOOCProperties* properties = nullptr;
            bool refused = false;
            try {
                properties = document.GetOCProperties();
            } catch (GException&) {
                // A dictionary the object layer cannot repair is reported.
                refused = true;
            }
            // A refusal counts as having seen the dictionary; only silence about an existing one,
            // or an answer without one, is an error.
            EXPECT_EQ(properties != nullptr || refused, hasOC) << file;
            if (properties) {
                const ovtest::Json* ocgs = resolve(oc->Find("/OCGs"));
                // An "/OCGs" entry that is missing or no array stands for zero groups.
                EXPECT_EQ(static_cast<size_t>(properties->GetGroupCount()),
                          ocgs && ocgs->kind == ovtest::Json::kArray ? ocgs->items.size() : 0)
                    << file;
                ++layers;
            }

            const ovtest::Json* root = member("/Outlines");
            // Passing false keeps the accessor from making a root, which would hide that the file
            // has none.
            GOBookmark* bookmarks = document.GetOutlines(false);
            EXPECT_EQ(bookmarks != nullptr, root && root->kind == ovtest::Json::kObject) << file;
            if (bookmarks) {
                // Taken straight from the catalog without following it, because the reference
                // itself is compared with the object and generation number of the bookmark root. A
                // direct dictionary has no reference and is passed over.
                const ovtest::Json* ref = catalog->Find("/Outlines");
                if (ref && ref->kind == ovtest::Json::kString) {
                    EXPECT_EQ(std::to_string(bookmarks->GetDict().GetObjectNumber()) + " " +
                                  std::to_string(bookmarks->GetDict().GetGeneration()) + " R",
                              ref->text)
                        << file;
                }
                ++outlines;
            }
            bool hasTree = false;
            try {
                hasTree = document.GetDPartTree().Get() != nullptr;
            } catch (GException&) {
                hasTree = true;  // there, but not readable
            }
            // Unlike the checks above, this one looks only at whether the key is present, since a
            // tree that throws is counted as present too.
            EXPECT_EQ(hasTree, catalog->Find("/DPartRoot") != nullptr) << file;
        }
        // The factory is shared by all documents in the loop, so it is told to let go of this one
        // before the file is closed.
        GOObjectFactory::GetInstance()->ForgetDocument(doc);
        doc.Close();
    }
    std::printf("checked %d outline roots, %d layer sets, %d output-intent lists\n", outlines, layers, intents);
    // If nothing was compared in the whole corpus the test reports a skip, so that an empty run
    // does not look like a pass.
    if (outlines + layers + intents == 0) GTEST_SKIP() << "no corpus file has outlines, layers or output intents";
}
