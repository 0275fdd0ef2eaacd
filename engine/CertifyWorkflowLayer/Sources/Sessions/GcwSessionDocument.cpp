#include "GcwSessionDocument.h"

#include <memory>

#include "GADict.h"
#include "GADocFactory.h"
#include "GADocSaveParams.h"
#include "GAFilter.h"
#include "GDate.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GFileSystem.h"
#include "GName.h"
#include "GODocument.h"
#include "GTable.h"
#include "GcwHistoryKeys.h"
#include "GcwStreamFilters.h"

namespace {

// Deletes the file at the path when there is one; a file that cannot be
// deleted raises.
void GcwRemoveFile(const GPathName& path) {
    if (GFileSystem::FileExistsNoThrow(path)) GFileSystem::DeleteFile(path);
}

// A new stream of the target whose data is the file's bytes, encoded
// through the filters the filter object names.
GAStream GcwEmbedFile(const GPathName& path, const GADoc& target, const GAObject& filter) {
    const GTable<GAFilter> filters = GcwEncodingFilters(target, filter);
    GFileInStream data(path);
    return GAStream(target, GADict(target, kGADirect), data, filters, 0);
}

}  // namespace

GcwSessionDocument::GcwSessionDocument(const GPathName& path) : fPath(path) {
    GcwRemoveFile(fPath);
    try {
        fDocument.Open();
        const GDate now(true);
        fDocument.SetCreationDate(now);
        fDocument.SetModDate(now);
        GODocument model(fDocument, false);
        model.EnsureCatalog();
        model.InsertNewPage(0, GRectBase<double>(0, 0, 500, 500));
    } catch (...) {
        if (fDocument.IsValid()) {
            try {
                fDocument.Close();
            } catch (...) {
                // The first failure is the one to report.
            }
        }
        GFileSystem::DeleteNoThrow(fPath);
        throw;
    }
}

GcwSessionDocument::~GcwSessionDocument() {
    try {
        if (fDocument.IsValid()) fDocument.Close();
    } catch (...) {
        // Nothing may leave a destructor; the file goes all the same.
    }
    fDocument = GADoc();
    GFileSystem::DeleteNoThrow(fPath);
}

void GcwSessionDocument::Reopen() {
    // Opened for change: a document read only takes no new streams, and the
    // record's databases and profile are streams.
    fDocument = GADoc(fPath, GBuffer(), 1);
}

GAStream GcwSessionDocument::SaveAsStream(const GADoc& target, const GAObject& filter) {
    // An earlier save that failed once the document was closed left the
    // record in the file.
    if (!fDocument.IsValid()) Reopen();
    // A file at the path that the document was not read from would stand in
    // the save's way. The file system decides whether two paths are one file.
    if (!GFileSystem::IsSameFile(fDocument.PathName(), fPath)) GcwRemoveFile(fPath);
    fDocument.Save(GADocSaveParams(GADocSaveParams::kMergeEqualObjects, fPath, 0, 0));
    const GADoc saved = fDocument;
    fDocument = GADoc();
    saved.Close();

    GAStream stream;
    try {
        stream = GcwEmbedFile(fPath, target, filter);
    } catch (...) {
        try {
            Reopen();
        } catch (const GException&) {
            // The first failure is the one to report.
        }
        throw;
    }
    Reopen();
    return stream;
}
