#pragma once

// Makes "Tahoma" available to the window. Windows has it; elsewhere the
// Tahoma-compatible faces of the fonts-wine package are registered with the
// application when the system's font configuration does not list them.
void ensureTahomaFont();
