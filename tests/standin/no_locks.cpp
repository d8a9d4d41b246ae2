// Loaded ahead of the C library, it makes every flock fail as on a file system that keeps no
// locks, such as a network share mounted without them.

#include <cerrno>

extern "C" __attribute__((visibility("default"))) int flock(int /*file*/, int /*operation*/) {
  errno = ENOLCK;
  return -1;
}
