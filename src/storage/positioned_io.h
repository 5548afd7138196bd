#pragma once

#include <cstddef>
#include <sys/types.h>

// Reads and writes at a position of an open file, whole: short transfers and interrupted calls
// are carried on. Each returns errno on failure, 0 on success.
namespace storage {

int writeAll(int fd, const char *data, std::size_t size, off_t offset);

// Stops early only at the end of the file; `got` says how much was read.
int readAll(int fd, char *data, std::size_t size, off_t offset, std::size_t &got);

} // namespace storage
