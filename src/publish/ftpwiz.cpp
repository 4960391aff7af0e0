#include "publish/ftpwiz.h"

#include "model/znPclasses.h"
#include "platform/DateTime.h"
#include "platform/Prompt.h"
#include "publish/PublishRun.h"
#include "publish/ftpwork.h"
#include "mainwin/about.h"
#include "model/Users.h"
#include "utilities/FtpJob.h"
#include "utilities/GoToWeb.h"
#include "utilities/IniLang.h"
#include "utilities/ui/LangApply.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

TFTPWizForm::TFTPWizForm(TProject &project, QWidget *parent) : QDialog(parent), Project(project)
{
    setObjectName(QStringLiteral("FTPWizForm"));
    setWindowTitle(QStringLiteral("Publish the site"));
    resize(532, 385);
    auto *grid = new QGridLayout(this);
    RootV = new QListWidget(this);
    RootV->setObjectName(QStringLiteral("RootV"));
    for (int r = 0; r < project.Num_Roots(); ++r) {
        TProjectRoot *root = project.GetRoot(r);
        if (!root || !root->Uploaded)
            continue;
        auto *item = new QListWidgetItem(root->RootAlias, RootV);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        RootOfRow << r;
    }
    FromDate = new QDateTimeEdit(DateTimeToQt(project.Last_FTP), this);
    FromDate->setObjectName(QStringLiteral("FromDate"));
    FromDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy H:mm:ss"));
    ToDate = new QDateTimeEdit(DateTimeToQt(Now()), this);
    ToDate->setObjectName(QStringLiteral("ToDate"));
    ToDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy H:mm:ss"));
    ApplyTime = new QPushButton(QStringLiteral("Apply"), this);
    ApplyTime->setObjectName(QStringLiteral("ApplyTime"));
    ListV = new QTreeWidget(this);
    ListV->setObjectName(QStringLiteral("ListV"));
    ListV->setRootIsDecorated(false);
    ListV->setHeaderLabels({QStringLiteral("File Path"), QStringLiteral("File Name"), QStringLiteral("File Size"),
                            QStringLiteral("Change Date"), QStringLiteral("Sent Date")});
    const int widths[] = {148, 100, 52, 105, 105};
    for (int i = 0; i < 5; ++i)
        ListV->setColumnWidth(i, widths[i]);
    FilesQtyLbl = new QLabel(QStringLiteral("0000"), this);
    FilesQtyLbl->setObjectName(QStringLiteral("FilesQtyLbl"));
    FilesSzLbl = new QLabel(QStringLiteral("0000000 bytes"), this);
    FilesSzLbl->setObjectName(QStringLiteral("FilesSzLbl"));
    OkBtn = new QPushButton(QStringLiteral("&Send"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    Connect1 = new QPushButton(QStringLiteral("FTP client"), this);
    Connect1->setObjectName(QStringLiteral("Connect1"));
    const auto button = [this](const char *name, const char *text) {
        auto *b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    SellAllRBtn = button("SellAllRBtn", "Select All");
    DeselAllRBtn = button("DeselAllRBtn", "Deselect All");
    SelAllUBtn = button("SelAllUBtn", "Select All");
    DeselAllUBtn = button("DeselAllUBtn", "Deselect All");
    SelFilesChk = new QCheckBox(QStringLiteral("Enable to select"), this);
    SelFilesChk->setObjectName(QStringLiteral("SelFilesChk"));
    SelAllUBtn->setEnabled(false);
    DeselAllUBtn->setEnabled(false);

    auto *dates = new QHBoxLayout;
    auto *fromLbl = new QLabel(QStringLiteral("From"), this);
    fromLbl->setObjectName(QStringLiteral("FromLbl"));
    auto *toLbl = new QLabel(QStringLiteral("To"), this);
    toLbl->setObjectName(QStringLiteral("ToLbl"));
    dates->addWidget(fromLbl);
    dates->addWidget(FromDate);
    dates->addWidget(toLbl);
    dates->addWidget(ToDate);
    dates->addWidget(ApplyTime);
    auto *rootButtons = new QHBoxLayout;
    rootButtons->addWidget(SellAllRBtn);
    rootButtons->addWidget(DeselAllRBtn);
    auto *fileButtons = new QHBoxLayout;
    fileButtons->addWidget(SelFilesChk);
    fileButtons->addWidget(SelAllUBtn);
    fileButtons->addWidget(DeselAllUBtn);
    fileButtons->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(FilesQtyLbl);
    bottom->addWidget(FilesSzLbl);
    bottom->addStretch();
    bottom->addWidget(OkBtn);
    bottom->addWidget(CancelBtn);
    grid->addWidget(RootV, 0, 0);
    auto *right = new QVBoxLayout;
    right->addLayout(dates);
    right->addWidget(Connect1, 0, Qt::AlignLeft);
    right->addLayout(rootButtons);
    right->addStretch();
    grid->addLayout(right, 0, 1);
    grid->addLayout(fileButtons, 1, 0, 1, 2);
    grid->addWidget(ListV, 2, 0, 1, 2);
    grid->addLayout(bottom, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    RootV->setMaximumWidth(150);
    RootV->setMaximumHeight(90);

    connect(ApplyTime, &QPushButton::clicked, this, &TFTPWizForm::ApplyTimeClick);
    connect(OkBtn, &QPushButton::clicked, this, &TFTPWizForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TFTPWizForm::reject);
    connect(Connect1, &QPushButton::clicked, this, &TFTPWizForm::Connect1Click);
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
    if (LangIni)
        ApplyLanguage({this}, LangIni.get());
}

bool TFTPWizForm::IsRootChecked(int rootIndex) const
{
    const int row = int(RootOfRow.indexOf(rootIndex));
    return row >= 0 && RootV->item(row)->checkState() == Qt::Checked;
}

void TFTPWizForm::Connect1Click()
{
    const int row = RootV->currentRow() >= 0 ? RootV->currentRow() : 0;
    TProjectRoot *root = row < RootOfRow.size() ? Project.GetRoot(RootOfRow[row]) : nullptr;
    if (!root)
        return;
    if (FtpClientPath.isEmpty() || !QFileInfo(FtpClientPath).isFile()) {
        if (AskYesNo(QStringLiteral("Внешний клиент FTP (QOR TQ FTP 1.1 или выше) не найден.\n"
                                    "Подключиться к сайту разрабтчика, чтобы скачать TQ FTP?"))
            == MsgResult::Yes) {
            TGoToWeb web;
            web.SetUrl(TAboutForm::MakerURL);
            web.GoToURL();
        }
        return;
    }
    RunFtpClient(FtpClientPath, MakeFtpJobInfo(*root));
}

void TFTPWizForm::ApplyTimeClick()
{
    ListV->clear();
    const auto items = ListChangedFiles(Project, [this](int r) { return IsRootChecked(r); },
                                        DateTimeFromQt(FromDate->dateTime()), DateTimeFromQt(ToDate->dateTime()));
    qint64 total = 0;
    for (TUnit *u : items) {
        TProjectRoot *root = Project.GetRoot(u->RootIndex);
        QString path = QLatin1Char('[') + (root ? root->RootAlias : QString()) + QLatin1Char(']');
        if (!u->Dir.isEmpty())
            path += QLatin1Char('/') + u->Dir;
        if (!u->SubDir.isEmpty())
            path += QLatin1Char('/') + u->SubDir;
        const qint64 size = QFileInfo(u->FilePath).size();
        total += size;
        const QString fmt = QStringLiteral("dd.MM.yyyy H:mm:ss");
        auto *row = new QTreeWidgetItem(ListV, {path, u->Name, QString::number(size),
                                                DateTimeToQt(u->ModifiedTime).toString(fmt),
                                                u->UploadTime <= 0 ? QStringLiteral("?")
                                                                   : DateTimeToQt(u->UploadTime).toString(fmt)});
        row->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(u)));
        if (SelFilesChk->isChecked()) row->setCheckState(0, Qt::Checked);
    }
    FilesQtyLbl->setText(QString::number(items.size()));
    FilesSzLbl->setText(QString::number(total) + QStringLiteral(" bytes"));
}

void TFTPWizForm::ListVChange(QTreeWidgetItem *entry, int column)
{
    const QVariant state = entry->data(0, Qt::CheckStateRole);
    if (column != 0 || !state.isValid())
        return;
    if (auto *unit = reinterpret_cast<TUnit *>(entry->data(0, Qt::UserRole).value<quintptr>()))
        unit->Marked = state.toInt() == Qt::Checked;
}

void TFTPWizForm::SelFilesChkClick()
{
    // The boxes show each item's Marked flag; hiding them keeps the choice.
    const bool on = SelFilesChk->isChecked();
    SelAllUBtn->setEnabled(on);
    DeselAllUBtn->setEnabled(on);
    for (int i = 0; i < ListV->topLevelItemCount(); ++i) {
        QTreeWidgetItem *entry = ListV->topLevelItem(i);
        const auto *unit = reinterpret_cast<const TUnit *>(entry->data(0, Qt::UserRole).value<quintptr>());
        const QSignalBlocker quiet(ListV);
        if (on)
            entry->setCheckState(0, unit && unit->Marked ? Qt::Checked : Qt::Unchecked);
        else
            entry->setData(0, Qt::CheckStateRole, QVariant());
    }
}

void TFTPWizForm::OkBtnClick()
{
    if (Busy)
        return;
    Busy = true;
    OkBtn->setEnabled(false);
    TPublishResult result = TPublishResult::Stopped;
    try {
        StopRun = false;
        result = PublishRoots(Project, [this](int r) { return IsRootChecked(r); }, this, &StopRun);
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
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
    if (AskYesNo(QStringLiteral("Работа завершена.\nЗакрыть окно мастера?")) != MsgResult::No)
        accept();
}

void TFTPWizForm::closeEvent(QCloseEvent *event)
{
    if (Busy) {   // abort the transfer; the run closes the wizard when it has unwound
        event->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(event);
}

void TFTPWizForm::reject()
{
    if (!Busy) {
        QDialog::reject();
        return;
    }
    StopRun = true;
    if (auto *work = findChild<TFTPWorkForm *>())
        work->Button1Click();
}
