/* Writes the engine's XYZ identity profile (Little CMS's built-in one) to the
   file named by its argument. */
#include <lcms2.h>
#include <stdio.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s profile.icc\n", argv[0]);
        return 2;
    }
    cmsHPROFILE profile = cmsCreateXYZProfile();
    if (!profile) return 1;
    const int saved = cmsSaveProfileToFile(profile, argv[1]);
    cmsCloseProfile(profile);
    return saved ? 0 : 1;
}
