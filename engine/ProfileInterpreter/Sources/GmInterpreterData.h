#pragma once
// The interpreter's built-in data: the check-key tables that give each check
// its report level and sign-off key. The tools layer's start builds them and
// its stop frees them; an interpreter used outside the layer builds them on
// first use.

// Builds the data when none are held; a second start keeps them.
void GmStartInterpreterData();
// Frees the data.
void GmReleaseInterpreterData();
// Whether the data are built now.
bool GmInterpreterDataHeld();
