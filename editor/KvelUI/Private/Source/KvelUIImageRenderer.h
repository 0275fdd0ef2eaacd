#pragma once
// Cells of lists and tables that show a value as a picture, with the
// value's text beside it when a formatter gives one.
#include <functional>
#include <memory>

#include "KvelUIModel.h"

namespace KvelUI {

class KvelUIDrawingImage;

// A picture for a model from a function (null: none).
class KvelUIFunctionalModelImager : public KvelUIModelImager {
public:
    using Function = std::function<KvelUIDrawingImage*(KvelUIModel*)>;
    explicit KvelUIFunctionalModelImager(Function function) : fFunction(std::move(function)) {}
    KvelUIDrawingImage* GetImage(KvelUIModel* model) override { return fFunction ? fFunction(model) : nullptr; }

private:
    Function fFunction;
};

// A text for a model from a function.
class KvelUIFunctionalModelFormatter : public KvelUIModelFormatter {
public:
    using Function = std::function<KvelSys::Core::uni16string(KvelUIModel*)>;
    explicit KvelUIFunctionalModelFormatter(Function function) : fFunction(std::move(function)) {}
    KvelSys::Core::uni16string Format(KvelUIModel* model) override {
        return fFunction ? fFunction(model) : KvelSys::Core::uni16string();
    }

private:
    Function fFunction;
};

class KvelUIImageRenderer : public KvelUIModelRenderer {
public:
    // Takes the imager and the formatter (either may be null); the size
    // image, which gives every cell's shown size, stays the caller's and
    // must outlive the cells.
    KvelUIImageRenderer(KvelUIFunctionalModelImager* imager, KvelUIDrawingImage* sizeImage,
                        KvelUIFunctionalModelFormatter* formatter, int32_t margin);
    ~KvelUIImageRenderer() override;

    // A container whose image pane, at its shown size, is centred between
    // 4 pixels at each side and the margin above and below.
    KvelUIPane* CreatePane(KvelUIPane* parent) override;
    // A null model leaves the cell as it is.
    void Update(KvelUIPane* pane, KvelUIModel* model, uint32_t value) override;

private:
    std::unique_ptr<KvelUIFunctionalModelImager> fImager;
    KvelUIDrawingImage* fSizeImage;
    std::unique_ptr<KvelUIFunctionalModelFormatter> fFormatter;
    int32_t fMargin;
};

}  // namespace KvelUI
