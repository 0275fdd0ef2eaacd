/*
 * Starts the file layer and object model around each test and gives it one open document, in which
 * the builders make their objects. The font builders assemble a dictionary from direct names,
 * numbers and arrays and hand it to the shared factory, which returns the font resource. A stream
 * from CMapStream can serve as the encoding of a composite font. AllObjects stands apart from the
 * fixture: it flattens a content into a list of pointers it does not own.
 */
#pragma once
// Fixture of the text tests: the object model started, one in-memory
// document, and builders of small font dictionaries and texts.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GName.h"
#include "GOFontResource.h"
#include "GOContent.h"
#include "GOInitialize.h"
#include "GOMarkedContainer.h"
#include "GOObjectFactory.h"
#include "GOText.h"

namespace gotexttest {

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        // A failed start ends SetUp here: the factory stays null, the document stays unopened and
        // the test body is skipped.
        ASSERT_TRUE(GOInitialize());
        fFactory = GOObjectFactory::GetInstance();
        fDoc.Open();
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, when the document was never opened.
        if (fDoc.IsValid()) fDoc.Close();
        // The fixture is destroyed only after TearDown, so its handle is dropped now, before the
        // object model ends.
        fDoc = GADoc();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    GAName Name(const char* text) const { return GAName(fDoc, GBuffer(text), kGADirect); }
    GANumber Num(double v) const { return GANumber(fDoc, v, kGADirect); }

    // A Type 1 font without a program: every code 500 wide but those given.
    GOFontResource* SimpleFont(const std::map<int, double>& widths, const char* encoding = "WinAnsiEncoding",
                               const char* baseFont = "NoSuchFontAnywhere") {
        GADict font(fDoc, kGAIndirect);
        font.Put(GName("Type"), Name("Font"));
        font.Put(GName("Subtype"), Name("Type1"));
        font.Put(GName("BaseFont"), Name(baseFont));
        // A null `encoding` leaves the entry out.
        if (encoding) font.Put(GName("Encoding"), Name(encoding));
        font.Put(GName("FirstChar"), Num(0));
        font.Put(GName("LastChar"), Num(255));
        // One width per code from FirstChar to LastChar: {65: 600} puts 600 at index 65 and 500 at
        // the other 255. Keys outside 0 to 255 are never looked up.
        GAArray w(fDoc, kGADirect);
        for (int code = 0; code < 256; ++code) {
            auto it = widths.find(code);
            w.Append(Num(it == widths.end() ? 500 : it->second));
        }
        font.Put(GName("Widths"), w);
        return fFactory->CreateFontResource(font);
    }

    // A Type 0 font over `encoding` (a CMap name or stream) without a
    // program: CID c is `widths[c]` wide, else 1000; "W2" from `vertical`
    // (cid -> w1y vx vy).
    GOFontResource* CompositeFont(const GAObject& encoding, const std::map<int, double>& widths,
                                  const std::map<int, std::array<double, 3>>& vertical = {}) {
        GADict font(fDoc, kGAIndirect);
        font.Put(GName("Type"), Name("Font"));
        font.Put(GName("Subtype"), Name("Type0"));
        font.Put(GName("BaseFont"), Name("NoSuchCIDFont"));
        font.Put(GName("Encoding"), encoding);
        GADict cid(fDoc, kGADirect);
        cid.Put(GName("Type"), Name("Font"));
        cid.Put(GName("Subtype"), Name("CIDFontType2"));
        cid.Put(GName("BaseFont"), Name("NoSuchCIDFont"));
        GAArray w(fDoc, kGADirect);
        // Each entry takes the form `c [w]`: {3: 250, 7: 600} gives [3 [250] 7 [600]].
        for (const auto& entry : widths) {
            w.Append(Num(entry.first));
            GAArray one(fDoc, kGADirect);
            one.Append(Num(entry.second));
            w.Append(one);
        }
        cid.Put(GName("W"), w);
        if (!vertical.empty()) {
            GAArray w2(fDoc, kGADirect);
            for (const auto& entry : vertical) {
                // The CID is written twice, as first and last of a range of one: {5: {-900, 500,
                // 880}} gives 5 5 -900 500 880.
                for (double v : {double(entry.first), double(entry.first), entry.second[0], entry.second[1],
                                 entry.second[2]})
                    w2.Append(Num(v));
            }
            cid.Put(GName("W2"), w2);
        }
        GAArray descendants(fDoc, kGADirect);
        descendants.Append(cid);
        font.Put(GName("DescendantFonts"), descendants);
        return fFactory->CreateFontResource(font);
    }

    GAStream CMapStream(const std::string& program) {
        const GTable<GAFilter> none;
        GADict dict(fDoc, kGADirect);
        dict.Put(GName("Type"), Name("CMap"));
        // The length comes from the string, so zero bytes in `program` are kept, and the empty
        // filter table leaves the data uncompressed.
        return GAStream(fDoc, dict, GBuffer(program.data(), static_cast<int32_t>(program.size())), none,
                        kGAIndirect);
    }

    GOObjectFactory* fFactory = nullptr;
    GADoc fDoc;
};

// Every object of a content in painting order, the objects inside marked
// containers right after their container (a work list: files nest deep).
inline std::vector<GOContentObject*> AllObjects(GOContent& content) {
    std::vector<GOContentObject*> out;
    // Each entry pairs a content with the index of its next object.
    std::vector<std::pair<GOContent*, int32_t>> pending(1, {&content, 0});
    while (!pending.empty()) {
        auto& top = pending.back();
        if (top.second >= top.first->GetCount()) {
            pending.pop_back();
            continue;
        }
        // The index moves on before anything is pushed, because push_back may move the entries and
        // leave `top` dangling.
        GOContentObject* object = top.first->GetAt(top.second++);
        out.push_back(object);
        if (auto* container = dynamic_cast<GOMarkedContainer*>(object))
            if (GOContent* inner = container->GetContent()) pending.push_back({inner, 0});
    }
    return out;
}

}  // namespace gotexttest
