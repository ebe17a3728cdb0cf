// Sizes the window system fixes for every window.
#pragma once

// SM_CXICON and SM_CYICON: the size of a large icon; 0 for anything else.
int GetSystemMetrics(int index);
