#include "projectdlg/formkit.h"
#include "mainwin/DialogHost.h"
#include "mainwin/srcview.h"
#include "platform/AppPaths.h"
#include "platform/Codec.h"
#include "platform/FileIO.h"
#include "platform/Prompt.h"
#include "shelltree/ShellTree.h"
#include <QButtonGroup>
#include <QFileInfo>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QPlainTextEdit>
#include "platform/Launch.h"
#include <QHBoxLayout>
#include <QLabel>

QLabel *BuddyLabel(QWidget *parent, const char *name, const QString &text, QWidget *buddy) {
    auto *l = Named(new QLabel(text, parent), QString::fromLatin1(name));
    l->setBuddy(buddy);
    return l;
}

QPushButton *FormButton(QWidget *parent, const char *name, const QString &caption) {
    auto *b = Named(new QPushButton(caption, parent), QString::fromLatin1(name));
    if (caption == QLatin1String("...")) b->setFixedWidth(32);
    return b;
}

QHBoxLayout *ButtonRow(std::initializer_list<QPushButton *> buttons) {
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : buttons) row->addWidget(b);
    return row;
}

void ShowWizardHelp(int context) { ShowHelpContext(AppDir() + QStringLiteral("help/"), context); }

QWidget *HostWindow(IDialogHost *host) { return host ? host->Window() : nullptr; }

void SetUpDialogFolderTree(TShellTree *tree) {
    tree->SetOptions(TF_FOLDERS);
    tree->SetShowVirtualFolders(false);
    tree->SetShowSharedOverlay(false);
    tree->SetShowLinkOverlay(true);
    tree->SetPopupMenuMode(pmm_PopupMenu);
    tree->SetPopupMenu(nullptr);
}

void ShowInSourceViewer(QWidget *owner, const QString &caption, const QString &text) {
    if (!SrcViewForm) SrcViewForm = new TSrcViewForm(owner);
    SrcViewForm->ShowText(caption, text);
}

void ShowFileInSourceViewer(QWidget *owner, const QString &path) {
    if (path.isEmpty()) return;
    QByteArray bytes;
    if (!QFileInfo(path).isFile() || !ReadWholeFile(path, bytes)) {
        ShowMessage(QStringLiteral("Файл \"") + path + QStringLiteral("\" не найден!"));
        return;
    }
    ShowInSourceViewer(owner, QStringLiteral("Источник - ") + path, DecodeDocument(bytes));
}

QWidget *ChoicePage(QWidget *owner, const QString &title, const QStringList &choices, QButtonGroup *&group) {
    auto *page = Named(new QWidget, QStringLiteral("WhatMake"));
    auto *box = Named(new QGroupBox(title, page), QStringLiteral("WhatGrp"));
    group = new QButtonGroup(owner);
    auto *lay = new QVBoxLayout(box);
    for (int i = 0; i < choices.size(); ++i) {
        auto *r = Named(new QRadioButton(choices[i], box), QStringLiteral("WhatR%1").arg(i));
        group->addButton(r, i);
        lay->addWidget(r);
    }
    group->button(0)->setChecked(true);
    (new QVBoxLayout(page))->addWidget(box);
    return page;
}

void SetWizardStep(QPushButton *next, QPushButton *back, QPushButton *preview, const QString &nextText, bool later) {
    next->setText(nextText);
    back->setEnabled(later);
    preview->setEnabled(later);
}
