// Reading the 8×8 font back from a page: each 8-pixel cell of a text line
// is matched against the font's own glyphs, so a test can say what a line
// of the screen reads.
#pragma once

#include <string>
#include <vector>

struct Device;

// The `cells` characters whose 8×8 cells start at screen point (x, y) of
// the active page, reading pixels of value `ink` as the text and every
// other value as background. A cell without ink reads as a blank; a cell
// that matches no glyph of the font reads as '?'. With `under` (the page
// as it was before the text was written over it, row by row), pixels that
// were ink already are not looked at, so text written over a sky of the
// same colour still reads.
std::string ReadScreenText(Device& device, int x, int y, int cells, int ink,
                           const std::vector<unsigned char>* under = nullptr);
