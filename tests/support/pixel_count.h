// Pixel counts on the headless device, for tests that check what was drawn.
#pragma once

struct Device;

// Pixels of value `colour` in the screen rectangle (x1, y1)-(x2, y2),
// inclusive, of a page, read from the page itself: the viewport, the active
// page and the clipping play no part.
int CountPagePixels(const Device& device, int page, int x1, int y1, int x2, int y2, int colour);
// The same over the whole page.
int CountPagePixels(const Device& device, int page, int colour);
// Pixels of a page whose value is not 0 (black).
int CountLitPixels(const Device& device, int page);

// Pixels of value `colour` in the rectangle (x1, y1)-(x2, y2), inclusive,
// as GetPixel reads them: on the active page, relative to the viewport.
int CountDrawnPixels(Device& device, int x1, int y1, int x2, int y2, int colour);
