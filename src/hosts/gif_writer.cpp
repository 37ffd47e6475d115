// Animated GIF recordings of the visible page (gif_writer.h). giflib
// encodes each frame into memory; the frame is then written after the
// frames before it together with the trailer, in one write, so that the
// file on disk is a whole GIF between any two writes.
//
// A frame holds only the rectangle in which the picture changed since the
// frame before it; the rest stays on the canvas (disposal "do not
// dispose"). The colour table is the 16 colours of the standard palette.
#include "hosts/gif_writer.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "device/device_internal.h"
#include "device/picture.h"

namespace {

constexpr int kPaletteColours = 16;
// The most colours a GIF frame's own table holds.
constexpr size_t kMostFrameColours = 256;
// The longest delay a GIF frame can say, in hundredths of a second; a page
// that stood longer is followed by frames of one unchanged pixel.
constexpr int kLongestDelayCs = 65535;
constexpr int kMsPerCs = 10;
constexpr unsigned char kGifTrailer = 0x3B;
// The application extension that makes viewers play the animation over
// and over: "NETSCAPE2.0", sub-block 1, loop count 0 (for ever).
constexpr char kLoopApplication[] = "NETSCAPE2.0";
constexpr int kLoopApplicationBytes = sizeof kLoopApplication - 1;  // without its NUL
constexpr unsigned char kLoopForEver[3] = {1, 0, 0};
// The palette's colours have 8 bits a primary.
constexpr int kColourResolutionBits = 8;
// A graphics control extension (disposal, delay, transparency) is 4 bytes.
constexpr int kControlExtensionBytes = 4;

int OutputToRecording(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<GifRecording*>(gif->UserData)->TakeEncoded(bytes, length);
  return length;
}

ColorMapObject* MakeColourMap(const std::vector<unsigned>& colours) {
  const int size = 1 << GifBitSize(static_cast<int>(colours.size()));
  ColorMapObject* map = GifMakeMapObject(size, nullptr);
  if (map == nullptr) return nullptr;
  for (int i = 0; i < size; ++i) {
    const unsigned c = i < static_cast<int>(colours.size()) ? colours[i] : 0;
    map->Colors[i] = GifColorType{static_cast<GifByteType>(c >> 16),
                                  static_cast<GifByteType>(c >> 8), static_cast<GifByteType>(c)};
  }
  return map;
}

std::vector<unsigned> StandardColours() {
  std::vector<unsigned> colours(kPaletteColours);
  for (int i = 0; i < kPaletteColours; ++i) colours[i] = StandardColour(i);
  return colours;
}

}  // namespace

std::unique_ptr<GifRecording> GifRecording::Start(const std::string& path, int width, int height,
                                                  std::string& reason, long long maxBytes) {
  std::unique_ptr<GifRecording> recording(new GifRecording);
  recording->path_ = path;
  recording->width_ = width;
  recording->height_ = height;
  recording->maxBytes_ = maxBytes;
  // The temporary file stands in the same folder, so that the rename at
  // the end is one step of that folder's file system.
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temporary = folder + "." + name + ".XXXXXX";
  recording->fd_ = mkostemp(temporary.data(), O_CLOEXEC);
  if (recording->fd_ < 0) {
    reason = "cannot record into " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  recording->temporary_ = temporary;
  // mkostemp makes the file for its owner alone; the recording is for
  // whoever may read the folder, as any new file is.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(recording->fd_, 0666 & ~mask);
  if (!recording->WriteHeader()) {
    reason = recording->line_;
    return nullptr;
  }
  return recording;
}

GifRecording::~GifRecording() {
  if (fd_ >= 0) Finish(havePending_ ? pending_.startMs + kShortestFrameMs : 0);
  if (gif_ != nullptr) EGifCloseFile(static_cast<GifFileType*>(gif_), nullptr);
}

void GifRecording::TakeEncoded(const unsigned char* bytes, int length) {
  encoded_.insert(encoded_.end(), bytes, bytes + length);
}

bool GifRecording::WriteHeader() {
  int error = 0;
  GifFileType* gif = EGifOpen(this, OutputToRecording, &error);
  if (gif == nullptr) {
    Fail(GifErrorString(error));
    return false;
  }
  gif_ = gif;
  EGifSetGifVersion(gif, true);
  ColorMapObject* map = MakeColourMap(StandardColours());
  const bool made =
      map != nullptr &&
      EGifPutScreenDesc(gif, width_, height_, kColourResolutionBits, 0, map) == GIF_OK &&
      EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
      EGifPutExtensionBlock(gif, kLoopApplicationBytes, kLoopApplication) == GIF_OK &&
      EGifPutExtensionBlock(gif, sizeof kLoopForEver, kLoopForEver) == GIF_OK &&
      EGifPutExtensionTrailer(gif) == GIF_OK;
  GifFreeMapObject(map);
  if (!made) {
    Fail(GifErrorString(gif->Error));
    return false;
  }
  return Append();
}

void GifRecording::AddFrame(const Device& device, long long ms) {
  if (!Recording() || PageWidth(device) <= 0) return;
  // The page stays a whole block of picture pixels only in a picture at
  // least its size.
  if (PageWidth(device) > width_ || PageHeight(device) > height_) return;
  AddFrame(ShownPageColours(device, device.visualPage), PageWidth(device), PageHeight(device), ms);
}

void GifRecording::AddFrame(std::vector<unsigned> colours, int width, int height, long long ms) {
  if (!Recording()) return;
  if (!havePending_) {
    pending_ = Pending{std::move(colours), width, height, ms};
    firstMs_ = ms;
    havePending_ = true;
    return;
  }
  if (width == pending_.width && height == pending_.height && colours == pending_.colours) return;
  if (ms - pending_.startMs < kShortestFrameMs) {
    // Shown too briefly to be seen: the new page takes its place.
    pending_.colours = std::move(colours);
    pending_.width = width;
    pending_.height = height;
    return;
  }
  if (!WritePending(ms)) return;
  pending_ = Pending{std::move(colours), width, height, ms};
}

bool GifRecording::WritePending(long long endMs) {
  std::vector<unsigned> picture =
      ScalePicture(pending_.colours, pending_.width, pending_.height, width_, height_);
  if (picture.empty()) return true;
  // The delays are the differences of the frames' ends rounded to
  // hundredths, so that they add up to the recording's length.
  const long long endCs = std::max(writtenEndCs_ + 1, (endMs - firstMs_ + kMsPerCs / 2) / kMsPerCs);
  long long delayCs = endCs - writtenEndCs_;
  int left = 0, top = 0, right = width_ - 1, bottom = height_ - 1;
  if (anyWritten_) {
    // The rectangle of the pixels that differ from the canvas.
    left = width_, top = height_, right = -1, bottom = -1;
    for (int y = 0; y < height_; ++y) {
      const unsigned* now = &picture[static_cast<size_t>(y) * width_];
      const unsigned* was = &canvas_[static_cast<size_t>(y) * width_];
      if (std::equal(now, now + width_, was)) continue;
      int x0 = 0, x1 = width_ - 1;
      while (now[x0] == was[x0]) ++x0;
      while (now[x1] == was[x1]) --x1;
      left = std::min(left, x0);
      right = std::max(right, x1);
      top = std::min(top, y);
      bottom = y;
    }
    if (right < 0) left = top = right = bottom = 0;  // unchanged: one pixel
  }
  const int firstDelay = static_cast<int>(std::min<long long>(delayCs, kLongestDelayCs));
  if (!EncodeFrame(picture, left, top, right, bottom, firstDelay)) return false;
  for (delayCs -= firstDelay; delayCs > 0; delayCs -= kLongestDelayCs) {
    const int more = static_cast<int>(std::min<long long>(delayCs, kLongestDelayCs));
    if (!EncodeFrame(picture, 0, 0, 0, 0, more)) return false;
  }
  writtenEndCs_ = endCs;
  anyWritten_ = true;
  canvas_ = std::move(picture);
  return true;
}

bool GifRecording::EncodeFrame(const std::vector<unsigned>& picture, int left, int top, int right,
                               int bottom, int delayCs) {
  auto* gif = static_cast<GifFileType*>(gif_);
  const int w = right - left + 1, h = bottom - top + 1;
  // The standard colours, or a table of the frame's own for a picture with
  // others.
  std::vector<unsigned> table = StandardColours();
  bool own = false;
  std::unordered_map<unsigned, int> index;
  for (int i = kPaletteColours - 1; i >= 0; --i) index[table[i]] = i;
  std::vector<GifPixelType> indices(static_cast<size_t>(w) * h);
  for (int pass = 0; pass < 2; ++pass) {
    bool fits = true;
    unsigned lastColour = picture[static_cast<size_t>(top) * width_ + left];
    int lastIndex = -1;
    for (int y = 0; y < h && fits; ++y) {
      const unsigned* row = &picture[static_cast<size_t>(top + y) * width_ + left];
      for (int x = 0; x < w; ++x) {
        if (row[x] != lastColour || lastIndex < 0) {
          auto found = index.find(row[x]);
          if (found == index.end()) {
            if (!own || table.size() >= kMostFrameColours) {
              fits = false;
              break;
            }
            found = index.emplace(row[x], static_cast<int>(table.size())).first;
            table.push_back(row[x]);
          }
          lastColour = row[x];
          lastIndex = found->second;
        }
        indices[static_cast<size_t>(y) * w + x] = static_cast<GifPixelType>(lastIndex);
      }
    }
    if (fits) break;
    if (own) {
      Fail("a frame has more than 256 colours");
      return false;
    }
    own = true;
    table.clear();
    index.clear();
  }
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = delayCs;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[kControlExtensionBytes];
  EGifGCBToExtension(&control, extension);
  ColorMapObject* map = own ? MakeColourMap(table) : nullptr;
  bool encoded =
      (!own || map != nullptr) &&
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, kControlExtensionBytes, extension) == GIF_OK &&
      EGifPutImageDesc(gif, left, top, w, h, false, map) == GIF_OK;
  for (int y = 0; y < h && encoded; ++y) {
    encoded = EGifPutLine(gif, &indices[static_cast<size_t>(y) * w], w) == GIF_OK;
  }
  if (map != nullptr) GifFreeMapObject(map);
  if (!encoded) {
    Fail(GifErrorString(gif->Error));
    return false;
  }
  return Append();
}

// Writes what giflib encoded after the frames so far, over the trailer,
// with the trailer again at its end; at the size limit the recording stops
// with the frames it has.
bool GifRecording::Append() {
  const long long end = written_ > 0 ? written_ - 1 : 0;  // where the trailer stands
  if (end + static_cast<long long>(encoded_.size()) + 1 > maxBytes_) {
    encoded_.clear();
    char limit[32];
    std::snprintf(limit, sizeof limit, "%lld MB", maxBytes_ >> 20);
    const std::string said =
        std::string("the recording stopped at its limit of ") +
        (maxBytes_ >= (1LL << 20) ? limit : std::to_string(maxBytes_) + " bytes") + ": " + path_;
    havePending_ = false;
    if (Finish(writtenEndCs_ * kMsPerCs + firstMs_)) {
      state_ = State::kStopped;
      line_ = said;
    }
    return false;
  }
  encoded_.push_back(kGifTrailer);
  size_t done = 0;
  while (done < encoded_.size()) {
    const ssize_t put =
        pwrite(fd_, encoded_.data() + done, encoded_.size() - done, static_cast<off_t>(end + done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      encoded_.clear();
      Fail(put < 0 ? std::strerror(errno) : "nothing written");
      return false;
    }
    done += static_cast<size_t>(put);
  }
  written_ = end + static_cast<long long>(encoded_.size());
  encoded_.clear();
  return true;
}

void GifRecording::Abandon() {
  if (fd_ >= 0) Fail("abandoned");
}

void GifRecording::Fail(const std::string& what) {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  state_ = State::kFailed;
  line_ = "the recording " + path_ + " could not be written: " + what;
}

bool GifRecording::Finish(long long ms) {
  if (fd_ < 0) return state_ == State::kFinished || state_ == State::kStopped;
  if (havePending_) {
    havePending_ = false;
    // A frame beyond the size limit stops the recording, which then ends
    // with the frames before it.
    if (!WritePending(std::max(ms, pending_.startMs)) && fd_ < 0) {
      return state_ == State::kStopped;
    }
  }
  if (!anyWritten_) {
    Fail("no picture was shown");
    return false;
  }
  if (gif_ != nullptr) {
    EGifCloseFile(static_cast<GifFileType*>(gif_), nullptr);  // its trailer is written already
    gif_ = nullptr;
    encoded_.clear();
  }
  if (fsync(fd_) != 0) {
    Fail(std::strerror(errno));
    return false;
  }
  const int closed = close(fd_);
  fd_ = -1;
  if (closed != 0 || rename(temporary_.c_str(), path_.c_str()) != 0) {
    Fail(std::strerror(errno));
    return false;
  }
  state_ = State::kFinished;
  return true;
}
