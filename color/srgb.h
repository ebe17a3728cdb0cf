#pragma once

// Gamma-encoded sRGB channels as drawn and their linear light.

// The channel a drawing call shows for a stored one: its low byte, as the
// packed color of the drawing code takes it, so -15 is drawn as 241.
inline int DrawnChannel(int channel) { return channel & 0xFF; }

// Linear light 0..1 of a gamma-encoded 8-bit channel 0..255 (the sRGB
// transfer curve: straight up to 10/255, the 2.4 power above).
double SrgbToLinear(int channel8);

// The 8-bit channel nearest to linear light `linear` once encoded: the
// encoding rounded, halves up. Light outside 0..1 is clamped first.
int LinearToSrgb8(double linear);
