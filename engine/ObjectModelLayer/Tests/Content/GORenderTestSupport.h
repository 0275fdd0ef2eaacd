#pragma once
// What the tests that write pages back and compare renderings share:
// reading the images pdftoppm writes, rendering one page of a file, saving
// a document of the model, and walking the contents a page holds.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GOContent;
class GODocument;
class GOPage;

namespace gorendertest {

// A binary PGM or PPM as pdftoppm writes it, or a PAM of 8-bit samples
// (CMYK as the peers write it: depth 4).
struct Pnm {
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;  // bytes per pixel
    std::vector<uint8_t> pixels;
};
bool ReadPnm(const std::string& path, Pnm& out);

// The renderers a rendering is compared with.
enum class Peer { kGhostscript, kPdftoppm, kMutool };

// Page `number` (from 1) of `pdf` as the peer renders it at `dpi`, in CMYK
// or RGB: the crop box, without anti-aliasing, annotations hidden (the
// third peer draws them; compare it on pages without annotations).
// `prefix` names the files the call may write. False when the peer fails
// or cannot render the colour space (pdftoppm has no CMYK).
bool RenderPeer(Peer peer, const std::string& pdf, int32_t number, int32_t dpi, bool cmyk, const std::string& prefix,
                Pnm& out);

// The share of pixels on which two renderings agree: a pixel agrees when
// the other's 3 × 3 neighbourhood holds one within `tolerance` on every
// channel; taken both ways, the lower counts. Renderings whose sizes
// differ by more than a pixel, or of different depths, agree nowhere (0).
double Agreement(const Pnm& a, const Pnm& b, int32_t tolerance = 8);

// Page `number` (from 1) of `pdf` at 150 dpi, as pdftoppm renders it; what
// it reports on its error stream goes to `messages` when one is given.
bool RenderPage(const std::string& pdf, int32_t number, const std::string& prefix, Pnm& out,
                std::string* messages = nullptr);

// Whether pdftoppm's `messages` say that its rendering of the page is not
// reproducible, so that no pixel comparison can hold.
bool RenderingVaries(const std::string& messages);

// What Ghostscript and MuPDF (those installed) say on drawing every page of
// `pdf`: empty when neither finds fault with the file. MuPDF's note that its
// build has no colour management is not about the file and is left out.
std::string RendererComplaints(const std::string& pdf);

// The number of pixels in which two renderings differ; -1 when they differ
// in size or depth.
int64_t DifferingPixels(const Pnm& a, const Pnm& b);

// How many pixels the written-back page `name` ("file.pdf 3") may render
// differently from the original, with the reason in `why`: the sub-pixel
// differences and open write-back faults the content writer's render test
// lists. 0 (and `why` left empty) for every other page.
int64_t AllowedDifferingPixels(const std::string& name, std::string& why);
using AllowedDifference = std::function<int64_t(const std::string& name, std::string& why)>;

// Checks a saved document against its original: qpdf finds no error in it
// that it does not find in the original, and every page of `written`
// renders to the pixels of the original page, within what `allowed`
// grants; a page whose rendering varies is not compared. What is wrong is appended to `problems`; answers how many pages
// were rendered. `scratch` is a folder for the renderings. Nothing is
// checked when no page was written.
int32_t CompareSavedPages(const std::string& original, const std::string& saved, const std::vector<int32_t>& written,
                          const std::string& scratch, std::vector<std::string>& problems,
                          const AllowedDifference& allowed = AllowedDifferingPixels);

// Opens `file` and hands each page read completely to `edit`, inside the
// document's and the page's context scopes; a page for which `edit`
// answers true is written back (compressed), and `written` is called after
// each page written. When any page was written the document is saved in
// full under `saved`. Answers the numbers (from 1) of the pages written:
// none when the file does not open or no page was written. A page that
// cannot be written keeps its content.
std::vector<int32_t> WriteBackPages(const std::string& file, const std::string& saved,
                                    const std::function<bool(GOPage& page, GOContent& content)>& edit,
                                    const std::function<void()>& written = nullptr);

// Saves the document in full under `path`.
void SaveDocument(GODocument& document, const std::string& path);

// The decoded bytes of the page's content streams, one after the other.
std::string PageContentBytes(GOPage& page);

// A content the writer may write back: read completely, nothing passed over.
bool IsComplete(GOContent* content);

// Calls `visit` for `content` and every content below it that is read
// completely: those of marked containers and of forms (parsed on the way,
// so inside the page's context scope; each form stream once).
void ForEachContent(GOContent& content, const std::function<void(GOContent&)>& visit);

}  // namespace gorendertest
