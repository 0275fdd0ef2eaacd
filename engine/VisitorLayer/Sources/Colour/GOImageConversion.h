#pragma once
// The conversion of an image into a target colour space: a stencil mask's
// paint colour, or the samples through the colour conversion filter
// (Indexed images through their palette) with the colour-key ranges and
// the soft mask's matte brought into the new space.
//
// Everything that can fail is done before the image is touched: the
// converter is built (missing profiles raise here), the key ranges and the
// matte are converted, and only then are the samples rewritten, so that an
// exception leaves the image as it was.
class GOColorSpaceResource;
class GOImageInterface;

// True when the image was converted; false when nothing could be converted
// (no converter for its space, a mask colour without a conversion) or the
// samples needed no change and kept their space.
bool ConvertImage(GOImageInterface* image, GOColorSpaceResource* target);
// The same; for a Separation target, `lab` (may be null) measures tints by
// lightness against the solid of the spot, else they are inverted gray.
bool ConvertImage(GOImageInterface* image, GOColorSpaceResource* target, GOColorSpaceResource* lab);
