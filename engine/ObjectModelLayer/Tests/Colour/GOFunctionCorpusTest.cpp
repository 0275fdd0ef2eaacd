// Every function of the real-world corpus is made and evaluated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <dirent.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GAException.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOFunctionTestSupport.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"


namespace {

// Both a missing corpus directory and one that cannot be opened give an empty list, on which the
// test skips. readdir returns entries in no fixed order, so the list is sorted to keep runs
// comparable.
std::vector<std::string> GOCorpusFiles() {
    std::vector<std::string> files;
    const std::string dir = ovtest::CorpusDir();
    if (dir.empty()) return files;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            // The size test keeps size() - 4 from wrapping round and drops a file named just
            // ".pdf". The comparison is case-sensitive, so "A.PDF" is not taken.
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pdf") == 0) files.push_back(dir + "/" + name);
        }
        closedir(d);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The dictionaries and streams reachable from the catalog whose dictionary
// has a FunctionType: every function the document holds, wherever it is
// used (shadings, tint transforms, transfer functions, stitched ones).
std::vector<GAObject> GOCorpusFunctions(const GADoc& doc) {
    static const GName kFunctionType("FunctionType");
    std::vector<GAObject> found;
    std::vector<GAObject> held;  // keeps every visited object alive, so addresses stay unique
    std::set<GAObjectImp*> seen;
    // Used as a stack in place of recursion, so deeply nested documents cannot exhaust the call
    // stack.
    std::vector<GAObject> pending;
    GADict catalog;
    doc.GetCatalog(catalog);
    pending.push_back(catalog);
    while (!pending.empty()) {
        GAObject object = pending.back();
        pending.pop_back();
        // insert gives second == false for an object met before. Without this, cycles such as a
        // page's Parent pointing back to its Kids would never end.
        if (!object.IsValid() || !seen.insert(object.GetObjectImp()).second) continue;
        held.push_back(object);
        const int32_t type = object.GetType();
        if (type == kGAArray) {
            const GAArray array(object);
            for (int32_t i = 0; i < array.GetCount(); ++i) {
                GAObject element;
                array.Get(element, i);
                pending.push_back(element);
            }
        } else if (type == kGADict || type == kGAStream) {
            GADict dict;
            if (type == kGAStream) {
                GAStream(object).GetDict(dict);
            } else {
                dict = GADict(object);
            }
            // The object itself is stored, not its dictionary: a sampled or calculator function is
            // a stream, and its data is still needed. The walk then goes on into the entries,
            // which is how the parts of a stitched function are found.
            if (dict.Has(kFunctionType)) found.push_back(object);
            GADictIterator it(dict);
            GName key("");
            GAObject value;
            while (it.Next(key, value)) pending.push_back(value);
        }
    }
    return found;
}

// One evaluation of a calculator function of the corpus, to be repeated by
// Ghostscript.
struct GOCorpusCalculation {
    std::string where;
    // The stream data as it stands, braces included, so PostScript reads it as one procedure.
    std::string program;
    std::vector<double> in;
    std::vector<double> out;
    // Minimum and maximum of each output in turn: output j has its limits at 2j and 2j + 1.
    std::vector<double> range;
};

}  // namespace

class GOFunctionCorpusTest : public gofntest::FunctionTest {};

TEST_F(GOFunctionCorpusTest, EveryFunctionIsMadeAndEvaluated) {
    const std::vector<std::string> files = GOCorpusFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    std::map<int32_t, int> byType;
    std::vector<GOCorpusCalculation> calculations;
    int functions = 0;
    int damaged = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        GADoc doc;
        std::vector<GAObject> objects;
        // Decides what a failure means further down: a function that cannot be made or evaluated
        // is accepted only in a document that had to be repaired.
        bool repaired = false;
        try {
            doc = GADoc(GPathName(file.c_str()), GBuffer(), 0);
            // Kept before the walk, which may throw, so that TearDown closes the document in that
            // case too.
            fDocs.push_back(doc);
            repaired = doc.WasRepaired();
            objects = GOCorpusFunctions(doc);
        } catch (const GException&) {
            ++damaged;  // not a file whose functions can be reached
            continue;
        }
        for (const GAObject& object : objects) {
            ++functions;
            // Number 0 marks a function written directly inside another object.
            const std::string where = file + " object " + std::to_string(object.IsIndirect() ? object.GetObjectNumber() : 0);
            GSharedObject<GOFunction> f(GOObjectFactory::GetInstance()->CreateFunction(object));
            if (!f) {
                EXPECT_TRUE(repaired) << where << ": no function";
                continue;
            }
            ++byType[f->GetFunctionType()];
            try {
                const int32_t inputs = f->GetInputCount();
                // All inputs get the same value, so a function of three inputs is tried at (0, 0,
                // 0), (0.5, 0.5, 0.5) and (1, 1, 1).
                for (double v : {0.0, 0.5, 1.0}) {
                    const std::vector<double> out = gofntest::Eval(*f, std::vector<double>(static_cast<size_t>(inputs), v));
                    EXPECT_EQ(static_cast<int32_t>(out.size()), f->GetOutputCount()) << where;
                    if (f->HasRange()) {
                        // Only NaN differs from itself; an infinite output would pass here.
                        for (double o : out) EXPECT_FALSE(o != o) << where;
                    }
                    if (f->GetFunctionType() == GOFunction::kCalculatorFunction) {
                        GOCorpusCalculation c;
                        c.where = where;
                        GBuffer program;
                        GAStream(object).GetData(program);
                        c.program.assign(reinterpret_cast<const char*>(program.Data()),
                                         static_cast<size_t>(program.Length()));
                        c.in.assign(static_cast<size_t>(inputs), v);
                        c.out = out;
                        const GTable<double>& range = f->GetRange();
                        c.range.assign(range.Data(), range.Data() + range.Count());
                        calculations.push_back(c);
                    }
                }
            } catch (const GException& e) {
                EXPECT_TRUE(repaired) << where << ": exception " << e.GetID();
            }
        }
        // Empties the factory's cache of this document's functions, which would otherwise pile up
        // over the whole corpus. The document itself stays open in fDocs.
        GOObjectFactory::GetInstance()->ForgetDocument(doc);
    }
    std::string summary = std::to_string(functions) + " functions:";
    // These are the codes of GetFunctionType, not the PDF FunctionType values: code 1 counts the
    // sampled functions, FunctionType 0.
    for (const auto& t : byType) summary += " type code " + std::to_string(t.first) + ": " + std::to_string(t.second);
    RecordProperty("functions", summary);
    std::printf("%s; %d files not read\n", summary.c_str(), damaged);
    EXPECT_GT(functions, 0);

    // The calculator functions again, through Ghostscript; a program it
    // stops on is left out.
    const std::string gs = ovtest::FindTool("gs");
    if (gs.empty() || calculations.empty()) return;
    std::string script;
    for (const GOCorpusCalculation& c : calculations) {
        // The mark separates one calculation from the next. For inputs 0.5 0.5 and "{ add }",
        // stopped leaves false, the second branch gathers everything above the mark into the array
        // [1.0], drops the mark and prints one result per line; "@@" closes the answer. The
        // newline before stopped ends a comment the program may finish with.
        script += "mark";
        // Written with a decimal point so that PostScript sees reals, not integers. Anything but
        // 0.5 and 0.0 comes out as 1.0, so a new value in the evaluation loop needs a case here.
        for (double v : c.in) script += v == 0.5 ? " 0.5" : v == 0.0 ? " 0.0" : " 1.0";
        script += " " + c.program +
                  "\n stopped { cleartomark (ERR) = } { counttomark array astore exch pop { == } forall } ifelse "
                  "(@@) =\n";
    }
    script += "quit\n";
    const std::string scriptPath = fScratch.File("corpus-calculators.ps");
    {
        // The inner block closes the file, and so flushes it, before Ghostscript reads it.
        std::ofstream out(scriptPath);
        out << script;
    }
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture({gs, "-q", "-dNODISPLAY", "-dNOPAUSE", "-dBATCH", scriptPath}, output), 0);
    // Starts with one group and gains another at each "@@", so N calculations leave N + 1 groups,
    // the last one for whatever follows the final marker.
    std::vector<std::vector<std::string>> answers(1);
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(start, end - start);
        start = end + 1;
        if (line == "@@") {
            answers.emplace_back();
        } else {
            answers.back().push_back(line);
        }
    }
    // Must hold before answers[k] can be paired with calculations[k].
    ASSERT_EQ(answers.size(), calculations.size() + 1);
    int compared = 0;
    for (size_t k = 0; k < calculations.size(); ++k) {
        const GOCorpusCalculation& c = calculations[k];
        if (!answers[k].empty() && answers[k][0] == "ERR") continue;
        ASSERT_EQ(answers[k].size(), c.out.size()) << c.where;
        for (size_t j = 0; j < c.out.size(); ++j) {
            // PostScript prints comparison results as true and false, where the function's output
            // is the number 1 or 0.
            double expected = answers[k][j] == "true" ? 1.0 : answers[k][j] == "false" ? 0.0 : std::stod(answers[k][j]);
            // The script runs the bare program without its Range, so the clipping is done here:
            // 1.2 under [0 1] becomes 1. Outputs without a full pair of limits stay as they are.
            if (2 * j + 1 < c.range.size()) expected = std::min(std::max(expected, c.range[2 * j]), c.range[2 * j + 1]);
            // The tolerance is absolute up to magnitude 1 and relative above it: 0.00001 for 0.5,
            // but 0.003 for 300.
            EXPECT_NEAR(c.out[j], expected, 1e-5 * std::max(1.0, std::fabs(expected))) << c.where << " output " << j;
        }
        ++compared;
    }
    std::printf("%d calculator evaluations agree with Ghostscript\n", compared);
}
