#pragma once
// The merging step of a save that writes equal objects once: a record whose
// object equals an earlier one (deep equivalence, creation modes included)
// takes that object's number and generation and is not written; references
// to it are written to the survivor, since writers write every reference
// through the table. Pinned records are treated first and are never merged
// away, though others may be merged into them. The process-wide merge rule
// decides which objects take part; without one nothing is merged.
//
// The bookkeeping holds ids and hashes only. Each object is loaded through
// the factory while it is treated and let go afterwards, so the factory's
// purge can drop it again: the step never needs the whole file in memory.
class GANativeFactoryBase;
class GASaveInfoTable;

void MergeEqualObjects(GASaveInfoTable& table, GANativeFactoryBase& factory);
