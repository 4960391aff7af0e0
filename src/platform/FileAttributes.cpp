#include "platform/FileAttributes.h"
#include <QList>
#include <algorithm>
#include <cerrno>
#include <sys/xattr.h>
#include <vector>

namespace {

const char kAccessAcl[] = "system.posix_acl_access";

// The names of a file's extended attributes (an ACL is one of them); false
// when they cannot be listed (a file system without them has none).
bool attributeNames(const QByteArray &path, int fd, std::vector<QByteArray> &names) {
    names.clear();
    for (int tries = 0; tries < 8; ++tries) {
        const ssize_t size = fd >= 0 ? ::flistxattr(fd, nullptr, 0) : ::listxattr(path.constData(), nullptr, 0);
        if (size < 0) return errno == ENOTSUP;
        QByteArray list(size, '\0');
        const ssize_t got = fd >= 0 ? ::flistxattr(fd, list.data(), size_t(list.size()))
                                    : ::listxattr(path.constData(), list.data(), size_t(list.size()));
        if (got < 0 && errno == ERANGE) continue;   // grew meanwhile
        if (got < 0) return false;
        for (const QByteArray &name : list.left(got).split('\0'))
            if (!name.isEmpty()) names.push_back(name);
        return true;
    }
    return false;
}

// The value of one attribute; false when it cannot be read (errno set).
bool attributeValue(const QByteArray &path, int fd, const QByteArray &name, QByteArray &value) {
    for (int tries = 0; tries < 8; ++tries) {
        const ssize_t size = fd >= 0 ? ::fgetxattr(fd, name.constData(), nullptr, 0)
                                     : ::getxattr(path.constData(), name.constData(), nullptr, 0);
        if (size < 0) return false;
        value.resize(size);
        const ssize_t got = fd >= 0
                                ? ::fgetxattr(fd, name.constData(), value.data(), size_t(value.size()))
                                : ::getxattr(path.constData(), name.constData(), value.data(), size_t(value.size()));
        if (got < 0 && errno == ERANGE) continue;
        if (got < 0) return false;
        value.truncate(got);
        return true;
    }
    errno = ERANGE;
    return false;
}
}   // namespace

// Gives the new file (fd) exactly the extended attributes of the file it
// replaces, its ACL among them: those it lacks are copied, those it got
// from its folder and the file has not are removed. False when any cannot
// be matched.
bool MatchAttributes(const QByteArray &file, int fd) {
    std::vector<QByteArray> wanted, present;
    if (!attributeNames(file, -1, wanted) || !attributeNames(QByteArray(), fd, present)) return false;
    for (const QByteArray &name : present)
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
            ::fremovexattr(fd, name.constData()) != 0 && errno != ENODATA)
            return false;
    for (const QByteArray &name : wanted) {
        QByteArray value, has;
        if (!attributeValue(file, -1, name, value)) {
            if (errno == ENODATA) continue;   // removed meanwhile
            return false;
        }
        // One the new file already holds as it is (a security label) is
        // left alone: setting it may need a right the user lacks.
        if (attributeValue(QByteArray(), fd, name, has) && has == value) continue;
        if (::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) != 0) return false;
    }
    return true;
}

// True when the file's permission bits tell not all: an ACL grants more.
bool HasAcl(const QByteArray &file) {
    if (::getxattr(file.constData(), kAccessAcl, nullptr, 0) > 0) return true;
    return ::getxattr(file.constData(), "system.nfs4_acl", nullptr, 0) > 0;
}

bool RemoveAccessAcl(int fd) { return ::fremovexattr(fd, kAccessAcl) == 0 || errno == ENODATA || errno == ENOTSUP; }
