#pragma once
// Makes documents: opens PDF files and creates new empty documents. One
// factory serves the process; the object layer's start-up installs the
// file layer's.
#include <cstdint>

#include "GNonCopyable.h"

class GADocImp;
class GBuffer;
class GPathName;

class GADocFactory : public GNonCopyable {
public:
    virtual ~GADocFactory();

    // The document of the file, loaded, with open count 1. `options` are the
    // open options (the password bytes); `mode` 1 opens for change, 0
    // read-only. Fails with 1000127 "Cannot open document".
    virtual GADocImp* OpenDocument(const GPathName& path, const GBuffer& options, int32_t mode) = 0;
    // A new empty document, loaded, with open count 1.
    virtual GADocImp* NewDocument() = 0;
    // Where temporary files go.
    virtual void GetTempFolder(GPathName& out) = 0;

protected:
    GADocFactory() = default;
};

// The process-wide factory, or null.
GADocFactory* GetDocFactory();
// Deletes the current factory and installs `factory` (null allowed).
void SetDocFactory(GADocFactory* factory);
