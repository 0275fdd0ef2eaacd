#pragma once
// Small one-page files opened as documents for the tests of the content
// writer: their page read into the editable tree, the engine content at
// hand, and walks over both trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "DocumentFilesTestSupport.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GSharedObject.h"
#include "KvelColorTestResources.h"
#include "OvTestSupport.h"
#include "PdfBindings.h"
#include "PdfContentReader.h"

namespace content_writer_test {

inline std::string WriterStream(const std::string& dict, const std::string& data) {
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// One page of the content with the resources; further objects from 5 on.
inline std::string WriterOnePage(const std::string& content, const std::string& resources = {},
                                 const std::vector<std::string>& more = {}, const std::string& catalog = {}) {
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << " + resources +
            " >> /Contents 4 0 R >>",
        WriterStream("", content)};
    objects.insert(objects.end(), more.begin(), more.end());
    return ovtest::PdfOfBodies(objects);
}

class WriterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        kvelcolortest::Resources();
        if (!fEngine.Start()) GTEST_SKIP() << "no corpus or no engine";
        KvelDoc::RegisterPdfContentReader();
    }

    // The document of the file, its first page read.
    std::unique_ptr<KvelDoc::Document> OpenPdf(const std::string& name, const std::string& pdf) {
        const std::string path = fEngine.Scratch().File(name);
        std::ofstream(path, std::ios::binary) << pdf;
        auto document = document_files_test::EngineFiles::Open(path, 0);
        if (document && document->GetPageCount() > 0) (*document->PagesBegin())->GetContent()->EnsureParsed();
        return document;
    }

    static std::shared_ptr<KvelDoc::PageContent> FirstContent(KvelDoc::Document& document) {
        return (*document.PagesBegin())->GetContent();
    }

    static GOContent* EngineContent(KvelDoc::Content& content) {
        const auto source = content.GetSource();
        return source ? source->GetEngineContent() : nullptr;
    }

    static std::vector<KvelDoc::ContentObject*> Children(KvelDoc::ContentObject& object) {
        std::vector<KvelDoc::ContentObject*> out;
        for (auto at = object.ChildrenBegin(), end = object.ChildrenEnd(); at != end; ++at) out.push_back(*at);
        return out;
    }
    static std::vector<KvelDoc::ContentObject*> TopObjects(KvelDoc::Content& content) {
        std::vector<KvelDoc::ContentObject*> out;
        for (auto at = content.ContentBegin(), end = content.ContentEnd(); at != end; ++at) out.push_back(*at);
        return out;
    }
    // Every object of the tree, depth first in order.
    static std::vector<KvelDoc::ContentObject*> AllObjects(KvelDoc::Content& content) {
        std::vector<KvelDoc::ContentObject*> out;
        std::vector<KvelDoc::ContentObject*> work = TopObjects(content);
        std::reverse(work.begin(), work.end());
        while (!work.empty()) {
            KvelDoc::ContentObject* object = work.back();
            work.pop_back();
            out.push_back(object);
            std::vector<KvelDoc::ContentObject*> below = Children(*object);
            for (auto at = below.rbegin(); at != below.rend(); ++at) work.push_back(*at);
        }
        return out;
    }
    template <class T>
    static std::vector<T*> ObjectsOf(KvelDoc::Content& content) {
        std::vector<T*> out;
        for (KvelDoc::ContentObject* object : AllObjects(content))
            if (auto* typed = dynamic_cast<T*>(object)) out.push_back(typed);
        return out;
    }
    static std::vector<GOContentObject*> EngineItems(GOContent& content) {
        std::vector<GOContentObject*> out;
        for (int32_t index = 0; index < content.GetCount(); ++index) out.push_back(content.GetAt(index));
        return out;
    }

    document_files_test::EngineFiles fEngine;
};

}  // namespace content_writer_test
