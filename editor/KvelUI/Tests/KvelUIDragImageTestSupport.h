#pragma once
// Drag pictures of row frames: cells that give a picture of their own, and
// a drawing on pictures that writes down where each picture was drawn.
#include <memory>
#include <vector>

#include "KvelUIDrawing.h"
#include "KvelUIDrawingImage.h"
#include "KvelUIModel.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneTestSupport.h"

namespace kveluitest {

// A cell 20 high whose drag picture is a picture of its size of its own.
class PicturedCell : public KvelUI::KvelUIPaneContaining {
public:
    explicit PicturedCell(KvelUI::KvelUIPane* parent) : KvelUIPaneContaining(parent, KvelUI::MakeRect(0, 0, 1, 1)) {
        RecordOf(*this).fNatural = KvelUI::MakeRect(0, 0, 20, 40);
    }
    KvelUI::KvelUIDrawingImage* CreateDragImage() override {
        auto* picture = new KvelUI::KvelUIDrawingImage(KvelUI::KvelUIDrawingImage::kFourBytes, 4, 4);
        picture->UpdatePlatformImage();
        return picture;
    }
};

class PicturedCells : public KvelUI::KvelUIModelRenderer {
public:
    KvelUI::KvelUIPane* CreatePane(KvelUI::KvelUIPane* parent) override { return new PicturedCell(parent); }
    void Update(KvelUI::KvelUIPane*, KvelUI::KvelUIModel*, uint32_t) override {}
};

// Installed for its lifetime: every drawing on a picture opens, and the
// places of the pictures drawn on it are kept (in the picture's
// coordinates, y downwards).
class DrawnPictures {
public:
    DrawnPictures() { KvelUI::KvelUIDrawingImpFactory::Install(new Factory(places)); }
    ~DrawnPictures() { KvelUI::KvelUIDrawingImpFactory::Install(nullptr); }
    DrawnPictures(const DrawnPictures&) = delete;
    DrawnPictures& operator=(const DrawnPictures&) = delete;
    std::vector<KvelUI::KvelUIDrawingRect> places;

private:
    class Imp : public KvelUI::KvelUIDrawingOnImageImp {
    public:
        Imp(KvelUI::KvelUIDrawingBase* drawing, KvelUI::KvelUIDrawingImage* image,
            std::vector<KvelUI::KvelUIDrawingRect>& places)
            : KvelUIDrawingOnImageImp(drawing, image), fPlaces(places) {}
        bool BeginDrawing() override { return true; }
        bool EndDrawing() override { return true; }
        void DrawImage(const KvelUI::KvelUIDrawingImage&, const KvelUI::KvelUIDrawingRect* rect) override {
            if (rect) fPlaces.push_back(*rect);
        }

    private:
        std::vector<KvelUI::KvelUIDrawingRect>& fPlaces;
    };
    class Factory : public KvelUI::KvelUIDrawingImpFactory {
    public:
        explicit Factory(std::vector<KvelUI::KvelUIDrawingRect>& places) : fPlaces(places) {}
        KvelUI::KvelUIDrawingOnImageImp* CreateOnImageImp(KvelUI::KvelUIDrawingBase* drawing,
                                                          KvelUI::KvelUIDrawingImage* image) override {
            return new Imp(drawing, image, fPlaces);
        }

    private:
        std::vector<KvelUI::KvelUIDrawingRect>& fPlaces;
    };
};

}  // namespace kveluitest
