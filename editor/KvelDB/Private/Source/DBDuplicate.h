#pragma once
// Whole-subtree operations of the database: copies (a transposing copy for
// the set-operation engine, faithful copies that leave out hidden, locked
// or excluded objects), path simplification, and selection marking with its
// propagation to containers. Every walk of a subtree keeps its own stack,
// so content nested however deep never runs out of call stack.
#include <cstdint>

#include "KvelDB.h"

namespace KvelDB {

// A copy with every point (row, column) as (column, row): paths, sequences
// and spatial trees; null (reported) for anything else.
Object* objdup(const Object* object);
// A faithful copy without the objects whose flags share a bit with the
// mask; paths flattened or closed on request.
Object* objdupx(const Object* object, uint32_t mask, bool flatten, bool close);
Object* objdupv(const Object* object, bool close);
Object* objdupe(const Object* object);
// A finished copy with every curve replaced by its flattened points.
Path* patflat(const Path* path);
// A copy read backwards for a negative direction; finished (and open) when
// asked, else left under construction.
Path* patcopydir(const Path* path, int32_t direction, bool finish);
// A closed copy without needless vertices, or null.
Path* patsimplify(const Path* path, int32_t rowTolerance, int32_t columnTolerance);
// Replaces a path or a sequence of paths by its simplified copy, deleting
// the source; anything else comes back unchanged.
Object* objsimplify(Object* object, int32_t rowTolerance, int32_t columnTolerance);

// Selection marking.
int32_t selsub(Object* object);
int32_t unselsub(Object* object);
void selup(Object* object);
void selobj(Object* object, bool propagate);
void unselobj(Object* object);
void objadd(List* parent, Object* object);

}  // namespace KvelDB
