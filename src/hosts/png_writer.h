// Pages and screenshots as PNG files: written with libpng on the desktop
// (png_writer.cpp); the browser build writes none (browser_host.cpp).
#pragma once

#include <string>

#include "device/device.h"

// Writes the visible page (or a given page) as an RGB PNG with the palette
// and background colour applied, at the page's own size.
bool WriteVisiblePng(const Device& device, const std::string& path);
bool WritePagePng(const Device& device, int page, const std::string& path);

// Writes the visible page, palette and background colour applied, as a
// kPictureWidth × kPictureHeight (device/picture.h) RGB PNG; false when it cannot be written.
bool WriteScreenshotPng(const Device& device, const std::string& path);

// Writes the screenshot into a new file: `stem` + ".png", or when that name
// is taken, the first free one of `stem` + "-2.png", "-3.png" and so on.
// A name is taken by any file or link there, even a link to no file: the
// file is created afresh, never opened through a link someone left under
// a coming name. Returns the name written, or "" when none could be (the
// file begun is then removed).
std::string WriteNewScreenshotPng(const Device& device, const std::string& stem);
