// Keyboard, speaker, clock, pseudo-random numbers and the text screen.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct Device;

// PC key codes. ReadKey returns a character as typed (Enter 13, Escape 27,
// Backspace 8, Tab 9); a key without a character returns 0 and, on the next
// call, its scan code.
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeyBackspace = 8;
constexpr int kKeyTab = 9;
constexpr int kScanF1 = 59;  // F1..F10 are 59..68
constexpr int kScanHome = 71;
constexpr int kScanUp = 72;
constexpr int kScanPgUp = 73;
constexpr int kScanLeft = 75;
constexpr int kScanRight = 77;
constexpr int kScanEnd = 79;
constexpr int kScanDown = 80;
constexpr int kScanPgDn = 81;
constexpr int kScanIns = 82;
constexpr int kScanDel = 83;

// The key code a host's key source gives once the input has ended (a
// closed window): no key will ever come.
constexpr int kInputEnded = -2;

// Keys given to the program before any the keyboard gives, queued on any
// host: key codes as ReadKey gives them (a key without a character is 0
// and its scan code). A key script is made into such codes by the hosts'
// parser (KeyScriptKeys, hosts/key_script.h). ReadKey, KeyPressed and
// ReadLine take queued keys first.
void QueueKeys(Device& device, const std::vector<int>& keys);

int ReadKey(Device& device);      // waits; 0..255
bool KeyPressed(Device& device);  // does not wait
// Waits for one key press. A key with a character returns it; a key
// without one returns 0 with its scan code read and dropped, so that one
// press of a function or cursor key answers one "any key" wait, not two.
int ReadKeyPress(Device& device);
// Waits for one key press and returns its code: the character of a key
// with one, the scan code of a key without (the 0 before it is dropped).
int ReadKeyCode(Device& device);

void Sound(Device& device, int hertz);  // square wave until NoSound
void NoSound(Device& device);
void Delay(Device& device, int milliseconds);

// 0 <= result < bound (0 when bound <= 0). The headless device starts from
// a fixed seed; Randomize reseeds from the clock (virtual when headless).
int RandomInt(Device& device, int bound);
void Randomize(Device& device);

// Text screen, columns and rows from 1. While graphics are started the text
// is drawn over the visual page in the 8×8 font at the character cell, in
// colour 15, as a PC's text output does in graphics mode (and logged).
void ClrScr(Device& device);
void GotoXY(Device& device, int column, int row);
void TextWindow(Device& device, int left, int top, int right, int bottom);
void WriteText(Device& device, const std::string& text);
void WriteLine(Device& device, const std::string& text);
// A status line under the 80 × 25 text screen, outside it, where no text
// output reaches: what the program says beside the question it asks (the
// answer this computer would give, say). "" takes it away. The text screen
// of its own shows it in a row under its 25, dark on light grey; a
// terminal in the row under the PC's screen (its last row when it has no
// more than 25); a pipe does not show it. The events log records it.
void SetStatusLine(Device& device, const std::string& text);
// A line read from the terminal or typed on the text screen keeps this many
// characters (the platform's longest string); the rest of a longer line is
// read and dropped, so no line holds memory.
constexpr size_t kTerminalLineLength = 255;

// Reads one line (without its end); false at the end of input. Queued keys
// begin the line, echoed as typed; keys without a character add nothing,
// Backspace takes back the last character.
bool ReadLine(Device& device, std::string& line);
// The end of line input as a message says it: "standard input: ended",
// or "the window: closed" for the text screen's own window.
std::string LineInputEndText(const Device& device);
