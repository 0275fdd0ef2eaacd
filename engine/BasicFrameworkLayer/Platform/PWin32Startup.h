#pragma once
// The counted start-up and shut-down of the platform layer. The first
// start-up makes the platform's process-wide objects (the code-page
// encodings, the process information, the clipboard and the system
// information) and sets the line end to LF; the last shut-down deletes them
// again. A shut-down without a start-up changes nothing.
bool PWin32Startup();
void PWin32Shutdown();
