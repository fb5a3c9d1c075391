/* A library preloaded into the host program by its tests: it makes the Nth call of one system call
 * fail, as a failing disk, a cut connection or a busy mount point would, at an exact place rather
 * than at a moment. Set in the program's environment:
 *
 *   QUENDALE_FAIL_CALL    the call: read, pread, lseek, write, fsync, open (open and openat), rename,
 *                         renameat (renameat and renameat2), unlink (unlink and unlinkat) or fchown
 *   QUENDALE_FAIL_NTH     which call fails, counting from 1 (only calls that match the path count)
 *   QUENDALE_FAIL_ERRNO   the error it fails with (a number; EIO when not set)
 *   QUENDALE_FAIL_PATH    optional: only calls on this file count, named as the end of its path (for
 *                         calls on a descriptor, the path the descriptor was opened from)
 *   QUENDALE_FAIL_REPORT  optional: a file created when the failure is made, so that a test knows the
 *                         Nth call happened
 *   QUENDALE_NO_EXCHANGE  when set, renameat2 refuses RENAME_EXCHANGE (EINVAL) as file systems that
 *                         cannot swap two names do; such calls are not counted
 *
 * Calls made inside the C library itself (stdio's reads, the loader's) are not seen, only those a
 * program or another library makes through the library's entry points. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

static long sCount = 0;

static int EndsWith(const char* text, const char* end)
{
  const size_t textLength = strlen(text);
  const size_t endLength = strlen(end);
  return textLength >= endLength && strcmp(text + textLength - endLength, end) == 0;
}

/* Whether this call fails: it is the chosen call, on the chosen file, and the Nth such. */
static int Fails(const char* call, int descriptor, const char* path)
{
  const char* chosen = getenv("QUENDALE_FAIL_CALL");
  const char* nth = getenv("QUENDALE_FAIL_NTH");
  if (!chosen || !nth || strcmp(chosen, call) != 0)
    return 0;
  const char* file = getenv("QUENDALE_FAIL_PATH");
  if (file && *file)
  {
    char named[4096] = "";
    if (!path)
    {
      char link[64];
      snprintf(link, sizeof(link), "/proc/self/fd/%d", descriptor);
      const ssize_t length = readlink(link, named, sizeof(named) - 1);
      named[length > 0 ? length : 0] = '\0';
      path = named;
    }
    if (!EndsWith(path, file))
      return 0;
  }
  if (++sCount != atol(nth))
    return 0;
  const char* report = getenv("QUENDALE_FAIL_REPORT");
  if (report && *report)
  {
    int (*realOpen)(int, const char*, int, ...) = (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, "openat64");
    const int made = realOpen(AT_FDCWD, report, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (made >= 0)
      close(made);
  }
  const char* code = getenv("QUENDALE_FAIL_ERRNO");
  errno = code && *code ? atoi(code) : EIO;
  return 1;
}

// The C library's own function of this name.
#define REAL(name)                                                                                   \
  static __typeof__(name)* real = NULL;                                                              \
  if (!real)                                                                                         \
  real = (__typeof__(name)*)dlsym(RTLD_NEXT, #name)

ssize_t read(int descriptor, void* data, size_t bytes)
{
  REAL(read);
  return Fails("read", descriptor, NULL) ? -1 : real(descriptor, data, bytes);
}

ssize_t pread64(int descriptor, void* data, size_t bytes, off_t offset)
{
  REAL(pread64);
  return Fails("pread", descriptor, NULL) ? -1 : real(descriptor, data, bytes, offset);
}

ssize_t pread(int descriptor, void* data, size_t bytes, off_t offset)
{
  return pread64(descriptor, data, bytes, offset);
}

off_t lseek64(int descriptor, off_t offset, int whence)
{
  REAL(lseek64);
  return Fails("lseek", descriptor, NULL) ? -1 : real(descriptor, offset, whence);
}

off_t lseek(int descriptor, off_t offset, int whence) { return lseek64(descriptor, offset, whence); }

ssize_t write(int descriptor, const void* data, size_t bytes)
{
  REAL(write);
  return Fails("write", descriptor, NULL) ? -1 : real(descriptor, data, bytes);
}

int fsync(int descriptor)
{
  REAL(fsync);
  return Fails("fsync", descriptor, NULL) ? -1 : real(descriptor);
}

// The mode of a call that creates a file; 0 for the others.
#define MODE(flags, mode)                                                                            \
  mode_t mode = 0;                                                                                   \
  if ((flags) & (O_CREAT | __O_TMPFILE))                                                             \
  {                                                                                                  \
    va_list arguments;                                                                               \
    va_start(arguments, flags);                                                                      \
    mode = va_arg(arguments, mode_t);                                                                \
    va_end(arguments);                                                                               \
  }

int openat64(int folder, const char* path, int flags, ...)
{
  REAL(openat64);
  MODE(flags, mode);
  return Fails("open", -1, path) ? -1 : real(folder, path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...)
{
  MODE(flags, mode);
  return openat64(folder, path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
  MODE(flags, mode);
  return openat64(AT_FDCWD, path, flags, mode);
}

int open(const char* path, int flags, ...)
{
  MODE(flags, mode);
  return openat64(AT_FDCWD, path, flags, mode);
}

int rename(const char* from, const char* to)
{
  REAL(rename);
  return Fails("rename", -1, to) ? -1 : real(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
  REAL(renameat);
  return Fails("renameat", -1, to) ? -1 : real(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags)
{
  REAL(renameat2);
  const char* noExchange = getenv("QUENDALE_NO_EXCHANGE");
  if ((flags & RENAME_EXCHANGE) != 0 && noExchange && *noExchange)
  {
    errno = EINVAL;
    return -1;
  }
  return Fails("renameat", -1, to) ? -1 : real(fromFolder, from, toFolder, to, flags);
}

int unlinkat(int folder, const char* path, int flags)
{
  REAL(unlinkat);
  return Fails("unlink", -1, path) ? -1 : real(folder, path, flags);
}

int unlink(const char* path)
{
  REAL(unlink);
  return Fails("unlink", -1, path) ? -1 : real(path);
}

int fchown(int descriptor, uid_t owner, gid_t group)
{
  REAL(fchown);
  return Fails("fchown", descriptor, NULL) ? -1 : real(descriptor, owner, group);
}
