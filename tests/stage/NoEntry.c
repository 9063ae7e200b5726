/* A shared library that is not a camera module: it has no Ot_MainEntry. */
int tarvoNotACamera(void) { return 0; }
