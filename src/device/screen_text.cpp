// The model of the texts on each page, the screen's text composed from it
// and the announcements of what changed (screen_text.h).
#include "device/screen_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/io_error.h"
#include "device/device_internal.h"

namespace {

// Two texts whose tops lie this many pixels apart or fewer stand on the
// same row for the announcements (a text drawn again a pixel off is the
// same line).
constexpr int kSameRowPixels = 2;
// At most this many images that held texts are remembered; a program
// keeps a handful of buffers, and one that takes an image into ever new
// buffers does not make the model grow.
constexpr size_t kMostKeptImages = 64;

int PageOf(const Device& device, int page) {
  return page >= 0 && page < device.pageCount ? page : 0;
}

int Right(const DrawnText& t) {
  return t.left + t.width - 1;
}
int Bottom(const DrawnText& t) {
  return t.top + t.height - 1;
}

bool Meets(const DrawnText& t, int x1, int y1, int x2, int y2) {
  return t.left <= x2 && Right(t) >= x1 && t.top <= y2 && Bottom(t) >= y1;
}

bool Inside(const DrawnText& inner, const DrawnText& outer) {
  return inner.left >= outer.left && Right(inner) <= Right(outer) && inner.top >= outer.top &&
         Bottom(inner) <= Bottom(outer);
}

// The characters as a reader gets them: the font's arrows (24 to 27) as
// the arrows they are, other control characters and the code page's
// upper half left out.
std::string ReadableCharacters(const std::string& text) {
  static const char* const kArrows[] = {"\u2191", "\u2193", "\u2192", "\u2190"};
  std::string out;
  for (unsigned char c : text) {
    if (c >= 24 && c <= 27) {
      out += kArrows[c - 24];
    } else if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// FNV-1a over the pixels of an image, eight at a time (a word of eight
// pixels, then the last few one by one): it only tells whether the pixels
// put back are those that were kept, so a word's step serves as well as a
// byte's at an eighth of the multiplications.
uint64_t Digest(const unsigned char* pixels, size_t bytes) {
  uint64_t hash = 1469598103934665603ull;
  constexpr uint64_t kPrime = 1099511628211ull;
  size_t i = 0;
  for (; i + sizeof(uint64_t) <= bytes; i += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, pixels + i, sizeof word);
    hash ^= word;
    hash *= kPrime;
  }
  for (; i < bytes; ++i) {
    hash ^= pixels[i];
    hash *= kPrime;
  }
  return hash;
}

void Changed(Device& device, int page) {
  ++device.screenText.changes[page];
}

struct Row {
  int top = 0, bottom = 0;
  std::vector<const DrawnText*> texts;
  std::string text;
};

// The rows of a page in reading order. A text belongs to the row whose
// band (from its highest top to its lowest bottom) holds the text's
// middle; rows run from the top, texts on a row from the left.
std::vector<Row> ComposeRows(const std::vector<DrawnText>& texts) {
  std::vector<const DrawnText*> byTop;
  for (const DrawnText& t : texts) byTop.push_back(&t);
  std::stable_sort(byTop.begin(), byTop.end(), [](const DrawnText* a, const DrawnText* b) {
    return a->top < b->top || (a->top == b->top && a->left < b->left);
  });
  std::vector<Row> rows;
  for (const DrawnText* t : byTop) {
    const int middle = t->top + t->height / 2;
    if (rows.empty() || middle > rows.back().bottom) {
      rows.push_back(Row{t->top, Bottom(*t), {}, ""});
    }
    Row& row = rows.back();
    row.bottom = std::max(row.bottom, Bottom(*t));
    row.texts.push_back(t);
  }
  for (Row& row : rows) {
    std::stable_sort(row.texts.begin(), row.texts.end(),
                     [](const DrawnText* a, const DrawnText* b) { return a->left < b->left; });
    int lastRight = 0;
    for (const DrawnText* t : row.texts) {
      if (!row.text.empty() && t->left > lastRight + 1) row.text += ' ';
      row.text += t->text;
      lastRight = std::max(lastRight, Right(*t));
    }
  }
  return rows;
}

std::string JoinRows(const std::vector<Row>& rows) {
  std::string text;
  for (const Row& row : rows) {
    if (!text.empty()) text += '\n';
    text += row.text;
  }
  return text;
}

// One announcement to the host and the stream. Words that cannot be
// written (a full disk, a reader that has gone) stop the program as any
// failed write of standard output does: a person who relies on them must
// not be left with silence.
void Deliver(Device& device, const std::string& words) {
  if (device.host) device.host->Announce(device, words);
  if (std::ostream* stream = device.screenText.stream) {
    errno = 0;
    *stream << words << '\n';
    stream->flush();
    if (!*stream) {
      const int error = errno != 0 ? errno : EIO;
      device.screenText.stream = nullptr;  // nothing more is written to it
      StopForFileError(error, FileAccess::kWrite,
                       std::string("standard output: write error (") + std::strerror(error) + ")");
    }
  }
}

// What a row says that the rows last announced did not: nothing when the
// same text stood at the same place, the added end when the row grew
// (an answer being typed), else the whole row.
std::string NewPartOf(const Row& row, const std::vector<SpokenRow>& spoken) {
  const SpokenRow* sameTop = nullptr;
  for (const SpokenRow& old : spoken) {
    if (std::abs(old.top - row.top) > kSameRowPixels) continue;
    if (old.text == row.text) return "";
    sameTop = &old;
  }
  if (sameTop != nullptr && !sameTop->text.empty() &&
      row.text.compare(0, sameTop->text.size(), sameTop->text) == 0) {
    std::string added = row.text.substr(sameTop->text.size());
    const size_t first = added.find_first_not_of(' ');
    return first == std::string::npos ? "" : added.substr(first);
  }
  return row.text;
}

}  // namespace

void RecordDrawnText(Device& device, int page, int left, int top, int width, int height,
                     int blankWidth, const std::string& text, bool erases, int clipX1, int clipY1,
                     int clipX2, int clipY2) {
  page = PageOf(device, page);
  std::vector<DrawnText>& texts = device.screenText.pages[page];
  if (width <= 0 || height <= 0) return;
  const int x1 = std::max(left, clipX1), x2 = std::min(left + width - 1, clipX2);
  const int y1 = std::max(top, clipY1), y2 = std::min(top + height - 1, clipY2);
  if (x1 > x2 || y1 > y2) return;
  if (erases) {
    ForgetTextsIn(device, page, x1, y1, x2, y2);
    return;
  }
  // The blanks at either end draw nothing: the box is the characters'.
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return;
  const size_t last = text.find_last_not_of(' ');
  DrawnText drawn;
  drawn.left = left + static_cast<int>(first) * blankWidth;
  drawn.width = width - static_cast<int>(first + text.size() - 1 - last) * blankWidth;
  drawn.top = top;
  drawn.height = height;
  drawn.text = ReadableCharacters(text.substr(first, last - first + 1));
  if (drawn.text.empty() || drawn.width <= 0) return;
  // Within the clip rectangle only.
  const int right = std::min(Right(drawn), clipX2), bottom = std::min(Bottom(drawn), clipY2);
  drawn.left = std::max(drawn.left, clipX1);
  drawn.top = std::max(drawn.top, clipY1);
  drawn.width = right - drawn.left + 1;
  drawn.height = bottom - drawn.top + 1;
  if (drawn.width <= 0 || drawn.height <= 0) return;
  // A text drawn again at its place, or grown there, stands once.
  texts.erase(std::remove_if(texts.begin(), texts.end(),
                             [&](const DrawnText& t) { return Inside(t, drawn); }),
              texts.end());
  texts.push_back(std::move(drawn));
  Changed(device, page);
}

void ForgetTextsIn(Device& device, int page, int x1, int y1, int x2, int y2) {
  page = PageOf(device, page);
  std::vector<DrawnText>& texts = device.screenText.pages[page];
  const size_t before = texts.size();
  texts.erase(std::remove_if(texts.begin(), texts.end(),
                             [&](const DrawnText& t) { return Meets(t, x1, y1, x2, y2); }),
              texts.end());
  if (texts.size() != before) Changed(device, page);
}

void ScrollTextsIn(Device& device, int page, int x1, int y1, int x2, int y2, int pixels) {
  page = PageOf(device, page);
  std::vector<DrawnText>& texts = device.screenText.pages[page];
  std::vector<DrawnText> kept;
  bool moved = false;
  for (DrawnText& t : texts) {
    const bool inside = t.left >= x1 && Right(t) <= x2 && t.top >= y1 && Bottom(t) <= y2;
    if (inside) {
      t.top -= pixels;
      moved = true;
      if (t.top < y1) continue;  // scrolled out at the top
    }
    kept.push_back(std::move(t));
  }
  texts = std::move(kept);
  if (moved) Changed(device, page);
}

void KeepImageTexts(Device& device, const void* buffer, const unsigned char* pixels, size_t bytes,
                    int x1, int y1, int x2, int y2) {
  ScreenTextModel& model = device.screenText;
  ImageTexts kept;
  for (const DrawnText& t : model.pages[PageOf(device, device.activePage)]) {
    if (!Meets(t, x1, y1, x2, y2)) continue;
    DrawnText relative = t;
    relative.left -= x1;
    relative.top -= y1;
    kept.texts.push_back(relative);
  }
  if (kept.texts.empty()) {
    model.images.erase(buffer);
    return;
  }
  kept.digest = Digest(pixels, bytes);
  if (model.images.size() >= kMostKeptImages && model.images.count(buffer) == 0)
    model.images.erase(model.images.begin());
  model.images[buffer] = std::move(kept);
}

void PutImageTexts(Device& device, const void* buffer, const unsigned char* pixels, size_t bytes,
                   int x, int y, int x1, int y1, int x2, int y2) {
  const int page = PageOf(device, device.activePage);
  ForgetTextsIn(device, page, x1, y1, x2, y2);
  ScreenTextModel& model = device.screenText;
  const auto kept = model.images.find(buffer);
  if (kept == model.images.end() || kept->second.digest != Digest(pixels, bytes)) return;
  for (const DrawnText& t : kept->second.texts) {
    DrawnText placed = t;
    placed.left += x;
    placed.top += y;
    if (!Meets(placed, x1, y1, x2, y2)) continue;
    model.pages[page].push_back(placed);
  }
  Changed(device, page);
}

void ResetScreenText(Device& device) {
  ScreenTextModel& model = device.screenText;
  for (int page = 0; page < 2; ++page) {
    if (!model.pages[page].empty()) Changed(device, page);
    model.pages[page].clear();
  }
  model.images.clear();
}

std::string PageText(const Device& device, int page) {
  return JoinRows(ComposeRows(device.screenText.pages[PageOf(device, page)]));
}

std::string ScreenText(const Device& device) {
  return PageText(device, device.visualPage);
}

void TakeScreenTextChanges(Device& device) {
  ScreenTextModel& model = device.screenText;
  const int page = PageOf(device, device.visualPage);
  if (model.heard && model.heardPage == page && model.heardChanges == model.changes[page]) return;
  model.heardPage = page;
  model.heardChanges = model.changes[page];
  const std::vector<Row> rows = ComposeRows(model.pages[page]);
  const std::string text = JoinRows(rows);
  if (model.heard && text == model.heardText) return;
  model.heard = true;
  model.heardText = text;
  if (device.host) device.host->ScreenTextChanged(device, text);
  std::string words;
  for (const Row& row : rows) {
    const std::string part = NewPartOf(row, model.spokenRows);
    if (part.empty()) continue;
    if (!words.empty()) words += '\n';
    words += part;
  }
  model.spokenRows.clear();
  for (const Row& row : rows) model.spokenRows.push_back(SpokenRow{row.top, row.text});
  if (!words.empty()) Deliver(device, words);
}

void Announce(Device& device, const std::string& words) {
  TakeScreenTextChanges(device);
  if (!words.empty()) Deliver(device, words);
}

bool AnnouncementsHeard(const Device& device) {
  return device.screenText.stream != nullptr || (device.host && device.host->HearsAnnouncements());
}

void SetAnnouncementStream(Device& device, std::ostream* stream) {
  device.screenText.stream = stream;
}
