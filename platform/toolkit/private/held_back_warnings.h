// Warnings the toolkit gives where the program does on purpose what the
// toolkit warns about: they say nothing to the user and are held back, each
// by its own rule; every other message passes on as before. Private to the
// platform layer.
#pragma once

class QString;

// From now on a warning for which `expected` is true is not written. Each
// rule is added once, however often this is called with it.
void HoldBackToolkitWarning(bool (*expected)(const QString& message));
