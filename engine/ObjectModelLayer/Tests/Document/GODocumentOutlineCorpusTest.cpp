// Outlines, optional content and output intents of the corpus read as
// qpdf --json shows them, and edits of each saved and read back by qpdf.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAException.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GAObjectLayer.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GException.h"
#include "GName.h"
#include "GOBookmark.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOOCConfigDict.h"
#include "GOOCGroup.h"
#include "GOOCProperties.h"
#include "GOObjectFactory.h"
#include "GOOutputIntent.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvJson.h"
#include "OvTestSupport.h"

namespace {

// Converts through UTF-8 because the strings parsed from qpdf's JSON are compared as plain
// `std::string` values.
std::string GODOCText(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

// Spells a reference the way qpdf's JSON does, for example object 12 of generation 0 as "12 0 R",
// so identities can be compared as strings.
std::string GODOCRef(const GAObject& object) {
    return std::to_string(object.GetObjectNumber()) + " " + std::to_string(object.GetGeneration()) + " R";
}

// The objects of a qpdf --json=2 "qpdf" section, resolving references.
class GODOCObjects {
public:
    // Picks the element of the section's array that holds "trailer", since the object map sits
    // beside a header element. Only a pointer is kept, so the parsed Json must outlive this
    // object.
    explicit GODOCObjects(const ovtest::Json& qpdf) {
        for (const ovtest::Json& part : qpdf.items)
            if (part.Find("trailer")) fObjects = &part;
    }
    // Must hold before `Resolve` meets a reference or `Catalog` is called, because both
    // dereference `fObjects` without a test.
    bool Valid() const { return fObjects != nullptr; }
    const ovtest::Json* Resolve(const ovtest::Json* value) const {
        // Follows chains of references, at most 32 hops, so objects that refer to each other in a
        // circle cannot loop forever.
        for (int i = 0; value && value->kind == ovtest::Json::kString && i < 32; ++i) {
            const std::string& text = value->text;
            // The shortest reference, "1 0 R", has five characters. The size test also keeps
            // `size() - 2` from wrapping around on very short strings. Anything that does not end
            // in " R" is a direct value and is returned as it stands.
            if (text.size() < 5 || text.compare(text.size() - 2, 2, " R") != 0) return value;
            // "12 0 R" is looked up as "obj:12 0 R". A missing object, or one without a "value"
            // entry such as a stream, gives null and ends the loop.
            const ovtest::Json* object = fObjects->Find("obj:" + text);
            value = object ? object->Find("value") : nullptr;
        }
        return value;
    }
    const ovtest::Json* Catalog() const {
        const ovtest::Json* trailer = fObjects->At("trailer").Find("value");
        return trailer ? Resolve(trailer->Find("/Root")) : nullptr;
    }
    // The member of a dictionary value, resolved.
    const ovtest::Json* Member(const ovtest::Json* dict, const std::string& key) const {
        // Null or a non-dictionary gives null, so lookups can be chained without a test at each
        // step. Keys carry their leading slash, as in qpdf's JSON.
        return dict && dict->kind == ovtest::Json::kObject ? Resolve(dict->Find(key)) : nullptr;
    }

private:
    const ovtest::Json* fObjects = nullptr;
};

// The text of a qpdf string ("u:" text; binary strings are not compared).
bool GODOCJsonText(const ovtest::Json* value, std::string& out) {
    // On false `out` is left untouched. A string shorter than two characters simply compares
    // unequal.
    if (!value || value->kind != ovtest::Json::kString || value->text.compare(0, 2, "u:") != 0) return false;
    out = value->text.substr(2);
    return true;
}

class GODocumentOutlineCorpusTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    void TearDown() override {
        GOTerminate();
        // Puts default-constructed hooks in place once the library is shut down, so that hooks set
        // during one test do not carry over to the next.
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    // Compares our outline items with qpdf's, recursively.
    void CompareOutlines(GOBookmark* parent, const ovtest::Json& items, const std::string& file, int depth,
                         std::set<GOBookmark*>& seen) {
        // Walks two sibling lists in step, ours through `GetNext` and qpdf's through the array. A
        // failed ASSERT leaves only this call, so the caller still goes on with its own siblings.
        GOBookmark* child = parent->GetFirst();
        for (const ovtest::Json& item : items.items) {
            ASSERT_NE(child, nullptr) << file << " " << item.At("object").text;
            // `seen` is shared by the whole recursion, so a bookmark reached a second time
            // anywhere in the tree fails here.
            ASSERT_TRUE(seen.insert(child).second) << file;
            EXPECT_EQ(GODOCRef(child->GetDict()), item.At("object").text) << file;
            // A negative count marks a closed item: -3 must match "open" false, while 0, as for an
            // item without children, must match true.
            EXPECT_EQ(child->GetCount() >= 0, item.At("open").boolean) << file;
            GAObject title;
            child->GetDict().Get(title, GName("Title"));
            // Items whose title is missing or not a string are still compared by reference and
            // open state, but not by text.
            if (title.GetType() == kGAString) {
                GString text;
                GAString(title).GetText(text);
                EXPECT_EQ(GODOCText(text), item.At("title").text) << file;
            }
            // The top call passes depth 0, so levels 0 to 50 are compared and the children of
            // level 50 are not visited.
            if (depth < 50) CompareOutlines(child, item.At("kids"), file, depth + 1, seen);
            child = child->GetNext();
            // A next link back to a bookmark already visited counts as the end of the list. If
            // qpdf lists further items after it, the null check at the top of the loop reports
            // that.
            if (child && seen.count(child)) child = nullptr;
        }
        // Catches siblings that we find beyond the last one qpdf lists.
        EXPECT_EQ(child, nullptr) << file;
    }
};

}  // namespace

TEST_F(GODocumentOutlineCorpusTest, OutlinesLayersAndIntentsReadAsQpdfShowsThem) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    int32_t outlines = 0, layers = 0, intents = 0;
    for (const std::string& file : files) {
        std::string text;
        // Files that qpdf cannot dump with a zero result are passed over, since there is nothing
        // dependable to compare with.
        if (ovtest::RunToolCapture({"qpdf", "--json=2", "--json-key=outlines", "--json-key=qpdf", file}, text) != 0)
            continue;
        ovtest::Json json;
        try {
            json = ovtest::ParseJson(text);
        } catch (...) {
            continue;
        }
        // `objects` points into `json`, so both have to live to the end of this iteration.
        const GODOCObjects objects(json.At("qpdf"));
        if (!objects.Valid()) continue;
        const ovtest::Json* catalog = objects.Catalog();
        if (!catalog) continue;
        GADoc doc;
        // A file the engine refuses to open is skipped, not failed: the test compares only what
        // both sides can read.
        try {
            doc = GADoc(GPathName(file.c_str()));
        } catch (GException&) {
            continue;
        }
        GODocument document(doc, false);
        GADict root;
        doc.GetCatalog(root);

        const ovtest::Json& items = json.At("outlines");
        // Driven by qpdf's list: a file for which qpdf shows no outline items is not examined for
        // bookmarks of ours.
        if (!items.items.empty()) {
            GAObject outlineDict;
            root.Get(outlineDict, GName("Outlines"));
            GOBookmark* outline = GOObjectFactory::GetInstance()->GetBookmark(outlineDict);
            ASSERT_NE(outline, nullptr) << file;
            // A fresh set for each file, because it detects repeats within one outline tree only.
            std::set<GOBookmark*> seen;
            CompareOutlines(outline, items, file, 0, seen);
            ++outlines;
        }

        const ovtest::Json* oc = objects.Member(catalog, "/OCProperties");
        if (oc && oc->kind == ovtest::Json::kObject) {
            GADict ocDict;
            root.GetDict(ocDict, GName("OCProperties"));
            GOOCProperties properties(&document, ocDict);
            GTable<GOOCGroup*> groups;
            properties.GetGroups(groups);
            const ovtest::Json* ocgs = objects.Member(oc, "/OCGs");
            ASSERT_NE(ocgs, nullptr) << file;
            // Fatal on a mismatch, because the loop below indexes qpdf's array with our count.
            ASSERT_EQ(static_cast<size_t>(groups.Count()), ocgs->items.size()) << file;
            for (int32_t i = 0; i < groups.Count(); ++i) {
                // Compares the unresolved array entry, which is the reference itself, so the order
                // of the groups must match too.
                EXPECT_EQ(GODOCRef(groups[i]->GetDict()), ocgs->items[i].text) << file;
                std::string name;
                if (GODOCJsonText(objects.Member(objects.Resolve(&ocgs->items[i]), "/Name"), name)) {
                    EXPECT_EQ(GODOCText(groups[i]->GetName()), name) << file;
                }
            }
            const ovtest::Json* d = objects.Member(oc, "/D");
            GOOCConfigDict* config = properties.GetDefaultConfig();
            for (const char* key : {"/ON", "/OFF"}) {
                GTable<GOOCGroup*> listed;
                // The third character tells the keys apart: 'N' in "/ON", 'F' in "/OFF".
                if (key[2] == 'N') {
                    config->GetOnGroups(listed);
                } else {
                    config->GetOffGroups(listed);
                }
                const ovtest::Json* list = objects.Member(d, key);
                // A missing list counts as empty. The equality asserted next means the loop body
                // runs only when `list` is a real array, so it needs no null test.
                const size_t expected = list && list->kind == ovtest::Json::kArray ? list->items.size() : 0;
                ASSERT_EQ(static_cast<size_t>(listed.Count()), expected) << file << key;
                for (int32_t i = 0; i < listed.Count(); ++i)
                    EXPECT_EQ(GODOCRef(listed[i]->GetDict()), list->items[i].text) << file << key;
            }
            const ovtest::Json* order = objects.Member(d, "/Order");
            const size_t orderItems = order && order->kind == ovtest::Json::kArray ? order->items.size() : 0;
            size_t labelled = 0;
            // A leading text entry in /Order is a label, which the child count is expected to
            // leave out. With a label and two groups qpdf shows 3 items, and 2 children + 1 label
            // match it.
            if (orderItems > 0 && order->items[0].kind == ovtest::Json::kString &&
                order->items[0].text.compare(0, 2, "u:") == 0)
                labelled = 1;
            EXPECT_EQ(static_cast<size_t>(config->GetChildCount()) + labelled, orderItems) << file;
            GTable<GOOCConfigDict*> configs;
            properties.GetConfigs(configs);
            const ovtest::Json* alternates = objects.Member(oc, "/Configs");
            // The default configuration is counted along with the alternates, so two entries in
            // /Configs must give three, and none must give one.
            EXPECT_EQ(static_cast<size_t>(configs.Count()),
                      1 + (alternates && alternates->kind == ovtest::Json::kArray ? alternates->items.size() : 0))
                << file;
            ++layers;
        }

        const ovtest::Json* intentList = objects.Member(catalog, "/OutputIntents");
        if (intentList && intentList->kind == ovtest::Json::kArray) {
            GAArray array;
            root.GetArray(array, GName("OutputIntents"));
            ASSERT_EQ(static_cast<size_t>(array.GetCount()), intentList->items.size()) << file;
            for (int32_t i = 0; i < array.GetCount(); ++i) {
                const ovtest::Json* expected = objects.Resolve(&intentList->items[i]);
                GAObject element;
                array.Get(element, i);
                if (element.GetType() != kGADict) continue;
                GOOutputIntent intent{GADict(element)};
                GString value;
                const bool hasSubtype = intent.GetSubtype(value);
                const ovtest::Json* s = objects.Member(expected, "/S");
                EXPECT_EQ(hasSubtype, s && s->text.compare(0, 1, "/") == 0) << file;
                if (hasSubtype) {
                    // qpdf writes names with their slash and `GetSubtype` returns them without it,
                    // so the slash is put back before comparing.
                    EXPECT_EQ("/" + GODOCText(value), s->text) << file;
                }
                // The lambdas capture `intent` by reference, so the table is built anew for each
                // intent and must not outlive it.
                const std::vector<std::pair<const char*, std::function<bool(GString&)>>> texts = {
                    {"/OutputConditionIdentifier", [&](GString& o) { return intent.GetOutputConditionIdentifier(o); }},
                    {"/RegistryName", [&](GString& o) { return intent.GetRegistryName(o); }},
                    {"/Info", [&](GString& o) { return intent.GetInfo(o); }},
                    {"/OutputCondition", [&](GString& o) { return intent.GetOutputCondition(o); }},
                };
                for (const auto& entry : texts) {
                    std::string wanted;
                    // Checks one way only: a text that qpdf does not show as "u:" is skipped, even
                    // if our getter returns something.
                    if (!GODOCJsonText(objects.Member(expected, entry.first), wanted)) continue;
                    EXPECT_TRUE(entry.second(value)) << file << entry.first;
                    EXPECT_EQ(GODOCText(value), wanted) << file << entry.first;
                }
                // Uses `Find`, not `Member`, because only presence matters: a profile is a stream,
                // which has no "value" entry, so resolving it would give null.
                EXPECT_EQ(intent.HasDestOutputProfile(), expected && expected->Find("/DestOutputProfile") != nullptr)
                    << file;
            }
            ++intents;
        }
        // The factory is a single instance that outlives each document, so it is told to drop this
        // one before the document closes.
        GOObjectFactory::GetInstance()->ForgetDocument(doc);
        doc.Close();
    }
    std::printf("compared %d outlines, %d layer sets, %d output-intent lists\n", outlines, layers, intents);
    // Reports a skip instead of a pass when nothing was compared.
    if (outlines + layers + intents == 0) GTEST_SKIP() << "no corpus file has outlines, layers or output intents";
}

// Every corpus file with outlines, layers or output intents that qpdf finds
// clean gets one edit of each; the saved file stays clean and qpdf reads the
// edits back.
TEST_F(GODocumentOutlineCorpusTest, EditsSaveAndReadBackWithQpdf) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    ovtest::ScratchDir scratch;
    int32_t saved = 0;
    for (const std::string& file : files) {
        // Starting only from files that pass the check lets a complaint about the saved copy be
        // put down to the edit or the save.
        if (ovtest::RunTool({"qpdf", "--check", file}) != 0) continue;
        bool outlines = false, layers = false, intents = false;
        // The same name is reused for each file, so a later save replaces the earlier one.
        const std::string target = scratch.File("edited.pdf");
        {
            // The inner scope ends the lifetime of the document objects before qpdf opens the
            // saved copy.
            GADoc doc;
            try {
                doc = GADoc(GPathName(file.c_str()));
            } catch (GException&) {
                continue;
            }
            if (doc.IsEncrypted()) {
                doc.Close();
                continue;
            }
            GODocument document(doc, false);
            GADict root;
            doc.GetCatalog(root);
            GAObject value;
            root.Get(value, GName("Outlines"));
            GOBookmark* outline = GOObjectFactory::GetInstance()->GetBookmark(value);
            // Only outlines that already have an item are extended; an empty or missing one is
            // left alone.
            if (outline && outline->GetFirst()) {
                GOBookmark* added = GOObjectFactory::GetInstance()->CreateBookmark(doc, GString("Added item"));
                outline->AppendChild(added);
                outlines = true;
            }
            root.Get(value, GName("OCProperties"));
            if (value.GetType() == kGADict) {
                GOOCProperties properties(&document, GADict(value));
                GOOCGroup* group = properties.FindGroupByName(GString("Added layer"), true);
                // Turning the group off should list it in /OFF, which is checked after the save.
                properties.GetDefaultConfig()->SetGroupState(group, false);
                layers = true;
            }
            root.Get(value, GName("OutputIntents"));
            // The count is tested first because element 0 is fetched next.
            if (value.GetType() == kGAArray && GAArray(value).GetCount() > 0) {
                GAObject first;
                GAArray(value).Get(first, 0);
                if (first.GetType() == kGADict) {
                    GOOutputIntent intent{GADict(first)};
                    intent.SetOutputConditionIdentifier(GString("Added condition"));
                    intent.RemoveRegistryName();
                    intents = true;
                }
            }
            if (outlines || layers || intents) doc.Save(GADocSaveParams(0, GPathName(target.c_str()), 0, 0));
            GOObjectFactory::GetInstance()->ForgetDocument(doc);
            doc.Close();
        }
        // Without an edit nothing was saved, and `target` could still hold the copy from an
        // earlier file.
        if (!(outlines || layers || intents)) continue;
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", target}), 0) << file;
        std::string text;
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json=2", "--json-key=outlines", "--json-key=qpdf", target}, text),
                  0)
            << file;
        // Not wrapped in a try block as in the reading test: output that does not parse here must
        // fail the test, since the engine wrote the file.
        const ovtest::Json json = ovtest::ParseJson(text);
        const GODOCObjects objects(json.At("qpdf"));
        ASSERT_TRUE(objects.Valid()) << file;
        const ovtest::Json* catalog = objects.Catalog();
        if (outlines) {
            const ovtest::Json& items = json.At("outlines");
            ASSERT_FALSE(items.items.empty()) << file;
            // The new bookmark was appended to the outline root, so it has to be the last
            // top-level item.
            EXPECT_EQ(items.items.back().At("title").text, "Added item") << file;
        }
        if (layers) {
            const ovtest::Json* oc = objects.Member(catalog, "/OCProperties");
            const ovtest::Json* ocgs = objects.Member(oc, "/OCGs");
            ASSERT_TRUE(ocgs && !ocgs->items.empty()) << file;
            // Kept as the unresolved reference, so that the ends of /OFF and /Order can be matched
            // to this very group and not just to its name.
            const std::string ref = ocgs->items.back().text;
            std::string name;
            EXPECT_TRUE(GODOCJsonText(objects.Member(objects.Resolve(&ocgs->items.back()), "/Name"), name)) << file;
            EXPECT_EQ(name, "Added layer") << file;
            const ovtest::Json* d = objects.Member(oc, "/D");
            const ovtest::Json* off = objects.Member(d, "/OFF");
            ASSERT_TRUE(off && !off->items.empty()) << file;
            EXPECT_EQ(off->items.back().text, ref) << file;
            const ovtest::Json* order = objects.Member(d, "/Order");
            ASSERT_TRUE(order && !order->items.empty()) << file;
            EXPECT_EQ(order->items.back().text, ref) << file;
        }
        if (intents) {
            const ovtest::Json* list = objects.Member(catalog, "/OutputIntents");
            ASSERT_TRUE(list && !list->items.empty()) << file;
            const ovtest::Json* first = objects.Resolve(&list->items[0]);
            std::string condition;
            EXPECT_TRUE(GODOCJsonText(objects.Member(first, "/OutputConditionIdentifier"), condition)) << file;
            EXPECT_EQ(condition, "Added condition") << file;
            // Null shows that the key is gone from the saved dictionary; it also holds for an
            // intent that had no registry name to begin with.
            EXPECT_EQ(objects.Member(first, "/RegistryName"), nullptr) << file;
        }
        ++saved;
    }
    if (saved == 0) GTEST_SKIP() << "no corpus file to edit";
}
