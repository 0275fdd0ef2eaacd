/*
 * Defines the destructor shared by square and circle annotations.
 */
#include "GOAnnotSquareCircle.h"

GOAnnotSquareCircle::~GOAnnotSquareCircle() = default;

