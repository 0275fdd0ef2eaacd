#pragma once
// Small files of several pages for the tests of the page selections and
// fixes, and a probe that notes what a chain left selected.
#include <memory>
#include <string>
#include <vector>

#include "GODocument.h"
#include "GOElement.h"
#include "GOPage.h"
#include "GOVDefaultSelect.h"
#include "GOVActor.h"
#include "GOVFixtureSupport.h"
#include "GOVScope.h"
#include "GOVTable.h"

namespace govpages {

// One page: what its dictionary holds besides type, parent, resources and
// contents, and its content stream.
struct PageSpec {
    std::string dict;
    std::string content;
};

// Object 1 the catalog, 2 the pages, then per page its dictionary and its
// content stream; `resources` is every page's resource dictionary.
inline std::vector<std::string> Objects(const std::vector<PageSpec>& pages, const std::string& resources = "<< >>",
                                        const std::vector<std::string>& extra = {}) {
    std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>"};
    std::string kids;
    for (size_t i = 0; i < pages.size(); ++i) kids += std::to_string(3 + 2 * i) + " 0 R ";
    bodies.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    for (size_t i = 0; i < pages.size(); ++i) {
        bodies.push_back("<< /Type /Page /Parent 2 0 R " + pages[i].dict + " /Resources " + resources +
                         " /Contents " + std::to_string(4 + 2 * i) + " 0 R >>");
        bodies.push_back(govfixture::Stream("", pages[i].content));
    }
    bodies.insert(bodies.end(), extra.begin(), extra.end());
    return bodies;
}

// `count` letter-size pages, each with one filled square.
inline std::vector<PageSpec> Plain(int count) {
    return std::vector<PageSpec>(count, PageSpec{"/MediaBox [0 0 612 792]", "0 0 10 10 re f"});
}

// What a chain left selected, noted by a step put after it: per page
// whether the page was selected and how many of its elements were.
struct Noted {
    std::vector<bool> pages;
    std::vector<int> elements;
    std::vector<int> selectedElements;
};

class Probe : public GOVDefaultSelect {
public:
    explicit Probe(std::shared_ptr<Noted> noted) : fNoted(noted) {}
    GOVisitorBase* Clone() const override { return new Probe(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectBeginPage(GOPage* page) override {
        fNoted->pages.push_back(page->IsSelected());
        fNoted->elements.push_back(0);
        fNoted->selectedElements.push_back(0);
        return false;
    }
    bool SelectElement(GOElement* element) override {
        if (!fNoted->elements.empty()) {
            ++fNoted->elements.back();
            if (element->IsSelected()) ++fNoted->selectedElements.back();
        }
        return false;
    }

private:
    std::shared_ptr<Noted> fNoted;
};

// Runs the steps (taken) and a probe after them over every page.
inline std::shared_ptr<Noted> RunWithProbe(GODocument& document, const std::vector<GOVisitorBase*>& steps) {
    GOVTable chain;
    for (GOVisitorBase* step : steps) chain.Append(step);
    auto noted = std::make_shared<Noted>();
    chain.Append(new Probe(noted));
    GOVDefaultActor actor;
    actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
    return noted;
}

// The numbers (from 1) of the selected pages.
inline std::vector<int> SelectedPages(const Noted& noted) {
    std::vector<int> out;
    for (size_t i = 0; i < noted.pages.size(); ++i)
        if (noted.pages[i]) out.push_back(static_cast<int>(i) + 1);
    return out;
}

}  // namespace govpages
