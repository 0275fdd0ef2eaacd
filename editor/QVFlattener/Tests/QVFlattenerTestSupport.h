#pragma once
// Documents for the flattener's tests: pages whose dictionaries and extra
// objects the test gives, opened through the engine.
#include <memory>
#include <string>
#include <vector>

#include "GODocument.h"
#include "GOPage.h"
#include "GOVFixtureSupport.h"
#include "ResourceLocations.h"

namespace qvtest {

// The shipped resources, so that the default profiles are found.
class ShippedResources : public KvelSys::ResourceProvider {
public:
    ShippedResources() { KvelSys::ResourceLocations::Push(this); }
    ~ShippedResources() override { KvelSys::ResourceLocations::Pop(this); }
    bool GetFolder(KvelSys::FileSpec& folder, bool) override {
        folder = KvelSys::FileSpec(std::string(OV_RESOURCES_DIR));
        folder.SetToFolder();
        return true;
    }
};

class DocumentTest : public govfixture::FixtureTest {
protected:
    // Page i is object 3 + i and gets the entries of pages[i]; the objects
    // of `more` follow the pages. `catalog` goes into the catalog.
    std::unique_ptr<GODocument> Pages(const std::vector<std::string>& pages, const std::vector<std::string>& more = {},
                                      const std::string& catalog = "") {
        std::string kids;
        for (size_t i = 0; i < pages.size(); ++i) kids += std::to_string(3 + i) + " 0 R ";
        std::vector<std::string> objects = {
            "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>",
            "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>"};
        for (const std::string& page : pages)
            objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] " + page + " >>");
        objects.insert(objects.end(), more.begin(), more.end());
        return Open("fixture" + std::to_string(++fCount) + ".pdf", objects);
    }

    // One page of the content, with Helvetica as the font /F.
    std::unique_ptr<GODocument> PageOfContent(const std::string& content) {
        return Pages({"/Resources << /Font << /F 5 0 R >> >> /Contents 4 0 R"},
                     {"<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
                      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"});
    }

private:
    int fCount = 0;
};

}  // namespace qvtest
