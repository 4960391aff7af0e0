#pragma once
// A file's extended attributes, its access control list (ACL) among them,
// for the writes that replace a file with a new one (FileIO). No ACL
// library is needed: an ACL is the attribute "system.posix_acl_access".
#include <QByteArray>

// Gives the new file (fd) exactly the extended attributes of the file it
// replaces, its ACL among them: those it lacks are copied, those it got
// from its folder and the file has not are removed. False when any cannot
// be matched (errno set).
bool MatchAttributes(const QByteArray &file, int fd);
// True when the file's permission bits tell not all: an ACL grants more.
bool HasAcl(const QByteArray &file);
// Removes the ACL a new file (fd) got from its folder's default ACL; true
// when it has none now (or its file system keeps none).
bool RemoveAccessAcl(int fd);
