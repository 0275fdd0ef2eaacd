// Every page of the corpus through the content parser (under the sanitizers
// in CI), as a tree and in one pass: a parse either completes or ends in the
// engine's own exception, never a crash, a hang or unbounded memory, and
// both ways end alike. Independent oracles: pikepdf's own content-stream
// parser finds the pages, counts their shown strings (a page we parse
// completely must give text elements exactly when pikepdf finds text shown
// outside clipping modes), and lists their XObject placements and inline
// images in order, which the tree must hold in the same order with the same
// image bytes; mutool's structured text gives the glyph origins, which the
// texts of simple fonts on unrotated pages must meet within 0.01 pt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <typeinfo>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GAException.h"
#include "GANumber.h"
#include "GException.h"
#include "GOContent.h"
#include "GOContentParser.h"
#include "GOPageContent.h"
#include "GOResourceManager.h"
#include "GODefaultExHandler.h"
#include "GOException.h"
#include "GOInlineImage.h"
#include "GOPage.h"
#include "GOProcessOnceContent.h"
#include "GOProcessingStrategy.h"
#include "GOSimpleFontResource.h"
#include "GOLexerTestSupport.h"
#include "GOText.h"
#include "GOTextIterator.h"
#include "GOType3FontResource.h"
#include "GOVDefault.h"
#include "GOXObject.h"
#include "GOXObjectResource.h"
#include "GOTextTestSupport.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

// Output lines, tab-separated: "P file pageindex pageobject shown rotate
// x0 y0 x1 y1" (shown: strings shown, 0 when the page shows text only in
// the clip-only mode 7, -1 when pikepdf fails; the box is the crop box
// within the media box), then one "E file pageobject X objectnumber" or
// "E file pageobject I hexdata" per XObject placement and inline image.
const char* const kParserCorpusScript = R"PY(
import sys
try:
    import pikepdf
except ImportError:
    sys.exit(77)
out = open(sys.argv[1], 'w')
def inherited(obj, key):
    for _ in range(32):
        if obj is None:
            return None
        if key in obj:
            return obj[key]
        obj = obj.get('/Parent')
    return None
for path in sys.argv[2:]:
    try:
        pdf = pikepdf.open(path)
    except Exception:
        continue
    for index, page in enumerate(pdf.pages):
        num = page.obj.objgen[0]
        if num <= 0:
            continue
        shown = 0
        elements = []
        try:
            resources = inherited(page.obj, '/Resources')
            xobjects = resources.get('/XObject') if resources is not None else None
            mode = [0]
            stack = []
            for item in pikepdf.parse_content_stream(page):
                if isinstance(item, pikepdf.ContentStreamInlineImage):
                    elements.append('I\t' + bytes(item.iimage._data.unparse()).hex())
                    continue
                operands, op = item
                o = str(op)
                if o == 'q': stack.append(mode[0])
                elif o == 'Q' and stack: mode[0] = stack.pop()
                elif o == 'Tr' and operands: mode[0] = int(operands[0])
                elif o in ('Tj', 'TJ', "'", '"') and mode[0] != 7:
                    shown += 1
                elif o == 'Do' and operands:
                    target = xobjects.get(str(operands[0])) if xobjects is not None else None
                    # An XObject entry that is no stream places nothing.
                    if target is None or isinstance(target, pikepdf.Stream):
                        elements.append('X\t%d' % (target.objgen[0] if target is not None else 0))
        except Exception:
            shown = -1
            elements = []
        try:
            rotate = int(inherited(page.obj, '/Rotate') or 0)
            media = [float(v) for v in page.mediabox]
            crop = [float(v) for v in page.cropbox]
            box = [max(min(media[0], media[2]), min(crop[0], crop[2])), max(min(media[1], media[3]), min(crop[1], crop[3])),
                   min(max(media[0], media[2]), max(crop[0], crop[2])), min(max(media[1], media[3]), max(crop[1], crop[3]))]
        except Exception:
            rotate, box = -1, [0, 0, 0, 0]
        out.write('P\t%s\t%d\t%d\t%d\t%d\t%r\t%r\t%r\t%r\n' % ((path, index, num, shown, rotate) + tuple(box)))
        for e in elements:
            out.write('E\t%s\t%d\t%s\n' % (path, num, e))
)PY";

struct ParserCorpusPageInfo {
    int32_t index;
    int32_t number;
    int32_t shown;
    int32_t rotate;
    double box[4];
    std::vector<std::string> elements;  // "X number" and "I hex", in order
};

// mutool's glyph origins of every page of a file, in device space (y down
// from the top of the page box); none for a file mutool reads by a
// workaround.
std::vector<std::vector<std::pair<double, double>>> ParserCorpusStext(const std::string& file) {
    std::vector<std::vector<std::pair<double, double>>> pages;
    ovtest::ScratchDir scratch;
    ovtest::ToolStreams streams;
    streams.output = scratch.File("stext");
    streams.errorsToOutput = true;
    if (ovtest::RunTool({"mutool", "draw", "-F", "stext", "-o", "-", file}, streams) != 0) return pages;
    const std::string xml = ovtest::ReadFileBytes(streams.output);
    // A file that mutool reads by a workaround of its own (a font taken for
    // another kind than it says) is no oracle.
    if (xml.find("warning: workaround") != std::string::npos) return pages;
    // Read by hand: a regular expression over the whole text, unoptimised
    // under the sanitizers, took most of the test's time.
    auto attribute = [&xml](size_t from, size_t end, const char* name, double& value) {
        const size_t at = xml.find(name, from);
        if (at == std::string::npos || at >= end) return false;
        const size_t start = at + std::strlen(name);
        const size_t stop = xml.find('"', start);
        if (stop == std::string::npos || stop > end || stop == start) return false;
        value = std::strtod(xml.c_str() + start, nullptr);
        return true;
    };
    for (size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
        if (xml.compare(at, 6, "<page ") == 0) {
            pages.emplace_back();
            continue;
        }
        if (xml.compare(at, 6, "<char ") != 0 || pages.empty()) continue;
        const size_t end = xml.find('>', at);
        if (end == std::string::npos) break;
        double x = 0, y = 0;
        if (attribute(at, end, " x=\"", x) && attribute(at, end, " y=\"", y)) pages.back().push_back({x, y});
    }
    return pages;
}

// Whether the font's widths are whole units: mutool keeps widths as whole
// numbers, so its placement differs where a font gives fractions.
bool ParserCorpusWholeWidths(GOFontResource* font) {
    try {
        const GAObject& object = font->GetObject();
        if (object.GetType() != kGADict) return false;
        GAObject widths;
        GADict(object).Get(widths, GName("Widths"));
        if (widths.GetType() != kGAArray) return true;
        const GAArray array(widths);
        for (int32_t i = 0; i < array.GetCount(); ++i) {
            GAObject item;
            array.Get(item, i);
            if (item.GetType() != kGANumber) return false;
            const double v = GANumber(item).GetValue();
            if (v != std::floor(v)) return false;
        }
        return true;
    } catch (const GException&) {
        return false;
    }
}

// The visitor of one-pass parses: it asks for nothing below the objects.
class ParserCorpusCounter : public GOVDefault {
public:
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

private:
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
};

class ParserCorpusPage : public GOPageContent {
public:
    ParserCorpusPage() : GOPageContent(nullptr) {}
    ParserCorpusPage(const ParserCorpusPage& other, GOCloneStrategy& strategy) : GOPageContent(other, strategy) {}
    GOObject* Clone(GOCloneStrategy& strategy) const override { return new ParserCorpusPage(*this, strategy); }
};

// A one-pass content that counts what it is handed.
class ParserCorpusOnce : public GOProcessOnceContent {
public:
    using GOProcessOnceContent::GOProcessOnceContent;
    void Append(GOContentObject* child) override {
        ++appended;
        GOProcessOnceContent::Append(child);
    }
    int32_t appended = 0;
};

class GOContentParserCorpusTest : public gotexttest::TextTest {};

TEST_F(GOContentParserCorpusTest, EveryPageParsesOrFailsCleanly) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "corpus not present";
    if (!ovtest::HaveTool("/usr/bin/python3")) GTEST_SKIP() << "python3 missing";
    ovtest::ScratchDir dir;
    std::ofstream(dir.File("pages.py")) << kParserCorpusScript;
    std::vector<std::string> args = {"/usr/bin/python3", dir.File("pages.py"), dir.File("pages.txt")};
    args.insert(args.end(), files.begin(), files.end());
    const int rc = ovtest::RunTool(args);
    if (rc == 77) GTEST_SKIP() << "pikepdf missing";
    ASSERT_EQ(0, rc);
    std::map<std::string, std::vector<ParserCorpusPageInfo>> pages;
    {
        std::ifstream in(dir.File("pages.txt"));
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> f;
            std::istringstream fields(line);
            for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
            if (f.size() == 10 && f[0] == "P") {
                ParserCorpusPageInfo info{std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4]), std::stoi(f[5]),
                                          {std::stod(f[6]), std::stod(f[7]), std::stod(f[8]), std::stod(f[9])},
                                          {}};
                pages[f[1]].push_back(info);
            } else if (f.size() == 5 && f[0] == "E" && !pages[f[1]].empty()) {
                pages[f[1]].back().elements.push_back(f[3] + " " + f[4]);
            }
        }
    }
    const bool haveMutool = ovtest::HaveTool("mutool");
    int32_t parsed = 0, failed = 0, notLoaded = 0, withText = 0;
    size_t elementsCompared = 0, glyphsCompared = 0, glyphPages = 0;
    std::map<int32_t, int32_t> failures;
    for (const auto& entry : pages) {
        GADoc doc;
        try {
            doc = GADoc(GPathName(GString(entry.first.c_str(), GUTF8Encoding::Instance())), GBuffer(), 0);
        } catch (const GException&) {
            continue;  // files our reader refuses are the reader tests' business
        }
        std::vector<std::vector<std::pair<double, double>>> stext;
        bool stextRead = false;
        for (const auto& info : entry.second) {
            const std::pair<int32_t, int32_t> page(info.number, info.shown);
            SCOPED_TRACE(entry.first + " page object " + std::to_string(page.first));
            GTable<GAStream> streams;
            GADict resources;
            try {
                GAObject object;
                doc.GetObject(object, page.first);
                if (object.GetType() != kGADict) continue;
                GADict dict(object);
                GAObject contents;
                dict.Get(contents, GName("Contents"));
                if (contents.GetType() == kGAStream) {
                    streams.Append(GAStream(contents));
                } else if (contents.GetType() == kGAArray) {
                    GAArray array(contents);
                    for (int32_t i = 0; i < array.GetCount(); ++i) {
                        GAObject item;
                        array.Get(item, i);
                        if (item.GetType() == kGAStream) streams.Append(GAStream(item));
                    }
                }
                // Resources, inherited through at most 32 parents.
                GADict node = dict;
                for (int32_t depth = 0; depth < 32 && node.IsValid(); ++depth) {
                    GAObject value;
                    node.Get(value, GName("Resources"));
                    if (value.GetType() == kGADict) {
                        resources = GADict(value);
                        break;
                    }
                    GAObject parent;
                    node.Get(parent, GName("Parent"));
                    node = parent.GetType() == kGADict ? GADict(parent) : GADict();
                }
            } catch (const GException&) {
                continue;
            }
            // The manager names only resources the object factory has made;
            // the page's fonts are made here as the content's owner would.
            try {
                GAObject fonts;
                if (resources.IsValid()) resources.Get(fonts, GName("Font"));
                if (fonts.GetType() == kGADict) {
                    GADictIterator it{GADict(fonts)};
                    GName key("");
                    GAObject font;
                    while (it.Next(key, font))
                        if (font.GetType() == kGADict) fFactory->CreateFontResource(GADict(font));
                }
            } catch (const GException&) {
            }
            std::unique_ptr<GOResourceManager> manager(resources.IsValid() ? new GOResourceManager(resources)
                                                                          : new GOResourceManager(doc));
            ParserCorpusPage content;
            int32_t treeFailure = 0;
            {
                GOContentParser parser;
                try {
                    parser.Parse(streams, manager.get(), content);
                } catch (const GOException& e) {
                    treeFailure = e.GetID();
                } catch (const GException& e) {
                    ADD_FAILURE() << "not the parser's own exception: " << typeid(e).name();
                    continue;
                }
            }
            // The same page in one pass ends alike and hands over every
            // object the tree holds at its top.
            {
                GOPage owner;
                ParserCorpusCounter counter;
                ParserCorpusOnce once(&owner, counter);
                int32_t onceFailure = 0;
                GOContentParser parser;
                try {
                    parser.Parse(streams, manager.get(), once);
                } catch (const GOException& e) {
                    onceFailure = e.GetID();
                }
                EXPECT_EQ(treeFailure, onceFailure);
                EXPECT_EQ(content.GetCount(), once.appended);
                EXPECT_EQ(content.IsLoaded(), once.IsLoaded());
            }
            if (treeFailure != 0) {
                ++failed;
                ++failures[treeFailure];
                std::printf("%s page object %d: %d\n", entry.first.c_str(), page.first, treeFailure);
                EXPECT_FALSE(content.IsLoaded());
                continue;
            }
            ++parsed;
            if (!content.IsLoaded()) ++notLoaded;
            const std::vector<GOContentObject*> all = gotexttest::AllObjects(content);
            int32_t texts = 0;
            bool simpleFontsOnly = true;
            std::vector<std::string> elements;
            std::vector<GOInlineImage*> inlineImages;  // beside their "I" entries
            for (GOContentObject* object : all) {
                if (auto* text = dynamic_cast<GOText*>(object)) {
                    ++texts;
                    GOFontResource* font = text->GetFont();
                    if (!font || !dynamic_cast<GOSimpleFontResource*>(font) ||
                        dynamic_cast<GOType3FontResource*>(font) || !ParserCorpusWholeWidths(font))
                        simpleFontsOnly = false;
                } else if (auto* inlineImage = dynamic_cast<GOInlineImage*>(object)) {
                    elements.push_back("I " + golexertest::Hex(inlineImage->GetData()));
                    inlineImages.push_back(inlineImage);
                } else if (auto* xobject = dynamic_cast<GOXObject*>(object)) {
                    GOXObjectResource* resource = xobject->GetResource();
                    elements.push_back("X " + std::to_string(resource ? resource->GetObject().GetObjectNumber() : 0));
                }
            }
            if (texts > 0) ++withText;
            if (page.second < 0 || !content.IsLoaded()) continue;
            EXPECT_EQ(page.second > 0, texts > 0) << page.second << " shown strings, " << texts << " texts";
            // pikepdf ends inline data at the first "EI" that stands alone; we
            // go on past one while the bytes before it are too few for the
            // image, so there ours run on through that "EI".
            std::vector<std::string> expected = info.elements;
            for (size_t i = 0, image = 0; i < expected.size() && i < elements.size(); ++i) {
                if (elements[i][0] != 'I') continue;
                GOInlineImage* ours = inlineImages[image++];
                const std::string theirs = expected[i].substr(2);
                // pikepdf keeps the blank before "EI" in the data; we leave it
                // out where the data are whole without it.
                if (theirs.size() >= 2 && expected[i].size() == elements[i].size() + 2 &&
                    expected[i].compare(0, elements[i].size(), elements[i]) == 0 &&
                    GOContentParser::IsInlineImageBlank(
                        static_cast<uint8_t>(std::stoi(theirs.substr(theirs.size() - 2), nullptr, 16)))) {
                    expected[i] = elements[i];
                    continue;
                }
                if (elements[i] != expected[i] && elements[i].compare(2, theirs.size() + 4, theirs + "4549") == 0) {
                    GBuffer bytes;
                    for (size_t k = 0; k + 1 < theirs.size(); k += 2)
                        bytes.AppendByte(static_cast<uint8_t>(std::stoi(theirs.substr(k, 2), nullptr, 16)));
                    const GBuffer kept = ours->GetData();
                    if (!ours->AcceptData(bytes)) expected[i] = elements[i];
                    ours->AcceptData(kept);
                }
            }
            EXPECT_EQ(expected, elements) << "XObject placements and inline images in order";
            elementsCompared += elements.size();
            // Glyph origins against mutool, where the page is upright and its
            // texts use simple fonts with whole-unit widths.
            const bool boxed = info.box[2] > info.box[0] && info.box[3] > info.box[1];
            if (!haveMutool || info.rotate != 0 || !boxed || texts == 0 || !simpleFontsOnly) continue;
            if (!stextRead) {
                stext = ParserCorpusStext(entry.first);
                stextRead = true;
            }
            if (info.index >= static_cast<int32_t>(stext.size())) continue;
            // Sorted by x, so that each glyph looks only at the origins near
            // its own: a scan of the whole page per glyph took minutes on
            // the pages with many characters.
            std::vector<std::pair<double, double>> chars = stext[static_cast<size_t>(info.index)];
            std::sort(chars.begin(), chars.end());
            size_t unmatched = 0, compared = 0;
            for (GOContentObject* object : all) {
                auto* text = dynamic_cast<GOText*>(object);
                if (!text) continue;
                GMatrixBase<double> ctm;
                text->GetMatrix(ctm);
                GOTextIterator it(*text);
                while (it.Next()) {
                    GBuffer code;
                    it.GetCodeBytes(code);
                    if (code.Length() == 1 && code[0] == ' ') continue;  // tools may merge or drop spaces
                    const GMatrixBase<double>& g = it.GetGlyphMatrix();
                    const double ux = ctm.a * g.e + ctm.c * g.f + ctm.e;
                    const double uy = ctm.b * g.e + ctm.d * g.f + ctm.f;
                    const double x = ux - info.box[0], y = info.box[3] - uy;
                    // mutool leaves out what lies off the page.
                    if (x < 0 || y < 0 || x > info.box[2] - info.box[0] || y > info.box[3] - info.box[1]) continue;
                    bool found = false;
                    const std::pair<double, double> from(x - 0.01, -HUGE_VAL);
                    for (auto ch = std::lower_bound(chars.begin(), chars.end(), from);
                         !found && ch != chars.end() && ch->first <= x + 0.01; ++ch)
                        found = std::fabs(ch->second - y) <= 0.01;
                    ++compared;
                    if (!found) ++unmatched;
                }
            }
            EXPECT_EQ(0u, unmatched) << "of " << compared << " glyph origins, none at mutool's";
            glyphsCompared += compared;
            ++glyphPages;
        }
        doc.Close();
    }
    std::printf("pages parsed %d (with text %d, not loaded %d), failed %d:", parsed, withText, notLoaded, failed);
    std::printf(" elements compared with pikepdf %zu, glyph origins compared with mutool %zu on %zu pages;",
                elementsCompared, glyphsCompared, glyphPages);
    for (const auto& f : failures) std::printf(" %d x%d", f.first, f.second);
    std::printf("\n");
    EXPECT_GT(parsed, 200);
}

}  // namespace
