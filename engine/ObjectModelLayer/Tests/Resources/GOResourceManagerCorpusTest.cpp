// The resource manager over the first page of every corpus file: every
// resource name that an independent reader (pikepdf, over qpdf) lists in the
// page's own Resources resolves, and a writing pass that names one resource
// of each category leaves exactly those names, the default spaces and a
// complete ProcSet, without changing a Resources dictionary the page shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAName.h"
#include "GAObjectLayer.h"
#include "GAFileLayer.h"
#include "GName.h"
#include "GOObjectFactory.h"
#include "GOCalibratedRGBSpace.h"
#include "GOResourceManager.h"
#include "GOTilingColorSpace.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "ObjectModelTestSupport.h"
#include "OvTestSupport.h"

namespace {

// Per file: "F index", then one line "category name" for each entry of the
// first page's own Resources whose category value is a dictionary.
const char* const kRMCorpusScript = R"PY(
import sys
try:
    import pikepdf
except ImportError:
    sys.exit(77)
out = open(sys.argv[1], 'w')
for index, path in enumerate(sys.argv[2:]):
    try:
        pdf = pikepdf.open(path)
        page = pdf.pages[0].obj
    except Exception:
        continue
    out.write('F %d\n' % index)
    res = page.get('/Resources')
    if not isinstance(res, pikepdf.Dictionary):
        continue
    for cat in ('ExtGState', 'ColorSpace', 'XObject', 'Font', 'Properties', 'Shading', 'Pattern'):
        sub = res.get('/' + cat)
        if not isinstance(sub, pikepdf.Dictionary):
            continue
        for key in sub.keys():
            out.write('%s %s\n' % (cat, key[1:]))
)PY";

// The position in this array is the manager's category number: the test indexes it with 0 up to
// kCategoryCount - 1. The order must therefore follow the manager's constants, and the spellings
// must match those in the script, since they are also the keys of the listing.
const char* const kRMCorpusCategories[] = {"ExtGState", "ColorSpace", "XObject", "Font",
                                           "Properties", "Shading",   "Pattern"};

class RMCorpusResource : public GOResource {
public:
    using GOResource::GOResource;
    GOObject* Clone(GOCloneStrategy&) const override { return nullptr; }
    void Accept(GOVisitor&) override {}
};

// These classes can be constructed directly over an object, so the test can enter resources into
// the cache itself without running the factory's creators on whatever a corpus file contains.
typedef omtest::Concrete<GOExtGStateResource> RMCorpusGState;
typedef omtest::Concrete<GOCalibratedRGBSpace> RMCorpusSpace;
typedef omtest::Concrete<GOImageResource> RMCorpusImage;
typedef omtest::Concrete<GOFontResource> RMCorpusFont;
typedef omtest::Concrete<GOPropertiesResource> RMCorpusProperties;
typedef omtest::Concrete<GOShadingResource> RMCorpusShading;
typedef omtest::Concrete<GOTilingColorSpace> RMCorpusPattern;

// A resource of the category's class for `object`, entered into the factory.
GOResource* RMCorpusEnter(int32_t category, const GAObject& object) {
    GOResource* made = nullptr;
    // The class has to suit the category's look-up, not the object's details. Every colour space,
    // for example, becomes a calibrated RGB one whatever its family, because the test compares
    // pointers and does not use the space.
    switch (category) {
        case GOResourceManager::kExtGState: made = new RMCorpusGState(object); break;
        case GOResourceManager::kColorSpace: made = new RMCorpusSpace(object); break;
        case GOResourceManager::kXObject: made = new RMCorpusImage(object); break;
        case GOResourceManager::kFont: made = new RMCorpusFont(object); break;
        case GOResourceManager::kProperties: made = new RMCorpusProperties(object); break;
        case GOResourceManager::kShading: made = new RMCorpusShading(object); break;
        default: made = new RMCorpusPattern(object); break;
    }
    // Registering is what links the object to this resource. A later look-up by name resolves the
    // object, finds this entry and returns the same pointer.
    GOObjectFactory::GetInstance()->RegisterResource(made);
    return made;
}

// Turns a category number into the matching look-up, so one loop can cover all seven. The default
// branch stands for patterns, as it does when a resource is entered.
GOResource* RMCorpusLookUp(GOResourceManager& manager, int32_t category, const GBuffer& name) {
    switch (category) {
        case GOResourceManager::kExtGState: return manager.GetExtGState(name);
        case GOResourceManager::kColorSpace: return manager.GetColorSpace(name, true, false);
        case GOResourceManager::kXObject: return manager.GetXObject(name);
        case GOResourceManager::kFont: return manager.GetFont(name);
        case GOResourceManager::kProperties: return manager.GetProperties(name);
        case GOResourceManager::kShading: return manager.GetShading(name);
        default: return manager.GetPattern(name);
    }
}

// Tells whether a look-up of this value is expected to give a resource. Corpus files contain
// damaged entries, and a value of the wrong type would make the manager throw, so the test passes
// over such names.
bool RMCorpusAccepted(int32_t category, const GAObject& value) {
    if (!value.IsValid() || value.GetType() == kGANull) return false;
    switch (category) {
        case GOResourceManager::kColorSpace: {
            // Pattern spaces answer none by design.
            if (value.GetType() != kGAArray) return true;
            GAObject first;
            GAArray(value).Get(first, 0);
            // An array such as [/Pattern /DeviceRGB] is passed over, while [/ICCBased ...] is
            // accepted. The validity and type checks come first because GAName needs an object
            // that is a name.
            return !(first.IsValid() && first.GetType() == kGAName && GAName(first).Equals("Pattern"));
        }
        // An XObject has to be a stream. Shadings and patterns may be dictionaries or streams, and
        // the categories left to the default have to be dictionaries.
        case GOResourceManager::kXObject: return value.GetType() == kGAStream;
        case GOResourceManager::kShading:
        case GOResourceManager::kPattern: return value.GetType() == kGADict || value.GetType() == kGAStream;
        default: return value.GetType() == kGADict;
    }
}

// Follows the first kid from the Pages node down to a node without a Kids array, which is the
// first page. An invalid dictionary means that none was found, for instance because a Kids array
// on the way is empty; the caller then leaves the file out.
GADict RMCorpusFirstPage(const GADoc& doc) {
    GADict catalog;
    doc.GetCatalog(catalog);
    GAObject node;
    catalog.Get(node, GName("Pages"));
    std::set<const void*> seen;
    for (int depth = 0; depth < 64 && node.IsValid() && node.GetType() == kGADict; ++depth) {
        // Damaged trees can lead back to a node already visited. Its implementation pointer is
        // then in the set and the walk ends; the limit of 64 levels also bounds a tree that is
        // merely very deep.
        if (!seen.insert(node.GetObjectImp()).second) break;
        GAObject kids;
        GADict(node).Get(kids, GName("Kids"));
        if (!kids.IsValid() || kids.GetType() != kGAArray) return GADict(node);
        if (GAArray(kids).GetCount() == 0) break;
        GAArray(kids).Get(node, 0);
    }
    return GADict();
}

// The keys are sorted so that two lists can be compared for content, whatever order the
// dictionaries iterate in.
std::vector<std::string> RMCorpusKeys(const GADict& dict) {
    std::vector<std::string> keys;
    GADictIterator it(dict);
    GName key("");
    while (it.NextKey(key)) keys.emplace_back(key.GetText().CString());
    std::sort(keys.begin(), keys.end());
    return keys;
}

class GOResourceManagerCorpusTest : public ::testing::Test {
protected:
    // The file layer is registered before the object layer is initialized, and the factory comes
    // last because its resources rest on objects. A new factory for each test means an empty
    // cache.
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(InitializeObjectLayer());
        GOObjectFactory::SetInstance(new GOObjectFactory());
    }
    // Takes down in the reverse order: the factory goes first, while the objects its cached
    // resources refer to still have their layer. Empty hooks then undo the registration of the
    // file layer.
    void TearDown() override {
        GOObjectFactory::SetInstance(nullptr);
        TerminateObjectLayer();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
};

}  // namespace

// Compares three views of each first page: the names the script lists, the resources found under
// them, and the names left after a pass that uses one resource per category. Files that either
// reader cannot open, and pages without a Resources dictionary of their own, drop out.
TEST_F(GOResourceManagerCorpusTest, FirstPagesResolveEveryNameAndCommitWhatWasNamed) {
    const std::string python = ovtest::FindTool("/usr/bin/python3");
    if (python.empty()) GTEST_SKIP() << "Debian's python3 is not installed";
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    ASSERT_FALSE(files.empty());

    ovtest::ScratchDir scratch;
    const std::string script = scratch.File("resources.py");
    const std::string listing = scratch.File("resources.txt");
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the script before Python is started on it.
        std::ofstream(script) << kRMCorpusScript;
    }
    std::vector<std::string> args = {python, script, listing};
    // The script numbers the paths from its second argument on, starting at 0. Appending the files
    // in their own order makes "F 3" in the listing mean files[3].
    args.insert(args.end(), files.begin(), files.end());
    const int status = ovtest::RunTool(args);
    // The script exits with 77 when pikepdf cannot be imported. That case is a skip; any other
    // nonzero status fails the test below.
    if (status == 77) GTEST_SKIP() << "pikepdf is not installed";
    ASSERT_EQ(status, 0);

    std::map<int, std::map<std::string, std::vector<std::string>>> theirs;
    {
        std::ifstream in(listing);
        std::string line;
        int file = -1;
        while (std::getline(in, line)) {
            // The blank in the prefix matters: "F 12" starts file 12, while "Font F1" is an entry
            // of the current file and must not match.
            if (line.rfind("F ", 0) == 0) {
                file = std::stoi(line.substr(2));
                // Indexing the map creates an empty entry, so a file whose page lists no names
                // still gets its pass and its check.
                theirs[file];
                continue;
            }
            // The split is at the first blank because a category contains none but a name may.
            // "Font My Font" gives the category "Font" and the name "My Font".
            const size_t space = line.find(' ');
            ASSERT_NE(space, std::string::npos) << line;
            theirs[file][line.substr(0, space)].push_back(line.substr(space + 1));
        }
    }

    int32_t resolved = 0;
    int32_t committed = 0;
    for (const auto& entry : theirs) {
        const std::string& path = files[static_cast<size_t>(entry.first)];
        SCOPED_TRACE(path);
        GADoc doc;
        try {
            doc = GADoc(GPathName(GString(path, GUTF8Encoding::Instance())), GBuffer(), 0);
        } catch (const GException& e) {
            continue;  // the lexer's corpus test covers which files open
        }
        const GADict page = RMCorpusFirstPage(doc);
        if (!page.IsValid()) continue;
        GAObject value;
        page.Get(value, GName("Resources"));
        if (!value.IsValid() || value.GetType() != kGADict) continue;
        const GADict resources(value);
        // Taken before the manager exists, so that the comparison after the commit shows whether
        // the pass wrote to the original dictionary.
        const std::vector<std::string> before = RMCorpusKeys(resources);

        GOResourceManager manager(resources);
        std::map<int32_t, GOResource*> firstOfCategory;
        for (int32_t category = 0; category < GOResourceManager::kCategoryCount; ++category) {
            const auto names = entry.second.find(kRMCorpusCategories[category]);
            if (names == entry.second.end()) continue;
            GADict sub;
            resources.GetDict(sub, GName(kRMCorpusCategories[category]));
            for (const std::string& name : names->second) {
                GAObject object;
                sub.Get(object, GName(name.c_str()));
                if (!RMCorpusAccepted(category, object)) continue;
                // Two names may refer to one object. If F1 and F2 share a font, F1 enters the
                // resource and F2 must expect that same pointer; entering a second one would make
                // the comparison depend on which of them the cache kept.
                GOResource* entered = GOObjectFactory::GetInstance()->FindCachedResource(object);
                if (!entered) entered = RMCorpusEnter(category, object);
                EXPECT_EQ(RMCorpusLookUp(manager, category, GBuffer(name.c_str())), entered) << name;
                ++resolved;
                if (!firstOfCategory.count(category)) firstOfCategory[category] = entered;
            }
        }

        // The pass names one resource of each category: under one of the
        // names the independent reader listed for it.
        std::set<std::string> expectedNames;
        manager.BeginGeneration();
        for (const auto& first : firstOfCategory) {
            const std::string category = kRMCorpusCategories[first.first];
            // The name may differ from the one the resource was first found under, since the
            // object can be listed several times. The check therefore asks for membership in the
            // category's list and not for one particular name.
            const std::string name = manager.GetResourceName(first.second).CString();
            const std::vector<std::string>& listed = entry.second.at(category);
            EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << category << "/" << name;
            // Default spaces survive a commit whether named or not. They are left out here and
            // again when the result is collected, so that both sets follow the same rule.
            if (!(category == "ColorSpace" && name.rfind("Default", 0) == 0)) expectedNames.insert(category + "/" + name);
        }
        manager.Commit();
        ++committed;
        // Fetched after the commit because the manager may have replaced a shared dictionary with
        // a copy; the handle from before the pass would then show the old content.
        const GADict after = manager.GetResourceDict();
        std::set<std::string> names;
        for (const char* category : kRMCorpusCategories) {
            GAObject sub;
            after.Get(sub, GName(category));
            if (!sub.IsValid() || sub.GetType() != kGADict) continue;
            for (const std::string& key : RMCorpusKeys(GADict(sub))) {
                if (std::string(category) == "ColorSpace" && key.rfind("Default", 0) == 0) continue;
                names.insert(std::string(category) + "/" + key);
            }
        }
        EXPECT_EQ(names, expectedNames);
        GAArray procSet;
        after.GetArray(procSet, GName("ProcSet"));
        // Five is the number of standard names the commit adds to an empty ProcSet. A page may
        // bring further names of its own, hence the lower bound.
        EXPECT_GE(procSet.GetCount(), 5);
        // An indirect Resources dictionary may belong to several pages. The pass must have written
        // to a copy, and the original must still have the same top-level keys.
        if (resources.IsIndirect()) {
            EXPECT_FALSE(after.IsSameObject(resources));
            EXPECT_EQ(RMCorpusKeys(resources), before);
        }
        // Drops the factory's entries for this document before the handle goes out of scope at the
        // end of the loop body, so that cached resources do not pile up over the corpus.
        GOObjectFactory::GetInstance()->ForgetDocument(doc);
    }
    // Much of the loop can be left by a continue. These lower bounds keep the test from passing
    // when nearly all files or names were passed over.
    EXPECT_GT(resolved, 100);
    EXPECT_GT(committed, 50);
}
