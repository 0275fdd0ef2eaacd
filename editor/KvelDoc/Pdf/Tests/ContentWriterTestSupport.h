/*
 * Builds one-page PDFs as text, writes them to a scratch folder and opens them through the engine,
 * so that a test can hold the editable tree and the engine content of the same page side by side.
 * The usual path is fixture set-up, a file made and opened, changes to either tree, then a full
 * save of the engine document and a rendering of the result to pixels. The walks return lists of
 * raw pointers gathered at the time of the call, so objects added later are not in them. Failures
 * to open or render come back as null or as an image of zero width, which the tests check
 * themselves.
 */
#pragma once
// Small one-page files opened as documents for the tests of the content
// writer: their page read into the editable tree, the engine content at
// hand, and walks over both trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "DocumentFilesTestSupport.h"
#include "DocumentSave.h"
#include "ErrorAggregator.h"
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

// The length counts the data alone, not the line break put before "endstream": for the five bytes
// "0 0 m" it is 5.
inline std::string WriterStream(const std::string& dict, const std::string& data) {
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// One page of the content with the resources; further objects from 5 on.
inline std::string WriterOnePage(const std::string& content, const std::string& resources = {},
                                 const std::vector<std::string>& more = {}, const std::string& catalog = {}) {
    // Object numbers follow the position in this list: catalog 1, page tree 2, page 3, content
    // stream 4. The first of the further objects is therefore number 5, and resources refer to it
    // as "5 0 R".
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << " + resources +
            " >> /Contents 4 0 R >>",
        WriterStream("", content)};
    objects.insert(objects.end(), more.begin(), more.end());
    return ovtest::PdfOfBodies(objects);
}

// Whether the document's errors hold a save error of the kind.
inline bool ReportedSaveError(KvelDoc::Document& document, int32_t kind) {
    KvelDoc::ErrorAggregator& errors = document.GetErrorAggregator();
    // Errors of other types fail the cast and are passed over, so a document with several errors
    // still matches on one save error of the kind.
    for (uint32_t i = 0; i < errors.GetCount(); ++i)
        if (const auto* save = dynamic_cast<const KvelDoc::SaveException*>(errors.GetError(i).get()))
            if (save->GetKind() == kind) return true;
    return false;
}

class WriterFixture : public ::testing::Test {
protected:
    // A skip returns from this function only. A derived SetUp that calls it has to ask IsSkipped()
    // before going on, or it would run without an engine.
    void SetUp() override {
        kvelcolortest::Resources();
        if (!fEngine.Start()) GTEST_SKIP() << "no corpus or no engine";
        KvelDoc::RegisterPdfContentReader();
    }

    // The document of the file, its first page read.
    std::unique_ptr<KvelDoc::Document> OpenPdf(const std::string& name, const std::string& pdf) {
        const std::string path = fEngine.Scratch().File(name);
        // The stream is a temporary that ends with the statement, so the file is flushed and
        // closed before the engine opens it.
        std::ofstream(path, std::ios::binary) << pdf;
        auto document = document_files_test::EngineFiles::Open(path, 0);
        // A document that is null or has no pages is returned as it is, with nothing parsed; the
        // caller has to test for it.
        if (document && document->GetPageCount() > 0) (*document->PagesBegin())->GetContent()->EnsureParsed();
        return document;
    }

    // Needs a document with at least one page, since the first iterator is dereferenced at once.
    static std::shared_ptr<KvelDoc::PageContent> FirstContent(KvelDoc::Document& document) {
        return (*document.PagesBegin())->GetContent();
    }

    // Null when the content has no source binding, as well as when the binding has no engine
    // content.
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
        // An explicit stack takes the place of recursion, so deep nesting costs heap and not call
        // stack. Both the top list and each list of children go on in reverse, because the last
        // one pushed is the first taken. With A and B on top and C and D inside A, the result is
        // A, C, D, B.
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
    // Matches by dynamic_cast, so objects of types derived from T are included, in the order of
    // AllObjects.
    template <class T>
    static std::vector<T*> ObjectsOf(KvelDoc::Content& content) {
        std::vector<T*> out;
        for (KvelDoc::ContentObject* object : AllObjects(content))
            if (auto* typed = dynamic_cast<T*>(object)) out.push_back(typed);
        return out;
    }
    // Only the top level of the engine content; nothing inside its items is visited.
    static std::vector<GOContentObject*> EngineItems(GOContent& content) {
        std::vector<GOContentObject*> out;
        for (int32_t index = 0; index < content.GetCount(); ++index) out.push_back(content.GetAt(index));
        return out;
    }

    document_files_test::EngineFiles fEngine;
};

}  // namespace content_writer_test

#include "GADocSaveParams.h"
#include "GPathName.h"
#include "Page.h"

namespace content_writer_test {

// A page rendered by pdftoppm at 36 dpi (half a pixel per point), as RGB.
struct WriterRender {
    // A width of zero marks a rendering that failed.
    int width = 0, height = 0;
    // Three bytes a pixel, rows from the top down without padding.
    std::string pixels;
    // The pixel at a point of the page (y up), as 0xRRGGBB; -1 outside.
    long At(double x, double y) const {
        // A pixel spans two points, and the rows run against the page's y axis. On a 200 point
        // page, 100 pixels high, the point (30, 30) falls in column 15 and row 100 - 1 - 15 = 84.
        const int column = static_cast<int>(x / 2), row = height - 1 - static_cast<int>(y / 2);
        if (column < 0 || row < 0 || column >= width || row >= height) return -1;
        const size_t at = (static_cast<size_t>(row) * width + column) * 3;
        // The casts to unsigned char matter where char is signed: a byte of 0xFF would otherwise
        // widen to -1 and spoil the channels above it.
        return (static_cast<unsigned char>(pixels[at]) << 16) | (static_cast<unsigned char>(pixels[at + 1]) << 8) |
               static_cast<unsigned char>(pixels[at + 2]);
    }
};

inline WriterRender RenderFirstPage(const std::string& pdf, const std::string& prefix) {
    WriterRender out;
    // With -singlefile the output is named prefix.ppm, without a page number, which is the name
    // read below.
    if (ovtest::RunTool({"pdftoppm", "-r", "36", "-f", "1", "-l", "1", "-singlefile", pdf, prefix}) != 0) return out;
    const std::string bytes = ovtest::ReadFileBytes(prefix + ".ppm");
    std::istringstream header(bytes);
    std::string magic;
    int maximum = 0;
    header >> magic >> out.width >> out.height >> maximum;
    if (magic != "P6") return WriterRender();
    // One whitespace byte parts the header from the pixels, and it must not be skipped as general
    // whitespace, since pixel bytes may look like it. In "P6\n100 100\n255\n" reading stops at
    // offset 14 and the pixels start at 15.
    const size_t start = static_cast<size_t>(header.tellg()) + 1;
    out.pixels = bytes.substr(start);
    // A file cut short gives the empty rendering, so At() can index any pixel inside width and
    // height.
    if (out.pixels.size() < static_cast<size_t>(out.width) * out.height * 3) return WriterRender();
    return out;
}

// The engine pages rebuilt from their engine contents and the engine
// document written in full to `path`; whether qpdf finds it sound.
inline bool SaveEngineDocument(KvelDoc::Document& document, const std::string& path) {
    GODocument* engine = document.GetEngineDocument();
    for (auto at = document.PagesBegin(); at != document.PagesEnd(); ++at) {
        GOPage* page = (*at)->GetPdfPage()->GetPage();
        if (page == nullptr) continue;
        // The page streams are rebuilt before the save below, which would otherwise write them as
        // they were before the engine contents changed. The page obtained above is released again
        // on each turn.
        page->WriteContent(false);
        page->Release();
    }
    GADocSaveParams params(0, GPathName(path.c_str()), 0, 0);
    params.SetNoSecurity(true);
    engine->Save(params);
    // Any exit code but zero counts as unsound, which includes the code qpdf uses for mere
    // warnings.
    return ovtest::RunTool({"qpdf", "--check", path}) == 0;
}

}  // namespace content_writer_test
