/*
 * Gives a chaining filter its default behaviour: every question and every read goes through
 * Source() to the filter before it, so a derived filter overrides just what it changes. The chain
 * is owned from its tail, so deleting one filter deletes the filter it holds as well.
 */
#include "GOImageFilter.h"

#include "GOImageMessageIDs.h"
#include "GOSimpleException.h"

GOImageFilter::~GOImageFilter() = default;

GOImageChainingFilter::GOImageChainingFilter(GOImageFilter* source) : fSource(source) {}

GOImageChainingFilter::~GOImageChainingFilter() { delete fSource; }

GOImageFilter& GOImageChainingFilter::Source() {
    // A chain without a head has no image to answer for.
    if (!fSource) throw GOSimpleException(kGOCouldNotGetImageColorSpace);
    return *fSource;
}

void GOImageChainingFilter::GetSize(int32_t& width, int32_t& height) { Source().GetSize(width, height); }

int32_t GOImageChainingFilter::GetNumberOfComponents() { return Source().GetNumberOfComponents(); }

int32_t GOImageChainingFilter::GetBitsPerComponent() { return Source().GetBitsPerComponent(); }

GOColorSpaceResource* GOImageChainingFilter::GetColorSpace() { return Source().GetColorSpace(); }

bool GOImageChainingFilter::IsImageMask() { return Source().IsImageMask(); }

bool GOImageChainingFilter::ReadPixels(GTable<double>& values, int32_t pixels) {
    return Source().ReadPixels(values, pixels);
}

void GOImageChainingFilter::Reset() { Source().Reset(); }

bool GOImageChainingFilter::PassesValuesUnchanged() { return Source().PassesValuesUnchanged(); }

void GOImageChainingFilter::SetSource(GOImageFilter* source) {
    // Without this test the filter would delete its source and then keep a pointer to it.
    if (source == fSource) return;
    delete fSource;
    fSource = source;
}

GOImageFilter* GOImageChainingFilter::ReleaseSource() {
    GOImageFilter* source = fSource;
    // Cleared so that neither the destructor nor a later SetSource deletes what the caller now
    // owns.
    fSource = nullptr;
    return source;
}
