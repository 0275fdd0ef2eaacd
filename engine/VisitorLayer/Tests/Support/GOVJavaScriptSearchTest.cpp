// The JavaScript search over corpus files: what it finds in the document,
// on each page and on each annotation equals the JavaScript actions qpdf's
// JSON shows at the same places, under the same keys and in the same order
// (the keys of one additional-actions dictionary in any order: the two
// readers list dictionary entries differently).
#include "GOVJavaScriptSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GADict.h"
#include "GAName.h"
#include "GOAnnotation.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVFixtureSupport.h"
#include "GPathName.h"
#include "OvTestSupport.h"

namespace {

// An inner vector holds the keys met in a row on one container. The order of the groups counts in
// a comparison; the order inside a group does not, once both sides are sorted.
typedef std::vector<std::vector<std::string>> Groups;

// The finds, one group per container met in a row, keys sorted inside.
class GroupedFinds : public JavaScriptActionHandler {
public:
    // The container's implementation pointer, not the address of the handle passed in, tells one
    // dictionary from another.
    void FoundAction(const GADict& container, const GName& key, const GADict&) override {
        Add(container.GetObjectImp(), GBufferToStdString(key.GetText()));
    }
    // The "names:" prefix keeps a name tree apart from an action under the same key;
    // QpdfSearch::Document writes the same "names:JavaScript".
    void FoundNameTree(const GADict& names, const GName& key, const GADict&) override {
        Add(names.GetObjectImp(), "names:" + GBufferToStdString(key.GetText()));
    }
    void EndPlace() { fLast = nullptr; }
    // Sorts a copy inside each group and leaves the groups in the order found, so a search that
    // visits places in another order still fails the comparison.
    Groups Sorted() const {
        Groups out = groups;
        for (auto& group : out) std::sort(group.begin(), group.end());
        return out;
    }
    Groups groups;

private:
    // A new group starts when the container differs from the last one. Finds O and C on one
    // dictionary, then A on another, give {{O, C}, {A}}; coming back to the first dictionary would
    // open a third group.
    void Add(const void* container, const std::string& text) {
        if (container != fLast || groups.empty()) groups.emplace_back();
        fLast = container;
        groups.back().push_back(text);
    }
    const void* fLast = nullptr;
};

// The same search over qpdf's JSON.
class QpdfSearch {
public:
    explicit QpdfSearch(const ovtest::Json& json) : fJson(json) {}

    const ovtest::Json* Resolve(const ovtest::Json* value) const { return govfixture::QpdfResolve(fJson, value); }
    // Gives null for a null container, a missing key or a value that is not a dictionary, so
    // lookups can be chained without checks in between, as for /Names and then /JavaScript.
    const ovtest::Json* Dict(const ovtest::Json* container, const char* key) const {
        if (!container) return nullptr;
        const ovtest::Json* value = Resolve(container->Find(key));
        return value && value->kind == ovtest::Json::kObject ? value : nullptr;
    }

    // Walks the action and what its /Next leads to with an explicit stack, and answers true at the
    // first JavaScript action. A GoTo action whose /Next is a JavaScript action therefore counts.
    bool IsJavaScript(const ovtest::Json* action) const {
        std::set<const ovtest::Json*> seen;
        std::vector<const ovtest::Json*> stack{action};
        while (!stack.empty()) {
            const ovtest::Json* a = Resolve(stack.back());
            stack.pop_back();
            // Remembering the resolved objects ends the walk when a /Next chain leads back to
            // itself.
            if (!a || a->kind != ovtest::Json::kObject || !seen.insert(a).second) continue;
            const ovtest::Json* s = a->Find("/S");
            if (s && s->kind == ovtest::Json::kString && s->text == "/JavaScript") return true;
            const ovtest::Json* next = Resolve(a->Find("/Next"));
            if (!next) continue;
            if (next->kind == ovtest::Json::kArray) {
                // Pushing the array backwards makes its first action the next one popped.
                for (auto it = next->items.rbegin(); it != next->items.rend(); ++it) stack.push_back(&*it);
            } else {
                stack.push_back(next);
            }
        }
        return false;
    }

    // Drops the leading slash of qpdf's key, so "/OpenAction" becomes "OpenAction", the form in
    // which GroupedFinds records keys.
    void Entry(const ovtest::Json* container, const char* key, std::vector<std::string>& group) const {
        const ovtest::Json* action = Dict(container, key);
        if (action && IsJavaScript(action)) group.push_back(std::string(key).substr(1));
    }
    void Additional(const ovtest::Json* actions, Groups& out) const {
        if (!actions || actions->kind != ovtest::Json::kObject) return;
        std::vector<std::string> group;
        for (const auto& member : actions->members) Entry(actions, member.first.c_str(), group);
        Push(group, out);
    }
    // Empty groups are dropped because GroupedFinds opens a group only when something is found.
    static void Push(std::vector<std::string> group, Groups& out) {
        std::sort(group.begin(), group.end());
        if (!group.empty()) out.push_back(group);
    }

    // The order of the steps is part of the expectation: name tree, catalog actions, outlines,
    // open action, form fields. Moving one breaks the comparison, as groups are compared in order.
    Groups Document() const {
        Groups out;
        const ovtest::Json* catalog = govfixture::QpdfCatalog(fJson);
        const ovtest::Json* names = Dict(catalog, "/Names");
        if (Dict(names, "/JavaScript")) out.push_back({"names:JavaScript"});
        Additional(Dict(catalog, "/AA"), out);
        // Outline items: an item's children, then the item, then its Next.
        std::set<const ovtest::Json*> seen;
        // Recursion goes down to children and the loop moves along siblings; the shared seen set
        // ends both when links form a cycle. The outline root goes through the same steps as an
        // item.
        const std::function<void(const ovtest::Json*)> walk = [&](const ovtest::Json* item) {
            while (item && item->kind == ovtest::Json::kObject && seen.insert(item).second) {
                walk(Dict(item, "/First"));
                std::vector<std::string> group;
                Entry(item, "/A", group);
                Push(group, out);
                item = Dict(item, "/Next");
            }
        };
        walk(Dict(catalog, "/Outlines"));
        std::vector<std::string> open;
        // An /OpenAction that is a destination array adds nothing, since Entry accepts
        // dictionaries alone.
        Entry(catalog, "/OpenAction", open);
        Push(open, out);
        // The form fields and their kids, depth first.
        std::set<const ovtest::Json*> fields;
        const std::function<void(const ovtest::Json*)> field = [&](const ovtest::Json* f) {
            f = Resolve(f);
            if (!f || f->kind != ovtest::Json::kObject || !fields.insert(f).second) return;
            Additional(Dict(f, "/AA"), out);
            const ovtest::Json* kids = Resolve(f->Find("/Kids"));
            if (kids && kids->kind == ovtest::Json::kArray)
                for (const ovtest::Json& kid : kids->items) field(&kid);
        };
        const ovtest::Json* list = Resolve(Dict(catalog, "/AcroForm") ? Dict(catalog, "/AcroForm")->Find("/Fields")
                                                                      : nullptr);
        if (list && list->kind == ovtest::Json::kArray)
            for (const ovtest::Json& f : list->items) field(&f);
        return out;
    }

    // The page's own finds, then its annotations' in the order of "Annots".
    void Page(const std::string& reference, Groups& page, std::vector<Groups>& annotations) const {
        const ovtest::Json* dict = govfixture::QpdfObject(fJson, reference);
        Additional(Dict(dict, "/AA"), page);
        const ovtest::Json* annots = dict ? Resolve(dict->Find("/Annots")) : nullptr;
        if (!annots || annots->kind != ovtest::Json::kArray) return;
        for (const ovtest::Json& a : annots->items) {
            const ovtest::Json* annotation = Resolve(&a);
            if (!annotation || annotation->kind != ovtest::Json::kObject) continue;
            Groups finds;
            // Additional actions come before the annotation's own /A and form a separate group,
            // because the two sit in different dictionaries.
            Additional(Dict(annotation, "/AA"), finds);
            std::vector<std::string> own;
            Entry(annotation, "/A", own);
            Push(own, finds);
            // Pushed even when empty, so that an index here and in the document's annotation list
            // means the same annotation.
            annotations.push_back(finds);
        }
    }

private:
    // Held by reference: the JSON must outlive this object.
    const ovtest::Json& fJson;
};

class GOVJavaScriptSearchTest : public govfixture::FixtureTest {};

}  // namespace

TEST_F(GOVJavaScriptSearchTest, CorpusFindsEqualTheJavaScriptActionsQpdfShows) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    for (const char* name : {"doc_actions.pdf", "issue15092.pdf", "160F-2019.pdf"}) {
        SCOPED_TRACE(name);
        const std::string file = ovtest::CorpusDir() + "/" + name;
        const ovtest::Json json = govfixture::QpdfJson(file);
        const QpdfSearch qpdf(json);
        std::unique_ptr<GODocument> document(new GODocument(GPathName(file.c_str())));

        GroupedFinds finds;
        SearchDocumentJavaScript(document.get(), finds);
        const Groups expected = qpdf.Document();
        EXPECT_EQ(finds.Sorted(), expected);
        // Two readers that both find nothing would also compare equal, so this counts the expected
        // keys over document, pages and annotations, and must end above zero for each file.
        size_t found = 0;
        for (const auto& group : expected) found += group.size();

        const ovtest::Json& pages = json.At("pages");
        // Fatal on a mismatch, because the loop indexes qpdf's pages by the document's page
        // numbers.
        ASSERT_EQ(static_cast<int32_t>(pages.items.size()), document->GetPageCount());
        for (int32_t p = 0; p < document->GetPageCount(); ++p) {
            SCOPED_TRACE(p);
            Groups page;
            std::vector<Groups> annotations;
            qpdf.Page(pages.items[p].At("object").text, page, annotations);
            // A fresh collector per place keeps the groups of one page or annotation out of the
            // next.
            GroupedFinds pageFinds;
            SearchPageJavaScript(document->GetPage(p).Get(), pageFinds);
            EXPECT_EQ(pageFinds.Sorted(), page);
            const auto& annots = document->GetPage(p)->GetAnnotations();
            ASSERT_EQ(static_cast<size_t>(annots.Count()), annotations.size());
            for (int32_t a = 0; a < annots.Count(); ++a) {
                GroupedFinds annotationFinds;
                SearchAnnotationJavaScript(annots[a], annotationFinds);
                EXPECT_EQ(annotationFinds.Sorted(), annotations[a]) << a;
                for (const auto& group : annotations[a]) found += group.size();
            }
            for (const auto& group : page) found += group.size();
        }
        // Each of these files has JavaScript somewhere.
        EXPECT_GT(found, 0u);
    }
}
