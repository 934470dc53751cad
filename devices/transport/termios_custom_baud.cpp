// Kept apart: the kernel's termios2 cannot share a translation unit with the C library's termios.
#include <asm/termbits.h>
#include <cerrno>
#include <cstdint>
#include <sys/ioctl.h>

bool SetCustomBaudRate(int fd, std::uint32_t rate) {
    struct termios2 tio {};
    if (::ioctl(fd, TCGETS2, &tio) != 0)
        return false;
    tio.c_cflag &= ~CBAUD;
    tio.c_cflag |= BOTHER;
    tio.c_ispeed = rate;
    tio.c_ospeed = rate;
    tio.c_cflag &= ~(CBAUD << IBSHIFT);
    tio.c_cflag |= BOTHER << IBSHIFT;
    int rc;
    do
        rc = ::ioctl(fd, TCSETS2, &tio);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}
