#pragma once
// Settings, users and options: the machine-wide settings, the owner and the
// current user with their options, the file-type table and the command
// packages, with the global objects the main window creates at start-up.
#include "model/EditorOpts.h"
#include "model/FilesOpt.h"
#include "model/Packages.h"
#include "model/SysUser.h"
#include "model/Users.h"

#include <QString>

// Created by the main window at start-up and kept until the program ends;
// null before that (tests create their own).
extern TAppOnwer *AppOwner;
extern TSysUser *SysUser;
extern TCurrentUser *CurrentUser;
extern TAllCmd *AllCmd;

// One file type of the owner's table as an open-dialog filter:
// "name|*.a;*.b;|"; empty for an index out of range or without an owner.
QString GetFileTypeFilter(int typeIndex);
// The filters of every file type of the owner's table, in table order.
QString GetOpenDialogFilter();
// The text with its tag names in the case the current user chose (lower case
// when the markup option Lowercase is on, else upper case).
QString ApplyTagCase(const QString &text);
