#pragma once

// Gamma-encoded sRGB channels and their linear light.

// Linear light 0..1 of a gamma-encoded 8-bit channel 0..255 (the sRGB
// transfer curve: straight up to 10/255, the 2.4 power above). A value
// outside 0..255 is held at the nearer end.
double SrgbToLinear(int channel8);

// The 8-bit channel nearest to linear light `linear` once encoded: the
// encoding rounded, halves up. Light outside 0..1 is clamped first.
int LinearToSrgb8(double linear);

// Whether light `linear` encodes to a channel that rounds into 0..255, so
// that a color given in another space lies within what 8-bit sRGB holds.
bool LinearWithinSrgb8(double linear);
