#pragma once
// The message of signals that carry nothing but the fact that they were sent
// (idle time, the timer tick, low memory, changed preferences).
class GEmptyMessage {};
