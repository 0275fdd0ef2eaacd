#pragma once
// Passes over a content that combine, invert and lift selections through
// each object's selected flag and history: each object gains at most one
// history entry per pass.
#include "SelectionVisitor.h"

namespace KvelDoc {

class Content;

// Every object's flag becomes (current XOR the state saved last), then no
// group stays selected over a deselected descendant. An object with nothing
// saved keeps its flag and saves false.
void ApplyXorSelection(Content& content);

// The objects the filter accepts flip, the others keep their flag; each
// saves its former state. A deselected object deselects every group above
// it. A filter that is empty raises boost::bad_function_call.
void InvertSelectionOf(Content& content, const SelectionPredicate& filter);

// Every object is deselected, saving its former state, except the groups
// that held a selected child and that the filter accepts, which are
// selected.
void SelectParentsOf(Content& content, const SelectionPredicate& filter);

}  // namespace KvelDoc
