// Every function of the corpus, and a fixture of the kinds the corpus lacks
// (cubic, several inputs, 12-bit samples), made by the function factory and
// evaluated at a thousand points per input: types 0, 2 and 3 against a
// python model of their PDF definitions, calculators against Ghostscript.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FunctionFactory.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GAObjectImp.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOFunctionTestSupport.h"
#include "GPathName.h"
#include "OvTestSupport.h"
#include "VOZOrivuException.h"

namespace {

// A function object and where it is: the nearest indirect object holding
// it and the keys and indices from there.
struct FoundFunction {
    GAObject object;
    uint32_t number;
    uint16_t generation;
    std::string path;
};

// Walks the document depth first from the catalog with an explicit stack, so deep nesting cannot
// exhaust the call stack. A dictionary or stream with a FunctionType key is recorded, and the walk
// still goes on into it, which is how the sub-functions of a stitching function are found. The
// second sub-function of the fixture's object 4, for instance, comes out as number 4 with path
// /Functions[1].
std::vector<FoundFunction> FunctionsOf(const GADoc& doc) {
    static const GName kFunctionType("FunctionType");
    // An object still to visit, with the holder and path of its parent; both are replaced if the
    // object turns out to be indirect itself.
    struct Pending {
        GAObject object;
        uint32_t number;
        uint16_t generation;
        std::string path;
    };
    std::vector<FoundFunction> found;
    std::vector<GAObject> held;  // keeps every visited object alive, so addresses stay unique
    std::set<GAObjectImp*> seen;
    GADict catalog;
    doc.GetCatalog(catalog);
    // Number 0 stands for no indirect holder yet.
    std::vector<Pending> pending = {{catalog, 0, 0, ""}};
    while (!pending.empty()) {
        Pending p = pending.back();
        pending.pop_back();
        // PDF objects may refer back to their ancestors, so without the set of visited objects the
        // loop might not end. A function reachable by several routes is recorded once, under the
        // route popped first.
        if (!p.object.IsValid() || !seen.insert(p.object.GetObjectImp()).second) continue;
        held.push_back(p.object);
        // An indirect object becomes the new holder and its path starts empty, so a path never
        // crosses a reference.
        if (p.object.IsIndirect()) {
            p.number = p.object.GetObjectNumber();
            p.generation = p.object.GetGeneration();
            p.path.clear();
        }
        const int32_t type = p.object.GetType();
        if (type == kGAArray) {
            const GAArray array(p.object);
            for (int32_t i = 0; i < array.GetCount(); ++i) {
                GAObject element;
                array.Get(element, i);
                pending.push_back({element, p.number, p.generation, p.path + "[" + std::to_string(i) + "]"});
            }
        } else if (type == kGADict || type == kGAStream) {
            GADict dict;
            if (type == kGAStream) {
                GAStream(p.object).GetDict(dict);
            } else {
                dict = GADict(p.object);
            }
            // A function with no numbered holder is left out, since the model is told where to
            // look by object number and path.
            if (dict.Has(kFunctionType) && p.number != 0) found.push_back({p.object, p.number, p.generation, p.path});
            GADictIterator it(dict);
            GName key("");
            GAObject value;
            while (it.Next(key, value)) {
                const GBuffer& text = key.GetText();
                // A name that fails the test below drops its value along this route only; the
                // value is still visited if another key or array leads to it.
                const std::string name(reinterpret_cast<const char*>(text.Data()), static_cast<size_t>(text.Length()));
                // Only names that can be a step of a path as written.
                if (std::any_of(name.begin(), name.end(), [](char c) {
                        return c <= ' ' || c > '~' || c == '/' || c == '[' || c == ']';
                    }))
                    continue;
                pending.push_back({value, p.number, p.generation, p.path + "/" + name});
            }
        }
    }
    return found;
}

// Seventeen significant digits let a double be read back exactly, so the model and Ghostscript get
// the very inputs that were evaluated. The longest such text, with sign and three-digit exponent,
// has 24 characters and fits the buffer.
std::string Joined(const std::vector<double>& values) {
    std::string text;
    char number[32];
    for (double v : values) {
        std::snprintf(number, sizeof number, "%.17g", v);
        if (!text.empty()) text += ",";
        text += number;
    }
    return text;
}

// 1,000 points per input: the Domain's ends, and pseudo-random points over
// the Domain widened by a tenth on each side (clipping).
std::vector<std::vector<double>> Points(const VOZOrivu::Function& f, uint32_t seed) {
    const int32_t m = f.m;
    std::vector<std::vector<double>> points;
    points.push_back(std::vector<double>(f.domain.begin(), f.domain.end()));
    std::vector<double> low;
    std::vector<double> high;
    for (int32_t i = 0; i < m; ++i) {
        // The Domain holds a minimum and a maximum for each input in turn, so input 1 has entries
        // 2 and 3.
        low.push_back(f.domain[2 * i]);
        high.push_back(f.domain[2 * i + 1]);
    }
    points = {low, high};
    // The sequence depends on the seed alone, and unsigned arithmetic wraps without error, so a
    // failing point comes back on the next run.
    uint32_t state = seed * 2654435761u + 1;
    // The two corners count towards the total: a function of two inputs gets them and 1,998 random
    // points.
    while (points.size() < static_cast<size_t>(1000 * m)) {
        std::vector<double> p;
        for (int32_t i = 0; i < m; ++i) {
            state = state * 1664525u + 1013904223u;
            // The upper 24 bits of the state divided by 2 to the 24th give a value from 0 up to,
            // but not including, 1.
            const double r = (state >> 8) / 16777216.0;
            const double width = high[i] - low[i];
            // For a Domain of [-1 1] the width is 2, so the values run from -1.2 to just under
            // 1.2.
            p.push_back(low[i] - 0.1 * width + 1.2 * width * r);
        }
        points.push_back(p);
    }
    return points;
}

// Functions of the kinds the corpus does not hold.
std::string FixturePdf() {
    std::string eight;  // 7 samples of one output, 8 bits
    for (int v : {0, 200, 40, 255, 90, 10, 180}) eight += static_cast<char>(v);
    std::string grid;  // 5 x 3 samples of two outputs, 8 bits
    for (int k = 0; k < 30; ++k) grid += static_cast<char>((k * 97 + 13) % 256);
    std::string twelve;  // 2 x 3 x 2 samples of one output, 12 bits: 18 bytes
    for (int k = 0; k < 18; ++k) twelve += static_cast<char>((k * 59 + 7) % 256);
    // The catalog's Fns array is what makes the functions reachable for the walk. Object 2
    // reverses its first output by Decode and decodes its second to [0 1], wider than its Range of
    // [0.2 0.8], so clipping shows. Object 4 has an interval of no width at 0.3 and a reversed
    // Encode. Object 5 has no Range and leaves [0 1]: at 2 the cube is 8 and the formula gives 8,
    // -7 and -1.5.
    return gofntest::BuildPdf({
        {1000, "<< /Type /Catalog /Fns [1 0 R 2 0 R 3 0 R 4 0 R 5 0 R] >>"},
        {1, gofntest::StreamBody("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [7] /BitsPerSample 8 /Order 3",
                                 eight)},
        {2, gofntest::StreamBody("/FunctionType 0 /Domain [-1 1 0 2] /Range [0 1 0.2 0.8] /Size [5 3] "
                                 "/BitsPerSample 8 /Order 3 /Decode [1 0 0 1]",
                                 grid)},
        {3, gofntest::StreamBody("/FunctionType 0 /Domain [0 1 0 1 0 1] /Range [0 1] /Size [2 3 2] "
                                 "/BitsPerSample 12 /Encode [1 0 0 2 0 1]",
                                 twelve)},
        {4, "<< /FunctionType 3 /Domain [0 1] /Bounds [0.3 0.3 0.7] /Encode [0 1 1 0 0 1 0.5 1] /Range [0 0.9] "
            "/Functions [1 0 R << /FunctionType 2 /Domain [0 1] /N 2 /C0 [0.2] /C1 [1.4] >> 1 0 R "
            "<< /FunctionType 2 /Domain [0 1] /N 0.5 /C0 [1] /C1 [0] >>] >>"},
        {5, "<< /FunctionType 2 /Domain [-1 2] /N 3 /C0 [0 1 0.5] /C1 [1 0 0.25] >>"},
    });
}

}  // namespace

// Adds nothing of its own; the scratch directory and the list of documents used below are
// inherited.
class RasterFunctionCorpusTest : public gofntest::FunctionTest {};

// The loop over the files only evaluates and collects: rows for the python model, or one growing
// PostScript program for calculators. Each tool then runs once over everything, which avoids a
// process per point.
TEST_F(RasterFunctionCorpusTest, EveryFunctionAgreesWithTheModels) {
    std::vector<std::string> files = {fScratch.File("fixture.pdf")};
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is opened as a document. Binary mode keeps sample bytes such as 10 unchanged.
    std::ofstream(files[0], std::ios::binary) << FixturePdf();
    const std::vector<std::string> corpus = ovtest::CorpusPdfFiles();
    files.insert(files.end(), corpus.begin(), corpus.end());
    const std::string python = "/usr/bin/python3";
    const std::string gs = ovtest::FindTool("gs");
    ASSERT_FALSE(gs.empty());

    const std::string modelInput = fScratch.File("model-input.tsv");
    std::ofstream model(modelInput);
    std::string script;
    struct Calculation {
        std::string where;
        // The n outputs, followed by the n pairs of the Range: three outputs make nine values.
        std::vector<double> out;
    };
    std::vector<Calculation> calculations;
    // Counts by the engine's own type number, where 1, 2, 3 and 4 are the PDF types 0, 2, 3 and 4,
    // as the summary line below prints them.
    std::map<int32_t, int> made;
    int refused = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        GADoc doc;
        std::vector<FoundFunction> found;
        try {
            doc = GADoc(GPathName(file.c_str()), GBuffer(), 0);
            fDocs.push_back(doc);
            found = FunctionsOf(doc);
        } catch (const GException&) {
            continue;  // a file whose objects cannot be walked
        }
        VOZOrivu::FunctionFactory factory;
        for (const FoundFunction& ff : found) {
            const std::string where = file + " " + std::to_string(ff.number) + " " + ff.path;
            GSharedObject<GOFunction> go(GOObjectFactory::GetInstance()->CreateFunction(ff.object));
            if (!go) continue;  // the engine makes no function of it
            std::shared_ptr<VOZOrivu::Function> f;
            try {
                f = factory.Create(go.Get());
            } catch (const VOZOrivu::Exception& e) {
                // A refusal is reported and counted but does not fail the test.
                ++refused;
                std::printf("refused: %s: %s\n", where.c_str(), e.Text().c_str());
                continue;
            }
            ASSERT_TRUE(f) << where;
            const int32_t type = go->GetFunctionType();
            ++made[type];
            std::vector<double> out(static_cast<size_t>(f->n));
            std::vector<double> one(static_cast<size_t>(f->n));
            // The path goes into the seed so that several functions inside one indirect object get
            // different points.
            uint32_t seed = ff.number;
            for (char c : ff.path) seed = seed * 31 + static_cast<unsigned char>(c);
            for (const std::vector<double>& p : Points(*f, seed)) {
                f->Evaluate(p.data(), out.data());
                for (double v : out) ASSERT_TRUE(std::isfinite(v)) << where;
                if (f->m == 1) {
                    f->EvaluateOne(p[0], one.data());
                    // Exact equality is meant: both ways of evaluating a function of one input
                    // must give the same doubles.
                    ASSERT_EQ(one, out) << where;
                }
                if (type == GOFunction::kCalculatorFunction) {
                    GBuffer program;
                    GAStream(ff.object).GetData(program);
                    // The mark lies under the inputs, so whatever the program leaves above it can
                    // be counted as its outputs. On success they are gathered into an array and
                    // printed one to a line, first output first; on an error the stack is cleared
                    // back to the mark and ERR is printed. The @@ line closes the answer in both
                    // cases. The line break before stopped keeps a comment at the end of the
                    // program from swallowing it.
                    script += "mark";
                    for (double v : p) script += " " + Joined({v});
                    script += " " + std::string(reinterpret_cast<const char*>(program.Data()),
                                                static_cast<size_t>(program.Length()));
                    script += "\n stopped { cleartomark (ERR) = } { counttomark array astore exch pop "
                              "{ == } forall } ifelse (@@) =\n";
                    Calculation c;
                    c.where = where + " at " + Joined(p);
                    c.out = out;
                    // Ghostscript does not clip: the Range does.
                    calculations.push_back(c);
                    calculations.back().out.insert(calculations.back().out.end(), f->range.begin(), f->range.end());
                } else {
                    model << file << '\t' << ff.number << '\t' << ff.generation << '\t' << ff.path << '\t' << Joined(p)
                          << '\t' << Joined(out) << '\n';
                }
            }
        }
    }
    // Closing flushes the rows; python would otherwise read a truncated file.
    model.close();
    std::printf("made: type 0: %d, type 2: %d, type 3: %d, type 4: %d; refused: %d\n", made[1], made[2], made[3],
                made[4], refused);
    // The fixture supplies three sampled functions, so a fourth has to come from the corpus.
    EXPECT_GT(made[1], 3);
    EXPECT_GT(made[2], 1);
    EXPECT_GT(made[3], 0);

    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture({python, ovtest::SourceFile("engine/RenderingLayer/Tests/Functions/function_model.py"),
                                      modelInput},
                                     output),
              0)
        << output;
    std::printf("%s", output.c_str());
    // The leading comma and space matter: a bare "0 disagreements" would also be found in "10
    // disagreements".
    EXPECT_NE(output.find(", 0 disagreements"), std::string::npos) << output;

    if (calculations.empty()) return;
    script += "quit\n";
    const std::string scriptPath = fScratch.File("calculators.ps");
    std::ofstream(scriptPath) << script;
    output.clear();
    ASSERT_EQ(ovtest::RunToolCapture({gs, "-q", "-dNODISPLAY", "-dNOPAUSE", "-dBATCH", scriptPath}, output), 0);
    // Starts with one group, and each @@ opens another, so there is one group more than there are
    // calculations. The last holds whatever follows the final @@.
    std::vector<std::vector<std::string>> answers(1);
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line == "@@") {
            answers.emplace_back();
        } else {
            answers.back().push_back(line);
        }
    }
    ASSERT_EQ(answers.size(), calculations.size() + 1);
    int compared = 0;
    for (size_t k = 0; k < calculations.size(); ++k) {
        const Calculation& c = calculations[k];
        // Where Ghostscript stops with an error there is no value to compare, so the point is
        // passed over and not counted.
        if (!answers[k].empty() && answers[k][0] == "ERR") continue;
        const size_t n = c.out.size() / 3;  // outputs, then their Range pairs
        ASSERT_EQ(answers[k].size(), n) << c.where;
        for (size_t j = 0; j < n; ++j) {
            // A calculator may leave booleans, which Ghostscript prints as words; they are
            // compared as 1 and 0.
            double expected = answers[k][j] == "true" ? 1.0 : answers[k][j] == "false" ? 0.0 : std::stod(answers[k][j]);
            // With three outputs, output 1 finds its Range at entries 5 and 6.
            expected = std::min(std::max(expected, c.out[n + 2 * j]), c.out[n + 2 * j + 1]);
            // The tolerance is absolute up to a magnitude of 1 and relative above it: an expected
            // 200 allows 0.002. PostScript reals have only single precision.
            EXPECT_NEAR(c.out[j], expected, 1e-5 * std::max(1.0, std::fabs(expected))) << c.where << " output " << j;
        }
        ++compared;
    }
    std::printf("%d calculator evaluations agree with Ghostscript\n", compared);
    // Guards against a run in which each answer was ERR and nothing was compared.
    EXPECT_GT(compared, 0);
}
