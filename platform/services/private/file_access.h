// The system calls a save makes on its temporary file, behind one
// interface: the real ones, or a test's that fail as a full disk does.
#pragma once

#include <sys/types.h>

#include <cstddef>

class FileWrites {
 public:
  virtual ~FileWrites() = default;
  // As write(2): the bytes written, or -1 with errno set.
  virtual ssize_t Write(int fd, const char* data, std::size_t size) = 0;
  // As fsync(2): 0, or -1 with errno set.
  virtual int Sync(int fd) = 0;
};

// The writes in use: a test's where one is set in the platform's state,
// else the system's.
FileWrites& CurrentFileWrites();
