// Recordings of the screen as animated GIF files (giflib): each frame is
// the visible page at 4:3 with sharp pixels, as the screenshots show it
// (device/picture.h), at kPictureWidth × kPictureHeight or a smaller size
// that keeps every page pixel a whole block; each frame stands for the
// time the page showed it, and a page shown again unchanged only makes
// the frame before it stand longer.
//
// The file is written beside its name, under a hidden temporary name, and
// renamed over the name once the recording ends: a recording cut short (a
// kill, a full disk) leaves the file of before, or none. The temporary
// file itself ends with the GIF trailer after every frame, so that even it
// opens in any viewer up to the last whole frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/picture.h"

// A recording stops when its file would grow beyond this many bytes
// (100 MiB, a quarter of an hour or more of the periodic mode at the full
// size); it keeps what it had and says so.
constexpr long long kMaxRecordingBytes = 100LL << 20;

// The GIF viewers' shortest delay that they honour: 2 hundredths of a
// second (shorter ones are shown for a tenth). A page that stood for less
// is left out, and the one after it starts where it would have.
constexpr int kShortestFrameMs = 20;

class GifRecording {
 public:
  // Begins a recording into `path` of `width` × `height` pictures; null
  // with the reason when its temporary file cannot be made. `maxBytes` is
  // the size limit (kMaxRecordingBytes but in tests).
  static std::unique_ptr<GifRecording> Start(const std::string& path, int width, int height,
                                             std::string& reason,
                                             long long maxBytes = kMaxRecordingBytes);
  ~GifRecording();

  // The visible page of `device` as it stands from `ms` (the host's clock,
  // milliseconds) on. Once the recording has stopped, nothing.
  void AddFrame(const Device& device, long long ms);
  // A page given as its colours (0xRRGGBB, row by row, width × height).
  void AddFrame(std::vector<unsigned> colours, int width, int height, long long ms);

  // Ends the recording at `ms`, the last frame standing until then, and
  // puts the file in place. True when the file was written; else Line()
  // says why.
  bool Finish(long long ms);

  // Ends the recording without a file: the temporary one is removed, and
  // whatever the name held stays.
  void Abandon();

  // Still taking frames: neither finished nor stopped at the limit or by
  // a failed write.
  bool Recording() const { return state_ == State::kRecording; }
  // A write failed: the temporary file is gone and nothing was put in place.
  bool Failed() const { return state_ == State::kFailed; }
  // The line that tells how a recording that did not simply go on ended
  // (stopped at its limit, a failed write), "" before.
  const std::string& Line() const { return line_; }
  const std::string& Path() const { return path_; }
  // The bytes of the file so far.
  long long Bytes() const { return written_; }

  // For giflib's output function.
  void TakeEncoded(const unsigned char* bytes, int length);

 private:
  enum class State { kRecording, kStopped, kFailed, kFinished };
  GifRecording() = default;
  struct Pending {
    std::vector<unsigned> colours;  // the page's colours, at its own size
    int width = 0, height = 0;
    long long startMs = 0;
  };
  bool WriteHeader();
  // Writes the pending frame, standing until `endMs`; false when it could
  // not be (the state then says why).
  bool WritePending(long long endMs);
  bool EncodeFrame(const std::vector<unsigned>& picture, int left, int top, int right, int bottom,
                   int delayCs);
  bool Append();
  void Fail(const std::string& what);

  State state_ = State::kRecording;
  std::string path_, temporary_, line_;
  int fd_ = -1;
  int width_ = 0, height_ = 0;
  long long maxBytes_ = kMaxRecordingBytes;
  long long written_ = 0;  // bytes in the file, its trailer included
  void* gif_ = nullptr;    // giflib's GifFileType
  std::vector<unsigned char> encoded_;
  bool havePending_ = false;
  Pending pending_;
  long long firstMs_ = 0;       // the first frame's start
  long long writtenEndCs_ = 0;  // where the frames written so far end, in 1/100 s
  bool anyWritten_ = false;
  std::vector<unsigned> canvas_;  // the picture as the frames so far leave it
};
