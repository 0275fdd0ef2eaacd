#pragma once
// The counted start-up and shut-down of the platform layer, called by the
// framework's own start-up and shut-down on the thread that runs them.
//
// The first start-up makes the platform's process-wide objects, each
// replacing (and deleting) one installed before: the code-page encodings,
// the file-type descriptions, the process information, the clipboard and
// the system information; and it makes the engine write lines ended by CR
// LF. Later calls only count. The last shut-down deletes the objects again
// (system information, clipboard, process information, encodings, file
// types). A shut-down without a matching start-up changes nothing.
bool PWin32Startup();
void PWin32Shutdown();
