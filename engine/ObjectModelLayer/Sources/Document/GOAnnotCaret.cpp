/*
 * Holds just the out-of-line destructor, which does no extra work.
 */
#include "GOAnnotCaret.h"

GOAnnotCaret::~GOAnnotCaret() = default;

