// Every ExtGState reachable from the pages of the corpus (page resources,
// inherited resources, and those of forms, patterns and Type 3 fonts)
// applies to a graphics state, and the state written back through the
// ExtGState setters and applied again gives the same state.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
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
#include "GOExtGStateResource.h"
#include "GOFunction.h"
#include "GOGraphicsState.h"
#include "GOObjectFactory.h"
#include "GOSimpleException.h"
#include "GOSoftMaskDict.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

// Validity is tested first, so that the type is asked only of a valid object. An entry that gives
// no valid object therefore counts as "not this type".
bool EGSCorpusIs(const GAObject& object, int32_t type) { return object.IsValid() && object.GetType() == type; }

// The ExtGState dictionaries reachable from the page tree, each once.
std::vector<GADict> EGSCorpusCollect(const GADoc& doc) {
    std::vector<GADict> found;
    // One set serves both the nodes walked and the states found. An object is known by its
    // implementation pointer, so several references to one indirect object count as one.
    std::set<const void*> seen;
    std::vector<GAObject> pending;
    GADict catalog;
    doc.GetCatalog(catalog);
    GAObject root;
    catalog.Get(root, GName("Pages"));
    pending.push_back(root);
    // Queues an object only if it is a dictionary or a stream and was not met before. This is what
    // ends the walk on a Kids cycle, or on a form whose resources lead back to itself.
    auto push = [&](const GAObject& object) {
        if ((EGSCorpusIs(object, kGADict) || EGSCorpusIs(object, kGAStream)) && seen.insert(object.GetObjectImp()).second)
            pending.push_back(object);
    };
    // The root is queued directly and not through `push`, so it has to be marked as seen by hand.
    seen.insert(root.GetObjectImp());
    while (!pending.empty()) {
        const GAObject node = pending.back();
        pending.pop_back();
        try {
            GADict dict;
            // Forms, tiling patterns and the like are streams and keep their resources in the
            // stream's dictionary; pages, nodes and fonts are plain dictionaries. Both continue as
            // `dict` below.
            if (EGSCorpusIs(node, kGAStream))
                GAStream(node).GetDict(dict);
            else if (EGSCorpusIs(node, kGADict))
                dict = GADict(node);
            else
                continue;
            // The walk only goes down through Kids. Inherited resources need no extra step,
            // because the intermediate nodes that carry them are visited like pages.
            GAObject kids;
            dict.Get(kids, GName("Kids"));
            if (EGSCorpusIs(kids, kGAArray)) {
                const GAArray array(kids);
                for (int32_t i = 0; i < array.GetCount(); ++i) {
                    GAObject kid;
                    array.Get(kid, i);
                    push(kid);
                }
            }
            GAObject resources;
            dict.Get(resources, GName("Resources"));
            // The kids are queued before this point, so a node without resources of its own still
            // leads on to its pages.
            if (!EGSCorpusIs(resources, kGADict)) continue;
            for (const char* category : {"ExtGState", "XObject", "Pattern", "Font"}) {
                GAObject sub;
                GADict(resources).Get(sub, GName(category));
                if (!EGSCorpusIs(sub, kGADict)) continue;
                GADictIterator it{GADict(sub)};
                GName key("");
                GAObject value;
                while (it.Next(key, value)) {
                    // An ExtGState entry is a result and is not walked further. Entries of the
                    // other three categories are new nodes, since they can have resources of their
                    // own.
                    if (std::string(category) == "ExtGState") {
                        if (EGSCorpusIs(value, kGADict) && seen.insert(value.GetObjectImp()).second)
                            found.push_back(GADict(value));
                    } else {
                        push(value);  // forms, patterns and Type 3 fonts carry resources
                    }
                }
            }
        } catch (const GAException&) {
            // A damaged node ends its branch; the file's other resources count.
        }
    }
    return found;
}

// Writes what ExtGStates can say of `state` into `writer`.
void EGSCorpusWrite(const GOGraphicsState& state, GOExtGStateResource& writer) {
    // Line settings, dash and rendering intent are not carried over, and EGSCorpusDescribe does
    // not compare them either. A property added to one of the two functions has to be added to the
    // other.
    writer.SetOverprintStroke(state.GetStrokeOverprint());
    writer.SetOverprintFill(state.GetFillOverprint());
    writer.SetOverprintMode(state.GetOverprintMode());
    // A smoothness of -1 is the state's mark for "not set". Written out, it would turn into a real
    // SM entry.
    if (state.GetSmoothness() != -1.0) writer.SetSmoothness(state.GetSmoothness());
    writer.SetStrokeAdjustment(state.GetStrokeAdjustment());
    writer.SetBlackGeneration(state.GetBlackGeneration());
    writer.SetUndercolorRemoval(state.GetUndercolorRemoval());
    GTable<GOFunction*> transfers;
    state.GetTransferFunctions(transfers);
    writer.SetTransfers(transfers);
    writer.SetHalftone(state.GetHalftone());
    writer.SetHalftonePhase(state.GetHalftonePhaseX(), state.GetHalftonePhaseY());
    writer.SetAlphaIsShape(state.GetAlphaIsShape());
    writer.SetTextKnockout(state.GetTextKnockout());
    writer.SetFillAlpha(state.GetFillAlpha());
    writer.SetStrokeAlpha(state.GetStrokeAlpha());
    GTable<GBuffer> modes;
    state.GetBlendModes(modes);
    writer.SetBlendModes(modes);
    // The flag is asked first because an explicit None also has a null mask. Going by GetSoftMask
    // alone would lose the difference between None and no entry at all.
    if (state.IsSoftMaskNone())
        writer.SetSoftMaskNone();
    else
        writer.SetSoftMask(state.GetSoftMask());
}

// The writer puts "Normal" for "Compatible", so both are shown as "Normal" here. Otherwise a state
// and its written-back copy would differ in name only.
std::string EGSCorpusModes(const GOGraphicsState& state) {
    GTable<GBuffer> modes;
    state.GetBlendModes(modes);
    std::string text;
    for (int32_t i = 0; i < modes.Count(); ++i) {
        const std::string name = modes[i].CString();
        text += (name == "Compatible" ? "Normal" : name) + " ";
    }
    return text;
}

// What the two states say, as far as ExtGStates write it back; functions,
// halftones and soft masks by kind, as the write-back copies them.
std::string EGSCorpusDescribe(const GOGraphicsState& state) {
    char line[512];
    GTable<GOFunction*> transfers;
    state.GetTransferFunctions(transfers);
    std::string functions;
    // One mark per function, in a fixed order: black generation, undercolor removal, then the
    // transfers. With no black generation, an undercolor removal of type 2 and no transfers the
    // text is "-2".
    for (GOFunction* f : {state.GetBlackGeneration(), state.GetUndercolorRemoval()})
        functions += f ? std::to_string(f->GetFunctionType()) : "-";
    for (int32_t i = 0; i < transfers.Count(); ++i)
        functions += transfers[i] ? std::to_string(transfers[i]->GetFunctionType()) : "-";
    GOSoftMaskDict* mask = state.GetSoftMask();
    // The output is cut at the size of `line` and stays terminated. The mask shows as None, A for
    // alpha, L for luminosity, or - when there is neither a mask nor an explicit None.
    std::snprintf(line, sizeof line, "OP %d op %d OPM %d SM %g SA %d HT %d HTP %d %d AIS %d TK %d ca %g CA %g SMask %s F %s BM %s",
                  state.GetStrokeOverprint(), state.GetFillOverprint(), state.GetOverprintMode(), state.GetSmoothness(),
                  state.GetStrokeAdjustment(), state.GetHalftone().GetType(), state.GetHalftonePhaseX(),
                  state.GetHalftonePhaseY(), state.GetAlphaIsShape(), state.GetTextKnockout(), state.GetFillAlpha(),
                  state.GetStrokeAlpha(), state.IsSoftMaskNone() ? "None" : (mask ? (mask->IsAlpha() ? "A" : "L") : "-"),
                  functions.c_str(), EGSCorpusModes(state).c_str());
    return line;
}

class GOExtGStateCorpusTest : public ::testing::Test {
protected:
    // The object layer is started before the factory is installed and the target document opened.
    // fTarget takes the dictionaries written back, so the corpus documents receive none of them.
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(InitializeObjectLayer());
        GOObjectFactory::SetInstance(new GOObjectFactory());
        fTarget.Open();
    }
    // Undoes SetUp: the target is closed and its handle dropped while the object layer still runs.
    // The check covers a SetUp that stopped before the target was open.
    void TearDown() override {
        GOObjectFactory::SetInstance(nullptr);
        if (fTarget.IsValid()) fTarget.Close();
        fTarget = GADoc();
        TerminateObjectLayer();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    GADoc fTarget;
};

}  // namespace

TEST_F(GOExtGStateCorpusTest, EveryExtGStateAppliesAndWritesBackTheSameState) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    // Having no corpus skips the test, but a corpus directory without PDF files is a failure.
    ASSERT_FALSE(files.empty());
    int32_t applied = 0;
    int32_t damaged = 0;
    int32_t withSoftMask = 0;
    int32_t withFunctions = 0;
    int32_t filesWithStates = 0;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        GADoc doc;
        try {
            doc = GADoc(GPathName(GString(path, GUTF8Encoding::Instance())), GBuffer(), 0);
        } catch (const GException&) {
            continue;  // the lexer's corpus test covers which files open
        }
        const std::vector<GADict> states = EGSCorpusCollect(doc);
        if (!states.empty()) ++filesWithStates;
        for (const GADict& dict : states) {
            // Each dictionary is applied to its own copy of the default state, so nothing set by
            // one can hide what another leaves out.
            GOGraphicsState state(GOGraphicsState::GetDefault());
            try {
                GOExtGStateResource::FromDict(dict)->ApplyTo(state);
            } catch (const GOSimpleException& e) {
                // A dictionary may be refused, but only with this one message. It is then counted
                // as damaged and left out of the comparison.
                EXPECT_EQ(e.GetID(), GOExtGStateResource::kInvalidMessage);
                ++damaged;
                std::printf("damaged ExtGState %u in %s\n", dict.GetObjectNumber(), path.c_str());
                continue;
            }
            ++applied;
            if (state.GetSoftMask()) ++withSoftMask;
            GTable<GOFunction*> transfers;
            state.GetTransferFunctions(transfers);
            if (state.GetBlackGeneration() || state.GetUndercolorRemoval() || transfers.Count() > 0) ++withFunctions;

            // The writer starts from an empty dictionary, so everything it says in the end comes
            // from EGSCorpusWrite.
            const GADict written(fTarget, kGAIndirect);
            GSharedObject<GOExtGStateResource> writer(GOExtGStateResource::FromDict(written));
            EGSCorpusWrite(state, *writer);
            // The second state also starts from the default. An entry the setters failed to write
            // therefore shows up as a default value in the comparison.
            GOGraphicsState again(GOGraphicsState::GetDefault());
            try {
                writer->ApplyTo(again);
            } catch (const GOSimpleException& e) {
                ADD_FAILURE() << "written back from ExtGState " << dict.GetObjectNumber() << ": " << e.GetID();
            }
            EXPECT_EQ(EGSCorpusDescribe(again), EGSCorpusDescribe(state)) << "ExtGState " << dict.GetObjectNumber();
        }
        doc = GADoc();
    }
    std::printf("%zu files, %d with ExtGStates: %d applied (%d with soft masks, %d with functions), %d damaged\n",
                files.size(), filesWithStates, applied, withSoftMask, withFunctions, damaged);
    // Fails the run if no file opened or no state could be applied, in which case the loop would
    // have compared nothing.
    EXPECT_GT(applied, 0);
}
