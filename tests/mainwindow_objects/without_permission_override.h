#pragma once
// Root passes over file permissions. While this guard lives, the calling thread lays down the capabilities
// that do so, so a read-only folder refuses it as it refuses a user; it takes them up again at the end.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

class WithoutPermissionOverride {
public:
    WithoutPermissionOverride() {
        if (::syscall(SYS_capget, &Header_, Saved_) != 0)
            return;
        __user_cap_data_struct lowered[2] = {Saved_[0], Saved_[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[cap / 32].effective &= ~(1u << (cap % 32));
        Lowered_ = ::syscall(SYS_capset, &Header_, lowered) == 0;
        EXPECT_TRUE(Lowered_);
    }
    ~WithoutPermissionOverride() {
        if (Lowered_)
            ::syscall(SYS_capset, &Header_, Saved_);
    }
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

private:
    __user_cap_header_struct Header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct Saved_[2]{};
    bool Lowered_ = false;
};
