// The headless device's key script (syntax in hosts/hosts.h): what the
// program will be given when it reads keys, in order.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "common/program_stop.h"

// The longest {idle}: 24 hours of virtual time. Where the program draws
// until a key arrives (the periodic mode), a picture uses up half a second
// of it (its closing tone), so this much is replayed as some 170 000
// pictures; a longer idle would keep a run busy for hours.
constexpr int kMaxIdleMs = 24 * 60 * 60 * 1000;

struct ScriptItem {
  enum Kind { kKey, kSnap, kIdle, kText, kRecord, kStop } kind = kKey;
  int code = 0;  // kKey: the key code (an extended key is two items, 0 and its scan code)
  // kSnap: the picture's name, without ".png"; kText: the text's, without
  // ".txt"; kRecord: the recording's, without ".gif"
  std::string name;
  int ms = 0;                 // kIdle: milliseconds of virtual time without a key
  int width = 0, height = 0;  // kRecord: the frames' size (device/picture.h)
};

// The items of a script; throws ProgramStop{kExitBadKeyScript, reason}
// (program_stop.h) before the run starts for an unknown {name} such as
// "{Foo}", "{idle x}" or "{record a 100x100}", for an {idle} longer than kMaxIdleMs, and for a
// "{" without its closing "}" (a brace itself is written "{{}" or "{}}").
std::vector<ScriptItem> ParseKeyScript(const std::string& script);

// Parses the script from `at` up to and including its next key or
// directive, appends its items (none at the end, two for an extended key)
// and moves `at` past it. A run takes its items one by one this way, so
// a long script holds no more memory than its text; errors as above.
void ParseNextScriptItems(const std::string& script, size_t& at, std::deque<ScriptItem>& out);

// The script that a value of vdome's --keys stands for: "@FILE" the text
// of the file FILE (a regular file, as vdome-headless's SCRIPT is a file),
// "@@..." the value without its first "@" (so "@@" types one "@"), any
// other value itself. A file that cannot be read throws its run-time I/O
// error (common/io_error.h: 2 missing or unreadable, 5 not a regular
// file), one larger than kMaxKeyScriptFileBytes kExitRangeCheck.
std::string KeysOptionScript(const std::string& value);

// The largest script file, as large as the Moon's outlines may be: the keys
// of some 30 000 start-ups. A larger file (a sparse one, say) is refused
// without being read whole.
constexpr size_t kMaxKeyScriptFileBytes = 1024 * 1024;

// The key codes of a script, in order, as QueueKeys (device/console.h)
// takes them: {snap NAME}, {text NAME}, {idle MS}, {record NAME} and {stop},
// which only the headless runner can carry out, are skipped. Errors as above: a wrong script gives
// no keys at all.
std::vector<int> KeyScriptKeys(const std::string& script);
