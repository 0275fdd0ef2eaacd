/*
 * Defines the destructor out of line; it adds no cleanup.
 */
#include "GOAnnot3D.h"

GOAnnot3D::~GOAnnot3D() = default;

