#pragma once
// The document factory of the engine: opens PDF files as file-backed
// documents and creates new empty ones. Its table holds one reference to
// every document it made; that reference keeps a document alive between
// the uses of its handles, and a document that nothing else holds any more
// is closed and destroyed at the factory's next open or new operation.
//
// The coder and filter-list operations are the base's.
#include <cstdint>

#include "GADocFactory.h"
#include "GDict.h"

class GADocNativeImp;

class GADocNativeFactory : public GADocFactory {
public:
    GADocNativeFactory();
    // Releases the idle documents, then lets go of the others (those still
    // held elsewhere live on with their holders).
    ~GADocNativeFactory() override;

    // GAExLowLevelNative 1000127 (with the path as context) when there is
    // no file at the path; the failures of opening pass on, and no
    // half-open document stays in the table.
    GADocImp* OpenDocument(const GPathName& path, const GBuffer& options, int32_t mode) override;
    // A new temporary file in the temporary folder with the empty document
    // (114 bytes, version 1.4, no objects); the file goes with the document.
    GADocImp* NewDocument() override;
    void GetTempFolder(GPathName& out) override;

    // Closes and destroys every document that only the table holds.
    void ReleaseIdleDocuments();
    int32_t GetDocumentCount() const { return fDocuments.Count(); }

    // The bytes of a new document's file.
    static const char* NewDocumentBytes();
    static int32_t NewDocumentLength();

private:
    GDict<GADocNativeImp*, uint8_t> fDocuments;  // one reference each
};
