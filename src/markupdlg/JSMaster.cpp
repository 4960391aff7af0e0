// The JavaScript wizard.
#include "markupdlg/JSMaster.h"
#include "mainwin/DialogHost.h"
#include "model/znPclasses.h"
#include "model/znclasses.h"
#include "platform/AppPaths.h"
#include "platform/Codec.h"
#include "platform/FileIO.h"
#include "platform/Prompt.h"
#include "markupdlg/copy_core.h"
#include "projectdlg/formkit.h"
#include "utilities/IniLang.h"
#include "utilities/ui/LangApply.h"
#include "projectdlg/offerfile.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {
QCheckBox *Check(QWidget *p, const QString &name, const QString &caption) {
    return Named(new QCheckBox(caption, p), name);
}
QLineEdit *Edit(QWidget *p, const QString &name) { return Named(new QLineEdit(p), name); }

QStringList Lines(const QString &text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t.split(QLatin1Char('\n'));
}
}   // namespace

TJSMasterForm::TJSMasterForm(IDialogHost *host) : QDialog(HostWindow(host)), host_(host) {
    setObjectName(QStringLiteral("JSMasterForm"));
    setWindowTitle(QStringLiteral("JavaScript Builder"));
    setModal(true);
    Pages = new QStackedWidget(this);

    WhatMake = ChoicePage(this, QStringLiteral("Выберите, что будем делать"),
                          {QStringLiteral("Создать новую функцию"), QStringLiteral("Подключить внешний файл JS"),
                           QStringLiteral("Выбрать из шаблона")},
                          WhatGroup);

    // The function page
    ClassMake = Named(new QWidget, QStringLiteral("ClassMake"));
    auto *fn = new QGridLayout(ClassMake);
    FNameEd = Edit(ClassMake, QStringLiteral("FNameEd"));
    InValuesEd = Edit(ClassMake, QStringLiteral("InValuesEd"));
    VarEd = Edit(ClassMake, QStringLiteral("VarEd"));
    fn->addWidget(BuddyLabel(ClassMake, "FNameLbl", QStringLiteral("Имя функции"), FNameEd), 0, 0);
    fn->addWidget(FNameEd, 0, 1, 1, 4);
    fn->addWidget(BuddyLabel(ClassMake, "InValuesLbl", QStringLiteral("Принимаемые данные"), InValuesEd), 1, 0);
    fn->addWidget(InValuesEd, 1, 1, 1, 4);
    fn->addWidget(BuddyLabel(ClassMake, "VarLbl", QStringLiteral("Переменные (через  ; )"), VarEd), 2, 0);
    fn->addWidget(VarEd, 2, 1, 1, 4);
    InsLoopChk = Check(ClassMake, QStringLiteral("InsLoopChk"), QStringLiteral("Вставить цикл"));
    LoopTypeBox = Named(new QComboBox(ClassMake), QStringLiteral("LoopTypeBox"));
    LoopTypeBox->addItems({QStringLiteral("FOR"), QStringLiteral("DO...WHILE"), QStringLiteral("WHILE")});
    LoopTypeBox->setCurrentIndex(-1);
    LoopCondEd = Edit(ClassMake, QStringLiteral("LoopCondEd"));
    fn->addWidget(InsLoopChk, 3, 0);
    fn->addWidget(LoopTypeBox, 3, 1);
    fn->addWidget(LoopCondEd, 3, 2, 1, 3);
    const char *places[] = {"Begin", "Loop", "End"};
    const QString where[] = {QStringLiteral("В начале функции:  "), QStringLiteral("Внутри цикла:  "),
                             QStringLiteral("В конце функции:  ")};
    InsIFChk = Check(ClassMake, QStringLiteral("InsIFChk"), QStringLiteral("Вставить if"));
    fn->addWidget(InsIFChk, 4, 0);
    for (int i = 0; i < 3; ++i) {
        IfChk[i] = Check(ClassMake, QStringLiteral("InsIF%1Chk").arg(QLatin1String(places[i])),
                         where[i] + QStringLiteral("if"));
        IfEd[i] = Edit(ClassMake, QStringLiteral("InsIF%1Ed").arg(QLatin1String(places[i])));
        ElseChk[i] = Check(ClassMake, QStringLiteral("InsIFelseChk%1").arg(i + 1), QStringLiteral("else"));
        ElseEd[i] = Edit(ClassMake, QStringLiteral("InsIFelseEd%1").arg(i + 1));
        fn->addWidget(IfChk[i], 5 + i, 0);
        fn->addWidget(IfEd[i], 5 + i, 1, 1, 2);
        fn->addWidget(ElseChk[i], 5 + i, 3);
        fn->addWidget(ElseEd[i], 5 + i, 4);
    }
    InsSwChk = Check(ClassMake, QStringLiteral("InsSwChk"), QStringLiteral("Вставить switch"));
    fn->addWidget(InsSwChk, 8, 0);
    for (int i = 0; i < 3; ++i) {
        SwChk[i] = Check(ClassMake, QStringLiteral("InsSw%1Chk").arg(QLatin1String(places[i])),
                         where[i] + QStringLiteral("switch"));
        SwEd[i] = Edit(ClassMake, QStringLiteral("InsSw%1Ed").arg(QLatin1String(places[i])));
        SwSpn[i] = Named(new QSpinBox(ClassMake), QStringLiteral("InsSw%1Spn").arg(QLatin1String(places[i])));
        SwSpn[i]->setRange(1, 99);
        SwDefChk[i] = Check(ClassMake, QStringLiteral("InsSwDefChk%1").arg(i + 1), QStringLiteral("с default"));
        fn->addWidget(SwChk[i], 9 + i, 0);
        fn->addWidget(SwEd[i], 9 + i, 1, 1, 2);
        fn->addWidget(SwSpn[i], 9 + i, 3);
        fn->addWidget(SwDefChk[i], 9 + i, 4);
    }
    for (QCheckBox *c : {InsIFChk, InsSwChk}) connect(c, &QCheckBox::toggled, this, &TJSMasterForm::UpdateEnabled);
    for (int i = 0; i < 3; ++i)
        for (QCheckBox *c : {IfChk[i], ElseChk[i], SwChk[i]})
            connect(c, &QCheckBox::toggled, this, &TJSMasterForm::UpdateEnabled);

    // The file page
    ProcMake = Named(new QWidget, QStringLiteral("ProcMake"));
    JSFileEd = Edit(ProcMake, QStringLiteral("JSFileEd"));
    BrowseBtn = FormButton(ProcMake, "BrowseBtn", QStringLiteral("..."));
    CopyChk = Check(ProcMake, QStringLiteral("CopyChk"), QStringLiteral("Копировать файл"));
    CopyChk->setChecked(true);
    ViewSrcBtn = FormButton(ProcMake, "ViewSrcBtn", QStringLiteral("Просмотреть источник..."));
    auto *fileLay = new QGridLayout(ProcMake);
    fileLay->addWidget(JSFileEd, 0, 0);
    fileLay->addWidget(BrowseBtn, 0, 1);
    fileLay->addWidget(CopyChk, 1, 0, 1, 2);
    fileLay->addWidget(ViewSrcBtn, 2, 0, Qt::AlignLeft);
    fileLay->setRowStretch(3, 1);

    // The samples page
    Templates = Named(new QWidget, QStringLiteral("Templates"));
    auto *samplesGrp =
        Named(new QGroupBox(QStringLiteral("Встроенные примеры"), Templates), QStringLiteral("SamplesGrp"));
    SamplesList = Named(new QListWidget(samplesGrp), QStringLiteral("SamplesList"));
    DescrBox = Named(new QPlainTextEdit(samplesGrp), QStringLiteral("DescrBox"));
    DescrBox->setReadOnly(true);
    PreloadMemo = Named(new QPlainTextEdit(this), QStringLiteral("PreloadMemo"));
    Memo1 = Named(new QPlainTextEdit(this), QStringLiteral("Memo1"));
    PreloadMemo->hide();
    Memo1->hide();
    auto *samplesLay = new QHBoxLayout(samplesGrp);
    samplesLay->addWidget(SamplesList, 1);
    samplesLay->addWidget(DescrBox, 2);
    (new QVBoxLayout(Templates))->addWidget(samplesGrp);
    connect(SamplesList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        QString description;
        if (item && LoadSample(item->data(Qt::UserRole).toString(), description)) DescrBox->setPlainText(description);
    });

    for (QWidget *p : {WhatMake, ClassMake, ProcMake, Templates}) Pages->addWidget(p);
    CancelBtn = FormButton(this, "CancelBtn", QStringLiteral("&Отмена"));
    HelpBtn = FormButton(this, "HelpBtn", QStringLiteral("&Справка"));
    BackBtn = FormButton(this, "BackBtn", QStringLiteral("< &Назад"));
    NextBtn = FormButton(this, "NextBtn", QStringLiteral("&Далее >"));
    PreviewBtn = FormButton(this, "PreviewBtn", QStringLiteral("&Просмотр"));
    NextBtn->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Pages, 1);
    auto *buttons = ButtonRow({BackBtn, NextBtn, CancelBtn, HelpBtn});
    buttons->insertWidget(0, PreviewBtn);
    layout->addLayout(buttons);

    connect(NextBtn, &QPushButton::clicked, this, &TJSMasterForm::NextClick);
    connect(BackBtn, &QPushButton::clicked, this, &TJSMasterForm::BackClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ConnectHelp(HelpBtn, [] { return 50; });
    connect(PreviewBtn, &QPushButton::clicked, this, [this] {
        const QWidget *page = Pages->currentWidget();
        const bool built = page == ClassMake  ? BuildFunctionBody()
                           : page == ProcMake ? BuildScriptLink(false)
                                              : page == Templates && BuildSamples();
        if (built) ShowInSourceViewer(parentWidget(), QStringLiteral("Источник - JS Builder"), Memo1->toPlainText());
    });
    connect(BrowseBtn, &QPushButton::clicked, this, [this] {
        FileDialogOptions o;
        o.title = QStringLiteral("Выберите файл, содержащий код JavaScript");
        o.filter = QStringLiteral("Файлы JavaScript|*.js|Все файлы|*.*");
        const QStringList files = Prompt().OpenFiles(o);
        if (files.isEmpty()) return;
        JSFileEd->setText(files.first());
        JSFileEd->setText(ChosenFileText(host_, this, files.first()));
    });
    connect(ViewSrcBtn, &QPushButton::clicked, this, [this] {
        const QString path = JSFileEd->text();
        if (path.isEmpty() || !QFileInfo(path).isFile()) ShowMessage(QStringLiteral("Файл не найден"));
        else ShowFileInSourceViewer(parentWidget(), path);
    });
    BackClick();
    UpdateEnabled();
}

void TJSMasterForm::showEvent(QShowEvent *event) {
    // The window title in the language file's words, as every dialog's.
    if (LangIni) ApplyLanguage({this}, LangIni.get());
    Pages->setCurrentWidget(WhatMake);
    const bool projectItem = host_ && host_->DocumentItem();
    CopyChk->setVisible(!projectItem);
    ViewSrcBtn->setVisible(!projectItem);
    ListSamples();
    QDialog::showEvent(event);
}

void TJSMasterForm::UpdateEnabled() {
    for (int i = 0; i < 3; ++i) {
        IfChk[i]->setEnabled(InsIFChk->isChecked());
        IfEd[i]->setEnabled(InsIFChk->isChecked() && IfChk[i]->isChecked());
        ElseChk[i]->setEnabled(InsIFChk->isChecked() && IfChk[i]->isChecked());
        ElseEd[i]->setEnabled(ElseChk[i]->isEnabled() && ElseChk[i]->isChecked());
        SwChk[i]->setEnabled(InsSwChk->isChecked());
        SwEd[i]->setEnabled(InsSwChk->isChecked() && SwChk[i]->isChecked());
        SwDefChk[i]->setEnabled(InsSwChk->isChecked() && SwChk[i]->isChecked());
    }
}

void TJSMasterForm::ListSamples() {
    SamplesList->clear();
    const QString folder =
        AppDir() + QStringLiteral("templates/") +
        (AppOwner && AppOwner->FilesOpt.Type(2) ? AppOwner->FilesOpt.Type(2)->Name : QStringLiteral("JavaScript"));
    const QDir dir(folder);
    if (!dir.exists()) {
        ShowError(
            QStringLiteral("Ошибка при попытке доступа к шаблонам.\nВозможно, программа установлена не полностью."));
        return;
    }
    for (const QFileInfo &fi : dir.entryInfoList({QStringLiteral("*.js")}, QDir::Files, QDir::Name)) {
        auto *item = new QListWidgetItem(fi.completeBaseName(), SamplesList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, fi.absoluteFilePath());
    }
}

bool TJSMasterForm::LoadSample(const QString &path, QString &description) {
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes)) {
        ShowError(QStringLiteral("Не удалось прочитать файл ") + path);
        return false;
    }
    QStringList lines = Lines(DecodeDocument(bytes));
    // A sample without a header is described by its file name, all its text code.
    if (!ReadSampleHeader(lines, description)) description = QFileInfo(path).fileName();
    PreloadMemo->setPlainText(lines.join(QLatin1Char('\n')));
    return true;
}

TJSFunctionInput TJSMasterForm::FunctionInput() const {
    TJSFunctionInput in;
    in.Vars = VarEd->text();
    in.Loop = InsLoopChk->isChecked();
    in.LoopType = LoopTypeBox->currentIndex();
    in.LoopCondition = LoopCondEd->text();
    in.Ifs = InsIFChk->isChecked();
    in.Switches = InsSwChk->isChecked();
    for (int i = 0; i < 3; ++i) {
        in.If[i] = {IfChk[i]->isEnabled() && IfChk[i]->isChecked(), IfEd[i]->text(),
                    ElseChk[i]->isEnabled() && ElseChk[i]->isChecked(), ElseEd[i]->text()};
        in.Switch[i] = {SwChk[i]->isEnabled() && SwChk[i]->isChecked(), SwEd[i]->text(), SwSpn[i]->value(),
                        SwDefChk[i]->isEnabled() && SwDefChk[i]->isChecked()};
    }
    return in;
}

bool TJSMasterForm::BuildFunctionBody() {
    QString body;
    if (!::BuildFunctionBody(FunctionInput(), body)) return false;
    Memo1->setPlainText(body);
    return true;
}

bool TJSMasterForm::BuildScriptLink(bool doCopy) {
    const QString path = JSFileEd->text();
    QString reference = path;
    if (!CopyChk->isHidden()) {
        if (!QFileInfo(path).isFile()) {
            ShowError(QStringLiteral("Файл ") + path + QStringLiteral(" не найден!"));
            return false;
        }
        const QString doc = host_ ? host_->DocumentFileName() : QString();
        // "Copy file" puts the script beside the page (on Finish only), which
        // then refers to it by its name; an unsaved page keeps the file URL.
        const bool copy = CopyChk->isChecked() && !doc.isEmpty();
        if (doCopy && copy) {
            QString target;
            if (!CopyUsable(CopyBesideDocument(path, doc, target))) return false;
        }
        reference = copy ? QFileInfo(path).fileName() : LocalFileURL(path);
    }
    Memo1->setPlainText(ScriptElement(reference));
    return true;
}

bool TJSMasterForm::BuildSamples() {
    QString all;
    bool any = false;
    for (int i = 0; i < SamplesList->count(); ++i) {
        const QListWidgetItem *item = SamplesList->item(i);
        if (item->checkState() != Qt::Checked) continue;
        QString description;
        if (!LoadSample(item->data(Qt::UserRole).toString(), description)) continue;
        all += QLatin1Char('\n') + PreloadMemo->toPlainText();
        any = true;
    }
    Memo1->setPlainText(all);
    return any;
}

void TJSMasterForm::NextClick() {
    if (Pages->currentWidget() == WhatMake) {
        Pages->setCurrentIndex(WhatGroup->checkedId() + 1);
        SetWizardStep(NextBtn, BackBtn, PreviewBtn, QStringLiteral("&Готово"), true);
        return;
    }
    Finish();
}

void TJSMasterForm::BackClick() {
    Pages->setCurrentWidget(WhatMake);
    SetWizardStep(NextBtn, BackBtn, PreviewBtn, QStringLiteral("&Далее >"), false);
}

void TJSMasterForm::AppendToSelection(const QString &text) {
    if (host_ && host_->HasDocument()) host_->ReplaceSelection(host_->SelectedText() + text);
}

void TJSMasterForm::Finish() {
    QWidget *page = Pages->currentWidget();
    if (page == ClassMake) {
        if (!BuildFunctionBody()) {
            ShowMessage(QStringLiteral("Неверно введены параметры!"));
            return;
        }
        if (FNameEd->text().isEmpty()) {
            if (AskYesNo(QStringLiteral("Имя функции не указано.\nВсавить только операторы?")) != MsgResult::Yes)
                return;
            AppendToSelection(Memo1->toPlainText());
        } else {
            AppendToSelection(FunctionText(FNameEd->text(), InValuesEd->text(), Memo1->toPlainText()));
        }
        accept();
    } else if (page == ProcMake) {
        if (!BuildScriptLink(true)) {
            ShowMessage(QStringLiteral("Ошибка!"));
            return;
        }
        if (host_) host_->InsertTag(QString(), Memo1->toPlainText(), 2, 0, true);
        accept();
    } else if (page == Templates) {
        if (!BuildSamples()) {
            ShowMessage(QStringLiteral("Ни один из пунктов не выбран!"));
            return;
        }
        AppendToSelection(Memo1->toPlainText());
        accept();
    }
}
