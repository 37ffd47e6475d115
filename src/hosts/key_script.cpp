// The key-script parser.
#include "hosts/key_script.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "common/data_file.h"
#include "common/program_stop.h"
#include "device/console.h"
#include "device/picture.h"

namespace {

struct NamedKey {
  const char* name;  // as the page's Share address writes it; read in any case
  int code;          // a character, or 0 before a scan code
  int scan;          // kNoScan for a key of one code
};

constexpr int kNoScan = -1;

// What begins a --keys value that names a file; doubled, it is typed.
constexpr char kScriptFileMark = '@';

// The keys a script names in braces ({F1} to {F10} are read by number
// below). One row a line, {"Name", code, scan} with the console's names or
// a character: web/key_codes.cmake reads these rows for the page, which
// writes the keys typed on it by these names.
// clang-format off
constexpr NamedKey kNamedKeys[] = {
    {"Enter",     kKeyEnter,     kNoScan},
    {"Esc",       kKeyEscape,    kNoScan},
    {"Backspace", kKeyBackspace, kNoScan},
    {"Tab",       kKeyTab,       kNoScan},
    {"Space",     ' ',           kNoScan},
    {"Up",        0,             kScanUp},
    {"Down",      0,             kScanDown},
    {"Left",      0,             kScanLeft},
    {"Right",     0,             kScanRight},
    {"Home",      0,             kScanHome},
    {"End",       0,             kScanEnd},
    {"PgUp",      0,             kScanPgUp},
    {"PgDn",      0,             kScanPgDn},
    {"Ins",       0,             kScanIns},
    {"Del",       0,             kScanDel},
};
// clang-format on

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The longest name a snapshot, text or recording may have: a file name
// holds 255 bytes on the usual file systems, less the ".png", ".txt" or
// ".gif" after it.
constexpr size_t kMaxItemNameBytes = 250;

// A picture's, a text's or a recording's name is a file name inside the
// output folder: no folder in it, no control character (a NUL would cut
// the name the file gets short), and short enough for the file system.
bool IsFileNameInFolder(const std::string& name) {
  if (name.empty() || name.size() > kMaxItemNameBytes || name == "." || name == "..") return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f) return false;
  }
  return true;
}

[[noreturn]] void BadScript(const std::string& token) {
  throw ProgramStop{kExitBadKeyScript, "Key script: unknown {" + token + "}"};
}

void AddKey(std::vector<ScriptItem>& items, int code) {
  ScriptItem item;
  item.code = code;
  items.push_back(item);
}

void AddToken(std::vector<ScriptItem>& items, const std::string& token) {
  const std::string lower = Lower(token);
  if (lower.rfind("snap ", 0) == 0 || lower.rfind("text ", 0) == 0) {
    ScriptItem item;
    item.kind = lower[0] == 's' ? ScriptItem::kSnap : ScriptItem::kText;
    item.name = token.substr(5);
    if (!IsFileNameInFolder(item.name)) BadScript(token);
    items.push_back(item);
    return;
  }
  if (lower.rfind("record ", 0) == 0) {
    ScriptItem item;
    item.kind = ScriptItem::kRecord;
    item.name = token.substr(7);
    item.width = kPictureWidth;
    item.height = kPictureHeight;
    // An optional size after the name: "{record evening 640x480}". A last
    // word of digits, "x" and digits is a size, and must be one of the
    // recordings'; any other is a part of the name.
    const size_t blank = item.name.rfind(' ');
    if (blank != std::string::npos) {
      const std::string last = item.name.substr(blank + 1);
      const size_t x = last.find('x');
      const bool isDigits =
          !last.empty() && last.find_first_not_of("0123456789x") == std::string::npos;
      if (isDigits && x != std::string::npos && x > 0 && x + 1 < last.size()) {
        if (!ReadRecordingSize(last, item.width, item.height)) BadScript(token);
        item.name.erase(blank);
      }
    }
    if (!IsFileNameInFolder(item.name)) BadScript(token);
    items.push_back(item);
    return;
  }
  if (lower == "stop") {
    ScriptItem item;
    item.kind = ScriptItem::kStop;
    items.push_back(item);
    return;
  }
  if (lower.rfind("idle ", 0) == 0) {
    const std::string digits = token.substr(5);
    char* end = nullptr;
    errno = 0;
    const long long ms = std::strtoll(digits.c_str(), &end, 10);
    if (digits.empty() || *end != '\0' || ms < 0) BadScript(token);
    if (errno == ERANGE || ms > kMaxIdleMs) {
      throw ProgramStop{kExitBadKeyScript, "Key script: {" + token + "} is longer than 24 hours (" +
                                               std::to_string(kMaxIdleMs) + " ms)"};
    }
    ScriptItem item;
    item.kind = ScriptItem::kIdle;
    item.ms = static_cast<int>(ms);
    items.push_back(item);
    return;
  }
  if (lower.size() >= 2 && lower[0] == 'f') {
    char* end = nullptr;
    const long n = std::strtol(lower.c_str() + 1, &end, 10);
    if (*end == '\0' && n >= 1 && n <= 10) {
      AddKey(items, 0);
      AddKey(items, kScanF1 + static_cast<int>(n) - 1);
      return;
    }
  }
  for (const NamedKey& key : kNamedKeys) {
    if (lower == Lower(key.name)) {
      AddKey(items, key.code);
      if (key.scan != kNoScan) AddKey(items, key.scan);
      return;
    }
  }
  BadScript(token);
}

}  // namespace

void ParseNextScriptItems(const std::string& script, size_t& at, std::deque<ScriptItem>& out) {
  for (; at < script.size(); ++at) {
    const char c = script[at];
    if (c == '\n' || c == '\r') continue;
    if (c != '{') {
      ScriptItem item;
      item.code = static_cast<unsigned char>(c);
      out.push_back(item);
      ++at;
      return;
    }
    // "{{}" and "{}}" are the braces themselves.
    if (script.compare(at, 3, "{{}") == 0 || script.compare(at, 3, "{}}") == 0) {
      ScriptItem item;
      item.code = static_cast<unsigned char>(script[at + 1]);
      out.push_back(item);
      at += 3;
      return;
    }
    const size_t close = script.find('}', at + 1);
    const size_t nextOpen = script.find('{', at + 1);
    if (close == std::string::npos || nextOpen < close) {
      const std::string start = script.substr(at, 20);
      throw ProgramStop{
          kExitBadKeyScript,
          "Key script: \"" + start + "\" has no closing } (a brace itself is {{} or {}})"};
    }
    std::vector<ScriptItem> items;
    AddToken(items, script.substr(at + 1, close - at - 1));
    out.insert(out.end(), items.begin(), items.end());
    at = close + 1;
    return;
  }
}

std::vector<ScriptItem> ParseKeyScript(const std::string& script) {
  std::deque<ScriptItem> items;
  size_t at = 0;
  while (at < script.size()) ParseNextScriptItems(script, at, items);
  return std::vector<ScriptItem>(items.begin(), items.end());
}

std::vector<int> KeyScriptKeys(const std::string& script) {
  std::vector<int> keys;
  for (const ScriptItem& item : ParseKeyScript(script)) {
    if (item.kind == ScriptItem::kKey) keys.push_back(item.code);
  }
  return keys;
}

std::string KeysOptionScript(const std::string& value) {
  if (value.empty() || value[0] != kScriptFileMark) return value;
  if (value.size() > 1 && value[1] == kScriptFileMark) return value.substr(1);
  const std::vector<unsigned char> bytes =
      ReadWholeDataFile(value.substr(1), kMaxKeyScriptFileBytes);
  return std::string(bytes.begin(), bytes.end());
}
