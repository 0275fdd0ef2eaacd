// ovpreflight [options] FILE|FOLDER...: the main job (see PreflightJob.h).
#include "PreflightJob.h"

int main(int argc, char** argv) { return PreflightMain(argc, argv); }
