/*
 * Copies a picture's descriptions into memory and its lines into a temporary file, then serves
 * both without going back to the model. The constructor does all the copying; afterwards
 * CreateStream opens the file anew for each reader, so streams keep separate positions. Impl owns
 * the file and deletes it when it is destroyed. A failure to make or fill the file is not reported
 * by an exception here: it shows as ReadLine returning false.
 */
#include "ClonedPictureSource.h"

#include <cerrno>
#include <stdexcept>

#include "ApplicationFolders.h"
#include "BufferedPictureSource.h"
#include "ColorTable.h"
#include "Compound.h"
#include "FileIO.h"
#include "FileSpecFunctions.h"
#include "ICCProfile.h"

// Reads the clone file from its first line, whole lines only.
class ClonedPictureStream : public KvelImg::PictureStream {
public:
    // An unset file specification leaves the file closed, and ReadLine then returns false from the
    // first call on.
    ClonedPictureStream(const KvelSys::FileSpec& file, int32_t width, int32_t height, int32_t channels, int32_t bits)
        : fFile(file), fWidth(width), fHeight(height), fChannels(channels), fBits(bits) {
        if (file.IsSet())
            fFile.Open(KvelSys::FileIOBase::ModeRead, KvelSys::FileIOBase::KindSequential, 64 * 1024, true);
    }
    ~ClonedPictureStream() override { fFile.Close(); }

    int32_t GetWidth() const override { return fWidth; }
    int32_t GetHeight() const override { return fHeight; }
    int32_t GetChannelCount() const override { return fChannels; }
    int32_t GetBitsPerComponent() const override { return fBits; }
    // A short last line gives false, not stale bytes.
    bool ReadLine(uint8_t* first, uint8_t* last) override {
        CheckLineRange(first, last);
        if (!fFile.IsOpen() || fLine >= fHeight)
            return false;
        const size_t size = static_cast<size_t>(GetBytesPerLine());
        // The line counter advances only after a full read. The position in the file comes from
        // reading in sequence, so there is no seek and no way back to an earlier line.
        if (size == 0 || fFile.Read(first, size) != size)
            return false;
        ++fLine;
        return true;
    }

private:
    KvelSys::FileIO fFile;
    int32_t fWidth;
    int32_t fHeight;
    int32_t fChannels;
    int32_t fBits;
    int32_t fLine = 0;
};

namespace KvelImg {

class ClonedPictureSource::Impl {
public:
    // Streams hold their own copy of the file specification and sizes, not this object, so the
    // file is removed even while some of them are still open.
    ~Impl() {
        // Open streams keep reading through their own descriptors.
        if (cloneFile.IsSet()) {
            KvelSys::FileSpecFunctions functions;
            functions.Delete(cloneFile, false);
        }
    }

    PictureColorSpace kind = kPictureNone;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;
    int32_t colorChannels = 0;
    int32_t alphaChannels = 0;
    int32_t compression = 0;
    // The table and the profile are kept as the shared objects the model hands out, not
    // duplicated, and the getters pass the same objects on.
    std::shared_ptr<ColorTable> colorTable;
    std::shared_ptr<KvelColor::ICCProfile> profile;
    KvelSys::FileSpec cloneFile;
    std::vector<ChannelInfo> infos;
    std::vector<uni16string> names;
    std::unique_ptr<KvelObj::Compound> clipPath;
};

namespace {

// "ClonedImageFile.dat", else the first free "ClonedImageFile N.dat", made
// private; unset when there is no folder or no file can be made.
KvelSys::FileSpec MakeCloneFile() {
    KvelSys::FileSpec folder;
    if (!KvelSys::FindFolder(folder, KvelSys::Core::FourCharCode("temp"), true))
        return KvelSys::FileSpec();
    KvelSys::FileSpecFunctions functions;
    // The name is reset on each attempt, so a number is chosen afresh and not added to the
    // previous name. The limit keeps constant collisions from looping forever.
    for (int attempt = 0; attempt < 100; ++attempt) {
        uni16string name = u"ClonedImageFile.dat";
        functions.MakeUniqueName(folder, name, true, false, false);
        KvelSys::FileSpec file(folder);
        if (!file.SetFileName(name))
            return KvelSys::FileSpec();
        const int32_t error = CreatePrivateFile(file);
        if (error == 0)
            return file;
        // Taken since the name was chosen: choose again.
        if (error != EEXIST)
            return KvelSys::FileSpec();
    }
    return KvelSys::FileSpec();
}

// Stores the lines back to back with no header. The clone's streams work out the line size from
// the copied width, channels and depth, so it must equal the size the model's stream reports here.
void CopyLines(PictureSource& model, const KvelSys::FileSpec& file) {
    if (!file.IsSet())
        return;
    KvelSys::FileIO out(file);
    if (!out.Open(KvelSys::FileIOBase::ModeWrite, KvelSys::FileIOBase::KindSequential, 64 * 1024, true))
        return;
    std::shared_ptr<PictureStream> stream = model.CreateStream();
    const int32_t size = stream ? stream->GetBytesPerLine() : 0;
    if (size > 0) {
        std::vector<uint8_t> line(static_cast<size_t>(size));
        for (int32_t y = 0; y < stream->GetHeight(); ++y) {
            // A failed read or write ends the copy but keeps the lines already stored; the clone's
            // streams deliver those and then return false.
            if (!stream->ReadLine(line.data(), line.data() + line.size()))
                break;
            if (out.Write(line.data(), line.size()) != line.size())
                break;
        }
    }
    out.Close();
}

}  // namespace

ClonedPictureSource::ClonedPictureSource(PictureSource& model) : PictureSource(false), fImpl(std::make_shared<Impl>()) {
    Impl& impl = *fImpl;
    impl.kind = model.GetColorSpace();
    impl.width = model.GetWidth();
    impl.height = model.GetHeight();
    impl.bits = model.GetBitsPerComponent();
    impl.colorChannels = model.GetColorChannelCount();
    impl.alphaChannels = model.GetAlphaChannelCount();
    impl.compression = model.GetCompression();
    impl.colorTable = model.GetColorTable();
    impl.profile = model.GetIccProfile();
    // The file is handed to Impl before any line is copied. If the model throws later in this
    // constructor, the destruction of fImpl still deletes it.
    impl.cloneFile = MakeCloneFile();
    // Takes ownership of the compound the model returns; null simply means no clipping path.
    impl.clipPath.reset(model.GetClipPath());
    CopyLines(model, impl.cloneFile);
    const int32_t channels = impl.colorChannels + impl.alphaChannels;
    for (int32_t i = 0; i < channels; ++i)
        impl.infos.push_back(model.GetChannelInfo(i));
    for (int32_t i = 0; i < channels; ++i)
        impl.names.push_back(model.GetChannelName(i));
    // Asked for last, so a flag the model sets while its lines are being read is carried over as
    // well.
    SetUnreadable(model.IsUnreadable());
}

ClonedPictureSource::~ClonedPictureSource() = default;

// Returns a stream even when there is no clone file, so callers must look at the result of
// ReadLine and not just test for null.
std::shared_ptr<PictureStream> ClonedPictureSource::CreateStream() {
    return std::make_shared<ClonedPictureStream>(fImpl->cloneFile, fImpl->width, fImpl->height,
                                                 fImpl->colorChannels + fImpl->alphaChannels, fImpl->bits);
}

PictureColorSpace ClonedPictureSource::GetColorSpace() const { return fImpl->kind; }
int32_t ClonedPictureSource::GetWidth() const { return fImpl->width; }
int32_t ClonedPictureSource::GetHeight() const { return fImpl->height; }
int32_t ClonedPictureSource::GetBitsPerComponent() const { return fImpl->bits; }
int32_t ClonedPictureSource::GetColorChannelCount() const { return fImpl->colorChannels; }
int32_t ClonedPictureSource::GetAlphaChannelCount() const { return fImpl->alphaChannels; }
int32_t ClonedPictureSource::GetCompression() const { return fImpl->compression; }
std::shared_ptr<ColorTable> ClonedPictureSource::GetColorTable() const { return fImpl->colorTable; }
std::shared_ptr<KvelColor::ICCProfile> ClonedPictureSource::GetIccProfile() const { return fImpl->profile; }
const KvelSys::FileSpec& ClonedPictureSource::GetCloneFile() const { return fImpl->cloneFile; }

uni16string ClonedPictureSource::GetChannelName(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= fImpl->names.size())
        throw std::out_of_range("no channel of this index");
    return fImpl->names[static_cast<size_t>(index)];
}

ChannelInfo ClonedPictureSource::GetChannelInfo(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= fImpl->infos.size())
        throw std::out_of_range("no channel of this index");
    return fImpl->infos[static_cast<size_t>(index)];
}

// Hands out a fresh copy on each call, because the caller owns the result while Impl keeps and
// later frees its own.
KvelObj::Compound* ClonedPictureSource::GetClipPath() const {
    return fImpl->clipPath ? fImpl->clipPath->Clone() : nullptr;
}

}  // namespace KvelImg
