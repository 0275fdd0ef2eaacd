// Every page of every corpus file, loaded and compared with two independent
// readers: the boxes (in points, before the user unit) and the rotation with
// pdfinfo's, the user unit and the text notes with what qpdf's JSON holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "DocumentOpenException.h"
#include "GAFileLayer.h"
#include "GOInitialize.h"
#include "OvTestSupport.h"
#include "PdfBindings.h"

using namespace KvelDoc;

namespace page_corpus_test {

struct Box {
    double left = 0, bottom = 0, right = 0, top = 0;
};

struct OraclePage {
    int rotation = 0;
    std::map<std::string, Box> boxes;
    double unit = 1;
    std::vector<Box> notes;
};

// pdfinfo's page lines: "Page    3 rot:  90" and "Page    3 MediaBox: l b r t".
std::map<int, OraclePage> ReadPdfinfo(const std::string& file, int pages) {
    std::map<int, OraclePage> out;
    std::string text;
    if (ovtest::RunToolCapture({"pdfinfo", "-box", "-f", "1", "-l", std::to_string(pages), file}, text) != 0) return out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string page, what;
        int number = 0;
        if (!(words >> page >> number >> what) || page != "Page") continue;
        if (what == "rot:") {
            words >> out[number].rotation;
        } else if (what.size() > 4 && what.compare(what.size() - 4, 4, "Box:") == 0) {
            Box box;
            if (words >> box.left >> box.bottom >> box.right >> box.top) out[number].boxes[what.substr(0, what.size() - 1)] = box;
        }
    }
    return out;
}

bool ReadQpdf(const std::string& file, std::map<int, OraclePage>& pages) {
    std::string text;
    // The reader is a file of its own, so that the same answer for the same
    // corpus file is taken from the store of tool outputs.
    if (ovtest::RunToolCapture({"/usr/bin/python3", ovtest::SourceFile("editor/KvelDoc/Core/Tests/page_notes_with_qpdf.py"), file},
                               text) != 0)
        return false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind;
        int number = 0;
        words >> kind >> number;
        if (kind == "U") {
            words >> pages[number].unit;
        } else if (kind == "A") {
            double a, b, c, d;
            if (!(words >> a >> b >> c >> d)) continue;
            Box box;
            box.left = std::min(a, c);
            box.right = std::max(a, c);
            box.bottom = std::min(b, d);
            box.top = std::max(b, d);
            pages[number].notes.push_back(box);
        }
    }
    return true;
}

// Ours in points, the user unit taken out again.
Box InPoints(const KvelObj::Rectangle& r, double unit) {
    Box box;
    box.left = r.x / 1000.0 / unit;
    box.bottom = r.y / 1000.0 / unit;
    box.right = (static_cast<double>(r.x) + r.width) / 1000.0 / unit;
    box.top = (static_cast<double>(r.y) + r.height) / 1000.0 / unit;
    return box;
}

bool Near(const Box& a, const Box& b) {
    // Ten of the editor's units (1/1000 pt).
    const double tolerance = 0.010001;
    return std::fabs(a.left - b.left) <= tolerance && std::fabs(a.bottom - b.bottom) <= tolerance &&
           std::fabs(a.right - b.right) <= tolerance && std::fabs(a.top - b.top) <= tolerance;
}

std::string Show(const Box& b) {
    std::ostringstream out;
    out << "[" << b.left << " " << b.bottom << " " << b.right << " " << b.top << "]";
    return out.str();
}

// The clipping the reader applies to what it prints: a crop box to the
// media box, the other boxes to the crop box.
Box Clipped(const Box& box, const Box& to) {
    Box out;
    out.left = std::max(box.left, to.left);
    out.bottom = std::max(box.bottom, to.bottom);
    out.right = std::min(box.right, to.right);
    out.top = std::min(box.top, to.top);
    return out;
}

class PageCorpusTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (ovtest::CorpusPdfFiles().empty()) GTEST_SKIP() << "no corpus";
        if (!ovtest::HaveTool("pdfinfo") || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "pdfinfo or qpdf missing";
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    void TearDown() override {
        if (!IsSkipped()) GOTerminate();
    }
};

}  // namespace page_corpus_test

using namespace page_corpus_test;

TEST_F(PageCorpusTest, EveryPageAgreesWithPdfinfoAndQpdf) {
    static const char* const kNames[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox"};
    int pagesCompared = 0, boxesCompared = 0, notesCompared = 0;
    for (const std::string& file : ovtest::CorpusPdfFiles()) {
        OpenOptions options;
        options.flags = Document::kReadOnly;
        std::unique_ptr<Document> document;
        try {
            document.reset(new Document(KvelSys::FileSpec(file), options));
        } catch (const DocumentOpenException&) {
            continue;
        }
        const int count = static_cast<int>(document->GetPageCount());
        std::map<int, OraclePage> oracle = ReadPdfinfo(file, count);
        const bool haveQpdf = ReadQpdf(file, oracle);
        int number = 0;
        for (auto it = document->PagesBegin(); it != document->PagesEnd(); ++it) {
            ++number;
            Page& page = **it;
            page.EnsureLoaded();
            const int32_t rotation = page.GetRotation();
            EXPECT_TRUE(rotation >= 0 && rotation < 360) << file << " page " << number;
            const auto found = oracle.find(number);
            if (found == oracle.end() || found->second.boxes.count("MediaBox") == 0) continue;
            const OraclePage& expected = found->second;
            const double unit = expected.unit > 0 && std::isfinite(expected.unit) ? expected.unit : 1.0;
            // The editor turns the page the other way.
            EXPECT_EQ(rotation, (360 - expected.rotation) % 360) << file << " page " << number;
            const KvelObj::Rectangle* media = page.GetBox(kMediaBox);
            if (media == nullptr) {
                // A page that failed that early has its error listed.
                EXPECT_GT(document->GetErrorAggregator().GetCount(), 0u) << file;
                continue;
            }
            const Box ourMedia = InPoints(*media, unit);
            // An empty box is kept as the file gives it; the reader prints
            // its own default instead.
            if (media->width == 0 || media->height == 0) continue;
            EXPECT_TRUE(Near(ourMedia, expected.boxes.at("MediaBox")))
                << file << " page " << number << " MediaBox " << Show(ourMedia) << " pdfinfo "
                << Show(expected.boxes.at("MediaBox"));
            const KvelObj::Rectangle* crop = page.HasBox(kCropBox) ? page.GetBox(kCropBox) : nullptr;
            const bool useCrop = crop != nullptr && crop->width != 0 && crop->height != 0;
            const Box ourCrop = useCrop ? Clipped(InPoints(*crop, unit), ourMedia) : ourMedia;
            for (int32_t kind = kCropBox; kind <= kArtBox; ++kind) {
                if (!page.HasBox(kind) || expected.boxes.count(kNames[kind]) == 0) continue;
                const KvelObj::Rectangle* box = page.GetBox(kind);
                if (box->width == 0 || box->height == 0) continue;
                const Box ours = kind == kCropBox ? ourCrop : Clipped(InPoints(*box, unit), ourCrop);
                EXPECT_TRUE(Near(ours, expected.boxes.at(kNames[kind])))
                    << file << " page " << number << " " << kNames[kind] << " " << Show(ours) << " pdfinfo "
                    << Show(expected.boxes.at(kNames[kind]));
                ++boxesCompared;
            }
            ++pagesCompared;
            if (!haveQpdf) continue;
            // Text notes in order, each at least 15 pt square, left and top
            // edges kept.
            std::vector<Box> ours;
            for (auto note = page.NotesBegin(); note != page.NotesEnd(); ++note)
                ours.push_back(InPoints(note->fRectangle, unit));
            std::vector<Box> theirs = expected.notes;
            for (Box& box : theirs) {
                box.right = std::max(box.right, box.left + 15);
                box.bottom = std::min(box.bottom, box.top - 15);
            }
            ASSERT_EQ(ours.size(), theirs.size()) << file << " page " << number;
            for (size_t i = 0; i < ours.size(); ++i) {
                EXPECT_TRUE(Near(ours[i], theirs[i]))
                    << file << " page " << number << " note " << i << " " << Show(ours[i]) << " qpdf " << Show(theirs[i]);
                ++notesCompared;
            }
        }
    }
    EXPECT_GT(pagesCompared, 0);
    RecordProperty("pages", pagesCompared);
    RecordProperty("boxes", boxesCompared);
    RecordProperty("notes", notesCompared);
}
