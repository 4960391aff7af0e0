#pragma once
// While alive, the permission bits of files and folders bind this thread as
// they bind any user, also when the tests run as root: the capabilities that
// let root read and write past them leave the thread's effective set (they
// stay permitted and come back at the end). A thread that is not root is
// bound by them anyway. More capabilities may leave with them (CAP_CHOWN:
// files may not be given to another owner).
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class PermissionBitsBind {
public:
    explicit PermissionBitsBind(unsigned alsoDropped = 0) {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH | 1u << CAP_FOWNER | alsoDropped);
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~PermissionBitsBind() {
        if (lowered_) ::syscall(SYS_capset, &header_, saved_);
    }
    // Whether this thread may write the file or folder now: a test of a
    // refusal cannot fail where it may (root on a kernel that gives access
    // checks no effective capabilities).
    static bool MayWrite(const char *path) { return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0; }
    PermissionBitsBind(const PermissionBitsBind &) = delete;
    PermissionBitsBind &operator=(const PermissionBitsBind &) = delete;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};
