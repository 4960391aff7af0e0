#pragma once
// While alive, the process's file-mode creation mask is the given one (a
// fresh login's 022, say), so that what a test expects of a new file's
// permissions does not hang on the mask it was started with.
#include <sys/stat.h>

class Umask {
public:
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }
    Umask(const Umask &) = delete;
    Umask &operator=(const Umask &) = delete;

private:
    mode_t old_;
};
