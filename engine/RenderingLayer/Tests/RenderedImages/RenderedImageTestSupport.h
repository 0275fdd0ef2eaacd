#pragma once
// What the rendered-image tests share: small one-page documents written
// from content and resources, colour services of plain device formulas
// that count their conversions, and the device spaces.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GODocument.h"
#include "GOPage.h"
#include "GSharedObject.h"
#include "RasterTestSupport.h"
#include "RenderOracle.h"

namespace renderedtest {

// The bytes of a one-page PDF: the page's MediaBox, extra page entries
// (e.g. "/Group << ... >>"), its Resources dictionary and its content.
std::string OnePagePdf(const std::string& mediaBox, const std::string& resources, const std::string& content,
                       const std::string& pageEntries = "");

// A Separation space (colorant → DeviceCMYK with the given ink at tint 1)
// as a resource entry text.
std::string SeparationEntry(const std::string& colorant, const std::string& cmyk);

// Installs, for the test's lifetime, colour services that convert DeviceGray,
// DeviceRGB and DeviceCMYK into one another by the plain device formulas
// (and the rest not at all) and count their calls.
class CountingServicesScope {
public:
    CountingServicesScope();
    ~CountingServicesScope();
    static int Conversions();
};

class RenderedImageTest : public rastertest::RasterTest {
protected:
    void TearDown() override;
    // Page 1 of the PDF, written under the test's scratch folder.
    GSharedObject<GOPage> Page(const std::string& pdf);

    std::unique_ptr<GODocument> fDocument;
};

}  // namespace renderedtest
