#pragma once
// Pages for the clip tests: a one-page PDF of a content stream (with
// Helvetica as /F1) written into a scratch folder and opened, and the
// clipping objects of what the page paints, in content order.
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GOClippingObject.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOPage.h"
#include "GSharedObject.h"
#include "GprChannelTestSupport.h"

namespace gprtest {

// A PDF of one page of the given size and content.
inline std::string OnePagePdf(const std::string& content, double width = 200, double height = 200) {
    const std::map<int, std::string> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " " + std::to_string(height) +
                "] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>"},
        {4, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"},
        {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"}};
    std::string bytes = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (const auto& object : objects) {
        offsets.push_back(bytes.size());
        bytes += std::to_string(object.first) + " 0 obj\n" + object.second + "\nendobj\n";
    }
    const size_t xref = bytes.size();
    bytes += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        bytes += line;
    }
    bytes += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
             std::to_string(xref) + "\n%%EOF\n";
    return bytes;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The elements a page content paints (nested contents walked in order).
inline void CollectElements(GOContent* content, std::vector<GOElement*>& out) {
    if (!content) return;
    for (int32_t i = 0; i < content->GetCount(); ++i) {
        GOContentObject* object = content->GetAt(i);
        if (auto* element = dynamic_cast<GOElement*>(object)) out.push_back(element);
        if (auto* inner = dynamic_cast<GOContent*>(object)) CollectElements(inner, out);
    }
}

// A page opened from a file, kept with its document.
struct OpenedPage {
    std::unique_ptr<GODocument> document;
    GSharedObject<GOPage> page;
    std::vector<GOElement*> elements;
};

inline OpenedPage OpenPage(const std::string& path, int32_t index = 0) {
    OpenedPage opened;
    opened.document = OpenDocument(path);
    if (!opened.document) return opened;
    opened.page = opened.document->GetPage(index);
    if (opened.page) CollectElements(opened.page->GetContent(), opened.elements);
    return opened;
}

}  // namespace gprtest
