// The headless device's key script (syntax in hosts/hosts.h): what the
// program will be given when it reads keys, in order.
#pragma once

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
  enum Kind { kKey, kSnap, kIdle, kRecord, kStop } kind = kKey;
  int code = 0;  // kKey: the key code (an extended key is two items, 0 and its scan code)
  std::string
      name;    // kSnap: the picture's name, without ".png"; kRecord: the file's, without ".gif"
  int ms = 0;  // kIdle: milliseconds of virtual time without a key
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

// The key codes of a script, in order, as QueueKeys (device/console.h)
// takes them: {snap NAME}, {idle MS}, {record NAME} and {stop}, which only the headless runner
// can carry out, are skipped. Errors as above: a wrong script gives no
// keys at all.
std::vector<int> KeyScriptKeys(const std::string& script);
