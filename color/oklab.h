#pragma once

// OKLab, a perceptual color space in which Euclidean distance follows how
// different two colors look (Björn Ottosson, 2020: linear sRGB to LMS, cube
// root, LMS to Lab, with the published matrices).

// r, g, b: gamma-encoded sRGB channels 0..255.
// Outputs, always written: L 0 (black) .. 1 (white), a and b about -0.4..0.4.
void RgbToOkLab(int r, int g, int b, double* L, double* a, double* bLab);

// The inverse: linear sRGB light (about 0..1 inside the gamut; outside it
// below 0 or above 1) of an OKLab color, with the published inverse
// matrices.
void OkLabToLinearSrgb(double L, double a, double bLab, double linear[3]);

// Squared Euclidean distance between two OKLab colors: ordering by it is
// ordering by distance, without the square root.
double OkLabDistanceSquared(const double lab1[3], const double lab2[3]);
