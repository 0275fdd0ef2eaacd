/*
 * Creates new text annotations through the base constructor that builds the dictionary.
 */
#include "GOAnnotText.h"

#include "GBuffer.h"

GOAnnotText::~GOAnnotText() = default;

GOAnnotText::GOAnnotText(const GADoc& document, const GRectBase<double>& rect)
    : GOAnnotation(GBuffer("Text"), rect, document) {}

