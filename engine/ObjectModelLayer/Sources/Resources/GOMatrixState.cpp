/*
 * Cloning goes through the matrix constructor, so only the matrix is carried over.
 */
#include "GOMatrixState.h"

GOMatrixState::~GOMatrixState() = default;

GOMatrixState* GOMatrixState::Clone() const { return new GOMatrixState(fMatrix); }
