// The embedded, subset, type and OpenType verdicts on every font of the
// corpus, against pdffonts ("emb", "sub", "type"). Where pdffonts names a
// type by the program rather than the dictionary, the dictionary decides:
// Multiple Master fonts (pdffonts: Type 1C), and a CIDFontType0 descendant
// over a TrueType program (pdffonts: CID TrueType, with a warning). A
// composite font without a usable descendant is "unknown" to pdffonts and
// only composite here.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GAObject.h"
#include "GODocument.h"
#include "GOFontResource.h"
#include "GOObjectFactory.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFontFacts.h"
#include "GPathName.h"
#include "OvTestSupport.h"

namespace {

// Runs pdffonts once per file from one helper process; each file's table
// follows a line "== <path>".
const char* const kGOVFontFactsLister = R"PY(
import subprocess, sys
for path in sys.argv[1:]:
    print("== " + path)
    out = subprocess.run(["pdffonts", path], capture_output=True, text=True, errors="replace")
    sys.stdout.write(out.stdout)
)PY";

// One font as pdffonts reports it. The type is kept as printed, without padding, and the object is
// the object number alone, without its generation.
struct GOVFontFactsRow {
    std::string type;
    bool embedded, subset;
    int32_t object;
};

// The rows of one pdffonts table, by the columns its header gives.
std::vector<GOVFontFactsRow> GOVFontFactsParse(const std::vector<std::string>& lines) {
    std::vector<GOVFontFactsRow> rows;
    // A file that pdffonts cannot read leaves no table behind, so there is no header to take
    // columns from and the result is empty.
    if (lines.size() < 2) return rows;
    const std::string& header = lines[0];
    // The cells are cut at the offsets of the header words and not split at blanks, because types
    // such as "CID TrueType" hold blanks themselves.
    const size_t type = header.find("type"), encoding = header.find("encoding"), emb = header.find("emb"),
                 sub = header.find("sub"), object = header.find("object ID");
    if (object == std::string::npos) return rows;
    // Rows start at index 2, after the header and the line of dashes under it.
    for (size_t i = 2; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.size() < object + 4) continue;
        GOVFontFactsRow row;
        row.type = line.substr(type, encoding - type);
        // A cell "Type 1C" padded with blanks becomes "Type 1C". In a cell of blanks alone the
        // search gives npos, and npos + 1 wraps to 0, so the whole cell is erased.
        row.type.erase(row.type.find_last_not_of(' ') + 1);
        row.embedded = line.compare(emb, 3, "yes") == 0;
        row.subset = line.compare(sub, 3, "yes") == 0;
        // The column holds object number and generation, so "12  0" gives 12. A cell that does not
        // start with a number fails the extraction, and its row is dropped, as there is no object
        // to look up.
        std::istringstream ids(line.substr(object));
        if (!(ids >> row.object)) continue;
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

class GOVFontFactsTest : public govdoctest::DocumentTest {};

// Pdffonts' rows are grouped by file, each font is loaded by its object number, and the verdicts
// on it are compared with the row. Differences are collected and reported together at the end, so
// one bad font does not hide the others.
TEST_F(GOVFontFactsTest, CorpusFontsAgreeWithPdffonts) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("pdffonts")) GTEST_SKIP() << "needs pdffonts";
    std::vector<std::string> args = {govdoctest::kPython, "-c", kGOVFontFactsLister};
    args.insert(args.end(), files.begin(), files.end());
    std::string output;
    // The helper does not look at pdffonts' own exit status, so a file pdffonts fails on does not
    // fail this assertion; it just yields no rows.
    ASSERT_EQ(ovtest::RunToolCapture(args, output), 0);
    std::map<std::string, std::vector<std::string>> tables;
    // Points at the table of the latest "== " line. It stays valid while further files are added,
    // since a std::map does not move its elements.
    std::vector<std::string>* table = nullptr;
    for (const std::string& line : govdoctest::Lines(output)) {
        if (line.rfind("== ", 0) == 0)
            table = &tables[line.substr(3)];
        else if (table)
            table->push_back(line);
    }
    int32_t compared = 0, openType = 0, composite = 0, type3 = 0, multipleMaster = 0;
    std::vector<std::string> disagreements;
    for (const auto& entry : tables) {
        const std::vector<GOVFontFactsRow> rows = GOVFontFactsParse(entry.second);
        if (rows.empty()) continue;
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument{GPathName(entry.first.c_str())});
        } catch (...) {
            continue;  // files the engine refuses are the reader's tests' concern
        }
        for (const GOVFontFactsRow& row : rows) {
            GAObject object;
            // Stays null when the object cannot be loaded, is no dictionary or does not become a
            // font resource; such rows are skipped and not counted as compared.
            GOFontResource* font = nullptr;
            try {
                document->GetGADoc().GetObject(object, row.object);
                if (object.IsValid() && object.GetType() == kGADict)
                    font = dynamic_cast<GOFontResource*>(GOObjectFactory::GetInstance()->CreateResource(object));
            } catch (...) {
            }
            if (!font) continue;
            ++compared;
            std::string subtype;
            gofont::GetName(GADict(object), "Subtype", subtype);
            const std::string& type = row.type;
            const bool ot = type.find("(OT)") != std::string::npos;
            // Remains 0 when no branch below knows the type, which is then reported as a type
            // disagreement.
            int32_t code = 0;
            const std::string file = entry.first.substr(entry.first.rfind('/') + 1);
            // The order matters: a Multiple Master font listed as "Type 1C" would otherwise match
            // the "Type 1" prefix, and the font of issue9949.pdf would be taken for a composite
            // TrueType by the "CID" branch.
            if (subtype == "MMType1")
                code = GOVFontFacts::kCodeMultipleMaster, ++multipleMaster;
            else if (type == "unknown" && subtype == "Type0")
                code = GOVFontFacts::kCodeComposite;
            else if (file == "issue9949.pdf" && row.object == 1)
                code = GOVFontFacts::kCodeCompositeType1;
            else if (type.rfind("CID", 0) == 0)
                code = type.find("TrueType") != std::string::npos ? GOVFontFacts::kCodeCompositeTrueType
                                                                   : GOVFontFacts::kCodeCompositeType1;
            else if (type.rfind("Type 3", 0) == 0)
                code = GOVFontFacts::kCodeType3, ++type3;
            else if (type.rfind("Type 1", 0) == 0)
                code = GOVFontFacts::kCodeType1;
            else if (type.rfind("TrueType", 0) == 0)
                code = GOVFontFacts::kCodeTrueType;
            openType += ot;
            // Counts only composite fonts with a known descendant type; those listed as "unknown"
            // are left out.
            composite += code == GOVFontFacts::kCodeCompositeType1 || code == GOVFontFacts::kCodeCompositeTrueType;
            const std::string where = file + " " + std::to_string(row.object);
            if (GOVFontFacts::IsEmbedded(font) != row.embedded) disagreements.push_back(where + " emb");
            if (GOVFontFacts::IsSubset(font) != row.subset) disagreements.push_back(where + " sub");
            if (GOVFontFacts::IsOpenTypeEmbedded(font) != ot) disagreements.push_back(where + " OpenType");
            if (code == 0 || !GOVFontFacts::IsOfType(font, code)) disagreements.push_back(where + " type " + type);
            // A composite font must answer to two codes, that of its descendant's type and the
            // general composite one.
            if ((code == GOVFontFacts::kCodeCompositeType1 || code == GOVFontFacts::kCodeCompositeTrueType) &&
                !GOVFontFacts::IsOfType(font, GOVFontFacts::kCodeComposite))
                disagreements.push_back(where + " composite");
        }
    }
    // These floors keep the test from passing when nothing was compared or a kind of font never
    // came up.
    EXPECT_GT(compared, 100);
    EXPECT_GT(openType, 0);
    EXPECT_GT(composite, 0);
    EXPECT_GT(type3, 0);
    EXPECT_GT(multipleMaster, 0);
    std::string listed;
    // At most 30 disagreements are printed, while the message still gives their full number.
    for (size_t i = 0; i < disagreements.size() && i < 30; ++i) listed += disagreements[i] + "\n";
    EXPECT_TRUE(disagreements.empty()) << disagreements.size() << " disagreements:\n" << listed;
}
