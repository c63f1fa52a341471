// Compiled with one layer's include directories and LAYER_PROBE_HEADER set to a header:
// it builds only if that layer can reach the header.
#include LAYER_PROBE_HEADER
