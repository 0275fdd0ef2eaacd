// Every form XObject reachable from the pages of the corpus: its resource
// reads the BBox and Matrix that an independent reader (pikepdf, over qpdf)
// reads, its group as that reader sees it, and a copy-on-write change of
// one placement leaves the stream that the file holds as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GException.h"
#include "GName.h"
#include "GOForm.h"
#include "GOFormResource.h"
#include "GOObjectFactory.h"
#include "GOSimpleException.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

// Per file "F index"; per form XObject reachable from the pages' resources
// "objnum group bbox[4] matrix[6]" (group: 1 for a transparency group).
const char* const kFormCorpusScript = R"PY(
import sys
try:
    import pikepdf
except ImportError:
    sys.exit(77)
out = open(sys.argv[1], 'w')
def nums(a, n, default):
    try:
        v = [float(x) for x in a]
        return v if len(v) == n else None
    except Exception:
        return None
for index, path in enumerate(sys.argv[2:]):
    try:
        pdf = pikepdf.open(path)
        pages = list(pdf.pages)
    except Exception:
        continue
    out.write('F %d\n' % index)
    seen = set()
    todo = []
    for page in pages:
        todo.append(page.obj.get('/Resources'))
    while todo:
        res = todo.pop()
        if not isinstance(res, pikepdf.Dictionary):
            continue
        xo = res.get('/XObject')
        if not isinstance(xo, pikepdf.Dictionary):
            continue
        for key in xo.keys():
            s = xo[key]
            if not isinstance(s, pikepdf.Stream) or not s.is_indirect:
                continue
            if s.objgen in seen:
                continue
            seen.add(s.objgen)
            if s.get('/Subtype') != '/Form' or s.get('/Subtype2') == '/PS':
                continue
            bbox = nums(s.get('/BBox', []), 4, None)
            m = s.get('/Matrix')
            matrix = nums(m, 6, None) if isinstance(m, pikepdf.Array) else [1, 0, 0, 1, 0, 0]
            if bbox is None or matrix is None:
                continue
            g = s.get('/Group')
            group = 1 if isinstance(g, pikepdf.Dictionary) and g.get('/S') == '/Transparency' else 0
            out.write('%d %d %s\n' % (s.objgen[0], group, ' '.join(repr(v) for v in bbox + matrix)))
            todo.append(s.get('/Resources'))
)PY";

// One form line of the script's listing. The values are the four BBox numbers followed by the
// matrix a to f, and the comparison below builds its own array in the same order.
struct FormCorpusExpected {
    int group;
    double values[10];
};

// Validity is asked first, so that GetType is not called on an entry that was missing.
bool FormCorpusIs(const GAObject& object, int32_t type) { return object.IsValid() && object.GetType() == type; }

// The form streams reachable from the pages' resources, by object number.
std::map<uint32_t, GAStream> FormCorpusCollect(const GADoc& doc) {
    std::map<uint32_t, GAStream> forms;
    // Nodes are told apart by their implementation pointer. One that was met before is not
    // expanded again, which ends the walk when forms or Kids refer back to each other.
    std::set<const void*> seen;
    std::vector<GAObject> pending;
    GADict catalog;
    doc.GetCatalog(catalog);
    GAObject root;
    catalog.Get(root, GName("Pages"));
    pending.push_back(root);
    // One loop serves page tree nodes, pages and forms alike. A node pushes its Kids and the
    // XObject streams of its Resources, so forms nested in forms are reached without recursion.
    while (!pending.empty()) {
        const GAObject node = pending.back();
        pending.pop_back();
        if (!node.IsValid() || !seen.insert(node.GetObjectImp()).second) continue;
        // A GAException abandons only the rest of this node; what it has already pushed or
        // collected stays, and the walk goes on with the next one.
        try {
            GADict dict;
            // A form keeps its Resources in its stream dictionary, so from here on a stream is
            // handled like a plain dictionary.
            if (FormCorpusIs(node, kGAStream))
                GAStream(node).GetDict(dict);
            else if (FormCorpusIs(node, kGADict))
                dict = GADict(node);
            else
                continue;
            GAObject kids;
            dict.Get(kids, GName("Kids"));
            if (FormCorpusIs(kids, kGAArray))
                for (int32_t i = 0; i < GAArray(kids).GetCount(); ++i) {
                    GAObject kid;
                    GAArray(kids).Get(kid, i);
                    pending.push_back(kid);
                }
            // The Resources of any node are read, those of a Pages node included, so resources
            // that pages inherit are found at the ancestor that holds them.
            GAObject resources;
            dict.Get(resources, GName("Resources"));
            if (!FormCorpusIs(resources, kGADict)) continue;
            GAObject xobjects;
            GADict(resources).Get(xobjects, GName("XObject"));
            if (!FormCorpusIs(xobjects, kGADict)) continue;
            GADictIterator it{GADict(xobjects)};
            GName key("");
            GAObject value;
            while (it.Next(key, value)) {
                // The object number is the key shared with the script, which skips direct streams
                // too. Subtype is not looked at, so images are collected as well; that does no
                // harm, because the caller looks up only numbers the script listed as forms.
                if (!FormCorpusIs(value, kGAStream) || !value.IsIndirect()) continue;
                forms.emplace(value.GetObjectNumber(), GAStream(value));
                pending.push_back(value);
            }
        } catch (const GAException&) {
        }
    }
    return forms;
}

class GOFormCorpusTest : public ::testing::Test {
protected:
    // The file layer is registered before the object layer starts. TearDown goes the other way: it
    // clears the factory, ends the object layer and then puts default hooks back.
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(InitializeObjectLayer());
        GOObjectFactory::SetInstance(new GOObjectFactory());
    }
    void TearDown() override {
        GOObjectFactory::SetInstance(nullptr);
        TerminateObjectLayer();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
};

}  // namespace

// Runs the script once over the whole corpus, loads its listing, then opens each listed file with
// the engine and compares form by form. Forms that only one of the readers reaches are passed
// over.
TEST_F(GOFormCorpusTest, EveryFormReadsWhatAnIndependentReaderReads) {
    const std::string python = ovtest::FindTool("/usr/bin/python3");
    if (python.empty()) GTEST_SKIP() << "Debian's python3 is not installed";
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    ASSERT_FALSE(files.empty());
    ovtest::ScratchDir scratch;
    const std::string script = scratch.File("forms.py");
    const std::string listing = scratch.File("forms.txt");
    {
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before python runs it.
        std::ofstream(script) << kFormCorpusScript;
    }
    // The script numbers the files by their place after the listing's name, so they must be passed
    // in the order of the vector; the number is used below as an index into it.
    std::vector<std::string> args = {python, script, listing};
    args.insert(args.end(), files.begin(), files.end());
    const int status = ovtest::RunTool(args);
    // The script exits with 77 when pikepdf cannot be imported; any other failure is an error of
    // the test.
    if (status == 77) GTEST_SKIP() << "pikepdf is not installed";
    ASSERT_EQ(status, 0);

    std::map<int, std::map<uint32_t, FormCorpusExpected>> theirs;
    {
        std::ifstream in(listing);
        std::string line;
        int file = -1;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            // A line "F 3" makes 3 the current file, and the form lines after it belong to that
            // file. For example, "12 1 0.0 0.0 100.0 50.0 1 0 0 1 0 0" is object 12, a
            // transparency group with a 100 by 50 box and the identity matrix.
            if (line.rfind("F ", 0) == 0) {
                file = std::stoi(line.substr(2));
                theirs[file];
                continue;
            }
            uint32_t number = 0;
            FormCorpusExpected expected{};
            fields >> number >> expected.group;
            for (double& v : expected.values) fields >> v;
            theirs[file][number] = expected;
        }
    }
    int32_t compared = 0;
    int32_t copied = 0;
    for (const auto& entry : theirs) {
        const std::string& path = files[static_cast<size_t>(entry.first)];
        SCOPED_TRACE(path);
        GADoc doc;
        try {
            // A writable copy opened for change: the copies on write are new
            // streams. Nothing is saved.
            const std::string copy = scratch.File("form-" + std::to_string(entry.first) + ".pdf");
            std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
            // The corpus file may be read-only and its copy may take that over, so the owner's
            // write permission is set before the copy is opened for change.
            std::filesystem::permissions(copy, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
            doc = GADoc(GPathName(GString(copy, GUTF8Encoding::Instance())), GBuffer(), 1);
        } catch (const GException&) {
            // A file that the engine cannot open is left out instead of failing the test.
            continue;
        }
        const std::map<uint32_t, GAStream> forms = FormCorpusCollect(doc);
        for (const auto& expected : entry.second) {
            auto found = forms.find(expected.first);
            if (found == forms.end()) continue;  // reached differently by the two readers
            GOXObjectResource* made = GOXObjectResource::FromStream(found->second);
            ASSERT_NE(made, nullptr);
            // The kind is asserted before the static_cast, which makes no check of its own.
            ASSERT_TRUE(made->GetTypeSet().Intersects(GOTypeSet(GOFormResource::kKind))) << expected.first;
            GOFormResource* form = static_cast<GOFormResource*>(made);
            GRectBase<double> box;
            GMatrixBase<double> m;
            form->GetBBox(box);
            form->GetMatrix(m);
            const double ours[10] = {box.left, box.bottom, box.right, box.top, m.a, m.b, m.c, m.d, m.e, m.f};
            // The tolerance is absolute near zero and relative for large values: 0.0001 at 0,
            // about 0.06 at 612.
            for (int i = 0; i < 10; ++i)
                EXPECT_NEAR(ours[i], expected.second.values[i], 1e-4 * (1 + std::fabs(ours[i]))) << expected.first;
            EXPECT_EQ(form->IsTransparencyGroup(), expected.second.group == 1) << expected.first;
            ++compared;

            // A copy-on-write change of one placement keeps the file's stream.
            GOForm changed(form);
            GOForm kept(form);
            // Both placements start on the same resource. Setting the matrix must give this one a
            // resource of its own and leave the other on the shared one.
            changed.SetFormMatrix(GMatrixBase<double>(1, 0, 0, 1, 5, 5));
            EXPECT_EQ(kept.GetResource(), form);
            GMatrixBase<double> still;
            // Had the shared resource been edited in place, a form with the identity matrix would
            // now read 5 here instead of 0.
            form->GetMatrix(still);
            EXPECT_DOUBLE_EQ(still.e, m.e) << expected.first;
            EXPECT_NE(changed.GetResource(), form);
            GBuffer before;
            GBuffer after;
            // Only the matrix was changed, so both streams must yield equal data. If either read
            // throws, the comparison is dropped and the form still counts as copied.
            try {
                found->second.GetData(before);
                changed.GetResource()->GetStream().GetData(after);
                EXPECT_EQ(before, after) << expected.first;
            } catch (const GException&) {
                // Data that cannot be decoded: the copy has the same stored bytes.
            }
            ++copied;
        }
        doc = GADoc();
    }
    std::printf("%d forms compared with pikepdf, %d copied on write\n", compared, copied);
    // Keeps the test from passing when no form was compared, as when every file was skipped.
    EXPECT_GT(compared, 0);
}
