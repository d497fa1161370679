#include "TextStreams.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "Exceptions.h"

namespace fw {

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// What a stream refuses to read or replace: anything but a regular file.
IOException NotARegularFile(const std::string& action, mode_t mode) {
  return IOException(action + " (" + KindOf(mode) + ", not a regular file)", S_ISDIR(mode) ? EISDIR : EINVAL);
}

std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

// The file that path names: symbolic links in its last part followed, as
// far as they lead, even to a file that does not exist yet.
std::string ResolveLinks(const std::string& path, const std::string& action) {
  std::string resolved = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(resolved.c_str(), &st) != 0) {
      if (errno == ENOENT) return resolved;
      throw IOException(action, errno);
    }
    if (!S_ISLNK(st.st_mode)) return resolved;
    std::string target(size_t(st.st_size > 0 ? st.st_size : 4096), '\0');
    ssize_t n = ::readlink(resolved.c_str(), target.data(), target.size());
    if (n < 0) throw IOException(action, errno);
    target.resize(size_t(n));
    resolved = !target.empty() && target.front() == '/' ? target : FolderOf(resolved) + target;
  }
  throw IOException(action, ELOOP);
}

// Whether text is well-formed UTF-8: no stray continuation byte, no
// truncated or overlong sequence, no surrogate, nothing past U+10FFFF.
bool IsUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      const unsigned char c = static_cast<unsigned char>(text[i + k]);
      if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return false;
    }
    i += length;
  }
  return true;
}

// Copies the whole of the file open at from over the regular file at
// target, in place, and cuts it to that length: the target keeps its inode,
// so its other hard links see the new text. Returns 0 or an error number.
int OverwriteInPlace(int from, const std::string& target) {
  int to = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (to < 0) return errno;
  int err = 0;
  struct stat st {};
  if (::fstat(to, &st) != 0) err = errno;
  if (!err && !S_ISREG(st.st_mode)) err = EINVAL;
  char buffer[8192];
  off_t at = 0;
  while (!err) {
    ssize_t n = ::pread(from, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    for (ssize_t done = 0; !err && done < n;) {
      ssize_t w = ::pwrite(to, buffer + done, size_t(n - done), at + done);
      if (w < 0 && errno != EINTR) err = errno;
      if (w == 0) err = EIO;
      if (w > 0) done += w;
    }
    at += n;
  }
  if (!err && ::ftruncate(to, at) != 0) err = errno;
  if (!err && ::fsync(to) != 0) err = errno;
  if (::close(to) != 0 && !err) err = errno;
  return err;
}

// The temporary file of a writer: "." + the target's name + "." + the six
// letters and digits mkostemp puts in place of "XXXXXX".
std::string TemporaryPattern(const std::string& folder, const std::string& name) {
  return folder + "." + name + ".XXXXXX";
}

bool IsTemporaryName(const std::string& entry, const std::string& name) {
  const std::string prefix = "." + name + ".";
  if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0) return false;
  return std::all_of(entry.begin() + std::ptrdiff_t(prefix.size()), entry.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

// Removes what a writer killed before Close left beside the target: files
// of our naming pattern only, regular and the user's own, and none that a
// live writer holds (each writer locks its file until it is in place).
void RemoveLeftovers(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int dirFd = ::dirfd(dir);
  while (struct dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryName(entry->d_name, name)) continue;
    const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {}, named {};
    // The name must still lead to the file that was opened and locked.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_ino == opened.st_ino && named.st_dev == opened.st_dev)
      ::unlinkat(dirFd, entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

}  // namespace

std::unique_ptr<TextInputStream> TextInputStream::Open(const FolderItem& file, size_t maxLineBytes,
                                                      size_t maxBytes) {
  const std::string& path = file.NativePath();
  const std::string action = "cannot open " + path;
  // O_NONBLOCK: a FIFO with no writer must not hold the caller up.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw IOException(action, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    throw IOException(action, err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw NotARegularFile(action, st.st_mode);
  }
  std::unique_ptr<TextInputStream> stream(new TextInputStream(fd, path, maxLineBytes, maxBytes));
  // A byte order mark says only that the text is UTF-8; a file converted
  // twice may have two.
  static const std::string kByteOrderMark = "\xEF\xBB\xBF";
  while (stream->Available() && stream->buffer_.compare(stream->at_, kByteOrderMark.size(), kByteOrderMark) == 0 &&
         stream->offset_ + stream->at_ + kByteOrderMark.size() <= maxBytes)
    stream->at_ += kByteOrderMark.size();
  return stream;
}

TextInputStream::TextInputStream(int fd, std::string path, size_t maxLineBytes, size_t maxBytes)
    : fd_(fd), path_(std::move(path)), maxLineBytes_(maxLineBytes), maxBytes_(maxBytes) {}

TextInputStream::~TextInputStream() { Close(); }

bool TextInputStream::Available() {
  if (at_ < buffer_.size()) return true;
  if (ended_) return false;
  // One byte past the limit tells whether the file goes on.
  constexpr size_t kChunk = 64 * 1024;
  offset_ += buffer_.size();
  at_ = 0;
  buffer_.resize(std::min(kChunk, maxBytes_ + 1 - offset_));
  size_t got = 0;
  while (got < buffer_.size()) {
    ssize_t n = ::read(fd_, buffer_.data() + got, buffer_.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      buffer_.clear();
      ended_ = true;
      throw IOException("cannot read " + path_, err);
    }
    if (n == 0) break;
    got += size_t(n);
  }
  ended_ = got < buffer_.size() || offset_ + got > maxBytes_;
  buffer_.resize(got);
  return got > 0;
}

void TextInputStream::FinishLineEnd() {
  if (afterCR_ && Available() && !PastLimit() && buffer_[at_] == '\n') ++at_;
  afterCR_ = false;
}

TextLine TextInputStream::ReadTextLine() {
  if (EndOfFile()) return {};
  ++lineNumber_;
  const auto past = [this](const char* how) {
    return TextLine{"", std::string(how) + " the first " + std::to_string(maxBytes_) + " bytes", EFBIG};
  };
  if (PastLimit()) return past("lies past");
  std::string line;
  bool tooLong = false;
  while (Available()) {
    if (PastLimit()) return past("runs past");
    const size_t stop = std::min(buffer_.size(), maxBytes_ - offset_);
    const size_t end = buffer_.find_first_of("\r\n", at_);
    const size_t piece = std::min(end, stop) - at_;
    // A line too long to keep is passed over, never held.
    tooLong = tooLong || line.size() + piece > maxLineBytes_;
    if (!tooLong) line.append(buffer_, at_, piece);
    at_ += piece;
    if (end < stop) {
      afterCR_ = buffer_[at_] == '\r';
      ++at_;
      break;
    }
  }
  if (tooLong) return {"", "is longer than " + std::to_string(maxLineBytes_) + " bytes", EFBIG};
  if (line.find('\0') != std::string::npos) return {"", "holds a NUL byte", EILSEQ};
  if (!IsUtf8(line)) return {"", "is not UTF-8", EILSEQ};
  return {std::move(line), "", 0};
}

std::string TextInputStream::ReadLine() {
  TextLine line = ReadTextLine();
  if (line.Damaged())
    throw IOException("cannot read " + path_ + " (line " + std::to_string(lineNumber_) + " " + line.damage + ")",
                      line.errorNumber);
  return std::move(line.text);
}

bool TextInputStream::EndOfFile() {
  FinishLineEnd();
  return !Available();
}

void TextInputStream::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  buffer_.clear();
  at_ = 0;
  ended_ = true;
}

std::unique_ptr<TextOutputStream> TextOutputStream::Create(const FolderItem& file) {
  const std::string& given = file.NativePath();
  const std::string target = ResolveLinks(given, "cannot create " + given);
  const std::string action = "cannot create " + given + (target == given ? "" : " (a link to " + target + ")");
  auto slash = target.rfind('/');
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  if (name.empty()) throw IOException(action, EISDIR);

  // Replacing an existing file must not do what writing it in place could
  // not: a file this process may not write stays as it is.
  struct stat st {};
  bool exists = ::stat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) throw IOException(action, errno);
  if (exists && !S_ISREG(st.st_mode)) throw NotARegularFile(action, st.st_mode);
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) throw IOException(action, errno);

  RemoveLeftovers(FolderOf(target), name);
  std::string tempPath = TemporaryPattern(FolderOf(target), name);
  int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
  if (fd < 0) throw IOException(action, errno);
  FILE* f = nullptr;
  int err = 0;
  // Held until the file is closed: tells RemoveLeftovers this one is live.
  if (::flock(fd, LOCK_EX) != 0) err = errno;
  if (!err && exists && ::fchmod(fd, st.st_mode & 0777) != 0) err = errno;
  if (!err && !(f = ::fdopen(fd, "wb"))) err = errno;
  if (err) {
    ::close(fd);
    ::unlink(tempPath.c_str());
    throw IOException(action, err);
  }
  const bool inPlace = exists && st.st_nlink > 1;
  return std::unique_ptr<TextOutputStream>(new TextOutputStream(f, tempPath, target, given, inPlace));
}

TextOutputStream::~TextOutputStream() {
  if (!file_) return;
  std::fclose(file_);
  ::unlink(tempPath_.c_str());
}

void TextOutputStream::WriteLine(const std::string& text) {
  if (!file_) throw IOException("write to a closed stream " + shownPath_, EBADF);
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fputc('\n', file_) == EOF) {
    failed_ = true;
    throw IOException("cannot write " + shownPath_, errno ? errno : EIO);
  }
}

void TextOutputStream::Close() {
  if (!file_) return;
  FILE* f = file_;
  file_ = nullptr;
  int err = 0;
  if (failed_) err = EIO;
  if (!err && std::fflush(f) != 0) err = errno;
  if (!err && ::fsync(::fileno(f)) != 0) err = errno;
  // The new text is whole on disk before the target is touched, so a full
  // disk or a size limit leaves even a file written in place as it was.
  if (!err && inPlace_) err = OverwriteInPlace(::fileno(f), targetPath_);
  // Renamed while still locked, so no other writer takes it for a leftover.
  if (!err && !inPlace_ && ::rename(tempPath_.c_str(), targetPath_.c_str()) != 0) err = errno;
  if (std::fclose(f) != 0 && !err) err = errno;
  if (err || inPlace_) ::unlink(tempPath_.c_str());
  if (err) throw IOException("cannot write " + shownPath_, err);
  // The rename itself lasts only once the folder is on disk too.
  int dirFd = ::open(FolderOf(targetPath_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

}  // namespace fw
