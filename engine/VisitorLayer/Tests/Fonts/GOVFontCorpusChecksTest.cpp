// The font checks over every font of the real-world corpus: the type and
// subset verdicts against pdffonts (the Multiple Master fonts, which
// pdffonts lists as Type 1, against the dictionaries qpdf prints), the
// vendors against fontTools' reading of the embedded programs, and the
// point sizes of the text against mutool's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GException.h"
#include "GFFont.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOFontResource.h"
#include "GOObjectFactory.h"
#include "GOPdffontsTestSupport.h"
#include "GOPage.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVCheckFontComplSubset.h"
#include "GOVCheckFontType.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFontCheck.h"
#include "GOVTextPointSize.h"
#include "GOVTextSizeTestSupport.h"
#include "GOVisitorTestSupport.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

// The font objects whose Subtype is MMType1, "file object" per line, read
// from qpdf's JSON of every file.
const char* const kGOVCorpusMultipleMaster = R"PY(
import json, subprocess, sys
for path in sys.argv[1:]:
    run = subprocess.run(["qpdf", "--json", "--json-key=qpdf", path], capture_output=True)
    try:
        objects = json.loads(run.stdout)["qpdf"][1]
    except Exception:
        continue
    for key, value in objects.items():
        d = value.get("value") if isinstance(value, dict) else None
        if isinstance(d, dict) and d.get("/Subtype") == "/MMType1":
            print(path, key.split(":")[1].split(" ")[0])
)PY";

// The codes of the type checks that pdffonts' type stands for.
std::set<int32_t> GOVCorpusTypeCodes(const std::string& type, bool multipleMaster) {
    if (type.rfind("CID TrueType", 0) == 0) return {3, 7};
    if (type.rfind("CID Type 0", 0) == 0) return {3, 6};
    if (type.rfind("Type 1", 0) == 0) return {multipleMaster ? 4 : 1};
    if (type == "Type 3") return {2};
    if (type.rfind("TrueType", 0) == 0) return {5};
    return {};
}

bool GOVCorpusEndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Fonts whose type we judge from their dictionary where pdffonts judges by
// the program embedded: file, object, the codes we give.
struct GOVCorpusTypeException {
    const char* file;
    int32_t object;
    std::set<int32_t> codes;
    const char* reason;
};
const GOVCorpusTypeException kGOVCorpusTypeExceptions[] = {
    {"issue9949.pdf", 1, {3, 6}, "a CIDFontType0 descendant over a TrueType program"},
    // pdffonts lists it as "unknown".
    {"issue12823.pdf", 21, {3}, "a Type 0 font whose only descendant is null: composite, of no program type"},
};

class GOVFontCorpusChecksTest : public govdoctest::DocumentTest {};

}  // namespace

// Every font pdffonts lists, judged by every type check and both subset
// checks; the hit must be the one pdffonts' columns give.
TEST_F(GOVFontCorpusChecksTest, TypeAndSubsetVerdictsAgreeWithPdffontsOnEveryFont) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("pdffonts") || !ovtest::HaveTool("qpdf") ||
        !govdoctest::HavePython("json"))
        GTEST_SKIP() << "needs the corpus, pdffonts and qpdf";
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    std::vector<std::string> args = {govdoctest::kPython, "-c", kGOVCorpusMultipleMaster};
    args.insert(args.end(), files.begin(), files.end());
    std::string listing;
    ASSERT_EQ(ovtest::RunToolCapture(args, listing), 0);
    std::set<std::pair<std::string, int32_t>> multipleMaster;
    {
        std::istringstream lines(listing);
        std::string file;
        int32_t object = 0;
        while (lines >> file >> object) multipleMaster.insert({file, object});
    }
    // pr4922.pdf's AdobeSansMM fonts.
    EXPECT_GE(multipleMaster.size(), 10u);

    int32_t judged = 0, multipleMasterJudged = 0, openType = 0, subsets = 0;
    for (const std::string& file : files) {
        std::vector<gofonttest::PdffontsRow> fonts;
        if (!gofonttest::PdffontsList(file, fonts) || fonts.empty()) continue;
        SCOPED_TRACE(file);
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(GString(file, GUTF8Encoding::Instance()))));
        } catch (const GException&) {
            continue;  // files our reader refuses are the reader tests' business
        }
        GOContextScope scope(document.get());
        GADoc doc = document->GetGADoc();
        for (const gofonttest::PdffontsRow& row : fonts) {
            if (row.object <= 0) continue;
            GAObject object;
            try {
                doc.GetObject(object, row.object);
            } catch (const GException&) {
                continue;
            }
            if (!object.IsValid() || object.GetType() != kGADict) continue;
            GOFontResource* font = GOObjectFactory::GetInstance()->CreateFontResource(GADict(object));
            ASSERT_NE(font, nullptr) << row.object;
            const bool isMultipleMaster = multipleMaster.count({file, row.object}) != 0;
            std::set<int32_t> expected = GOVCorpusTypeCodes(row.type, isMultipleMaster);
            for (const GOVCorpusTypeException& exception : kGOVCorpusTypeExceptions)
                if (GOVCorpusEndsWith(file, std::string("/") + exception.file) && exception.object == row.object)
                    expected = exception.codes;
            const std::string what = row.name + " (" + std::to_string(row.object) + ") " + row.type;
            for (int32_t code = 1; code <= 7; ++code) {
                GOVCheckFontType strict(code, 1, 0);
                EXPECT_EQ(strict.Judge(font, nullptr) == GOVFontCheck::kHit, expected.count(code) != 0)
                    << what << " code " << code;
            }
            // Without the composite flag the type 1 and TrueType checks also
            // take the composite fonts over programs of their type.
            GOVCheckFontType type1(1, 0, 0), trueType(5, 0, 0);
            EXPECT_EQ(type1.Judge(font, nullptr) == GOVFontCheck::kHit,
                      expected.count(1) != 0 || expected.count(6) != 0)
                << what;
            EXPECT_EQ(trueType.Judge(font, nullptr) == GOVFontCheck::kHit,
                      expected.count(5) != 0 || expected.count(7) != 0)
                << what;
            // pdffonts marks programs embedded as OpenType "(OT)".
            const bool isOpenType = GOVCorpusEndsWith(row.type, "(OT)");
            for (int32_t code : expected) {
                GOVCheckFontType sparingOpenType(code, 1, 1);
                EXPECT_EQ(sparingOpenType.Judge(font, nullptr) == GOVFontCheck::kHit, !isOpenType) << what;
            }
            // Embedded fonts other than Type 3 are judged by their tag.
            const bool judgedBySubset = row.embedded && row.type != "Type 3";
            GOVCheckFontComplSubset mustBeSubset(1, 0), mustNotBeSubset(0, 0), compositeOnly(1, 1);
            EXPECT_EQ(mustBeSubset.Judge(font, nullptr) == GOVFontCheck::kHit, judgedBySubset && !row.subset)
                << what << " sub " << row.subset << " emb " << row.embedded;
            EXPECT_EQ(mustNotBeSubset.Judge(font, nullptr) == GOVFontCheck::kHit, judgedBySubset && row.subset)
                << what << " sub " << row.subset << " emb " << row.embedded;
            EXPECT_EQ(compositeOnly.Judge(font, nullptr) == GOVFontCheck::kHit,
                      judgedBySubset && !row.subset && expected.count(3) != 0)
                << what;
            ++judged;
            multipleMasterJudged += isMultipleMaster;
            openType += isOpenType;
            subsets += row.subset;
        }
    }
    EXPECT_GT(judged, 400);
    EXPECT_EQ(static_cast<size_t>(multipleMasterJudged), multipleMaster.size());
    EXPECT_GT(openType, 0);
    EXPECT_GT(subsets, 100);
}

namespace {

// Sizes one side has and the other has not, with the reason; page -1: any.
struct GOVCorpusSizeException {
    const char* file;
    int32_t page;
    double size;
    bool ours;  // the size is ours alone (else mutool's alone)
    const char* reason;
};
const GOVCorpusSizeException kGOVCorpusSizeExceptions[] = {
    // mutool draws fields without an appearance from their "DA"; we judge
    // the content the file holds.
    {"annotation-tx.pdf", 0, 12, false, "a text field without an appearance"},
    {"bug1865341.pdf", 0, 10, false, "a text field without an appearance"},
    {"bug2055455.pdf", 0, 16, false, "text fields without an appearance"},
    {"checkbox-bad-appearance.pdf", 0, 12.375, true, "an appearance without a BBox, which mutool does not draw"},
    {"issue925.pdf", 0, 12, true, "a text of one space, which mutool keeps no character of"},
};

// Files left out: mutool fails on them, or the engine refuses the content of
// pages (a missing resource, a broken operator), which mutool passes over.
const char* const kGOVCorpusSizeFilesLeftOut[] = {
    "issue2391-1.pdf",      // mutool fails; our parser refuses a character of the content
    "poppler-67295-0.pdf",  // mutool fails on its page tree
};

// The files whose walk takes seconds under the sanitizers; they agreed with
// mutool when last compared in full.
const char* const kGOVCorpusSizeSlowFiles[] = {
    "pdkids.pdf", "tracemonkey_with_editable_annotations.pdf", "tracemonkey_freetext.pdf",
    "calrgb.pdf", "issue12963.pdf", "issue840.pdf",
};

bool GOVCorpusListed(const std::string& file, const char* const* begin, const char* const* end) {
    for (const char* const* name = begin; name != end; ++name)
        if (GOVCorpusEndsWith(file, std::string("/") + *name)) return true;
    return false;
}

bool GOVCorpusSizeExcepted(const std::string& file, size_t page, double size, bool ours) {
    for (const GOVCorpusSizeException& e : kGOVCorpusSizeExceptions)
        if (GOVCorpusEndsWith(file, std::string("/") + e.file) && (e.page < 0 || static_cast<size_t>(e.page) == page) &&
            std::fabs(e.size - size) <= 0.01 && e.ours == ours)
            return true;
    return false;
}

}  // namespace

// The size of every text a viewer shows, through text, element and form
// matrices, annotation appearances and clipping text included, against
// mutool's spans, page by page and within a hundredth of a point both ways.
TEST_F(GOVFontCorpusChecksTest, PointSizesAgreeWithMutool) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("mutool")) GTEST_SKIP() << "needs the corpus and mutool";
    // OV_SIZE_ALL_FILES=1 compares the slow files too.
    const bool all = std::getenv("OV_SIZE_ALL_FILES") != nullptr;
    int32_t files = 0, pages = 0, sizes = 0, unreadable = 0;
    for (const std::string& file : ovtest::CorpusPdfFiles()) {
        if (GOVCorpusListed(file, std::begin(kGOVCorpusSizeFilesLeftOut), std::end(kGOVCorpusSizeFilesLeftOut)))
            continue;
        if (!all && GOVCorpusListed(file, std::begin(kGOVCorpusSizeSlowFiles), std::end(kGOVCorpusSizeSlowFiles)))
            continue;
        SCOPED_TRACE(file);
        govsizetest::PageSizes theirs;
        ASSERT_TRUE(govsizetest::MutoolSizes(file, theirs));
        std::vector<govsizetest::OwnPage> ours;
        try {
            ours = govsizetest::OwnSizes(file);
        } catch (const GException& e) {
            continue;  // files our reader refuses are the reader tests' business
        }
        ASSERT_EQ(ours.size(), theirs.size());
        for (size_t p = 0; p < ours.size(); ++p) {
            if (!ours[p].readable) {
                ++unreadable;
                continue;
            }
            for (double size : govsizetest::Unmatched(ours[p].shown, theirs[p], 0.01))
                EXPECT_TRUE(GOVCorpusSizeExcepted(file, p, size, true))
                    << "page " << p << ": ours alone " << size << " " << ours[p].samples[size];
            for (double size : govsizetest::Unmatched(theirs[p], ours[p].shown, 0.01))
                EXPECT_TRUE(GOVCorpusSizeExcepted(file, p, size, false)) << "page " << p << ": mutool's alone " << size;
            sizes += static_cast<int32_t>(ours[p].shown.size());
            ++pages;
        }
        ++files;
    }
    EXPECT_GT(files, 200);
    EXPECT_GT(sizes, 400);
    // Pages whose content names a resource that is missing, or breaks an
    // operator, are refused whole; mutool passes over the fault.
    EXPECT_LE(unreadable, 6);
}

namespace {

// The vendor fontTools reads of every embedded program of the corpus, one
// "file<TAB>object<TAB>kind<TAB>value" line per font: kind "vendor" for an
// sfnt program (the OS/2 achVendID, trailing blanks and zeros removed;
// empty without an OS/2 table), "notice" for a CFF or Type 1 program (its
// Notice), "error" for a program fontTools cannot read.
const char* const kGOVCorpusVendorOracle = R"PY(
import sys, io, os, tempfile
import pikepdf
from fontTools import ttLib, cffLib, t1Lib
# The programs' own bytes: fontTools reads their strings as Latin-1.
sys.stdout = io.TextIOWrapper(sys.stdout.buffer, encoding='latin-1', errors='replace')
def fontfile(font):
    fd = font.get('/FontDescriptor')
    if font.get('/Subtype') == '/Type0':
        try: fd = font.DescendantFonts[0].get('/FontDescriptor')
        except Exception: return None, None
    if fd is None: return None, None
    for key in ('/FontFile2', '/FontFile3', '/FontFile'):
        if key in fd: return key, fd[key]
    return None, None
def text(v):
    if v is None: return ''
    return v.decode('latin-1') if isinstance(v, bytes) else str(v)
for path in sys.argv[1:]:
    try: pdf = pikepdf.open(path)
    except Exception: continue
    for obj in pdf.objects:
        if not isinstance(obj, pikepdf.Dictionary) or obj.get('/Type') != '/Font': continue
        # Descendants are read through their Type 0 font.
        if obj.get('/Subtype') in ('/CIDFontType0', '/CIDFontType2'): continue
        key, stream = fontfile(obj)
        if stream is None: continue
        try:
            data = stream.read_bytes()
            sub = stream.get('/Subtype')
            if data[:4] in (b'\x00\x01\x00\x00', b'OTTO', b'true'):
                f = ttLib.TTFont(io.BytesIO(data), lazy=True)
                if 'OS/2' in f:
                    v = f['OS/2'].achVendID
                    v = v.decode('latin-1') if isinstance(v, bytes) else v
                    out = 'vendor\t' + v.rstrip(' \0')
                else:
                    out = 'vendor\t'
            elif key == '/FontFile3':
                cff = cffLib.CFFFontSet(); cff.decompile(io.BytesIO(data), None)
                top = cff[cff.fontNames[0]]
                out = 'notice\t' + text(getattr(top, 'Notice', None))
            else:
                with tempfile.NamedTemporaryFile(suffix='.pfa', delete=False) as t:
                    # Programs embedded without their trailer of zeros.
                    if b'cleartomark' not in data[-600:]:
                        data += b'\n' + (b'0' * 64 + b'\n') * 8 + b'cleartomark\n'
                    t.write(data); name = t.name
                try:
                    f = t1Lib.T1Font(name); f.parse()
                    out = 'notice\t' + text(f.font.get('FontInfo', {}).get('Notice'))
                finally: os.unlink(name)
        except Exception as e:
            out = 'error\t' + type(e).__name__
        print('%s\t%d\t%s' % (path, obj.objgen[0], out.replace('\n', ' ').replace('\r', ' ')))
)PY";

}  // namespace

TEST_F(GOVFontCorpusChecksTest, VendorsAgreeWithFontToolsOnEveryEmbeddedProgram) {
    if (ovtest::CorpusDir().empty() || !govdoctest::HavePython("pikepdf, fontTools.ttLib, fontTools.t1Lib"))
        GTEST_SKIP() << "needs the corpus and fontTools";
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    std::vector<std::string> args = {govdoctest::kPython, "-c", kGOVCorpusVendorOracle};
    args.insert(args.end(), files.begin(), files.end());
    std::string listing;
    ASSERT_EQ(ovtest::RunToolCapture(args, listing), 0);
    struct Row {
        int32_t object;
        std::string kind, value;
    };
    std::map<std::string, std::vector<Row>> rows;
    {
        std::istringstream lines(listing);
        std::string line;
        while (std::getline(lines, line)) {
            std::vector<std::string> fields;
            size_t at = 0;
            for (size_t tab; fields.size() < 3 && (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
                fields.push_back(line.substr(at, tab - at));
            fields.push_back(line.substr(at));
            if (fields.size() == 4) rows[fields[0]].push_back({std::stoi(fields[1]), fields[2], fields[3]});
        }
    }
    int32_t vendors = 0, notices = 0, named = 0;
    for (const auto& entry : rows) {
        SCOPED_TRACE(entry.first);
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(GString(entry.first, GUTF8Encoding::Instance()))));
        } catch (const GException&) {
            continue;
        }
        GOContextScope scope(document.get());
        for (const Row& row : entry.second) {
            if (row.kind == "error") continue;
            GAObject object;
            document->GetGADoc().GetObject(object, row.object);
            if (!object.IsValid() || object.GetType() != kGADict) continue;
            GOFontResource* font = GOObjectFactory::GetInstance()->CreateFontResource(GADict(object));
            ASSERT_NE(font, nullptr);
            std::string vendor, notice;
            bool read = false;
            try {
                const GFFont& program = font->GetFont();
                read = !program.IsEmpty();
                if (read) {
                    vendor = program.GetVendorID();
                    notice = program.GetNotice();
                    // The oracle's lines hold no line ends.
                    for (char& c : notice)
                        if (c == '\n' || c == '\r') c = ' ';
                }
            } catch (const GException&) {
            }
            EXPECT_TRUE(read) << row.object << " " << row.kind << " " << row.value;
            if (!read) continue;
            if (row.kind == "vendor") {
                EXPECT_EQ(vendor, row.value) << row.object;
                ++vendors;
                named += !row.value.empty();
            } else {
                EXPECT_EQ(notice, row.value) << row.object;
                ++notices;
                named += !row.value.empty();
            }
        }
    }
    EXPECT_GT(vendors, 150);
    EXPECT_GT(notices, 150);
    EXPECT_GT(named, 200);
}
