/*
 * One destructor definition serves all the text markup subtypes alike.
 */
#include "GOAnnotMarkup.h"

GOAnnotMarkup::~GOAnnotMarkup() = default;
