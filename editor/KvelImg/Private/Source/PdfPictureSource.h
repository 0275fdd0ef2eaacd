#pragma once
// A PDF file opened as a picture: the image its first page draws last, at
// the resolution that makes it fill the page's MediaBox.
#include <memory>

#include "FilePictureSource.h"

class GODocument;

namespace KvelImg {

class PdfPictureSource : public FilePictureSource {
public:
    // An ImageException "NO IMAGE FOUND" for a document without pages and
    // "INVALID PDF IMAGE" when the first page draws no image XObject; what
    // the engine raises for a file it cannot open passes through.
    explicit PdfPictureSource(const KvelSys::FileSpec& spec);
    ~PdfPictureSource() override;

    // The image's data is read by the inner source, which keeps the flag of
    // damaged data.
    bool IsUnreadable() const override { return PictureSource::IsUnreadable() || fInner->IsUnreadable(); }
    void ReportErrors(const ErrorCallback& callback) const override;
    std::shared_ptr<PictureStream> CreateStream() override { return fInner->CreateStream(); }
    int32_t GetSourceKind() const override { return 0; }
    PictureColorSpace GetColorSpace() const override { return fInner->GetColorSpace(); }
    int32_t GetWidth() const override { return fInner->GetWidth(); }
    int32_t GetHeight() const override { return fInner->GetHeight(); }
    double GetHorizontalResolution() const override { return fHorizontalResolution; }
    double GetVerticalResolution() const override { return fVerticalResolution; }
    int32_t GetBitsPerComponent() const override { return fInner->GetBitsPerComponent(); }
    int32_t GetColorChannelCount() const override { return fInner->GetColorChannelCount(); }
    int32_t GetAlphaChannelCount() const override { return fInner->GetAlphaChannelCount(); }
    uni16string GetChannelName(int32_t index) const override { return fInner->GetChannelName(index); }
    int32_t GetCompression() const override { return fInner->GetCompression(); }
    KvelObj::Compound* GetClipPath() const override { return nullptr; }
    std::shared_ptr<ColorTable> GetColorTable() const override { return fInner->GetColorTable(); }
    std::shared_ptr<KvelColor::ICCProfile> GetIccProfile() const override { return fInner->GetIccProfile(); }

private:
    static std::shared_ptr<PictureSource> FindImageInDocument(const std::shared_ptr<GODocument>& document);
    static void ComputeResolutionFromPage(const std::shared_ptr<GODocument>& document, int32_t width, int32_t height,
                                          double& horizontal, double& vertical);

    std::shared_ptr<GODocument> fDocument;
    std::shared_ptr<PictureSource> fInner;
    double fHorizontalResolution = 300.0;
    double fVerticalResolution = 300.0;
};

}  // namespace KvelImg
