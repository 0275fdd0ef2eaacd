/*
 * Puts off making a filter's output until it is first read, then serves it from the stream that
 * MakeResult returned, to which Read and Rewind pass their calls on. The static helpers support
 * the making: CheckedLayout sizes the rows, MakeTemporaryFile supplies the file to write, and
 * RefreshSize has to follow the writing so that readers drop a size cached earlier.
 */
#include "GJPXFilter.h"

#include "GBuffer.h"
#include "GException.h"
#include "GFileSystem.h"
#include "GJPXImageInfo.h"
#include "GPathName.h"
#include "GString.h"

namespace {
constexpr int32_t kJPXFilterCannotWriteFile = 2460;
}  // namespace

GJPXFilter::GJPXFilter(GInStream& source) : GFilterInStream(source) {}

GJPXFilter::GJPXFilter(GInStream* source) : GFilterInStream(source) {}

GInStream* GJPXFilter::Clone() { return nullptr; }

int32_t GJPXFilter::Read(GBuffer& out, int32_t max) {
    out.SetLength(0);
    if (max <= 0) return 0;
    // When MakeResult throws, fResult stays null, so the next Read tries again.
    if (!fResult) fResult = GSmartPtr<GInStream>(MakeResult());
    return fResult->Read(out, max);
}

void GJPXFilter::Rewind() {
    if (fResult) fResult->Rewind();
}

GJPXFilter::RowLayout GJPXFilter::CheckedLayout(const GJPXImageInfo& info, int32_t error) {
    RowLayout layout;
    layout.components = info.GetComponentCount();
    layout.width = info.GetWidth();
    layout.height = info.GetHeight();
    // Samples beyond 16 bits have no form in PDF image data.
    if (layout.components == 0 || layout.width == 0 || layout.height == 0 || info.GetBitDepth() > 16)
        throw GSimpleException(error);
    layout.sampleBytes = info.GetBitDepth() > 8 ? 2 : 1;
    // Widened before multiplying, as width times sample size can pass 32 bits. Width 1000 with 3
    // components of 12 bits gives 2 bytes per sample, 2000 per run and 6000 per row.
    layout.runBytes = static_cast<uint64_t>(layout.width) * layout.sampleBytes;
    layout.rowBytes = layout.runBytes * static_cast<uint64_t>(layout.components);
    if (layout.rowBytes > static_cast<uint64_t>(GBuffer::kMaxCapacity - 2)) throw GSimpleException(error);
    return layout;
}

GSmartPtr<GJPXFilter::File> GJPXFilter::MakeTemporaryFile(const char* nameTemplate) {
    GPathName folder;
    GFileSystem::GetTemporaryFolder(folder);
    if (folder.GetString().IsEmpty()) throw GSimpleException(kJPXFilterCannotWriteFile);
    GPathName templ(folder);
    templ.AppendText(GString(nameTemplate));
    GPathName path;
    GFileSystem::MakeUniqueFileName(templ, path, nullptr, false);
    GSmartPtr<File> file;
    try {
        file = GSmartPtr<File>(new File(path, true));
    } catch (...) {
        // No File owns the path yet, so the file has to be deleted here.
        GFileSystem::DeleteNoThrow(path);
        throw;
    }
    file->OpenOnce(GCommonFileImp::kOpenRead | GCommonFileImp::kOpenWrite);
    return file;
}

void GJPXFilter::RefreshSize(File& file) {
    ovplatform::CriticalSectionGuard guard(file.GetLock());
    file.SetCachedSize(-1);
}
