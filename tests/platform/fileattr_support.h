#pragma once
// A file's owner, mode, ACL and extended attributes as the tests of the
// file writes set and read them, with the plain system calls.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

// The user a test that needs another user uses.
constexpr uid_t kNobody = 65534;

struct FileId {
    uid_t uid;
    gid_t gid;
    ino_t inode;
    nlink_t links;
};
inline FileId IdOf(const QString &path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {uid_t(-1), gid_t(-1), 0, 0};
    return {st.st_uid, st.st_gid, st.st_ino, st.st_nlink};
}
inline bool GiveTo(const QString &path, uid_t uid, gid_t gid) {
    return ::chown(QFile::encodeName(path).constData(), uid, gid) == 0;
}
inline unsigned ModeOf(const QString &path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0xFFFFu;
}
inline bool SetMode(const QString &path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}
inline bool MakeHardLink(const QString &file, const QString &link) {
    return ::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()) == 0;
}

// An ACL as the kernel keeps it in "system.posix_acl_access" (and
// "..._default"): a version, then (tag, permissions, id) entries in the
// order of their tags.
inline constexpr char kAccess[] = "system.posix_acl_access";
inline constexpr char kDefault[] = "system.posix_acl_default";
enum : quint16 { kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20 };
struct AclEntry {
    quint16 tag, perm;
    quint32 id = quint32(-1);
};
inline QByteArray Acl(std::initializer_list<AclEntry> entries) {
    QByteArray blob;
    auto put = [&blob](auto value) {
        value = qToLittleEndian(value);
        blob.append(reinterpret_cast<const char *>(&value), sizeof value);
    };
    put(quint32(2));
    for (const AclEntry &e : entries) {
        put(e.tag);
        put(e.perm);
        put(e.id);
    }
    return blob;
}

inline std::optional<QByteArray> Attribute(const QString &path, const char *name) {
    const QByteArray p = QFile::encodeName(path);
    QByteArray value(4096, '\0');
    const ssize_t n = ::lgetxattr(p.constData(), name, value.data(), size_t(value.size()));
    if (n < 0) return std::nullopt;
    value.truncate(n);
    return value;
}
inline bool SetAttribute(const QString &path, const char *name, const QByteArray &value) {
    return ::setxattr(QFile::encodeName(path).constData(), name, value.constData(), size_t(value.size()), 0) == 0;
}
inline bool RemoveAttribute(const QString &path, const char *name) {
    return ::removexattr(QFile::encodeName(path).constData(), name) == 0;
}

// Why the folder's file system cannot carry a user attribute and an ACL
// (the given one); empty when it can.
inline QString AttributesUnsupported(const QString &dir, const QByteArray &acl) {
    const QString probe = dir + "probe";
    QFile f(probe);
    if (!f.open(QIODevice::WriteOnly) || f.write("x") != 1) return "no file can be made";
    f.close();
    QString why;
    if (!SetAttribute(probe, "user.probe", "x"))
        why = QStringLiteral("user attributes: ") + QString::fromLocal8Bit(std::strerror(errno));
    else if (!SetAttribute(probe, kAccess, acl))
        why = QStringLiteral("ACLs: ") + QString::fromLocal8Bit(std::strerror(errno));
    QFile::remove(probe);
    return why;
}
