/*
 * Gives tests a running object layer, a font manager and small font dictionaries to feed it. SetUp
 * starts the layer before it makes the manager, and the dictionary makers build into the manager's
 * own document, so they work only between SetUp and TearDown. A dictionary passes through Resource
 * to become a font resource and through Register to become a font of the manager. A separate
 * helper keeps one corpus document open across calls with the same file name.
 */
#pragma once
// A font manager on a started object layer, with font dictionaries made in
// its working document: simple fonts over an optional TrueType program and
// composite fonts over one CIDFontType2 descendant.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FontManager.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GName.h"
#include "GODocument.h"
#include "GOFontResource.h"
#include "GOInitialize.h"
#include "GException.h"
#include "GOObjectFactory.h"
#include "GPathName.h"
#include "OvTestSupport.h"

class FontResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fManager.reset(new KvelFont::FontManager);
    }
    // The manager gives access to a document of the object layer, so it has to go before
    // GOTerminate. After a SetUp that failed early fManager is still null, and the reset does
    // nothing.
    void TearDown() override {
        fManager.reset();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    const GADoc& Doc() const { return fManager->GetDocument()->GetGADoc(); }
    GAName Name(const std::string& text) const { return GAName(Doc(), GBuffer(text.c_str()), kGADirect); }
    GADict Descriptor(const std::string& program) const {
        GADict descriptor(Doc(), kGADirect);
        descriptor.Put(GName("Type"), Name("FontDescriptor"));
        descriptor.Put(GName("FontName"), Name("NoSuchFontAnywhere"));
        if (!program.empty()) {
            // The size is passed along because a TrueType program contains zero bytes, which would
            // end a C string. PDF requires streams to be indirect objects, hence kGAIndirect here
            // while the descriptor itself is direct.
            GAStream file(Doc(), GADict(Doc(), kGADirect), GBuffer(program.data(), program.size()),
                          GTable<GAFilter>(), kGAIndirect);
            descriptor.Put(GName("FontFile2"), file);
        }
        return descriptor;
    }
    GADict Simple(const std::string& subtype, const std::string& baseFont, const std::string& program = "") const {
        GADict font(Doc(), kGAIndirect);
        font.Put(GName("Type"), Name("Font"));
        font.Put(GName("Subtype"), Name(subtype));
        font.Put(GName("BaseFont"), Name(baseFont));
        font.Put(GName("Encoding"), Name("WinAnsiEncoding"));
        font.Put(GName("FontDescriptor"), Descriptor(program));
        return font;
    }
    GADict Composite(const std::string& baseFont, const std::string& cmap) const {
        GADict font(Doc(), kGAIndirect);
        font.Put(GName("Type"), Name("Font"));
        font.Put(GName("Subtype"), Name("Type0"));
        font.Put(GName("BaseFont"), Name(baseFont));
        font.Put(GName("Encoding"), Name(cmap));
        GADict cid(Doc(), kGADirect);
        cid.Put(GName("Type"), Name("Font"));
        cid.Put(GName("Subtype"), Name("CIDFontType2"));
        cid.Put(GName("BaseFont"), Name(baseFont));
        cid.Put(GName("FontDescriptor"), Descriptor(""));
        GAArray descendants(Doc(), kGADirect);
        descendants.Append(cid);
        font.Put(GName("DescendantFonts"), descendants);
        return font;
    }
    GOFontResource* Resource(const GADict& dict) { return GOObjectFactory::GetInstance()->CreateFontResource(dict); }
    KvelFont::FontRef Register(const GADict& dict) { return fManager->GetFontForResource(Resource(dict)); }

    std::unique_ptr<KvelFont::FontManager> fManager;
};

// Keeps the corpus file open as `document`, closing the one open before
// when the name changes; an invalid document when the file cannot be read.
// An installed TrueType program the tests embed and measure.
inline constexpr char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline void SwitchCorpusDocument(const std::string& file, std::string& openName, GADoc& document) {
    if (file == openName) return;
    if (document.IsValid()) document.Close();
    document = GADoc();
    // The name is remembered before the attempt, so a file that fails to open is not tried again
    // by the next call with the same name; the caller just keeps the invalid document.
    openName = file;
    try {
        document = GADoc(GPathName((ovtest::CorpusDir() + "/" + file).c_str()), GBuffer(), 0);
    } catch (const GException&) {
        document = GADoc();
    }
}
