// The ink types of the document's private ink information, read into the
// paint model's ink set (documents come from the flattener's fixtures).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CodedError.h"
#include "GException.h"
#include "PDFColorManager.h"
#include "QVFlattenerTestSupport.h"

namespace {

class PDFColorManagerInkTypesTest : public qvtest::DocumentTest {};

std::string Inks(const std::string& names, const std::string& types) {
    return "/PieceInfo << /inPDF << /Inks [/DeviceN [" + names + "] /DeviceCMYK 4 0 R << /inpd:InkTypes << " +
           types + " >> >>] >> >>";
}

const std::string kFunction = govfixture::Stream("/FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1 0 1]",
                                                 "{0 0 0}");

}  // namespace

TEST_F(PDFColorManagerInkTypesTest, InkTypesByName) {
    // Grün is written in the system code page (FC), the ink's name in UTF-8.
    std::unique_ptr<GODocument> document =
        Pages({""}, {kFunction},
              Inks("/Gold /Gr#FCn /Tech /Odd", "/Gold /Opaque /Gr#FCn /Varnish /Tech /Technical /Plain /Standard "
                                                "/Other /Unheard /Odd 5"));
    PDFColorManager manager;
    manager.ReadInkTypes(document->GetGADoc());
    struct Row {
        const char* name;
        int32_t type;
    };
    const Row rows[] = {{"Gold", PDFColorManager::kOpaque},     {"Gr\xC3\xBCn", PDFColorManager::kVarnish},
                        {"Gr\xFCn", PDFColorManager::kVarnish}, {"Tech", PDFColorManager::kTechnical},
                        {"Plain", PDFColorManager::kStandard},  {"Other", PDFColorManager::kStandard},
                        {"Absent", PDFColorManager::kStandard}, {"gold", PDFColorManager::kStandard}};
    for (const Row& row : rows) {
        const int32_t position = manager.AddSeparation(GBuffer(row.name), 0, 0, 0, 1);
        EXPECT_EQ(manager.GetInkType(position), row.type) << row.name;
    }
    EXPECT_EQ(manager.GetInkType(0), PDFColorManager::kStandard);
    // A type that is no name is the document's fault, reported as such.
    const int32_t odd = manager.AddSeparation(GBuffer("Odd"), 0, 0, 0, 1);
    EXPECT_THROW(manager.GetInkType(odd), GException);

    // Reset keeps the ink types; a spot added again looks its type up anew.
    manager.Reset();
    EXPECT_EQ(manager.GetInkType(manager.AddSeparation(GBuffer("Gold"), 0, 0, 0, 1)), PDFColorManager::kOpaque);
}

TEST_F(PDFColorManagerInkTypesTest, MissingOrMalformedInkInformation) {
    const std::vector<std::string> catalogs = {
        "",
        "/PieceInfo 7",
        "/PieceInfo << /inPDF << >> >>",
        "/PieceInfo << /inPDF << /Inks /DeviceN >> >>",
        "/PieceInfo << /inPDF << /Inks [/DeviceN [/Gold] /DeviceCMYK 4 0 R] >> >>",
        "/PieceInfo << /inPDF << /Inks [/DeviceN [/Gold] /DeviceCMYK 4 0 R 12] >> >>",
        "/PieceInfo << /inPDF << /Inks [/DeviceN [/Gold] /DeviceCMYK 4 0 R << /inpd:InkTypes 3 >>] >> >>",
    };
    for (const std::string& catalog : catalogs) {
        std::unique_ptr<GODocument> document = Pages({""}, {kFunction}, catalog);
        PDFColorManager manager;
        manager.ReadInkTypes(document->GetGADoc());
        EXPECT_EQ(manager.GetInkType(manager.AddSeparation(GBuffer("Gold"), 0, 0, 0, 1)), PDFColorManager::kStandard)
            << catalog;
    }
}

// Ink information of 10^5 names: read once, each ink's type found in it.
TEST_F(PDFColorManagerInkTypesTest, ManyInkNames) {
    std::string names, types;
    for (int i = 0; i < 100000; ++i) {
        names += "/Ink" + std::to_string(i) + " ";
        if (i % 2 == 0) types += "/Ink" + std::to_string(i) + " /Varnish ";
    }
    std::unique_ptr<GODocument> document = Pages({""}, {kFunction}, Inks(names, types));
    PDFColorManager manager;
    manager.ReadInkTypes(document->GetGADoc());
    for (int i = 0; i < 59; ++i) {
        const int32_t position = manager.AddSeparation(GBuffer(("Ink" + std::to_string(i * 1000)).c_str()), 0, 0, 0, 1);
        EXPECT_EQ(manager.GetInkType(position), PDFColorManager::kVarnish) << i;
    }
    EXPECT_EQ(manager.GetInkType(manager.AddSeparation(GBuffer("Ink99999"), 0, 0, 0, 1)), PDFColorManager::kStandard);
    // The set is full: a further spot ink is refused, never written past it.
    EXPECT_THROW(manager.AddSeparation(GBuffer("Ink1"), 0, 0, 0, 1), PDFPaintError);
}
