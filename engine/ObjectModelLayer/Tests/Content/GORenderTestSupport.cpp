/*
 * Writes the pages of a PDF back through the content writer and measures whether the saved file
 * still renders as before. WriteBackPages returns the 1-based numbers of the pages it wrote, and
 * CompareSavedPages takes that list, renders both files through RenderPage and ReadPnm, and counts
 * pixels with DifferingPixels. RenderPeer and Agreement form a second route for images of
 * different renderers, where a small shift or colour difference must not count. State passes
 * between the steps through image files under the caller's prefix or scratch folder, so two runs
 * at once need separate folders.
 */
#include "GORenderTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GADocSaveParams.h"
#include "GAStream.h"
#include "GODocument.h"
#include "GOContent.h"
#include "GOContentParser.h"
#include "GOContextScope.h"
#include "GOForm.h"
#include "GOXObjectResource.h"
#include "GOMarkedContainer.h"
#include "GOMarkedContainerContent.h"
#include "GOPage.h"
#include "GException.h"
#include "GSharedObject.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace gorendertest {

namespace {

// The next header field of a PNM file, past white space and comments.
bool HeaderField(std::istream& in, std::string& out) {
    // A field that begins with # takes the rest of its line with it, then the search goes on. A
    // successful extraction holds at least one character, so out[0] can be read.
    for (;;) {
        if (!(in >> out)) return false;
        if (out[0] != '#') return true;
        std::string rest;
        std::getline(in, rest);
    }
}

// The whole field must be a number from 0 to 2^30: "12a" stops strtol before the end and is
// refused. The upper bound keeps the narrowing to int32_t exact.
bool HeaderNumber(std::istream& in, int32_t& out) {
    std::string field;
    if (!HeaderField(in, field)) return false;
    char* end = nullptr;
    const long v = std::strtol(field.c_str(), &end, 10);
    if (*end != 0 || v < 0 || v > (1 << 30)) return false;
    out = static_cast<int32_t>(v);
    return true;
}

// The header of a PAM file (after "P7"): WIDTH, HEIGHT, DEPTH and MAXVAL
// up to ENDHDR; false when it is not one of 8-bit samples.
bool ReadPamHeader(std::istream& in, Pnm& out) {
    // Starts at 0 so that a header without MAXVAL fails the test at ENDHDR. The keys may come in
    // whatever order.
    int32_t maxval = 0;
    for (std::string key; HeaderField(in, key);) {
        if (key == "ENDHDR") return maxval == 255 && out.width > 0 && out.height > 0 && out.depth > 0;
        bool read = true;
        if (key == "WIDTH") read = HeaderNumber(in, out.width);
        else if (key == "HEIGHT") read = HeaderNumber(in, out.height);
        else if (key == "DEPTH") read = HeaderNumber(in, out.depth);
        else if (key == "MAXVAL") read = HeaderNumber(in, maxval);
        else if (key == "TUPLTYPE") read = HeaderField(in, key);
        else return false;
        if (!read) return false;
    }
    // The stream ended before ENDHDR.
    return false;
}

}  // namespace

// Takes P5, P6 and P7 with a maximum of 255, one byte per sample. On false the fields of out may
// already be partly filled, so callers must not use them.
bool ReadPnm(const std::string& path, Pnm& out) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    if (!(in >> magic)) return false;
    if (magic == "P7") {
        if (!ReadPamHeader(in, out)) return false;
    } else {
        int32_t maxval = 0;
        if (magic != "P5" && magic != "P6") return false;
        if (!HeaderNumber(in, out.width) || !HeaderNumber(in, out.height) || !HeaderNumber(in, maxval) ||
            maxval != 255)
            return false;
        out.depth = magic == "P5" ? 1 : 3;
    }
    // Extraction stops in front of the white space that ends the header. Exactly one byte of it is
    // dropped, since the next byte is a sample even if its value looks like a space.
    in.get();
    // The cast comes first so that the product is formed in size_t: 1275 × 1650 × 3 gives 6311250
    // bytes.
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * out.depth);
    in.read(reinterpret_cast<char*>(out.pixels.data()), static_cast<std::streamsize>(out.pixels.size()));
    // A truncated file fails here, while bytes after the samples are not looked at.
    return in.gcount() == static_cast<std::streamsize>(out.pixels.size());
}

// The three command lines switch antialiasing off, so that edges do not depend on how each
// renderer smooths them. False means no image, be it from a tool that failed or from a mode the
// peer lacks.
bool RenderPeer(Peer peer, const std::string& pdf, int32_t number, int32_t dpi, bool cmyk, const std::string& prefix,
                Pnm& out) {
    const std::string n = std::to_string(number);
    const std::string r = std::to_string(dpi);
    std::vector<std::string> args;
    std::string file;
    switch (peer) {
        case Peer::kGhostscript:
            file = prefix + (cmyk ? ".pam" : ".ppm");
            args = {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-dGraphicsAlphaBits=1", "-dTextAlphaBits=1",
                    "-dUseCropBox", "-dShowAnnots=false", cmyk ? "-sDEVICE=pamcmyk32" : "-sDEVICE=ppmraw",
                    "-r" + r, "-dFirstPage=" + n, "-dLastPage=" + n, "-sOutputFile=" + file, pdf};
            break;
        case Peer::kPdftoppm:
            if (cmyk) return false;
            file = prefix + ".ppm";
            // pdftoppm adds .ppm to the prefix itself, so it is given the prefix and not the file
            // name.
            args = {"pdftoppm", "-aa", "no", "-aaVector", "no", "-cropbox", "-hide-annotations", "-r", r,
                    "-f", n, "-l", n, "-singlefile", pdf, prefix};
            break;
        case Peer::kMutool:
            file = prefix + (cmyk ? ".pam" : ".ppm");
            args = {"mutool", "draw", "-q", "-A", "0", "-r", r, "-c", cmyk ? "cmyk" : "rgb", "-o", file, pdf, n};
            break;
    }
    // An image left from an earlier call would otherwise be read as this one's if the tool
    // reported success without writing.
    std::remove(file.c_str());
    if (ovtest::RunTool(args) != 0) return false;
    return ReadPnm(file, out);
}

namespace {

// The share of the pixels of `a` that `b` holds within `tolerance` on
// every channel somewhere in their 3 × 3 neighbourhood, over the area both
// cover.
double OneWayAgreement(const Pnm& a, const Pnm& b, int32_t tolerance) {
    const int32_t w = std::min(a.width, b.width);
    const int32_t h = std::min(a.height, b.height);
    const int32_t d = a.depth;
    int64_t agree = 0;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // Each image is indexed with its own width, as the rows may differ in length even
            // though the loops cover the common area. The depth of `a` serves for both, which
            // Agreement has checked.
            const uint8_t* p = &a.pixels[(static_cast<size_t>(y) * a.width + x) * d];
            bool found = false;
            for (int32_t dy = -1; dy <= 1 && !found; ++dy) {
                for (int32_t dx = -1; dx <= 1 && !found; ++dx) {
                    const int32_t qx = x + dx;
                    const int32_t qy = y + dy;
                    if (qx < 0 || qy < 0 || qx >= w || qy >= h) continue;
                    const uint8_t* q = &b.pixels[(static_cast<size_t>(qy) * b.width + qx) * d];
                    // Assumed to match until a channel says otherwise. With a tolerance of 10,
                    // (100, 100, 100) against (105, 95, 111) fails on the last channel, and the
                    // search moves to the next neighbour.
                    found = true;
                    for (int32_t k = 0; k < d && found; ++k) found = std::abs(int32_t(p[k]) - int32_t(q[k])) <= tolerance;
                }
            }
            if (found) ++agree;
        }
    }
    return w > 0 && h > 0 ? static_cast<double>(agree) / (static_cast<double>(w) * h) : 0;
}

}  // namespace

// Sizes may differ by one pixel, as renderers can round a page's size differently: widths of 1275
// and 1276 are compared over 1275. A larger gap or another depth gives 0, the worst score.
double Agreement(const Pnm& a, const Pnm& b, int32_t tolerance) {
    if (a.depth != b.depth || a.depth <= 0 || std::abs(a.width - b.width) > 1 || std::abs(a.height - b.height) > 1)
        return 0;
    // One direction alone can miss a loss. If `b` has a thin black line that `a` lacks, the white
    // pixels of `a` still find white beside it and score 1; the line's pixels in `b` find no black
    // in `a` and lower the other share.
    return std::min(OneWayAgreement(a, b, tolerance), OneWayAgreement(b, a, tolerance));
}

// Renders at 150 dpi, so a page of 8.5 by 11 inches becomes 1275 × 1650 pixels. The command has no
// -q, because RenderingVaries depends on the warnings in `messages`.
bool RenderPage(const std::string& pdf, int32_t number, const std::string& prefix, Pnm& out, std::string* messages) {
    const std::string n = std::to_string(number);
    ovtest::ToolStreams streams;
    if (messages) {
        // With -singlefile and a prefix the image goes to a file, so the
        // standard output carries nothing but the error stream.
        streams.output = prefix + ".messages";
        streams.errorsToOutput = true;
    }
    const int status = ovtest::RunTool({"pdftoppm", "-r", "150", "-f", n, "-l", n, "-singlefile", pdf, prefix}, streams);
    // Read before the status is judged, so the caller gets the messages of a failed run too.
    if (messages) *messages = ovtest::ReadFileBytes(streams.output);
    if (status != 0) return false;
    return ReadPnm(prefix + ".ppm", out);
}

bool RenderingVaries(const std::string& messages) {
    // For an unembedded CID font with an identity encoding pdftoppm maps
    // codes to glyphs of its substitute through memory it never set, so
    // two renderings of one page can differ in a few hundred pixels.
    return messages.find("non-embedded font using identity encoding") != std::string::npos;
}

// Returns the lines the installed tools print beyond their usual chatter. Exit statuses are not
// consulted, and a missing tool adds nothing, so an empty result can also mean that neither tool
// was there.
std::string RendererComplaints(const std::string& pdf) {
    std::string all, output;
    const auto keep = [&all](const std::string& text, const std::vector<std::string>& chatter) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            bool said = false;
            // rfind with position 0 tests the start of the line alone, so a complaint that
            // mentions a chatter phrase further on is kept.
            for (const std::string& prefix : chatter) said = said || line.rfind(prefix, 0) == 0;
            if (!said && !line.empty()) all += line + "\n";
        }
    };
    // Not quiet: Ghostscript's quiet mode also silences what it repaired.
    if (ovtest::HaveTool("gs")) {
        ovtest::RunToolCapture({"gs", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=nullpage", pdf}, output);
        keep(output, {"GPL Ghostscript", "Copyright (C)", "This software is supplied", "see the file COPYING",
                      "Processing pages", "Page "});
    }
    if (ovtest::HaveTool("mutool")) {
        ovtest::RunToolCapture({"mutool", "draw", "-q", "-o", "/dev/null", "-F", "pam", pdf}, output);
        keep(output, {"warning: ICC support is not available"});
    }
    return all;
}

// Returns -1 when the images have different shapes, which callers must tell apart from a count.
int64_t DifferingPixels(const Pnm& a, const Pnm& b) {
    if (a.width != b.width || a.height != b.height || a.depth != b.depth || a.pixels.size() != b.pixels.size())
        return -1;
    // Most pages render alike to the byte: one comparison settles them, and
    // the others are compared through plain pointers, since a pixel loop
    // over vector iterators, unoptimised under the sanitizers, took most of
    // the render tests' time.
    if (a.pixels.empty() || std::memcmp(a.pixels.data(), b.pixels.data(), a.pixels.size()) == 0) return 0;
    int64_t differing = 0;
    const size_t depth = static_cast<size_t>(a.depth);
    const unsigned char* pa = a.pixels.data();
    const unsigned char* pb = b.pixels.data();
    for (size_t at = 0; at + depth <= a.pixels.size(); at += depth)
        for (size_t k = 0; k < depth; ++k)
            if (pa[at + k] != pb[at + k]) {
                // Leaving at the first unequal channel counts a pixel once, however many of its
                // channels differ.
                ++differing;
                break;
            }
    return differing;
}

// Returns how many pages were rendered from both files and compared, including those that differ.
// Findings are appended to `problems`, so earlier entries stay; callers check the count as well,
// since skipped pages leave no entry.
int32_t CompareSavedPages(const std::string& original, const std::string& saved, const std::vector<int32_t>& written,
                          const std::string& scratch, std::vector<std::string>& problems,
                          const AllowedDifference& allowed) {
    if (written.empty()) return 0;  // nothing was saved
    // qpdf: 0 clean, 3 warnings, 2 errors.
    const int before = ovtest::RunTool({"qpdf", "--check", original});
    // Errors count against the saved file only if the original had none; warnings, status 3, pass.
    if (ovtest::RunTool({"qpdf", "--check", saved}) == 2 && before != 2)
        problems.push_back(original + ": qpdf finds errors in the saved file");
    // Without a slash find_last_of gives npos, and adding 1 wraps to 0, which keeps the whole
    // name.
    const std::string file = original.substr(original.find_last_of('/') + 1);
    int32_t rendered = 0;
    for (int32_t number : written) {
        const std::string n = std::to_string(number);
        Pnm was, is;
        std::string messages;
        // An original that does not render offers nothing to compare with, so the page is skipped
        // and not counted.
        if (!RenderPage(original, number, scratch + "/before", was, &messages)) continue;
        if (RenderingVaries(messages)) {
            std::printf("%s %s: not compared (its rendering varies from run to run)\n", file.c_str(), n.c_str());
            continue;
        }
        if (!RenderPage(saved, number, scratch + "/after", is)) {
            problems.push_back(original + " page " + n + ": the saved page does not render");
            continue;
        }
        ++rendered;
        const int64_t differing = DifferingPixels(was, is);
        std::string why;
        // The key is file name and page, such as "a.pdf 1". The callback returns the highest count
        // accepted and may set a reason, which is printed even when the page passes.
        const int64_t most = allowed(file + " " + n, why);
        if (!why.empty())
            std::printf("%s %s: %lld pixels differ (%s)\n", file.c_str(), n.c_str(), static_cast<long long>(differing),
                        why.c_str());
        // A negative count means the image changed its shape, which no allowance excuses.
        if (differing < 0 || differing > most)
            problems.push_back(original + " page " + n + ": renders differently (" + std::to_string(differing) +
                               " pixels" + (why.empty() ? "" : ", more than its listed difference") + ")");
    }
    return rendered;
}

// An empty result means that no usable file was saved, so callers must look at the list before
// opening `saved`. GException is caught at three levels: a page that cannot be fetched ends the
// loop, a page that fails is passed over, and a failure to open or save empties the list.
std::vector<int32_t> WriteBackPages(const std::string& file, const std::string& saved,
                                    const std::function<bool(GOPage& page, GOContent& content)>& edit,
                                    const std::function<void()>& written) {
    std::vector<int32_t> numbers;
    try {
        GODocument document{GPathName(GString(file.c_str(), GUTF8Encoding::Instance()))};
        GOContextScope documentScope(&document);
        const int32_t count = document.GetPageCount();
        for (int32_t index = 0; index < count; ++index) {
            GSharedObject<GOPage> page;
            try {
                page = document.GetPage(index);
            } catch (const GException&) {
                break;  // a page tree whose count overstates its pages ends here
            }
            try {
                GOContextScope pageScope(page.Get());
                GOContent* content = page ? page->GetContent() : nullptr;
                // The order matters: `edit` sees just complete contents, and WriteContent runs
                // after it so that its changes are written. An `edit` returning false leaves the
                // page out of the list.
                if (!IsComplete(content) || !edit(*page, *content) || !page->WriteContent(true)) continue;
                // Stored from 1, as the command-line tools count pages.
                numbers.push_back(index + 1);
                if (written) written();
            } catch (const GException&) {
                // A page that could not be written keeps its content.
            }
        }
        if (!numbers.empty()) SaveDocument(document, saved);
    } catch (const GException&) {
        numbers.clear();  // files the reader refuses are the reader tests' business
    }
    return numbers;
}

void SaveDocument(GODocument& document, const std::string& path) {
    document.GetGADoc().Save(GADocSaveParams(0, GPathName(GString(path.c_str(), GUTF8Encoding::Instance())), 0, 0));
}

// The decoded streams are appended in the order collected, with no byte added between them.
std::string PageContentBytes(GOPage& page) {
    GTable<GAStream> streams;
    page.CollectContentStreams(streams);
    std::string all;
    for (int32_t i = 0; i < streams.Count(); ++i) {
        GBuffer data;
        streams[i].GetData(data);
        all.append(reinterpret_cast<const char*>(data.Data()), static_cast<size_t>(data.Length()));
    }
    return all;
}

// Accepts null, so the result of GetContent can be passed directly. Content from which the parser
// skipped an element is refused, because writing it back could drop that element.
bool IsComplete(GOContent* content) {
    return content && content->IsLoaded() && !content->HasProblemCode(GOContentParser::kProblemElementSkipped);
}

// Visits a content before those nested in it, but not in painting order, since the last one added
// is taken first: with forms A and B, where A holds C, the order is root, B, A, C. The list holds
// bare pointers, so `visit` must not destroy contents still waiting.
void ForEachContent(GOContent& content, const std::function<void(GOContent&)>& visit) {
    // A work list: contents nest as deep as files make them.
    std::vector<GOContent*> pending(1, &content);
    std::vector<const void*> formsSeen;
    while (!pending.empty()) {
        GOContent* current = pending.back();
        pending.pop_back();
        visit(*current);
        // The children are read after the visit, so objects that `visit` added or removed are
        // taken into account.
        for (int32_t i = 0; i < current->GetCount(); ++i) {
            GOContentObject* child = current->GetAt(i);
            GOContent* inner = nullptr;
            if (child->GetTypeSet().Intersects(GOTypeSet(GOForm::kKind))) {
                GOForm* form = static_cast<GOForm*>(child);
                // A form painting itself is entered once.
                const void* stream = form->GetResource() ? form->GetResource()->GetObject().GetObjectImp() : nullptr;
                bool seen = false;
                // The stream's identity is compared, not the form object, so a form painted from
                // several places is also visited once.
                for (const void* s : formsSeen) seen = seen || s == stream;
                if (seen) continue;
                formsSeen.push_back(stream);
                inner = form->GetContent();
                if (!IsComplete(inner)) continue;
            } else if (child->GetTypeSet().Intersects(GOTypeSet(GOMarkedContainer::kKind))) {
                // Marked content is not tested for completeness as a form's content is; only null
                // is left out.
                inner = static_cast<GOMarkedContainer*>(child)->GetMarkedContent();
            }
            if (inner) pending.push_back(inner);
        }
    }
}

}  // namespace gorendertest
