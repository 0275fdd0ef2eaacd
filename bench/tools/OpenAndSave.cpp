// Opens a PDF file and saves it in full to another, with no merging and no
// linearization: the engine's side of the open-and-save comparison, run as
// a program of its own so that its time and peak memory are measured from a
// fresh process, as the peer's are.
#include <cstdio>
#include <exception>

#include "GADoc.h"
#include "GADocNativeImp.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GException.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IN.pdf OUT.pdf\n", argv[0]);
        return 2;
    }
    RegisterFileLayer();
    if (!InitializeObjectLayer()) return 1;
    int code = 0;
    try {
        GADoc doc{GPathName(argv[1])};
        static_cast<GADocNativeImp*>(doc.GetDocImp())->Save(GADocSaveParams(0, GPathName(argv[2]), 0, 0));
        doc.Close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        code = 1;
    } catch (...) {
        code = 1;
    }
    TerminateObjectLayer();
    return code;
}
