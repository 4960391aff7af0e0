// The project-properties dialog.
#include "projectdlg/projprop.h"
#include "mainwin/DialogHost.h"
#include "model/ProjectHost.h"
#include "platform/AppPaths.h"
#include "platform/FileIO.h"
#include "platform/Launch.h"
#include "platform/Prompt.h"
#include "utilities/IniLang.h"
#include "utilities/ui/LangApply.h"
#include "projectdlg/addfile_core.h"
#include "projectdlg/ftpsetup.h"
#include "projectdlg/projprop_core.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TProjPropForm::TProjPropForm(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ProjPropForm"));
    setWindowTitle(QStringLiteral("Project Default Properties"));

    ProjNameEd = Named(new QLineEdit(this), "ProjNameEd");
    ProjNameLbl = Named(new QLabel(QStringLiteral("Project name:"), this), "ProjNameLbl");
    ProjNameLbl->setBuddy(ProjNameEd);
    WWWEd = Named(new QLineEdit(this), "WWWEd");
    WWWLbl = Named(new QLabel(QStringLiteral("Web address:"), this), "WWWLbl");
    WWWLbl->setBuddy(WWWEd);
    FTPBtn = Named(new QPushButton(QStringLiteral("..."), this), "FTPBtn");
    BuildPageDefaultBoxes(this,
                          {QStringLiteral("ISO-8859-1"), QStringLiteral("ISO-8859-2"), QStringLiteral("ISO-8859-4"),
                           QStringLiteral("ISO-8859-5"), QStringLiteral("Windows-1250"), QStringLiteral("Windows-1251"),
                           QStringLiteral("Windows-1252"), QStringLiteral("Windows-1257"), QStringLiteral("KOI8-R")});
    KeyChk->setText(QStringLiteral("Insert keywords:"));
    DescrChk->setText(QStringLiteral("Insert description:"));
    for (TFileNameEdit *edit : {ToHeadFnEd, ToBodyFnEd}) edit->Filter = QStringLiteral("All files (*.*)|*.*");
    OkBtn = Named(new QPushButton(QStringLiteral("&Ok"), this), "OkBtn");
    OkBtn->setDefault(true);
    CancelBtn = Named(new QPushButton(QStringLiteral("&Cancel"), this), "CancelBtn");
    ApplyBtn = Named(new QPushButton(QStringLiteral("&Apply to All"), this), "ApplyBtn");
    HelpBtn = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBtn");

    auto *grid = new QGridLayout;
    grid->addWidget(ProjNameLbl, 0, 0);
    grid->addWidget(ProjNameEd, 0, 1, 1, 2);
    grid->addWidget(WWWLbl, 1, 0);
    grid->addWidget(WWWEd, 1, 1);
    grid->addWidget(FTPBtn, 1, 2);
    grid->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(HelpBtn);
    buttons->addStretch(1);
    for (QPushButton *b : {ApplyBtn, OkBtn, CancelBtn}) buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(SearchBox);
    layout->addWidget(InsertBox);
    layout->addWidget(LocalBox);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(FTPBtn, &QPushButton::clicked, this, &TProjPropForm::FTPBtnClick);
    connect(ToHeadFnEd, &TFileNameEdit::AfterDialog, this, &TProjPropForm::ToHeadFnEdAfterDialog);
    connect(ToBodyFnEd, &TFileNameEdit::AfterDialog, this, &TProjPropForm::ToBodyFnEdAfterDialog);
    connect(OkBtn, &QPushButton::clicked, this, &TProjPropForm::OkBtnClick);
    connect(ApplyBtn, &QPushButton::clicked, this, &TProjPropForm::ApplyBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TProjPropForm::CancelBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TProjPropForm::HelpBtnClick);
    FormCreate();
}

void TProjPropForm::FormCreate() {
    if (!CurProject) return;
    const TProjPropValues v = ReadProjProp(*CurProject);
    FTPCopy = v.FTP;
    ProjNameEd->setText(v.Alias);
    WWWEd->setText(v.Url);
    WWWEd->setEnabled(v.UrlEnabled);
    KeyChk->setChecked(v.KeyChk);
    KeyEd->setText(v.Keywords);
    DescrChk->setChecked(v.DescrChk);
    DescrEd->setText(v.Description);
    ToHeadChk->setChecked(v.HeadChk);
    ToHeadFnEd->setText(v.HeadFile);
    ToBodyChk->setChecked(v.BodyChk);
    ToBodyFnEd->setText(v.BodyFile);
    // The insert files live in the template root's folder.
    if (const TProjectRoot *tmpl = CurProject->GetRoot(CurProject->TemplateRootId))
        for (TFileNameEdit *edit : {ToHeadFnEd, ToBodyFnEd}) edit->InitialDir = tmpl->FullFolder;
    SetBoxValue(LangBox, v.Language);
    CharsetNameBox->setCurrentText(v.CharsetName);
    AddCharsetChk->setChecked(v.AddCharsetChk);
    (v.CharsetOnCreate ? CharsetOnCreateR : CharsetOnFtpR)->setChecked(true);
    ConvertOnFtpChk->setChecked(v.ConvertOnFtp);
}

void TProjPropForm::showEvent(QShowEvent *event) {
    FormShow();
    QDialog::showEvent(event);
}

void TProjPropForm::FormShow() {
    if (LangIni) ApplyLanguage({this}, LangIni.get());
}

void TProjPropForm::FTPBtnClick() { EditFtpSettings(this, FTPCopy); }

void TProjPropForm::ToHeadFnEdAfterDialog(bool accepted) {
    if (accepted) ToHeadChk->setChecked(true);
}

void TProjPropForm::ToBodyFnEdAfterDialog(bool accepted) {
    if (accepted) ToBodyChk->setChecked(true);
}

void TProjPropForm::OkBtnClick() {
    SaveToProject();
    accept();
}

void TProjPropForm::ApplyBtnClick() {
    if (AskYesCancel(QStringLiteral("Применить изменения ко всем корням проекта?")) != MsgResult::Yes) return;
    SaveToProject();
    if (CurProject) ApplyToAllRoots(*CurProject);
    accept();
}

void TProjPropForm::CancelBtnClick() { reject(); }

void TProjPropForm::HelpBtnClick() { ShowHelpContext(AppDir() + QStringLiteral("help/"), 33); }

void TProjPropForm::SaveToProject() {
    if (!CurProject) return;
    TProject &p = *CurProject;
    const QString before = p.BuildFileText(QString());
    TProjPropValues v;
    v.Alias = ProjNameEd->text();
    v.Url = WWWEd->text();
    v.UrlEnabled = WWWEd->isEnabled();
    v.KeyChk = KeyChk->isChecked();
    v.Keywords = KeyEd->text();
    v.DescrChk = DescrChk->isChecked();
    v.Description = DescrEd->text();
    v.Language = BoxValue(LangBox);
    v.CharsetName = CharsetNameBox->currentText();
    v.AddCharsetChk = AddCharsetChk->isChecked();
    v.CharsetOnCreate = CharsetOnCreateR->isChecked();
    v.ConvertOnFtp = ConvertOnFtpChk->isChecked();
    v.FTP = FTPCopy;
    WriteProjProp(p, v);
    SaveInsertFile(ToHeadChk->isChecked(), ToHeadFnEd->text(), p.Decoration.HeadIns);
    SaveInsertFile(ToBodyChk->isChecked(), ToBodyFnEd->text(), p.Decoration.BodyIns);
    if (p.BuildFileText(QString()) != before) p.Modified = true;
}

void TProjPropForm::SaveInsertFile(bool checked, const QString &text, QString &insertName) {
    const TInsertPlan plan = PlanInsertFile(*CurProject, checked, text, insertName);
    switch (plan.kind) {
    case TInsertPlan::Keep: return;
    case TInsertPlan::Clear: insertName.clear(); return;
    case TInsertPlan::UseItem: insertName = plan.Name; return;
    case TInsertPlan::BadName: ShowError(QStringLiteral("Имя файла неверно")); return;
    case TInsertPlan::AddItem: break;
    }
    TProjectRoot *tmpl = CurProject->GetRoot(CurProject->TemplateRootId);
    if (CurProject->CountAllUnits() >= MaxProjectUnits) {
        ShowError(TooManyUnitsMessage());
        return;
    }
    const WriteFailureLog log;
    const TPlaceResult placed = PlaceItemFile(plan.Source, plan.Target);
    if (placed == TPlaceResult::Failed)
        ShowError(WithReason(QStringLiteral("Ошибка при копировании файла ") + plan.Source,
                             WriteFailureText(log.Of(plan.Target))));
    if (!IsPlaced(placed)) return;
    auto unit = std::make_unique<TUnit>();
    unit->Name = plan.Name;
    unit->FilePath = plan.Target;
    unit->UnitType.TypeIndex = 0;
    unit->ModifiedTime = Now();
    try {
        if (!CurProject->AddUnit(unit, tmpl)) return;
    } catch (const ETooManyUnits &) {
        return;
    }
    insertName = plan.Name;
}

void LaunchProjectProperties(IDialogHost &host, const QString &) {
    if (!CurProject) {
        ShowMessage(QStringLiteral("В настоящий момент вы работаете не с проектом!"));
        return;
    }
    TProjPropForm dialog(host.Window());
    dialog.exec();
}
