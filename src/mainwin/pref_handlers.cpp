// The preferences pages that edit lists: the colours of the ten languages,
// the package list, the commands of a package, the file types, and the
// choice of the users INI.
#include "mainwin/MyEdit.h"
#include "mainwin/main.h"
#include "mainwin/pref.h"
#include "mainwin/pref_colorbox.h"
#include "model/znclasses.h"
#include "platform/FileIO.h"
#include "platform/Prompt.h"
#include "utilities/IniLang.h"
#include "utilities/qorStr.h"
#include "utilities/sysprocs.h"
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// The languages of the colours page, in the order of the file types.
const char *const kLanguages[] = {"HTML", "CSS",  "JavaScript", "VBScript", "PHP",
                                  "Perl", "Java", "SQL",        "C++",      "Pascal"};

}   // namespace

// ------------------------------------------------------------- colours

void TPrefForm::EnumerateHl() {
    const QSignalBlocker block(LangList);
    LangList->clear();
    for (const char *name : kLanguages) LangList->addItem(QString::fromLatin1(name));
}

TFontOpts *TPrefForm::CurStyleSet() {
    return work_.WorkUser ? work_.WorkUser->EditorOpt.Language(LangList->currentRow()) : nullptr;
}

TFontOpt *TPrefForm::CurStyle() {
    TFontOpts *set = CurStyleSet();
    return set ? set->Style(AttrList->currentRow()) : nullptr;
}

void TPrefForm::LangListClick() {
    const TFontOpts *set = CurStyleSet();
    {
        const QSignalBlocker block(AttrList);
        AttrList->clear();
        for (int k = 0; set && k < set->Count && k < tkKindCount; ++k) AttrList->addItem(set->Style(k)->Name);
    }
    CustSampleEd->SetFileType(LangList->currentRow());
    CustSampleEd->setReadOnly(false);
    CustSampleEd->setText(set ? set->Sample : QString());
    CustSampleEd->setReadOnly(true);
    AttrList->setCurrentRow(AttrList->count() > 0 ? 0 : -1);
    AttrListClick();
}

void TPrefForm::AttrListClick() { ShowCurStyle(); }

void TPrefForm::ShowCurStyle() {
    const TFontOpt *style = CurStyle();
    const bool wasFilling = filling_;
    filling_ = true;
    FontStyleBox->setCurrentIndex(style ? FontStyleIndex(style->BOLD, style->ITALIC) : 0);
    BgColorBox->SetValue(style ? style->BGC : clNoColor);
    FgColorBox->SetValue(style ? style->FGC : clNoColor);
    filling_ = wasFilling;
    for (QWidget *w :
         {static_cast<QWidget *>(FontStyleBox), static_cast<QWidget *>(BgColorBox), static_cast<QWidget *>(FgColorBox)})
        w->setEnabled(style != nullptr);
}

void TPrefForm::ChangeAttr() {
    if (filling_) return;
    TFontOpt *style = CurStyle();
    if (!style) return;
    FontStyleFromIndex(FontStyleBox->currentIndex(), style->BOLD, style->ITALIC);
    style->BGC = BgColorBox->Value();
    style->FGC = FgColorBox->Value();
    RestyleSamples();
}

// ------------------------------------------------------------- packages

TAllCmd &TPrefForm::Packages() {
    if (AllCmd) return *AllCmd;
    if (!ownCmds_) LoadOwnPackages();
    return *ownCmds_;
}

void TPrefForm::LoadOwnPackages() {
    // The palette's list and commands, read the way the palette reads them.
    ownCmds_ = std::make_unique<TAllCmd>();
    ownCmds_->LoadPackList();
    for (int i = 0; i < ownCmds_->PackCount; ++i)
        if (ownCmds_->IsPackInUse(i)) ownCmds_->LoadPackage(ownCmds_->GetPackFileName(i));
}

namespace {
// A package's name as the palette shows it.
QString PackageShownName(const TAllCmd &cmds, int i) {
    return LangText(QStringLiteral("Packages"), cmds.GetPackName(i), cmds.GetPackName(i));
}
}   // namespace

void TPrefForm::EnumeratePK() {
    if (!AllCmd) LoadOwnPackages();
    const TAllCmd &cmds = Packages();
    {
        const bool wasFilling = filling_;
        filling_ = true;
        const QSignalBlocker block(PackChkBox);
        PackChkBox->clear();
        for (int i = 0; i < cmds.PackCount; ++i) {
            auto *item = new QListWidgetItem(PackageShownName(cmds, i), PackChkBox);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(cmds.IsPackInUse(i) ? Qt::Checked : Qt::Unchecked);
        }
        filling_ = wasFilling;
    }
    PackChkBoxClick();
    RefreshPackList();
}

void TPrefForm::PackChkBoxClick() {
    const int i = PackChkBox->currentRow();
    TAllCmd &cmds = Packages();
    if (i < 0 || i >= cmds.PackCount) {
        PackDescrMemo->clear();
        PackFileNameEd->clear();
        return;
    }
    const bool inUse = PackChkBox->item(i)->checkState() == Qt::Checked;
    if (!filling_ && inUse != cmds.IsPackInUse(i)) {
        cmds.SetPackInUse(i, inUse);
        PackagesChanged = true;
    }
    PackDescrMemo->setPlainText(cmds.GetPackInfo(i));
    PackFileNameEd->setText(PackageFilePath(cmds, i));
}

void TPrefForm::AddPkBtnClick() {
    FileDialogOptions o;
    o.title = QStringLiteral("Выберите файл с коллекцией");
    o.filter = QStringLiteral("ZLT3 коллекции (*.tlx)|*.tlx");
    o.folder = PackagesFolder();
    const QStringList files = Prompt().OpenFiles(o);
    if (files.isEmpty()) return;
    TAllCmd &cmds = Packages();
    const int i = AddPackageFile(cmds, files.first());
    if (i < 0) return;
    {
        const QSignalBlocker block(PackChkBox);
        auto *item = new QListWidgetItem(PackageShownName(cmds, i), PackChkBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    PackChkBox->setCurrentRow(i);
    RefreshPackList();
    PackagesChanged = true;
}

void TPrefForm::RemovePkBtnClick() {
    const int i = PackChkBox->currentRow();
    TAllCmd &cmds = Packages();
    if (i < 0 || i >= cmds.PackCount) return;
    if (Prompt().Message(QStringLiteral("Удалить коллекцию \"") + cmds.GetPackName(i) + QStringLiteral("\"") +
                             QStringLiteral("\n") + QStringLiteral("из данного списка") + QStringLiteral("?"),
                         QString(), MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
        return;
    cmds.DeletePack(i);
    {
        const QSignalBlocker block(PackChkBox);
        delete PackChkBox->takeItem(i);
    }
    PackChkBoxClick();
    RefreshPackList();
    PackagesChanged = true;
}

void TPrefForm::EditPkBtnClick() { RunProgram(SdkPath, PackFileNameEd->text()); }

void TPrefForm::NewPkBtnClick() { RunProgram(SdkPath, QStringLiteral("-new")); }

// ------------------------------------------------------------- commands

void TPrefForm::RefreshPackList() {
    {
        const QSignalBlocker block(PackListBox);
        PackListBox->clear();
        for (int i = 0; i < PackChkBox->count(); ++i) PackListBox->addItem(PackChkBox->item(i)->text());
        PackListBox->setCurrentRow(PackListBox->count() > 0 ? 0 : -1);
    }
    PackListBoxClick();
}

void TPrefForm::PackListBoxClick() {
    {
        const QSignalBlocker block(CompsList);
        CompsList->clear();
        CmdIndex.clear();
        // The lists hold the packages in the package list's order.
        const TAllCmd &cmds = Packages();
        if (const int pack = PackListBox->currentRow(); pack >= 0 && pack < cmds.PackCount) {
            for (int index : CommandsOfPackage(cmds, cmds.GetPackName(pack))) {
                CompsList->addItem(WithoutMnemonic(cmds.Command(index)->ShortName));
                CmdIndex.append(QString::number(index));
            }
        }
        CompsList->setCurrentRow(CompsList->count() > 0 ? 0 : -1);
    }
    CompsListClick();
}

void TPrefForm::CompsListClick() {
    const int row = CompsList->currentRow();
    const TMyCmd *cmd = row >= 0 && row < CmdIndex.size() ? Packages().Command(CmdIndex.at(row).toInt()) : nullptr;
    HotKeyEd->setKeySequence(cmd ? cmd->HotKey : QKeySequence());
    ShortNameEd->setText(cmd ? cmd->ShortName : QString());
    LongNameEd->setText(cmd ? cmd->LongName : QString());
    MacroMemo->setPlainText(cmd ? cmd->Marco : QString());
    CompModBtn->setEnabled(cmd != nullptr);
}

void TPrefForm::CompModBtnClick() {
    const int row = CompsList->currentRow();
    if (row < 0 || row >= CmdIndex.size()) return;
    TAllCmd &cmds = Packages();
    const int index = CmdIndex.at(row).toInt();
    const TMyCmd *cmd = cmds.Command(index);
    if (!cmd) return;
    // The first chord: a package keeps one key per command.
    const QKeySequence keys = HotKeyEd->keySequence();
    const QKeySequence hotKey = keys.isEmpty() ? QKeySequence() : QKeySequence(keys[0]);
    const WriteFailureLog log;
    if (!SaveCommandEdit(cmds, index, ShortNameEd->text(), LongNameEd->text(), hotKey, MacroMemo->toPlainText()))
        ShowError(SaveErrorMessage(cmd->PackFile, log.Of(cmd->PackFile)));
    CompsList->item(row)->setText(WithoutMnemonic(cmd->ShortName));
    PackagesChanged = true;
}

// ------------------------------------------------------------- file types

void TPrefForm::FileTypesListClick() {
    work_.Files.SelectType(FileTypesList->currentRow());
    FillFileExtList(0);
}

void TPrefForm::FillFileExtList(int select) {
    {
        const QSignalBlocker block(FileExtList);
        FileExtList->clear();
        for (const TFileExt &e : work_.Files.Shown) FileExtList->addItem(e.Ext);
        FileExtList->setCurrentRow(select >= 0 && select < FileExtList->count() ? select : -1);
    }
    FileExtListClick();
}

void TPrefForm::FileExtListClick() {
    const int j = FileExtList->currentRow();
    const TFileExt *e = j >= 0 && j < work_.Files.Shown.size() ? &work_.Files.Shown.at(j) : nullptr;
    DefExtChk->setChecked(e && e->Opt.DefExt);
    DefAppChk->setChecked(e && e->Opt.DefApp);
    AddMenuChk->setChecked(e && e->Opt.AddMenu);
    ExtContentEd->setText(e ? e->Opt.Mime : QString());
    ExtEd->setText(e ? e->Ext : QString());
}

void TPrefForm::AddExtBtnClick() {
    if (work_.Files.TypeIndex < 0) return;
    FillFileExtList(work_.Files.AddPlaceholder());
    ExtEd->setFocus();
}

void TPrefForm::ExtModBtnClick() {
    const int j = FileExtList->currentRow();
    TFileExtOpt opt;
    opt.DefExt = DefExtChk->isChecked();
    opt.DefApp = DefAppChk->isChecked();
    opt.AddMenu = AddMenuChk->isChecked();
    opt.Mime = ExtContentEd->text();
    QString error;
    if (!work_.Files.Modify(j, ExtEd->text(), opt, &error)) {
        if (!error.isEmpty()) ShowError(error);
        return;
    }
    FillFileExtList(j);
}

void TPrefForm::DelExtBtnClick() {
    if (!work_.Files.Delete(FileExtList->currentRow())) return;
    FillFileExtList(0);
}

// ------------------------------------------------------------- users INI

void TPrefForm::ConfFileNameEdAfterDialog(const QString &fileName) {
    const QString chosen = UsersIniFromField(fileName);
    if (chosen.isEmpty()) return;
    if (FileIdentity(chosen) == FileIdentity(work_.WorkOwner.IniFile)) {
        ConfFileNameEd->setText(chosen);
        return;
    }
    switch (Prompt().Message(QStringLiteral("Сохранить текущие настройки в выбранный файл?"), QString(),
                             MsgIcon::Question, MsgButtons::YesNoCancel)) {
    case MsgResult::Yes:
        ConfFileNameEd->setText(chosen);
        work_.ProfileFollowsUsersIni = true;
        break;
    case MsgResult::No:
        ConfFileNameEd->setText(chosen);
        work_.ProfileFollowsUsersIni = false;
        break;
    default: ConfFileNameEd->setText(work_.WorkOwner.IniFile); break;
    }
}
