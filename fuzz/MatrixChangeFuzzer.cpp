// The matrix change over a file: every object of the first pages selected
// and moved in the viewer's coordinates of the crop box, which reads and
// rewrites what the file says about forms, patterns, soft masks,
// annotations (rectangles, line end points, quadrilaterals) and OPI
// dictionaries (read into the OPI record and their file names rewritten),
// then the document saved. Arrays of any length and type, loops through
// forms and patterns, and rotations of any value come from the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "GADict.h"
#include "GADocSaveParams.h"
#include "GAObjectImp.h"
#include "GAStream.h"
#include "GName.h"
#include "GODocument.h"
#include "GOOpiInfo.h"
#include "GOPage.h"
#include "GOVActor.h"
#include "GOVChangeMatrix.h"
#include "GOVDefaultSelect.h"
#include "GOVLayer.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GPageSet.h"
#include "GPathName.h"

namespace {

// Pages changed per input.
constexpr int32_t kMatrixChangeFuzzPages = 4;

class MatrixChangeFuzzSelectAll : public GOVDefaultSelect {
public:
    GOVisitorBase* Clone() const override { return new MatrixChangeFuzzSelectAll(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectObject(GOObject*) override { return true; }
};

// The OPI record of every XObject of the page's own resources.
void MatrixChangeFuzzOPI(const GADict& page) {
    GAObject resources, xobjects;
    page.Get(resources, GName("Resources"));
    if (resources.GetType() != kGADict) return;
    GADict(resources).Get(xobjects, GName("XObject"));
    if (xobjects.GetType() != kGADict) return;
    const GADict table(xobjects);
    for (const char* name : {"Im0", "Im1", "X0", "X1", "Fm0", "Fm1"}) {
        ovfuzz::Guarded([&] {
            GAObject xobject, opi;
            table.Get(xobject, GName(name));
            if (xobject.GetType() != kGAStream && xobject.GetType() != kGADict) return;
            GADict dict;
            if (xobject.GetType() == kGAStream)
                GAStream(xobject).GetDict(dict);
            else
                dict = GADict(xobject);
            dict.Get(opi, GName("OPI"));
            if (opi.GetType() != kGADict) return;
            GOOpiInfo info;
            info.Read(GADict(opi));
            info.file13 = GBuffer("relinked13");
            info.file20 = GBuffer("relinked20");
            info.WriteFileNames(GADict(opi));
        });
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartObjectModel();
    // The registry's prototypes go with the layer at the end of the process.
    if (GOVLayerStart()) std::atexit([] { GOVLayerStop(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = ovfuzz::WriteScratchFile("matrixchange.pdf", data, size);
    const std::string saved = ovfuzz::ScratchFolder() + "/matrixchange-saved.pdf";
    ovfuzz::Guarded([&] {
        GODocument document{GPathName(path.c_str())};
        GPageSet pages;
        for (int32_t i = 0; i < kMatrixChangeFuzzPages && i < document.GetPageCount(); ++i) {
            pages.AddPage(i);
            ovfuzz::Guarded([&] {
                GSharedObject<GOPage> page = document.GetPage(i);
                if (page) MatrixChangeFuzzOPI(page->GetDict());
            });
        }
        GOVTable chain;
        chain.Append(new MatrixChangeFuzzSelectAll());
        // Input bytes pick the matrix, so that rotations and shears come up too.
        const double a = size > 0 ? 1 + data[0] % 3 : 1;
        const double b = size > 1 ? data[1] % 2 : 0;
        chain.Append(new GOVChangeMatrix(GMatrixBase<double>(a, b, -b, a, 10, 20), true, GOPage::kCropBox,
                                         GOVChangeMatrix::kIdentity));
        GOVDefaultActor actor;
        ovfuzz::Guarded([&] { actor.Run(&document, chain, GOVScope(GOVScope::kPageSet, pages)); });
        ovfuzz::Guarded([&] { document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0)); });
    });
    return 0;
}
