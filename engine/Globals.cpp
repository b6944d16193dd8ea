/*
 * Defines the global tolerances and numbering mode with their starting values.
 */
#include "engine/Globals.h"

double ZeroTolerance = 1e-255;
double ComparisonTolerance = 1e-255;
std::uint8_t NumberFromZero = 1;
