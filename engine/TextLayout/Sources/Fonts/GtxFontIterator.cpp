/*
 * Gives the base iterator its encoding lookup, which passes a missing font on as a null encoding,
 * and the empty iterator, whose Next ends a walk before its throwing Font is reached.
 */
#include "GtxFontIterator.h"

#include "GException.h"

GtxFontIterator::~GtxFontIterator() = default;

const GEncoding* GtxFontIterator::Encoding() {
    GOFontResource* font = Font();
    return font ? font->GetTextEncoding() : nullptr;
}

GtxFontIterator* GtxEmptyFontIterator::Clone() const { return new GtxEmptyFontIterator(); }

bool GtxEmptyFontIterator::Next() { return false; }

bool GtxEmptyFontIterator::IsValid() const { return false; }

GOFontResource* GtxEmptyFontIterator::Font() { throw GException(2450); }

const GEncoding* GtxEmptyFontIterator::Encoding() { throw GException(2450); }

void GtxEmptyFontIterator::Reset() {}
