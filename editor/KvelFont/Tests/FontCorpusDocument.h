#pragma once
// The corpus file that a line of a per-font listing names, opened once for
// the run of lines of that file and closed when the next file comes.
#include <string>

#include "GADoc.h"
#include "GBuffer.h"
#include "GException.h"
#include "GPathName.h"
#include "OvTestSupport.h"

class FontCorpusDocument {
public:
    FontCorpusDocument() = default;
    FontCorpusDocument(const FontCorpusDocument&) = delete;
    FontCorpusDocument& operator=(const FontCorpusDocument&) = delete;
    ~FontCorpusDocument() { Close(); }

    // The document of the corpus file; not valid when it does not open.
    GADoc& Open(const std::string& file) {
        if (file != fName) {
            Close();
            fName = file;
            try {
                fDocument = GADoc(GPathName((ovtest::CorpusDir() + "/" + file).c_str()), GBuffer(), 0);
            } catch (const GException&) {
                fDocument = GADoc();
            }
        }
        return fDocument;
    }
    void Close() {
        if (fDocument.IsValid()) fDocument.Close();
        fDocument = GADoc();
    }

private:
    std::string fName;
    GADoc fDocument;
};
