#pragma once
// Small one-page PDFs for the ink-coverage tests.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace inktest {

// A PDF of one page: `catalog` holds further catalog entries, `boxes` the
// page dictionary's box entries (such as "/MediaBox [0 0 20 20]"); the
// content and the page's resources; `extra` objects are numbered from 5.
inline std::string OnePageWithCatalog(const std::string& catalog, const std::string& boxes,
                                      const std::string& content, const std::string& resources,
                                      const std::vector<std::string>& extra) {
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R " + boxes + " /Resources << " + resources + " >> /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"};
    objects.insert(objects.end(), extra.begin(), extra.end());
    std::string bytes = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(bytes.size());
        bytes += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = bytes.size();
    bytes += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        bytes += line;
    }
    return bytes + "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
}

// A PDF of one page with the page dictionary's box entries.
inline std::string OnePageWithBoxes(const std::string& boxes, const std::string& content,
                                    const std::string& resources = "") {
    return OnePageWithCatalog("", boxes, content, resources, {});
}

// A PDF of one page of `width` x `height` points.
inline std::string OnePage(int32_t width, int32_t height, const std::string& content, const std::string& resources = "") {
    return OnePageWithBoxes("/MediaBox [0 0 " + std::to_string(width) + " " + std::to_string(height) + "]", content,
                            resources);
}

}  // namespace inktest
