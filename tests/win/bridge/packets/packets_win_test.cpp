// The angle texts and the packet codec lean on the C library's printf and on extended-precision
// arithmetic, both of which differ between runtimes: the same cases run here against the Windows
// runtime the program uses.
#include "native/bridge/packets/astro_test.cpp"
#include "native/bridge/packets/codec_test.cpp"
