// Every Separation and DeviceN array and every tiling pattern of the corpus,
// wherever it is in a file: made by the factory, its final colour at tints
// 0, 0.5 and 1 computed, the pattern's entries read, without error unless
// the file is damaged; and the spaces and patterns found per file are those
// qpdf's JSON shows.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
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
#include "GAName.h"
#include "GANativeObjectFactory.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GName.h"
#include "GOColorSpec.h"
#include "GOColorTestSupport.h"
#include "GOColorValue.h"
#include "GOFunctionType4.h"
#include "GOObjectFactory.h"
#include "GOResourceManager.h"
#include "GOSpecialColorSpace.h"
#include "GOTilingColorSpace.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

// Per file: how many Separation arrays, DeviceN arrays and tiling pattern
// streams qpdf's JSON holds, each object once (references not followed).
const char* const kSpecialCorpusQpdfScript = R"PY(
import json, subprocess, sys
def scan(o, n):
    if isinstance(o, list):
        if o and o[0] == '/Separation': n[0] += 1
        if o and o[0] == '/DeviceN': n[1] += 1
        for x in o: scan(x, n)
    elif isinstance(o, dict):
        for v in o.values(): scan(v, n)
for path in sys.argv[1:]:
    r = subprocess.run(['qpdf', '--json', '--json-key=qpdf', path], capture_output=True)
    try:
        objects = json.loads(r.stdout.decode('utf-8', 'replace'))['qpdf'][1]
    except Exception:
        continue
    n = [0, 0, 0]
    for key, o in objects.items():
        if not key.startswith('obj:'): continue
        if 'stream' in o:
            d = o['stream'].get('dict', {})
            if d.get('/PatternType') == 1: n[2] += 1
            scan(d, n)
        else:
            scan(o.get('value'), n)
    print('%s\t%d %d %d' % (path, n[0], n[1], n[2]))
)PY";

// The sizes of these three lists are compared with qpdf's three counts, so an object has to be
// pushed once per list and no more. An object can be counted beside its container: a DeviceN array
// whose attributes hold one direct Separation array adds one to deviceNs and one to separations.
struct SpecialCorpusFound {
    std::vector<GAObject> separations;
    std::vector<GAObject> deviceNs;
    std::vector<GAObject> patterns;
};

// The count is checked before element 0 is fetched, and the type before a GAName is made from it,
// so an empty array or one that starts with a number or a reference to something else is simply of
// no family.
bool SpecialCorpusFamily(const GAArray& array, const char* family) {
    if (array.GetCount() < 1) return false;
    GAObject first;
    array.Get(first, 0);
    return first.GetType() == kGAName && GAName(first).Equals(family);
}

// Every object of the file, reachable or not, walked without recursion.
void SpecialCorpusWalk(const GADoc& doc, SpecialCorpusFound& out) {
    // The explicit stack takes the place of recursion, so deep nesting costs heap and not call
    // stack. Objects come off last in, first out, so the lists are not in the order of the object
    // numbers.
    std::vector<GAObject> todo;
    // The object numbers can be listed only through the native factory's trailer. With another
    // kind of factory nothing is queued and the result stays empty.
    if (auto* native = dynamic_cast<GANativeObjectFactory*>(doc.GetObjectFactory())) {
        GAObject size;
        native->GetTrailer().Get(size, GName("Size"));
        // Size in a PDF trailer is one more than the highest object number, and number 0 heads the
        // free list. Size 25 therefore means that 1 to 24 are tried. A missing or non-numeric Size
        // gives 0 and no objects.
        const int32_t count = size.GetType() == kGANumber ? static_cast<int32_t>(GANumber(size).GetValue()) : 0;
        for (int32_t number = 1; number < count; ++number) {
            GAObject object;
            try {
                // An object that cannot be read is passed over on its own, so that one damaged
                // object does not hide the others of the file.
                doc.GetObject(object, number);
            } catch (const GException&) {
                continue;
            }
            if (object.IsValid()) todo.push_back(object);
        }
    }
    // Keeps an indirect object from being taken twice by its number. Direct objects are not looked
    // up here: each belongs to one container and is reached through it.
    std::set<uint32_t> seenIndirect;
    while (!todo.empty()) {
        GAObject object = todo.back();
        todo.pop_back();
        if (object.IsIndirect() && !seenIndirect.insert(object.GetObjectNumber()).second) continue;
        // A stream is examined through its dictionary, so streams and plain dictionaries share the
        // search of their entries below.
        if (object.GetType() == kGAStream || object.GetType() == kGADict) {
            GADict dict;
            if (object.GetType() == kGAStream)
                GAStream(object).GetDict(dict);
            else
                dict = GADict(object);
            GAObject patternType;
            dict.Get(patternType, GName("PatternType"));
            // Only a stream counts as a tiling pattern. A plain dictionary with PatternType 1 is
            // left out, just as the script tests the type only for objects with a stream. The
            // number type is checked before the value is read.
            if (object.GetType() == kGAStream && patternType.GetType() == kGANumber &&
                GANumber(patternType).GetValue() == 1)
                out.patterns.push_back(object);
            GADictIterator it{dict};
            GName key("");
            GAObject value;
            while (it.Next(key, value))
                if (!value.IsIndirect()) todo.push_back(value);
        } else if (object.GetType() == kGAArray) {
            const GAArray array(object);
            // A match does not end the search: the elements are still queued below, so that a
            // Separation inside the attributes of a DeviceN array is found too, as by the script's
            // recursion.
            if (SpecialCorpusFamily(array, "Separation")) out.separations.push_back(object);
            if (SpecialCorpusFamily(array, "DeviceN")) out.deviceNs.push_back(object);
            for (int32_t i = 0; i < array.GetCount(); ++i) {
                GAObject element;
                array.Get(element, i);
                if (!element.IsIndirect()) todo.push_back(element);
            }
        }
    }
}

class GOSpecialColorSpaceCorpusTest : public gocolortest::ColorTest {
protected:
    void SetUp() override {
        gocolortest::ColorTest::SetUp();
        // Tint transforms may be calculator functions, so the operator table is filled before the
        // test body runs. It is set up after the base fixture and cleared before it, in reverse
        // order.
        GOFunctionType4::InitOperatorTable();
    }
    void TearDown() override {
        GOFunctionType4::ClearOperatorTable();
        gocolortest::ColorTest::TearDown();
    }
};

}  // namespace

// The comparison with qpdf is optional. Without the tools, or when the script fails, the oracle
// stays empty, the counts go unchecked and compared stays 0, but the spaces and patterns are still
// made and resolved.
TEST_F(GOSpecialColorSpaceCorpusTest, EverySpecialSpaceAndTilingPatternIsMadeAndResolves) {
    const std::vector<std::string> corpus = ovtest::CorpusPdfFiles();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    std::map<std::string, std::string> oracle;
    if (ovtest::HaveTool("/usr/bin/python3") && ovtest::HaveTool("qpdf")) {
        ovtest::ScratchDir scratch;
        const std::string script = scratch.File("special.py");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Python opens the script.
        std::ofstream(script) << kSpecialCorpusQpdfScript;
        std::vector<std::string> argv = {"/usr/bin/python3", script};
        argv.insert(argv.end(), corpus.begin(), corpus.end());
        std::string output;
        if (ovtest::RunToolCapture(argv, output) == 0) {
            std::istringstream lines(output);
            for (std::string line; std::getline(lines, line);) {
                // A line such as "a.pdf, tab, 2 0 1" becomes the key a.pdf with the text "2 0 1".
                // Files whose JSON the script could not parse print no line and so have no entry.
                const size_t tab = line.find('\t');
                if (tab != std::string::npos) oracle[line.substr(0, tab)] = line.substr(tab + 1);
            }
        }
    }
    GOObjectFactory& factory = *GOObjectFactory::GetInstance();
    int32_t separations = 0, deviceNs = 0, patterns = 0, colours = 0, compared = 0;
    std::vector<std::string> damaged;
    for (const std::string& file : corpus) {
        // Both are declared outside the try block: the document is still needed for the clean-up
        // at the end of the turn, and what the walk found before an exception is still used.
        GADoc doc;
        SpecialCorpusFound found;
        try {
            doc = GADoc(GPathName(GString(file.c_str(), GUTF8Encoding::Instance())), GBuffer(), 0);
            SpecialCorpusWalk(doc, found);
        } catch (const GException&) {
            // A file the object layer cannot open or walk is another layer's concern.
        }
        const auto listed = oracle.find(file);
        if (listed != oracle.end()) {
            ++compared;
            // The three counts are compared as one text, so the order and the single spaces must
            // stay those of the script's print format.
            const std::string ours = std::to_string(found.separations.size()) + " " +
                                     std::to_string(found.deviceNs.size()) + " " +
                                     std::to_string(found.patterns.size());
            EXPECT_EQ(ours, listed->second) << file << ": Separation, DeviceN, tiling patterns";
        }
        std::vector<GAObject> spaces = found.separations;
        spaces.insert(spaces.end(), found.deviceNs.begin(), found.deviceNs.end());
        for (const GAObject& object : spaces) {
            const std::string what = file + " space " + std::to_string(object.GetObjectNumber());
            try {
                GOColorSpaceResource* made = factory.CreateColorSpace(object, false);
                ASSERT_NE(made, nullptr) << what;
                const int32_t type = made->GetColorSpaceType();
                // The type is checked before the static cast below, which itself checks nothing.
                ASSERT_TRUE(type == GOColorSpaceResource::kSeparation || type == GOColorSpaceResource::kDeviceN)
                    << what;
                (type == GOColorSpaceResource::kSeparation ? separations : deviceNs)++;
                GOSpecialColorSpace* special = static_cast<GOSpecialColorSpace*>(made);
                GTable<GBuffer> names;
                special->GetColorantNames(names);
                EXPECT_EQ(names.Count(), special->GetComponentCount()) << what;
                GString description;
                DescribeColorSpace(special, description, true);
                EXPECT_FALSE(description.IsEmpty()) << what;
                for (double tint : {0.0, 0.5, 1.0}) {
                    GTable<double> tints;
                    // One entry for each component, all with the same tint: a DeviceN space of
                    // three colorants at 0.5 gets (0.5, 0.5, 0.5).
                    for (int32_t i = 0; i < special->GetComponentCount(); ++i) tints.Append(tint);
                    // ConvertValue takes over the value passed in, so only its result is deleted
                    // here. The result may be of another kind, such as a tint value for a
                    // Separation.
                    GOColorValue* value = special->ConvertValue(new GOColorNValue(tints));
                    ASSERT_NE(value, nullptr) << what;
                    special->ClampValue(*value);
                    GOColorSpec* final = special->ToFinalColor(*value);
                    delete value;
                    EXPECT_NE(final, nullptr) << what << " at " << tint;
                    if (final) {
                        ++colours;
                        // A final space must be its own final space; otherwise the colour would
                        // have stopped halfway through the alternates.
                        EXPECT_EQ(final->GetColorSpace(), final->GetColorSpace()->GetFinalSpace()) << what;
                        EXPECT_NE(final->GetValue(), nullptr) << what;
                    }
                    delete final;
                }
            } catch (const GException& e) {
                damaged.push_back(what + " (error " + std::to_string(e.GetID()) + ")");
            }
        }
        for (const GAObject& object : found.patterns) {
            const std::string what = file + " pattern " + std::to_string(object.GetObjectNumber());
            try {
                GOColorSpaceResource* made = factory.CreateColorSpace(object, false);
                ASSERT_NE(made, nullptr) << what;
                ASSERT_EQ(made->GetColorSpaceType(), GOColorSpaceResource::kTilingPattern) << what;
                ++patterns;
                GOTilingColorSpace* pattern = static_cast<GOTilingColorSpace*>(made);
                GRectBase<double> box;
                pattern->GetBBox(box);
                EXPECT_NE(pattern->GetXStep(), 0) << what;
                EXPECT_NE(pattern->GetYStep(), 0) << what;
                GMatrixBase<double> matrix;
                pattern->GetMatrix(matrix);
                const bool colored = pattern->IsColored();
                EXPECT_NE(pattern->GetResourceManager(), nullptr) << what;
                EXPECT_NE(pattern->GetContent(), nullptr) << what;
                // A pattern is no single colour, so it has no space to resolve to, unlike the
                // spaces above.
                EXPECT_EQ(made->GetFinalSpace(), nullptr) << what;
                (void)colored;
            } catch (const GException& e) {
                damaged.push_back(what + " (error " + std::to_string(e.GetID()) + ")");
            }
        }
        // The factory gives up the document's resources while the document is still open, and only
        // then is it closed. The test deletes none of the spaces itself. A document that failed to
        // open is not closed.
        factory.ForgetDocument(doc);
        if (doc.IsValid()) doc.Close();
    }
    // The list is printed before the check below, so a failing run names the objects and their
    // error numbers.
    for (const std::string& what : damaged) std::cout << "damaged: " << what << "\n";
    std::cout << "separations " << separations << ", DeviceN " << deviceNs << ", tiling patterns " << patterns
              << ", final colours " << colours << ", files compared with qpdf " << compared << "\n";
    EXPECT_TRUE(damaged.empty());
    // Keeps the test from passing on a corpus in which nothing was found.
    EXPECT_GT(separations + deviceNs + patterns, 0);
    RecordProperty("separations", separations);
    RecordProperty("deviceN", deviceNs);
    RecordProperty("patterns", patterns);
}
