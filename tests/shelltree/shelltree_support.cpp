#include "shelltree_support.h"
#include <QDir>

void FakeDesk::AddMount(const QString &point, const QString &type, const QString &source) const {
    mounts->append(MountEntry{point, type, source, "/"});
}

void FakeDesk::RemoveMount(const QString &point) const {
    mounts->removeIf([&](const MountEntry &m) { return m.mountPoint == point; });
}

FakeDesk MakeFakeDesk(bool withDesktop) {
    FakeDesk d;
    d.root = testsupport::NewTempDir();
    d.home = d.root + "home";
    d.desktop = d.home + "/Desktop";
    QDir().mkpath(d.home);
    if (withDesktop) QDir().mkpath(d.desktop);
    d.mounts = std::make_shared<QList<MountEntry>>();
    ShellEnvironment env;
    env.home = d.home;
    env.desktop = d.desktop;
    auto mounts = d.mounts;
    env.mounts = [mounts] { return *mounts; };
    env.specialFolders = {{csidl::Personal, d.home + "/Documents"}, {csidl::Fonts, d.home + "/.local/share/fonts"}};
    d.ns = std::make_shared<const ShellNamespace>(env);
    return d;
}

void MakeEntries(const QString &base, const QStringList &entries) {
    for (const QString &e : entries) {
        const QString path = base + "/" + e;
        if (e.endsWith('/')) QDir().mkpath(path);
        else testsupport::WriteBytes(path, "x");
    }
}

ItemIdList Parse(const ShellNamespace &ns, const QString &path) {
    ItemIdList id;
    return ns.ParseDisplayName(path, id) ? id : ItemIdList();
}

ItemIdList IdList(std::initializer_list<QByteArray> contents) {
    QByteArray bytes;
    for (const QByteArray &c : contents) bytes += PidlItemAt(MakePidlItem(c), 0);
    return bytes + QByteArray(2, '\0');
}
