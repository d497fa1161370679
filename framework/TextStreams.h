#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "FolderItem.h"

namespace fw {

// One line as read: its text, or, for a line that is no text, what is wrong.
struct TextLine {
  std::string text;     // without its line end; "" for a damaged line
  std::string damage;   // "" for a line of text, else what is wrong with it
  int errorNumber = 0;  // 0, or EILSEQ (no UTF-8 text) or EFBIG (past the limit)
  bool Damaged() const { return errorNumber != 0; }
};

// Reads UTF-8 text line by line, as other programs write it: "\n", "\r\n"
// and a lone "\r" each end a line, and byte order marks at the start of the
// file are no part of the text. Only a regular file is read, and at most
// maxBytes of it: what lies beyond is never touched, so no file, however
// large, costs more. A line is held only up to maxLineBytes: a longer one is
// passed over to its end, never stored.
class TextInputStream {
 public:
  // Throws IOException (with errno) when the file cannot be opened or read,
  // or is not a regular file (a folder, a FIFO, a device). Never blocks.
  static std::unique_ptr<TextInputStream> Open(const FolderItem& file, size_t maxLineBytes, size_t maxBytes);
  ~TextInputStream();
  TextInputStream(const TextInputStream&) = delete;
  TextInputStream& operator=(const TextInputStream&) = delete;
  // The next line; an empty line once the file is exhausted. A line that
  // holds a NUL byte or is not UTF-8 is damaged (EILSEQ); so is one longer
  // than maxLineBytes, and one that runs past maxBytes, and every line
  // after that, since what they hold was never read (EFBIG). The lines
  // after any other damaged line still read. Throws IOException when the
  // file cannot be read.
  TextLine ReadTextLine();
  // The text of ReadTextLine; throws IOException with its error number for
  // a damaged line.
  std::string ReadLine();
  // True once every line has been read (never for a file cut at maxBytes).
  bool EndOfFile();
  void Close();

 private:
  TextInputStream(int fd, std::string path, size_t maxLineBytes, size_t maxBytes);
  // Makes the byte at the read position available; false at the file's end
  // and once one byte past maxBytes has been seen.
  bool Available();
  // The byte at the read position lies past maxBytes.
  bool PastLimit() const { return offset_ + at_ >= maxBytes_; }
  // Passes over the "\n" of a "\r\n" whose "\r" ended the last line.
  void FinishLineEnd();

  int fd_;
  std::string path_;
  size_t maxLineBytes_, maxBytes_;
  std::string buffer_;   // the bytes read last, from the file offset offset_
  size_t offset_ = 0;    // where buffer_ starts in the file
  size_t at_ = 0;        // the read position in buffer_
  bool ended_ = false;   // nothing more will be read from the file
  bool afterCR_ = false; // the last line ended with "\r"
  int lineNumber_ = 0;
};

// Writes UTF-8 text with "\n" line ends into a new file beside the target,
// and only Close puts it in the target's place (flushed, then renamed over
// it): a failed write leaves the previous file whole. A symbolic link in the
// target's place is followed: the file it leads to is replaced, the link
// stays, and the file keeps its permission bits. A target with other hard
// links is overwritten in place instead, from the finished new file, so
// every name keeps the same file. A new file that a writer killed before
// Close left beside the target is removed at the next Create.
class TextOutputStream {
 public:
  // Throws IOException (with errno) when the file cannot be created, and
  // when an existing file could not be written in place: not a regular
  // file, or not writable by this process (read-only, another owner's).
  static std::unique_ptr<TextOutputStream> Create(const FolderItem& file);
  // Without Close, the new file is dropped and the target left as it was.
  ~TextOutputStream();
  // Throws IOException on a failed write.
  void WriteLine(const std::string& text);
  // Flushes and puts the text in place; throws IOException on failure.
  void Close();

 private:
  TextOutputStream(FILE* f, std::string tempPath, std::string targetPath, std::string shownPath, bool inPlace)
      : file_(f),
        tempPath_(std::move(tempPath)),
        targetPath_(std::move(targetPath)),
        shownPath_(std::move(shownPath)),
        inPlace_(inPlace) {}
  FILE* file_;
  std::string tempPath_, targetPath_;
  std::string shownPath_;  // the path as the caller gave it, for messages
  bool inPlace_;           // the target has other hard links: overwrite it, keep its inode
  bool failed_ = false;
};

}  // namespace fw
