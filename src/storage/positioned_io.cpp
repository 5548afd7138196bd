/*
 * pwrite and pread are repeated until the whole range has moved, retrying EINTR and advancing the
 * pointer and offset by each partial count. The descriptor's own file position is never moved.
 */
#include "storage/positioned_io.h"

#include <cerrno>
#include <unistd.h>

namespace storage {

int writeAll(int fd, const char *data, std::size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A zero-byte write with bytes still left would loop forever, so it is reported as a full
        // device.
        if (n == 0)
            return ENOSPC;
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return 0;
}

int readAll(int fd, char *data, std::size_t size, off_t offset, std::size_t &got)
{
    got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, data + got, size - got, offset + static_cast<off_t>(got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // Zero bytes read means end of file: success, with got below size.
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return 0;
}

} // namespace storage
