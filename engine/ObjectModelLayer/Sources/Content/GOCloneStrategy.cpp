/*
 * Keeps the run's target document and frees the PDF-layer strategy, null included.
 */
#include "GOCloneStrategy.h"

#include "GACloneStrategy.h"

GOCloneStrategy::GOCloneStrategy(const GADoc& target, GACloneStrategy* pdfStrategy)
    : fTarget(target), fPDFStrategy(pdfStrategy) {}

GOCloneStrategy::~GOCloneStrategy() { delete fPDFStrategy; }
