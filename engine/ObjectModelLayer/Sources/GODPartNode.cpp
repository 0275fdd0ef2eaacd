/*
 * Anchors the node's virtual destructor, defaulted out of line, here.
 */
#include "GODPartNode.h"

GODPartNode::~GODPartNode() = default;
