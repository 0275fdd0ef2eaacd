#include "GOVColorLibrary.h"

GOVColorLibrary::~GOVColorLibrary() = default;
