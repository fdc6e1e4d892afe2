// Reading and writing files over POSIX: a file opened by CreateFileA is a descriptor behind
// a handle of its own range; the standard streams' handles are console.cpp's.
#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <string>

#include "platform.h"
#include "posix_parts.h"

namespace {

// Carries Windows file calls to descriptors, with the descriptor number held in the handle itself,
// so there is no table of open files. CreateFileA resolves the name, opens it and encodes the
// descriptor; the other calls decode it through DescriptorOf and refuse a handle that gives -1.
// Failures leave a Windows code in the last error. A handle means something just while its
// descriptor is open, since the system may give a closed number to a later file.
const ULONG_PTR firstFileHandle = 0x10000;  // and the descriptor after it

HANDLE HandleOfFile(int descriptor) {
  return reinterpret_cast<HANDLE>(firstFileHandle + static_cast<ULONG_PTR>(descriptor));
}

// A file's descriptor, or a standard stream's; -1 for any other handle.
int DescriptorOf(HANDLE handle) {
  int stream = posix_parts::StreamDescriptor(handle);
  if (stream >= 0) return stream;
  ULONG_PTR value = reinterpret_cast<ULONG_PTR>(handle);
  // Descriptor 5 travels as 0x10005 and comes back as 5. The upper bound turns away
  // INVALID_HANDLE_VALUE, which would otherwise be cut down to a meaningless int.
  return value > firstFileHandle && value < firstFileHandle + 0x10000
             ? static_cast<int>(value - firstFileHandle)
             : -1;
}

DWORD WindowsCodeOf(int error) {
  switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EISDIR:
    case EACCES:
    case EPERM:
    case EROFS:
    default: return ERROR_ACCESS_DENIED;
  }
}

// A file open through a handle, as Windows keeps it for the sharing of later opens.
struct OpenFile {
  dev_t device;
  ino_t node;
  DWORD access;
  DWORD share;
};

std::mutex openFilesLock;
std::map<int, OpenFile>& OpenFiles() {
  static std::map<int, OpenFile> files;
  return files;
}

bool Writes(DWORD access) { return (access & GENERIC_WRITE) != 0; }
bool Reads(DWORD access) { return (access & GENERIC_READ) != 0; }

// Whether an open of the file at `status` with `access` and `share` clashes with one that
// is open, as Windows refuses it: a writer where the open one shares no writing, and so on.
bool SharingViolated(const struct stat& status, DWORD access, DWORD share) {
  std::lock_guard<std::mutex> hold(openFilesLock);
  for (const auto& [descriptor, open] : OpenFiles()) {
    if (open.device != status.st_dev || open.node != status.st_ino) continue;
    if ((Writes(access) && (open.share & FILE_SHARE_WRITE) == 0) ||
        (Reads(access) && (open.share & FILE_SHARE_READ) == 0) ||
        (Writes(open.access) && (share & FILE_SHARE_WRITE) == 0) ||
        (Reads(open.access) && (share & FILE_SHARE_READ) == 0))
      return true;
  }
  return false;
}

BOOL Failed(DWORD code) {
  SetLastError(code);
  return FALSE;
}

}  // namespace

extern "C" {

HANDLE WINAPI CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES,
                          DWORD creation, DWORD flags, HANDLE) {
  std::string path;
  DWORD refused = posix_parts::PosixPathOf(name, path);
  if (refused != ERROR_SUCCESS) {
    SetLastError(refused);
    return INVALID_HANDLE_VALUE;
  }
  struct stat before;
  if (stat(path.c_str(), &before) == 0 && SharingViolated(before, access, share)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return INVALID_HANDLE_VALUE;
  }
  int mode = (access & GENERIC_WRITE) != 0 ? ((access & GENERIC_READ) != 0 ? O_RDWR : O_WRONLY)
                                           : O_RDONLY;
  if (creation == CREATE_ALWAYS) mode |= O_CREAT | O_TRUNC;
  if (creation == CREATE_NEW) mode |= O_CREAT | O_EXCL;
  int descriptor = open(path.c_str(), mode | O_CLOEXEC, 0666);
  struct stat status = {};
  if (descriptor >= 0 && fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    close(descriptor);
    descriptor = -1;
    errno = EISDIR;
  }
  if (descriptor < 0) {
    SetLastError(WindowsCodeOf(errno));
    return INVALID_HANDLE_VALUE;
  }
  // The name goes at once; the open descriptor keeps the file until it is closed.
  if ((flags & FILE_FLAG_DELETE_ON_CLOSE) != 0) unlink(path.c_str());
  {
    std::lock_guard<std::mutex> hold(openFilesLock);
    OpenFiles()[descriptor] = {status.st_dev, status.st_ino, access, share};
  }
  return HandleOfFile(descriptor);
}

BOOL WINAPI ReadFile(HANDLE handle, LPVOID data, DWORD size, LPDWORD read, LPOVERLAPPED) {
  if (read) *read = 0;
  int descriptor = DescriptorOf(handle);
  if (descriptor < 0) return Failed(ERROR_INVALID_HANDLE);
  ssize_t got;
  // A signal that arrives before any data is no failure, so the read is tried again. At end of
  // file got is 0: the call succeeds with a count of zero.
  do got = ::read(descriptor, data, size);
  while (got < 0 && errno == EINTR);
  if (got < 0) return Failed(WindowsCodeOf(errno));
  if (read) *read = static_cast<DWORD>(got);
  return TRUE;
}

BOOL WINAPI WriteFile(HANDLE handle, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED) {
  if (written) *written = 0;
  int descriptor = DescriptorOf(handle);
  if (descriptor < 0) return Failed(ERROR_INVALID_HANDLE);
  ssize_t put;
  // A write may take fewer bytes than asked and still return TRUE, so callers must compare the
  // count with size.
  do put = write(descriptor, data, size);
  while (put < 0 && errno == EINTR);
  if (put < 0) return Failed(errno == ENOSPC ? ERROR_DISK_FULL : ERROR_ACCESS_DENIED);
  if (written) *written = static_cast<DWORD>(put);
  return TRUE;
}

// The new position's low 32 bits, its high ones in *high when given.
DWORD WINAPI SetFilePointer(HANDLE handle, LONG low, PLONG high, DWORD method) {
  int descriptor = DescriptorOf(handle);
  if (descriptor < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_SET_FILE_POINTER;
  }
  // With high given, low is taken as unsigned so that its sign cannot overwrite the upper half:
  // high 0 and low -1 make 4294967295. Without high, low keeps its sign, and -1 moves back one
  // byte.
  int64_t distance = high != nullptr
                         ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*high)) << 32) |
                                                static_cast<uint32_t>(low))
                         : low;
  int whence = method == FILE_END ? SEEK_END : method == FILE_CURRENT ? SEEK_CUR : SEEK_SET;
  off64_t at = lseek64(descriptor, distance, whence);
  if (at < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (high) *high = static_cast<LONG>(static_cast<uint64_t>(at) >> 32);
  // A valid position may have low bits equal to INVALID_SET_FILE_POINTER; the cleared last error
  // lets a caller tell it from a failure.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(at);
}

BOOL WINAPI CloseHandle(HANDLE handle) {
  int descriptor = DescriptorOf(handle);
  if (descriptor < 3) return Failed(ERROR_INVALID_HANDLE);
  {
    std::lock_guard<std::mutex> hold(openFilesLock);
    OpenFiles().erase(descriptor);
  }
  return close(descriptor) == 0 ? TRUE : Failed(ERROR_INVALID_HANDLE);
}

}  // extern "C"

#endif
