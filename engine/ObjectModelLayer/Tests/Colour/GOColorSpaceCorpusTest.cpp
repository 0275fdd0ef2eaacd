// The device and calibrated colour spaces of the real-world corpus, wherever
// a file names one: every value of any colour space resource dictionary (pages,
// page-tree nodes, forms, patterns, appearances, fonts), the /ColorSpace of
// images, shadings and anything else naming one directly, the /CS of groups,
// and the bases and alternates inside ICCBased, Indexed, Separation, DeviceN
// and Pattern spaces. Every one is read through its space object without
// error, and its clone, written into a new file, is the object that qpdf's
// JSON shows for the original.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAException.h"
#include "GAName.h"
#include "GAStream.h"
#include "GOCalibratedGraySpace.h"
#include "GOCalibratedRGBSpace.h"
#include "GOColorSpec.h"
#include "GOColorTestSupport.h"
#include "GOColorValue.h"
#include "GODeviceCMYKSpace.h"
#include "GODeviceGraySpace.h"
#include "GODeviceRGBSpace.h"
#include "GName.h"
#include "GOObjectFactory.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

// Follows "loc" (keys from the trailer; a key of "#" steps into a stream's
// dictionary, "[n]" into an array's element) in qpdf's JSON of the original and "ours" (an index
// into the array the test wrote under the catalog's key) in the new file,
// resolving references on both sides, and prints one line per difference
// and the number of spaces compared.
const char* const kCSCorpusScript = R"PY(
import json, subprocess, sys
cache = {}
def load(path):
    if path not in cache:
        out = subprocess.run(['qpdf', '--json', '--json-key=qpdf', path], capture_output=True).stdout
        # qpdf passes some malformed strings through as raw bytes.
        cache[path] = json.loads(out.decode('utf-8', 'surrogateescape'))['qpdf'][1]
    return cache[path]
def value(objs, ref):
    o = objs.get('obj:' + ref)
    if o is None: return None
    if 'stream' in o: return {'#stream': o['stream']['dict']}
    return o.get('value')
def resolve(objs, v, depth=0):
    if depth > 40: return '#deep'
    if isinstance(v, str) and v.endswith(' R') and len(v.split()) == 3:
        return resolve(objs, value(objs, v), depth + 1)
    if isinstance(v, list): return [resolve(objs, x, depth + 1) for x in v]
    if isinstance(v, dict): return {k: resolve(objs, x, depth + 1) for k, x in v.items()}
    if isinstance(v, float) and v == int(v): return int(v)
    return v
def deref(objs, v):
    for _ in range(40):
        if not (isinstance(v, str) and v.endswith(' R') and len(v.split()) == 3): break
        v = value(objs, v)
    return v
def step(objs, v, key):
    v = deref(objs, v)
    if key == '#': return v['#stream']
    if key.startswith('['): return v[int(key[1:-1])]
    return v[key]
bad = 0
count = 0
for line in open(sys.argv[1]):
    orig, new, index, loc = line.rstrip('\n').split('\t', 3)
    try:
        objs = load(orig)
        v = objs['trailer']['value']
        for k in loc.split('\t'): v = step(objs, v, k)
        a = resolve(objs, v)
    except Exception as e:
        print('MISSING', orig, loc, e); bad += 1; continue
    nobjs = load(new)
    root = deref(nobjs, nobjs['trailer']['value']['/Root'])
    b = resolve(nobjs, deref(nobjs, root['/OVColorSpaces'])[int(index)])
    count += 1
    if a != b:
        bad += 1
        print('DIFF', orig, loc, json.dumps(a)[:300], json.dumps(b)[:300])
print('COMPARED', count)
)PY";

struct CSCorpusSpace {
    GAObject object;
    std::string location;  // keys from the trailer, tab-separated
};

bool CSCorpusIsWanted(const GAObject& object) {
    if (object.GetType() == kGAName) {
        const GAName name(object);
        return name.Equals("DeviceGray") || name.Equals("DeviceRGB") || name.Equals("DeviceCMYK");
    }
    if (object.GetType() != kGAArray) return false;
    GAObject first;
    GAArray(object).Get(first, 0);
    if (first.GetType() != kGAName) return false;
    const GAName name(first);
    return name.Equals("CalGray") || name.Equals("CalRGB");
}

std::string CSCorpusKey(const GName& key) { return std::string("/") + key.GetText().CString(); }

bool CSCorpusFamilyIs(const GAObject& space, const char* family) {
    if (space.GetType() != kGAArray) return false;
    GAObject first;
    GAArray(space).Get(first, 0);
    return first.GetType() == kGAName && GAName(first).Equals(family);
}

// A wanted space at "at", or the wanted spaces a space built on others leans
// on: the alternate of ICCBased, the base of Indexed and Pattern, the
// alternate of Separation and DeviceN. The depth bound keeps a space that
// names itself from looping.
void CSCorpusConsider(const GAObject& space, const std::string& at, std::vector<CSCorpusSpace>& out, int32_t depth) {
    if (CSCorpusIsWanted(space)) {
        out.push_back({space, at});
        return;
    }
    if (depth > 8 || space.GetType() != kGAArray) return;
    const GAArray array(space);
    GAObject inner;
    if (CSCorpusFamilyIs(space, "ICCBased")) {
        array.Get(inner, 1);
        if (inner.GetType() != kGAStream) return;
        GADict profile;
        GAStream(inner).GetDict(profile);
        GAObject alternate;
        profile.Get(alternate, GName("Alternate"));
        CSCorpusConsider(alternate, at + "\t[1]\t#\t/Alternate", out, depth + 1);
    } else if (CSCorpusFamilyIs(space, "Indexed") || CSCorpusFamilyIs(space, "Pattern")) {
        if (array.GetCount() < 2) return;
        array.Get(inner, 1);
        CSCorpusConsider(inner, at + "\t[1]", out, depth + 1);
    } else if (CSCorpusFamilyIs(space, "Separation") || CSCorpusFamilyIs(space, "DeviceN")) {
        if (array.GetCount() < 3) return;
        array.Get(inner, 2);
        CSCorpusConsider(inner, at + "\t[2]", out, depth + 1);
    }
}

// The colour spaces one dictionary names: every value of a /ColorSpace
// resource dictionary, a /ColorSpace that is itself a space (images,
// shadings), and a transparency group's /CS.
void CSCorpusScan(const GADict& dict, const std::string& at, std::vector<CSCorpusSpace>& out) {
    GAObject spaces;
    dict.Get(spaces, GName("ColorSpace"));
    if (spaces.GetType() == kGADict) {
        const GADict resources(spaces);
        GADictIterator it(resources);
        GName key("");
        GAObject value;
        while (it.Next(key, value)) CSCorpusConsider(value, at + "\t/ColorSpace\t" + CSCorpusKey(key), out, 0);
    } else {
        CSCorpusConsider(spaces, at + "\t/ColorSpace", out, 0);
    }
    GAObject group;
    dict.Get(group, GName("S"));
    if (group.GetType() == kGAName && GAName(group).Equals("Transparency")) {
        GAObject space;
        dict.Get(space, GName("CS"));
        CSCorpusConsider(space, at + "\t/CS", out, 0);
    }
}

// Every dictionary, stream and array reachable from the catalog, each once,
// walked with an explicit stack so that long chains (outlines, threads) cannot
// exhaust the native one.
void CSCorpusCollect(const GADict& catalog, std::vector<CSCorpusSpace>& out) {
    std::set<const void*> seen;
    std::vector<std::pair<GAObject, std::string>> pending;
    pending.emplace_back(catalog, "/Root");
    while (!pending.empty()) {
        const GAObject object = pending.back().first;
        const std::string at = std::move(pending.back().second);
        pending.pop_back();
        const int32_t type = object.GetType();
        if (type != kGADict && type != kGAStream && type != kGAArray) continue;
        if (!seen.insert(object.GetObjectImp()).second) continue;
        if (type == kGAArray) {
            const GAArray array(object);
            for (int32_t i = 0; i < array.GetCount(); ++i) {
                GAObject element;
                array.Get(element, i);
                pending.emplace_back(element, at + "\t[" + std::to_string(i) + "]");
            }
            continue;
        }
        GADict dict;
        std::string inside = at;
        if (type == kGAStream) {
            GAStream(object).GetDict(dict);
            inside += "\t#";
        } else {
            dict = GADict(object);
        }
        CSCorpusScan(dict, inside, out);
        GADictIterator it(dict);
        GName key("");
        GAObject value;
        while (it.Next(key, value)) pending.emplace_back(value, inside + "\t" + CSCorpusKey(key));
    }
}

// Everything a space answers; a failure is a test failure naming it.
GOColorSpaceResource* CSCorpusMake(const GAObject& object) {
    if (object.GetType() == kGAName) {
        const GAName name(object);
        if (name.Equals("DeviceGray")) return new GODeviceGraySpace(object);
        if (name.Equals("DeviceRGB")) return new GODeviceRGBSpace(object);
        return new GODeviceCMYKSpace(object);
    }
    GAObject first;
    GAArray(object).Get(first, 0);
    if (GAName(first).Equals("CalGray")) return new GOCalibratedGraySpace(object);
    return new GOCalibratedRGBSpace(object);
}

void CSCorpusRead(GOColorSpaceResource& space, const std::string& what) {
    try {
        GBuffer family;
        space.GetFamilyName(family);
        EXPECT_GT(family.Length(), 0) << what;
        GOUniformColorSpace& uniform = static_cast<GOUniformColorSpace&>(space);
        GTable<GORange> ranges;
        EXPECT_EQ(uniform.GetRanges(ranges), uniform.GetComponentCount()) << what;
        GOColorValue* initial = space.CreateDefaultValue();
        GOColorSpec color(&space, initial);
        EXPECT_NE(color.GetValue(), nullptr) << what;
        double x, y, z;
        GTable<double> matrix;
        if (auto* gray = dynamic_cast<GOCalibratedGraySpace*>(&space)) {
            gray->GetWhitePoint(x, y, z);
            gray->GetBlackPoint(x, y, z);
            gray->GetGamma();
        } else if (auto* rgb = dynamic_cast<GOCalibratedRGBSpace*>(&space)) {
            rgb->GetWhitePoint(x, y, z);
            rgb->GetBlackPoint(x, y, z);
            rgb->GetGamma(x, y, z);
            rgb->GetMatrix(matrix);
            EXPECT_EQ(matrix.Count(), 9) << what;
        }
        EXPECT_TRUE(space.IsEqual(&space)) << what;
    } catch (const GException& e) {
        ADD_FAILURE() << what << ": error " << e.GetID();
    }
}

class GOColorSpaceCorpusTest : public gocolortest::ColorTest {};

}  // namespace

TEST_F(GOColorSpaceCorpusTest, DeviceAndCalibratedSpacesReadAndWriteAsTheOriginals) {
    const std::string dir = ovtest::CorpusDir();
    if (dir.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("/usr/bin/python3")) GTEST_SKIP() << "no qpdf or python3";
    ovtest::ScratchDir scratch;
    const std::string manifestPath = scratch.File("manifest.txt");
    std::ofstream manifest(manifestPath);
    int32_t spaces = 0;
    int32_t calibrated = 0;
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    for (size_t f = 0; f < files.size(); ++f) {
        GADoc doc;
        std::vector<CSCorpusSpace> found;
        try {
            doc = GADoc(GPathName(GString(files[f].c_str(), GUTF8Encoding::Instance())), GBuffer(), 0);
            GADict catalog;
            doc.GetCatalog(catalog);
            CSCorpusCollect(catalog, found);
        } catch (const GException&) {
            // A file the object layer cannot open or walk is another layer's concern.
        }
        if (found.empty()) {
            if (doc.IsValid()) doc.Close();
            continue;
        }
        GADoc target;
        target.Open();
        GADict targetCatalog;
        target.GetCatalog(targetCatalog);
        GAArray written(target, kGADirect);
        targetCatalog.Put(GName("OVColorSpaces"), written);
        {
            gocolortest::DeepResourceStrategy strategy(target);
            for (const CSCorpusSpace& space : found) {
                const std::string what = files[f] + " " + space.location;
                GSharedObject<GOColorSpaceResource> made(CSCorpusMake(space.object));
                CSCorpusRead(*made, what);
                GSharedObject<GOResource> clone(strategy.CloneResource(made.Get()));
                ASSERT_NE(clone.Get(), nullptr) << what;
                CSCorpusRead(static_cast<GOColorSpaceResource&>(*clone), what + " (clone)");
                manifest << files[f] << '\t' << scratch.File(std::to_string(f) + ".pdf") << '\t' << written.GetCount()
                         << '\t' << space.location << '\n';
                written.Append(clone->GetObject());
                ++spaces;
                if (space.object.GetType() == kGAArray) ++calibrated;
            }
        }
        const std::string saved = scratch.File(std::to_string(f) + ".pdf");
        try {
            target.Save(GADocSaveParams(0, GPathName(GString(saved.c_str(), GUTF8Encoding::Instance())), 0, 0));
        } catch (const GException& e) {
            ADD_FAILURE() << "saving the spaces of " << files[f] << ": error " << e.GetID();
        }
        GOObjectFactory::GetInstance()->ForgetDocument(target);
        GOObjectFactory::GetInstance()->ForgetDocument(doc);
        target.Close();
        doc.Close();
    }
    manifest.close();
    ASSERT_GT(spaces, 0);
    const std::string script = scratch.File("compare.py");
    std::ofstream(script) << kCSCorpusScript;
    std::string output;
    EXPECT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", script, manifestPath}, output), 0) << output;
    EXPECT_NE(output.find("COMPARED " + std::to_string(spaces) + "\n"), std::string::npos) << output;
    RecordProperty("spaces", spaces);
    RecordProperty("calibrated", calibrated);
    EXPECT_EQ(output.find("DIFF"), std::string::npos) << output.substr(0, 4000);
    EXPECT_EQ(output.find("MISSING"), std::string::npos) << output.substr(0, 4000);
}
