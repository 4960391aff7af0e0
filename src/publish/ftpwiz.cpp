#include "publish/ftpwiz.h"

#include "model/znPclasses.h"
#include "platform/AppPaths.h"
#include "platform/DateTime.h"
#include "platform/Launch.h"
#include "platform/Prompt.h"
#include "publish/PublishRun.h"
#include "publish/PublishRunner.h"
#include "publish/ftpwork.h"
#include "utilities/MakerSite.h"
#include "model/Users.h"
#include "utilities/FtpJob.h"
#include "utilities/GoToWeb.h"
#include "utilities/IniLang.h"
#include "utilities/ui/LangApply.h"
#include "projectdlg/ftpsetup.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QMenu>
#include <QTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QFontMetrics>
#include <QTreeWidget>

TFTPWizForm::TFTPWizForm(TProject &project, QWidget *parent) : QDialog(parent), Project(project) {
    setObjectName(QStringLiteral("FTPWizForm"));
    setWindowTitle(QStringLiteral("Publish the site"));
    resize(532, 385);
    const auto named = [](auto *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    const auto button = [this, named](const char *name, const char *text) {
        return named(new QPushButton(QString::fromLatin1(text), this), name);
    };
    const auto label = [this, named](const char *name, const char *text) {
        return named(new QLabel(QString::fromUtf8(text), this), name);
    };
    RootV = named(new QListWidget(this), "RootV");
    for (int r = 0; r < project.Num_Roots(); ++r) {
        TProjectRoot *root = project.GetRoot(r);
        if (!root || !root->Uploaded) continue;
        auto *item = new QListWidgetItem(root->RootAlias, RootV);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        RootOfRow << r;
    }
    SellAllRBtn = button("SellAllRBtn", "Select All");
    DeselAllRBtn = button("DeselAllRBtn", "Deselect All");
    // A push button with a menu leaves room for the menu's arrow beside its
    // text.
    SelectedBtn = button("SelectedBtn", "Selected");
    FTPPopUp = named(new QMenu(this), "FTPPopUp");
    Properties1 = named(FTPPopUp->addAction(QStringLiteral("Properties...")), "Properties1");
    Connect1 = named(FTPPopUp->addAction(QStringLiteral("Connect...")), "Connect1");
    Properties1->setToolTip(QStringLiteral("The FTP settings of the selected root"));
    Connect1->setToolTip(QStringLiteral("Open the selected root in the external FTP client"));
    SelectedBtn->setMenu(FTPPopUp);
    // What shows selected is what the commands act on.
    RootV->setSelectionMode(QAbstractItemView::SingleSelection);
    if (RootV->count() > 0) RootV->setCurrentRow(0);

    // The range: the last upload to now.
    const QDateTime from = DateTimeToQt(project.Last_FTP), to = DateTimeToQt(Now());
    FromDate = named(new QDateEdit(from.date(), this), "FromDate");
    FromTime = named(new QTimeEdit(from.time(), this), "FromTime");
    ToDate = named(new QDateEdit(to.date(), this), "ToDate");
    ToTime = named(new QTimeEdit(to.time(), this), "ToTime");
    for (QDateEdit *d : {FromDate, ToDate}) d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    for (QTimeEdit *t : {FromTime, ToTime}) t->setDisplayFormat(QStringLiteral("H:mm:ss"));
    ApplyTime = button("ApplyTime", "Apply roots/time");

    ListV = named(new QTreeWidget(this), "ListV");
    ListV->setRootIsDecorated(false);
    ListV->setHeaderLabels({QStringLiteral("File Path"), QStringLiteral("File Name"), QStringLiteral("File Size"),
                            QStringLiteral("Change Date"), QStringLiteral("Sened Date")});
    // The size and date columns hold a whole value (up to nine digits,
    // "dd.MM.yyyy H:mm:ss") and their caption.
    const QFontMetrics metrics(ListV->font());
    const auto fit = [&](int column, const QString &sample) {
        return 16 + std::max(metrics.horizontalAdvance(sample),
                             metrics.horizontalAdvance(ListV->headerItem()->text(column)));
    };
    const QString date = QStringLiteral("88.88.8888 88:88:88");
    const int widths[] = {148, 100, fit(2, QStringLiteral("888888888")), fit(3, date), fit(4, date)};
    for (int i = 0; i < 5; ++i) ListV->setColumnWidth(i, widths[i]);
    SelFilesChk = named(new QCheckBox(QStringLiteral("Enable to select"), this), "SelFilesChk");
    SelAllUBtn = button("SelAllUBtn", "Select All");
    DeselAllUBtn = button("DeselAllUBtn", "Deselect All");
    SelAllUBtn->setEnabled(false);
    DeselAllUBtn->setEnabled(false);
    FilesQtyLbl = label("FilesQtyLbl", "0000");
    FilesSzLbl = label("FilesSzLbl", "0000000 bytes");
    OkBtn = button("OkBtn", "&Send");
    OkBtn->setDefault(true);
    CancelBtn = button("CancelBtn", "&Cancel");
    HelpBtn = button("HelpBtn", "&Help");

    auto *grid = new QGridLayout(this);
    auto *roots = new QGridLayout;
    roots->addWidget(RootV, 0, 0, 1, 3);
    roots->addWidget(SellAllRBtn, 1, 0);
    roots->addWidget(DeselAllRBtn, 1, 1);
    roots->addWidget(SelectedBtn, 1, 2);
    grid->addLayout(roots, 0, 0);
    auto *range = new QGridLayout;
    range->addWidget(label("FromLbl", "Send files, changed  from"), 0, 0, 1, 3);
    range->addWidget(FromDate, 1, 1);
    range->addWidget(FromTime, 1, 2);
    range->addWidget(label("ToLbl", "to"), 2, 0, Qt::AlignRight);
    range->addWidget(ToDate, 2, 1);
    range->addWidget(ToTime, 2, 2);
    range->addWidget(ApplyTime, 3, 1, 1, 2);
    range->setRowStretch(4, 1);
    grid->addLayout(range, 0, 1);
    auto *fileButtons = new QHBoxLayout;
    fileButtons->addWidget(SelFilesChk);
    fileButtons->addWidget(SelAllUBtn);
    fileButtons->addWidget(DeselAllUBtn);
    fileButtons->addStretch();
    grid->addLayout(fileButtons, 1, 0, 1, 2);
    grid->addWidget(ListV, 2, 0, 1, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(label("QtyCap", "Files now in list:"));
    bottom->addWidget(FilesQtyLbl);
    bottom->addSpacing(12);
    bottom->addWidget(label("SzCap", "Total weight:"));
    bottom->addWidget(FilesSzLbl);
    bottom->addStretch();
    for (QPushButton *b : {OkBtn, CancelBtn, HelpBtn}) bottom->addWidget(b);
    grid->addLayout(bottom, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    RootV->setMaximumHeight(90);

    connect(ApplyTime, &QPushButton::clicked, this, &TFTPWizForm::ApplyTimeClick);
    connect(OkBtn, &QPushButton::clicked, this, &TFTPWizForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TFTPWizForm::reject);
    connect(HelpBtn, &QPushButton::clicked, this, &TFTPWizForm::HelpBtnClick);
    connect(Properties1, &QAction::triggered, this, &TFTPWizForm::Properties1Click);
    connect(Connect1, &QAction::triggered, this, &TFTPWizForm::Connect1Click);
    connect(RootV, &QListWidget::itemSelectionChanged, this, &TFTPWizForm::RootVSelectionChange);
    RootVSelectionChange();
    connect(ListV, &QTreeWidget::itemChanged, this, &TFTPWizForm::ListVChange);
    connect(SelFilesChk, &QCheckBox::clicked, this, &TFTPWizForm::SelFilesChkClick);
    const auto setRoots = [this](bool on) {
        for (int i = 0; i < RootV->count(); ++i) RootV->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    };
    const auto setFiles = [this](bool on) {
        for (int i = 0; i < ListV->topLevelItemCount(); ++i)
            ListV->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    };
    connect(SellAllRBtn, &QPushButton::clicked, this, [setRoots] { setRoots(true); });
    connect(DeselAllRBtn, &QPushButton::clicked, this, [setRoots] { setRoots(false); });
    connect(SelAllUBtn, &QPushButton::clicked, this, [setFiles] { setFiles(true); });
    connect(DeselAllUBtn, &QPushButton::clicked, this, [setFiles] { setFiles(false); });
    if (LangIni) ApplyLanguage({this}, LangIni.get());
}

TFTPWizForm::~TFTPWizForm() {
    delete Run;   // a run still going is stopped with its upload window
}

bool TFTPWizForm::IsRootChecked(int rootIndex) const {
    const int row = int(RootOfRow.indexOf(rootIndex));
    return row >= 0 && RootV->item(row)->checkState() == Qt::Checked;
}

TDateTime TFTPWizForm::RangeFrom() const { return DateTimeFromQt(QDateTime(FromDate->date(), FromTime->time())); }

TDateTime TFTPWizForm::RangeTo() const { return DateTimeFromQt(QDateTime(ToDate->date(), ToTime->time())); }

TProjectRoot *TFTPWizForm::SelectedRoot() const {
    const QList<QListWidgetItem *> selected = RootV->selectedItems();
    if (selected.isEmpty()) return nullptr;
    const int row = RootV->row(selected.first());
    return row >= 0 && row < RootOfRow.size() ? Project.GetRoot(RootOfRow[row]) : nullptr;
}

void TFTPWizForm::RootVSelectionChange() {
    const bool any = SelectedRoot() != nullptr;
    Properties1->setEnabled(any);
    Connect1->setEnabled(any);
}

void TFTPWizForm::Properties1Click() {
    TProjectRoot *root = SelectedRoot();
    if (!root || Busy) return;
    TFTPInfo settings = root->FTPInfo;
    if (EditFtpSettings(this, settings)) Project.EditRoot(*root, {.FTPInfo = settings});
}

void TFTPWizForm::Connect1Click() {
    TProjectRoot *root = SelectedRoot();
    if (!root) return;
    if (FtpClientPath.isEmpty() || !QFileInfo(FtpClientPath).isFile()) {
        if (AskYesNo(QStringLiteral("Внешний клиент FTP (QOR TQ FTP 1.1 или выше) не найден.\n"
                                    "Подключиться к сайту разрабтчика, чтобы скачать TQ FTP?")) == MsgResult::Yes) {
            TGoToWeb web;
            web.SetUrl(MakerURL());
            web.GoToURL();
        }
        return;
    }
    RunFtpClient(FtpClientPath, MakeFtpJobInfo(*root));
}

void TFTPWizForm::HelpBtnClick() { ShowHelpContext(AppDir() + QStringLiteral("help/"), 80); }

void TFTPWizForm::ApplyTimeClick() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ListV->setUpdatesEnabled(false);
    ListV->clear();
    const auto items = ListChangedFiles(
        Project, [this](int r) { return IsRootChecked(r); }, RangeFrom(), RangeTo());
    qint64 total = 0;
    for (TUnit *u : items) {
        TProjectRoot *root = Project.GetRoot(u->RootIndex);
        QString path = QLatin1Char('[') + (root ? root->RootAlias : QString()) + QLatin1Char(']');
        if (!u->Dir.isEmpty()) path += QLatin1Char('/') + u->Dir;
        if (!u->SubDir.isEmpty()) path += QLatin1Char('/') + u->SubDir;
        const qint64 size = QFileInfo(u->FilePath).size();
        total += size;
        const QString fmt = QStringLiteral("dd.MM.yyyy H:mm:ss");
        auto *row = new QTreeWidgetItem(
            ListV, {path, u->Name, QString::number(size), DateTimeToQt(u->ModifiedTime).toString(fmt),
                    u->UploadTime <= 0 ? QStringLiteral("?") : DateTimeToQt(u->UploadTime).toString(fmt)});
        row->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(u)));
        if (SelFilesChk->isChecked()) row->setCheckState(0, Qt::Checked);
    }
    ListV->sortItems(0, Qt::AscendingOrder);   // by caption, the file's folder
    ListV->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    FilesQtyLbl->setText(QString::number(items.size()));
    FilesSzLbl->setText(QString::number(total) + QStringLiteral(" bytes"));
}

void TFTPWizForm::ListVChange(QTreeWidgetItem *entry, int column) {
    const QVariant state = entry->data(0, Qt::CheckStateRole);
    if (column != 0 || !state.isValid()) return;
    if (auto *unit = reinterpret_cast<TUnit *>(entry->data(0, Qt::UserRole).value<quintptr>()))
        unit->Marked = state.toInt() == Qt::Checked;
}

void TFTPWizForm::SelFilesChkClick() {
    // The boxes show each item's Marked flag; hiding them keeps the choice.
    const bool on = SelFilesChk->isChecked();
    SelAllUBtn->setEnabled(on);
    DeselAllUBtn->setEnabled(on);
    for (int i = 0; i < ListV->topLevelItemCount(); ++i) {
        QTreeWidgetItem *entry = ListV->topLevelItem(i);
        const auto *unit = reinterpret_cast<const TUnit *>(entry->data(0, Qt::UserRole).value<quintptr>());
        const QSignalBlocker quiet(ListV);
        if (on) entry->setCheckState(0, unit && unit->Marked ? Qt::Checked : Qt::Unchecked);
        else entry->setData(0, Qt::CheckStateRole, QVariant());
    }
}

const char *const TFTPWizForm::UnsentCaption = "Не отправлены:\n";

void TFTPWizForm::OkBtnClick() {
    if (Busy) return;
    auto run = std::make_unique<TPublishRun>(
        Project, [this](int r) { return IsRootChecked(r); }, this);
    connect(run.get(), &TPublishRun::Finished, this, &TFTPWizForm::RunFinished);
    Run = run.get();
    Busy = true;
    OkBtn->setEnabled(false);
    StopRun = false;
    if (!run.release()->Start()) {   // another run goes on
        Run->deleteLater();
        Run = nullptr;
        Busy = false;
        OkBtn->setEnabled(true);
    }
}

void TFTPWizForm::RunFinished(TPublishResult result) {
    const QStringList unsent = Run->Unsent();
    Run->deleteLater();
    Run = nullptr;
    // The files the run could not send, each with the reason (also in the
    // message pane); they stay due.
    if (result != TPublishResult::Stopped && !unsent.isEmpty() && !StopRun)
        ShowError(QString::fromUtf8(UnsentCaption) + unsent.join(QLatin1Char('\n')));
    Busy = false;
    if (StopRun) {
        QDialog::reject();
        return;
    }
    if (result == TPublishResult::Stopped) {
        OkBtn->setEnabled(true);
        return;
    }
    ApplyTimeClick();
    OkBtn->setEnabled(true);
    if (AskYesNo(QStringLiteral("Работа завершена.\nЗакрыть окно мастера?")) != MsgResult::No) accept();
}

void TFTPWizForm::closeEvent(QCloseEvent *event) {
    if (Busy) {   // abort the transfer; the run closes the wizard when it has unwound
        event->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(event);
}

void TFTPWizForm::reject() {
    if (!Busy) {
        QDialog::reject();
        return;
    }
    StopRun = true;
    if (Run) Run->Stop();
}
