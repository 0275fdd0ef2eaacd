#pragma once
// What the colour rule tests share: one-page fixture files that qpdf
// accepts, a walk that hands every path, text and image of the page to a
// callback, and the hits a check recorded.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GODefaultExHandler.h"
#include "GODocument.h"
#include "GOImage.h"
#include "GOInlineImage.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOProcessingStrategy.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVDefault.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVWalkTestSupport.h"
#include "GPathName.h"
#include "OvTestSupport.h"

namespace govcolortest {

// Calls back for each path, text, image XObject and inline image.
class ObjectWalk : public GOVDefault {
public:
    ObjectWalk() { fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContent)); }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitPath(GOPath* path) override {
        if (onPath) onPath(path);
    }
    void VisitText(GOText* text) override {
        if (onText) onText(text);
    }
    void VisitImage(GOImage* image) override {
        if (onImage) onImage(image);
    }
    void VisitInlineImage(GOInlineImage* image) override {
        if (onImage) onImage(image);
    }

    std::function<void(GOPath*)> onPath;
    std::function<void(GOText*)> onText;
    std::function<void(GOImageInterface*)> onImage;

private:
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
};

class ColorRuleTest : public govfixture::FixtureTest {
protected:
    // A file of the objects 1 catalog, 2 pages, 3 the page, 4 its content,
    // then `more` from 5 on.
    GODocument& Load(const std::string& resources, const std::string& content,
                     const std::vector<std::string>& more = {}, const std::string& pageExtra = "",
                     bool check = true) {
        std::vector<std::string> bodies = {govwalktest::kCatalog, govfixture::kPagesObject,
                                           govwalktest::Page(resources, 4, pageExtra),
                                           govfixture::Stream("", content)};
        bodies.insert(bodies.end(), more.begin(), more.end());
        const std::string path = fScratch.File("rule" + std::to_string(++fFiles) + ".pdf");
        govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
        if (check) {
            EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", path}), 0) << content;
        }
        fDoc.reset(new GODocument(GPathName(path.c_str())));
        return *fDoc;
    }
    // Walks the first page with the callbacks.
    void Walk(ObjectWalk& walk) {
        GSharedObject<GOPage> page = fDoc->GetPage(0);
        govwalktest::Walk(*fDoc, *page, walk);
    }
    // Runs the check over every page and counts its hits (under all its
    // configurations when `configurations` is given).
    int32_t Hits(GOVisitorBase& check, std::vector<GrRecordConfiguration*> configurations = {}) {
        check.PrepareRun();
        govdoctest::RunVisitorOverPages(check, *fDoc);
        if (configurations.empty()) configurations.push_back(nullptr);
        fLogged.clear();
        int32_t hits = 0;
        for (GrRecordConfiguration* configuration : configurations)
            for (const std::string& value : govdoctest::Logged(check, configuration)) {
                fLogged.push_back(value);
                hits += value.compare(0, 10, "Instances=") == 0;
            }
        return hits;
    }
    // Runs the check over every page.
    void Run(GOVisitorBase& check) {
        check.PrepareRun();
        govdoctest::RunVisitorOverPages(check, *fDoc);
    }
    // The hits recorded under the configuration (the check's own when null).
    static int32_t Count(GOVisitorBase& check, GrRecordConfiguration* configuration) {
        int32_t hits = 0;
        for (const std::string& value : govdoctest::Logged(check, configuration))
            hits += value.compare(0, 10, "Instances=") == 0;
        return hits;
    }
    GOValueDict Fresh() { return GOValueDict{GADict(Doc(), kGADirect)}; }

    std::unique_ptr<GODocument> fDoc;
    std::vector<std::string> fLogged;
    int fFiles = 0;
};

// An image XObject dictionary and its samples as a stream body.
inline std::string ImageXObject(int width, int height, const std::string& space, int bits, const std::string& data,
                                const std::string& extra = "") {
    return govfixture::Stream("/Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
                                  std::to_string(height) + " /ColorSpace " + space + " /BitsPerComponent " +
                                  std::to_string(bits) + " " + extra,
                              data);
}

// `count` repetitions of the bytes.
inline std::string Repeat(const std::string& bytes, size_t count) {
    std::string out;
    out.reserve(bytes.size() * count);
    for (size_t i = 0; i < count; ++i) out += bytes;
    return out;
}

}  // namespace govcolortest
