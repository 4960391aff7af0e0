#pragma once
// Item ID lists, paths and file-name masks of the shell folder tree.
//
// An item ID list is a byte string: a run of items, each a 16-bit
// little-endian size (counting the size field) followed by size - 2 bytes of
// content, ended by an item of size 0. The desktop's list is just the
// terminator; an empty QByteArray is "no list" (nil). A list that comes from
// this program's namespace holds one item per level below the desktop, and
// each item's content is a kind byte followed by raw bytes (for a file-system
// entry, its name exactly as it is on disk), so two items are the same item
// exactly when their bytes are equal.
#include <QByteArray>
#include <QString>
#include <QStringList>

using ItemIdList = QByteArray;

// The desktop's own list (the terminator alone).
ItemIdList DesktopPidl();
// One item with the given content, as a one-item list (with terminator).
ItemIdList MakePidlItem(const QByteArray &content);

// Sum of the item sizes up to the terminating 0 size (terminator not
// counted); stops at an item that does not fit in the bytes; 0 for nil.
int PidlSize(const ItemIdList &id);
// Number of items; 0 for nil; stops at an item that cannot be read.
int PidlItemCount(const ItemIdList &id);
// The N-th item (0-based) without terminator (size field and content);
// empty when the list has fewer items.
QByteArray PidlItemAt(const ItemIdList &id, int n);
// The content (after the size field) of the N-th item.
QByteArray PidlItemContent(const ItemIdList &id, int n);
// A copy of the list (PidlSize + 2 bytes); a nil Id leaves Copy untouched.
void CopyPidl(const ItemIdList &id, ItemIdList &copy);
// The parent's absolute list followed by the first item of RelId and a
// terminator; an empty RelId gives a copy of the parent's list.
ItemIdList ConcatPidl(const ItemIdList &parentAbsId, const ItemIdList &relId);
// Cuts the last item; false (and Id unchanged) with fewer than 2 items.
bool StripLastItem(ItemIdList &id);
// The N-th item of A equals B's first item byte for byte (size first);
// false when A has fewer than N + 1 items or B has none.
bool IsSameItemAt(int n, const ItemIdList &a, const ItemIdList &b);
// Frees the list: Id becomes nil.
void FreePidl(ItemIdList &id);

// Every bit of Flags is in Set.
inline bool HasAllFlags(quint32 set, quint32 flags) { return (set & flags) == flags; }

// An existing directory (symbolic links followed).
bool IsDirectoryPath(const QString &path);
// The floor of a path: "/" for an absolute path, "" for anything else.
QString ExtractDrivePart(const QString &path);
// A "/" added or removed at the end, only for paths longer than one
// character, so "/" stays "/".
QString AddTrailingBackslash(const QString &path);
QString RemoveTrailingBackslash(const QString &path);
// Walks the path up to the deepest existing folder: an existing folder is
// returned unchanged; otherwise its parents are tried and the one found keeps
// the "/" the walk left ("<T>/web/missing/x.htm" gives "<T>/web/"). Empty
// for an empty or relative path.
QString NormalizeShellPath(const QString &path);

// The name holds "*" or "?".
bool HasWildcards(const QString &name);
// Case-insensitive wildcard test: "*" matches everything, "*.*" any name
// holding ".", a mask without wildcards only the equal name, an empty mask
// nothing; otherwise "*" stands for any run and "?" for one character.
bool MatchesMask(const QString &name, const QString &mask);
// True when any mask of the list matches; an empty list matches nothing.
bool MatchesMaskList(const QString &name, const QStringList &masks);
// A mask value cut at every ";", each piece trimmed, empty pieces dropped;
// an all-blank value gives {"*.*"}.
QStringList ParseMaskList(const QString &value);
