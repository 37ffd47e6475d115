// The screen's words: every text the device draws, kept with its place on
// its page, so that a person who cannot see the pixels can read the screen.
//
// Each page keeps the texts drawn on it (in any font, and the text-screen
// output drawn over graphics). A text leaves the model when what it stood
// on goes: a clear of the viewport or the page, an image put back over it
// (which brings back the texts that stood in the image when it was taken),
// text drawn in colour 0 over it (the program's way of erasing a line), or
// text drawn again at its place. Pixels drawn over a text leave it be.
//
// "The screen's text" is the visual page's texts in reading order: one
// line per screen row, the rows from top to bottom, and on each row the
// texts from left to right, one blank between two that do not touch.
//
// Announcements are what a screen reader says: the lines of each new
// screen that were not on the last one announced, and the words the
// program adds (the sky's description). The device takes the changes of
// the screen at every key read, key test and timed wait, and hands every
// announcement, in order, to its host and to the stream of
// SetAnnouncementStream.
#pragma once

#include <ostream>
#include <string>

struct Device;

// The visual page's text, in reading order, rows joined with "\n" ("" for
// a page without text).
std::string ScreenText(const Device& device);
// The same for page 0 or 1 (the page a one-page mode has for any other).
std::string PageText(const Device& device, int page);

// Adds words of the program's own to the announcements, after the lines
// of the screen that changed before them. Several lines may be given at
// once, joined with "\n".
void Announce(Device& device, const std::string& words);

// Whether anyone takes the announcements: the host (the page) or the
// stream of SetAnnouncementStream. Words that only an announcement would
// carry (the sky's description) need not be composed otherwise.
bool AnnouncementsHeard(const Device& device);

// Takes the changes of the screen's text since the last time: the host
// hears the whole new text, and the lines that are new are announced.
// Called by the device at every key read, key test and timed wait.
void TakeScreenTextChanges(Device& device);

// Every announcement is also written to `stream` (none: nullptr), one line
// of text per line, flushed at once: the desktop's --screen-reader.
void SetAnnouncementStream(Device& device, std::ostream* stream);
