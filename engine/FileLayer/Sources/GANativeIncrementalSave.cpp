#include "GANativeIncrementalSave.h"

#include "GAPDFFile.h"
#include "GBufferedOutStreamDecorator.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GFileOutStream.h"
#include "GFileSystem.h"
#include "GFileType.h"
#include "GPathName.h"
#include "GProgressStep.h"
#include "GStreamUtilities.h"

namespace {
constexpr int32_t kWriteBuffer = 0x100000;
}

GANativeIncrementalSave::Document::~Document() = default;

void GANativeIncrementalSave::Save(Document& document, const GPathName& target) {
    const GPathName documentPath = document.GetPathName();
    const bool ontoItself = GFileSystem::IsSameFile(target, documentPath);
    // Whatever the target, the update is first written into a file of the
    // temporary folder: nothing at the target changes before the whole
    // save has succeeded.
    GPathName output;
    document.MakeSavingTempName(target, output);

    GAPDFFile& file = document.GetPDFFile();
    int64_t length = 0;
    try {
        if (!ontoItself) {
            GProgressStep step(0.05);
            GFileSystem::CopyFile(documentPath, output, true, true);
            if (GFileSystem::HasAttributes(output, GFileSystem::kAttributeReadOnly, true)) {
                GFileSystem::SetAttributes(output, GFileSystem::kAttributeReadOnly, false, true);
            }
        }
        GFileSystem::SetFileType(output, *GFileSystem::GetFileType(target), false);
        length = file.GetLength();
        const int64_t header = file.GetHeaderOffset();
        GProgressStep step(0.9);
        GFileOutStream stream(output, false);
        stream.Skip(stream.GetSize());
        GBufferedOutStreamDecorator buffered(stream, kWriteBuffer);
        document.WriteUpdate(buffered, length - header);
        // Here, not in the destructor, so that a failing write is reported.
        buffered.Flush();
    } catch (...) {
        // Whatever ended the write, a partial update must not stay behind.
        GFileSystem::DeleteNoThrow(output);
        throw;
    }

    document.Unload();

    if (ontoItself) {
        GProgressStep step(0.1);
        {
            GFileOutStream stream(documentPath, false);
            stream.Skip(length);
            GFileInStream update(output);
            GCopyStream(update, stream);
        }
        // The update is in the file: a temporary file that cannot be
        // deleted stays behind rather than turn the save into a failure.
        GFileSystem::DeleteNoThrow(output);
        return;
    }
    GProgressStep step(0.05);
    try {
        // Replaces the target whole or leaves it as it was.
        GFileSystem::ReplaceWithFile(output, target);
    } catch (...) {
        GFileSystem::DeleteNoThrow(output);
        throw;
    }
    GFileSystem::DeleteNoThrow(output);
}

int64_t GANativeIncrementalSave::GetPreviousXRefOffset(GAPDFFile& file, bool rebuilt) {
    if (rebuilt) return 0;
    return file.GetStartXRef(file.GetLength());
}
