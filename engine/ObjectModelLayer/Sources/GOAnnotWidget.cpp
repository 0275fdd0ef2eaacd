/*
 * Defines the destructor and the constructor that creates a new widget in a document.
 */
#include "GOAnnotWidget.h"

#include "GBuffer.h"
#include "GName.h"

GOAnnotWidget::~GOAnnotWidget() = default;

GOAnnotWidget::GOAnnotWidget(const GADoc& document, const GRectBase<double>& rect)
    : GOAnnotation(GBuffer("Widget"), rect, document) {
    // The base constructor has run by now, so fDict is ready.
    fDict.Put(GName("MK"), GADict(document, kGADirect));
}

