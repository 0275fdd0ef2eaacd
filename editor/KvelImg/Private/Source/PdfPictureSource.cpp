#include "PdfPictureSource.h"

#include <cmath>

#include "EmbeddedPictureSource.h"
#include "EngineTypes.h"
#include "GOContent.h"
#include "GOFormContent.h"
#include "GOMarkedContainerContent.h"
#include "GOContextScope.h"
#include "GODefaultExHandler.h"
#include "GODocument.h"
#include "GOImage.h"
#include "GOImageInterface.h"
#include "GOPage.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"

namespace KvelImg {

namespace {

// Processes image objects only: clips, colour spaces and the other parts of
// the objects drawn are left alone. The content of marked-content sequences
// and of placed forms is entered, so that an image drawn inside them counts
// as drawn by the page.
class ProcessingStrategy : public GOProcessingStrategyDefault {
public:
    bool WantsObject(const GOTypeSet& kinds) const override {
        return kinds.Intersects(GOImageInterface::ClassTypeSet()) ||
               kinds.Intersects(GOTypeSet(GOMarkedContainerContent::kKind)) ||
               kinds.Intersects(GOTypeSet(GOFormContent::kKind));
    }
};

class ImageVisitor : public GOVDefault {
public:
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    // The image drawn last is the one kept; an image drawn again is visited
    // again, so that A, B, A keeps A.
    void VisitImage(GOImage* image) override {
        fFound = std::make_shared<EmbeddedPictureSource>(*image, true);
        fStrategy.Reset();
    }

    std::shared_ptr<PictureSource> TakeFound() { return std::move(fFound); }

private:
    std::shared_ptr<PictureSource> fFound;
    ProcessingStrategy fStrategy;
    GODefaultExHandler fHandler;
};

}  // namespace

PdfPictureSource::PdfPictureSource(const KvelSys::FileSpec& spec) : FilePictureSource(spec) {
    fDocument = std::make_shared<GODocument>(KvelColor::ToEnginePath(GetFileSpec()));
    fInner = FindImageInDocument(fDocument);
    ComputeResolutionFromPage(fDocument, fInner->GetWidth(), fInner->GetHeight(), fHorizontalResolution,
                              fVerticalResolution);
}

PdfPictureSource::~PdfPictureSource() {
    // The inner source reads from the document: it goes first.
    fInner.reset();
    fDocument.reset();
}

void PdfPictureSource::ReportErrors(const ErrorCallback& callback) const {
    if (fInner->IsUnreadable())
        fInner->ReportErrors(callback);
    else
        PictureSource::ReportErrors(callback);
}

std::shared_ptr<PictureSource> PdfPictureSource::FindImageInDocument(const std::shared_ptr<GODocument>& document) {
    if (document->GetPageCount() < 1)
        throw ImageException(GetLocalizedImageText("NO IMAGE FOUND"));
    GSharedObject<GOPage> page = document->GetPage(0);
    GOContextScope scope(page.Get());
    GOContent* content = page->GetContent();
    ImageVisitor visitor;
    if (content != nullptr)
        content->Accept(visitor);
    std::shared_ptr<PictureSource> found = visitor.TakeFound();
    if (!found)
        throw ImageException(GetLocalizedImageText("INVALID PDF IMAGE"));
    return found;
}

void PdfPictureSource::ComputeResolutionFromPage(const std::shared_ptr<GODocument>& document, int32_t width,
                                                 int32_t height, double& horizontal, double& vertical) {
    GSharedObject<GOPage> page = document->GetPage(0);
    if (!page->HasBox(GOPage::kMediaBox))
        return;
    const GOPage::Rect box = page->GetBox(GOPage::kMediaBox, false);
    const double boxWidth = box.right - box.left;
    const double boxHeight = box.top - box.bottom;
    // A box that is not finite and positive places the picture nowhere: the
    // resolution would be infinite or 0, which every placement divides by.
    if (!(std::isfinite(boxWidth) && std::isfinite(boxHeight) && boxWidth > 0 && boxHeight > 0))
        return;
    horizontal = static_cast<double>(width) / boxWidth * 72.0;
    vertical = static_cast<double>(height) / boxHeight * 72.0;
}

}  // namespace KvelImg
