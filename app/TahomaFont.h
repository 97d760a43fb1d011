#pragma once

// Makes "Tahoma" available to the window. Windows has it; elsewhere the
// Tahoma-compatible face of the fonts-wine package is registered with the
// application when the system's font configuration does not list it.
void ensureTahomaFont();
