#include "mainwin/ie.h"
#include "utilities/MakerSite.h"
#include "mainwin/BrowserView.h"
#include "mainwin/PlacedWindow.h"

#include "model/SysUser.h"
#include "model/Users.h"
#include "model/znclasses.h"
#include "platform/Prompt.h"
#include "utilities/IniLang.h"
#include "utilities/qorStr.h"
#include "utilities/ui/LangApply.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <stdexcept>

TIEForm *IEForm = nullptr;

namespace {
const char kLoading[] = "Loading...";

// A small picture of the bar: an arrow up (collapse) or down (expand),
// highlighted or not.
QPixmap barPicture(bool up, bool highlighted) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(highlighted ? QColor(0x20, 0x60, 0xD0) : QColor(0x70, 0x70, 0x70));
    const QPolygon arrow = up ? QPolygon({QPoint(3, 11), QPoint(13, 11), QPoint(8, 4)})
                              : QPolygon({QPoint(3, 5), QPoint(13, 5), QPoint(8, 12)});
    p.drawPolygon(arrow);
    return pm;
}

// A tool button no wider than its text and a small margin, so that the
// nine buttons of the bar fit the window's default width of 600 pixels in
// either language.
class TBarButton : public QToolButton {
public:
    using QToolButton::QToolButton;
    QSize sizeHint() const override {
        const QSize full = QToolButton::sizeHint();
        const QString caption = WithoutMnemonic(text());
        return {qMin(full.width(), fontMetrics().horizontalAdvance(caption) + 10), full.height()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

QLabel *picture(QWidget *parent, const char *name, const QPixmap &pm) {
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setPixmap(pm);
    l->setMouseTracking(true);
    return l;
}
}   // namespace

// ------------------------------------------------------------------ TIEForm

TIEForm::TIEForm(QWidget *parent) : QMainWindow(parent, Qt::Window) {
    setObjectName(QStringLiteral("IEForm"));
    setWindowTitle(QStringLiteral("Browsing..."));
    setAttribute(Qt::WA_DeleteOnClose, false);
    QString error;
    TBrowserFactory *factory = BrowserFactory(&error);
    if (!factory) throw std::runtime_error(error.toStdString());

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    BrowsPan = new QWidget(central);
    BrowsPan->setObjectName(QStringLiteral("BrowsPan"));
    BrowsPan->setMouseTracking(true);
    // The bars never hold the window wider than its size presets.
    BrowsPan->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *bar = new QHBoxLayout(BrowsPan);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(0);
    auto button = [this, bar](QToolButton *&b, const char *name, const QString &text) {
        b = new TBarButton(BrowsPan);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setAutoRaise(true);
        bar->addWidget(b);
    };
    hgimg = picture(BrowsPan, "hgimg", barPicture(true, true));
    norimg = picture(BrowsPan, "norimg", barPicture(true, false));
    hgimg->setToolTip(tr("Hide the tool bar"));
    hgimg->hide();
    bar->addWidget(hgimg);
    bar->addWidget(norimg);
    button(BackBtn, "BackBtn", QStringLiteral("Back"));
    button(FwdBtn, "FwdBtn", QStringLiteral("Forward"));
    button(StopBtn, "StopBtn", QStringLiteral("Stop"));
    button(RefreshBtn, "RefreshBtn", QStringLiteral("Reload"));
    button(Btn640, "Btn640", QStringLiteral("640х480"));
    button(Btn800, "Btn800", QStringLiteral("800х600"));
    button(Btn1000, "Btn1000", QStringLiteral("1024х768"));
    button(CustomSzBtn, "CustomSzBtn", QStringLiteral("Custom..."));
    button(CloseBtn, "CloseBtn", QStringLiteral("Close"));
    bar->addStretch(1);
    Panel1 = new QWidget(BrowsPan);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(16, 16));
    Image1->setCursor(Qt::PointingHandCursor);
    panelLayout->addWidget(Image1);
    bar->addWidget(Panel1);
    layout->addWidget(BrowsPan);

    SubPan = new QWidget(central);
    SubPan->setObjectName(QStringLiteral("SubPan"));
    SubPan->setMouseTracking(true);
    auto *sub = new QHBoxLayout(SubPan);
    sub->setContentsMargins(2, 0, 2, 0);
    hg_img = picture(SubPan, "hg_img", barPicture(false, true));
    nor_img = picture(SubPan, "nor_img", barPicture(false, false));
    hg_img->setToolTip(tr("Show the tool bar"));
    hg_img->hide();
    sub->addWidget(hg_img);
    sub->addWidget(nor_img);
    sub->addStretch(1);
    SubPan->hide();
    layout->addWidget(SubPan);

    SizeGrp = new QGroupBox(QStringLiteral("Window size"), central);
    SizeGrp->setObjectName(QStringLiteral("SizeGrp"));
    // The sizes on one line, the default choice and Apply on the next: the
    // group stays within the window's first width.
    auto *rows = new QVBoxLayout(SizeGrp);
    auto *size = new QHBoxLayout;
    rows->addLayout(size);
    auto spin = [this, size](QSpinBox *&s, const char *name, const char *labelName, const QString &label, int max) {
        auto *l = new QLabel(label, SizeGrp);
        l->setObjectName(QString::fromLatin1(labelName));
        size->addWidget(l);
        s = new QSpinBox(SizeGrp);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(MinSize, max);
        l->setBuddy(s);
        size->addWidget(s);
    };
    spin(WSpn, "WSpn", "WLbl", QStringLiteral("Width"), MaxWidth);
    spin(HSpn, "HSpn", "HLbl", QStringLiteral("Height"), MaxHeight);
    DefChk = new QCheckBox(QStringLiteral("use this size as default"), SizeGrp);
    DefChk->setObjectName(QStringLiteral("DefChk"));
    DefChk->setChecked(true);
    size->addStretch(1);
    auto *choice = new QHBoxLayout;
    rows->addLayout(choice);
    choice->addWidget(DefChk);
    AppyBtn = new QToolButton(SizeGrp);
    AppyBtn->setObjectName(QStringLiteral("AppyBtn"));
    AppyBtn->setText(QStringLiteral("&Apply size"));
    choice->addWidget(AppyBtn);
    choice->addStretch(1);
    SizeGrp->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    SizeGrp->hide();
    layout->addWidget(SizeGrp);

    Browser.reset(factory->CreateBrowser(central));
    IE = Browser->Widget();
    IE->setObjectName(QStringLiteral("IE"));
    layout->addWidget(IE, 1);
    setCentralWidget(central);

    AddressBar = new QLabel(QString::fromLatin1(kLoading));
    AddressBar->setObjectName(QStringLiteral("AddressBar"));
    statusBar()->addWidget(AddressBar, 1);

    auto *close1 = new QAction(this);
    close1->setObjectName(QStringLiteral("Close1"));
    close1->setShortcut(Qt::Key_Escape);
    auto *close2 = new QAction(this);
    close2->setObjectName(QStringLiteral("Close2"));
    close2->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    addActions({close1, close2});
    connect(close1, &QAction::triggered, this, &TIEForm::Close1Click);
    connect(close2, &QAction::triggered, this, &TIEForm::Close1Click);

    connect(BackBtn, &QToolButton::clicked, this, &TIEForm::BackBtnClick);
    connect(FwdBtn, &QToolButton::clicked, this, &TIEForm::FwdBtnClick);
    connect(StopBtn, &QToolButton::clicked, this, &TIEForm::StopBtnClick);
    connect(RefreshBtn, &QToolButton::clicked, this, &TIEForm::RefreshBtnClick);
    connect(Btn640, &QToolButton::clicked, this, &TIEForm::Btn640Click);
    connect(Btn800, &QToolButton::clicked, this, &TIEForm::Btn800Click);
    connect(Btn1000, &QToolButton::clicked, this, &TIEForm::Btn1000Click);
    connect(CloseBtn, &QToolButton::clicked, this, &TIEForm::CloseBtnClick);
    connect(AppyBtn, &QToolButton::clicked, this, &TIEForm::AppyBtnClick);
    Browser->OnLoadStarted = [this] { StopBtn->setEnabled(true); };
    Browser->OnLoadFinished = [this](bool ok) { IEDocumentComplete(ok); };
    Browser->OnTitleChanged = [this](const QString &title) { IETitleChange(title); };
    Browser->OnRenderProcessTerminated = [this] { IERenderProcessTerminated(); };
    for (QWidget *w : {static_cast<QWidget *>(CustomSzBtn), static_cast<QWidget *>(Image1),
                       static_cast<QWidget *>(hgimg), static_cast<QWidget *>(hg_img), static_cast<QWidget *>(norimg),
                       static_cast<QWidget *>(nor_img), BrowsPan, SubPan})
        w->installEventFilter(this);

    FormCreate();
}

TIEForm::~TIEForm() {
    // The browser goes before the widgets it reports to.
    Browser.reset();
    IE = nullptr;
    if (IEForm == this) IEForm = nullptr;
}

void TIEForm::FormCreate() {
    const bool stored = SysUser && SysUser->IEWindowOpt.Load(QStringLiteral("IEForm"));
    if (stored) {
        TPlacedWindow placed(*this, objectName());
        SysUser->IEWindowOpt.Apply(placed);
    }
    QSize size = WindowSize();
    if (CurrentUser && CurrentUser->IEHeight > 0) size.setHeight(CurrentUser->IEHeight);
    if (CurrentUser && CurrentUser->IEWidth > 0) size.setWidth(CurrentUser->IEWidth);
    SetWindowSize(size.width(), size.height());
    // Never placed before: in the middle of the main window, as dialogs stand.
    if (!stored && parentWidget()) CentreOnOwner(*this, *parentWidget());
    Image1->setToolTip(QStringLiteral("QOR Software online"));
}

void TIEForm::FormShow() {
    if (LangIni) ApplyLanguage({this}, LangIni.get());
    StopBtn->setEnabled(true);
    // The place kept from an earlier run may lie off a smaller screen now.
    KeepOnScreen(*this, false);
}

void TIEForm::FormClose() {
    Browser->Stop();
    if (SysUser) {
        TPlacedWindow placed(*this, objectName());
        SysUser->IEWindowOpt.Save(placed, QString(), -2);
    }
}

QUrl TIEForm::AddressUrl(const QString &address) {
    if (QFileInfo(address).isAbsolute()) return QUrl::fromLocalFile(address);
    return QUrl::fromUserInput(address);
}

void TIEForm::Navigate(const QString &address) {
    StopBtn->setEnabled(true);
    AddressBar->setText(QString::fromLatin1(kLoading));
    Browser->Load(AddressUrl(address));
}

void TIEForm::IEDocumentComplete(bool ok) {
    StopBtn->setEnabled(false);
    AddressBar->setText(Browser->Url().toDisplayString());
    const QString title = Browser->Title();
    setWindowTitle(QStringLiteral("Просмотр: ") + (title.isEmpty() ? Browser->Url().toDisplayString() : title));
    emit DocumentComplete(ok);
}

void TIEForm::IETitleChange(const QString &title) {
    if (!title.isEmpty()) setWindowTitle(QStringLiteral("Просмотр: ") + title);
}

void TIEForm::IERenderProcessTerminated() {
    StopBtn->setEnabled(false);
    // The button is named as it reads now, in the window's language.
    AddressBar->setText(QStringLiteral("Страница не может быть показана: процесс просмотра завершился. "
                                       "Нажмите «%1», чтобы показать её снова.")
                            .arg(WithoutMnemonic(RefreshBtn->text())));
}

void TIEForm::BackBtnClick() {
    if (!Browser->CanGoBack()) {
        ShowMessage(QStringLiteral("MSIE: Невозможно вернуться!"));
        return;
    }
    Browser->Back();
    AddressBar->setText(QString::fromLatin1(kLoading));
}

void TIEForm::FwdBtnClick() {
    if (!Browser->CanGoForward()) {
        ShowMessage(QStringLiteral("MSIE: Невозможно перейти вперед!"));
        return;
    }
    Browser->Forward();
    AddressBar->setText(QString::fromLatin1(kLoading));
}

void TIEForm::StopBtnClick() {
    Browser->Stop();
    StopBtn->setEnabled(false);
}

void TIEForm::RefreshBtnClick() {
    StopBtn->setEnabled(true);
    Browser->Reload();
}

void TIEForm::Btn640Click() { SetWindowSize(640, 480); }
void TIEForm::Btn800Click() { SetWindowSize(800, 600); }
void TIEForm::Btn1000Click() { SetWindowSize(1024, 768); }

void TIEForm::CustomSzBtnMouseUp(Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::ShiftModifier) {
        const QSize size = WindowSize();
        WSpn->setValue(size.width());
        HSpn->setValue(size.height());
        SizeGrp->show();
        return;
    }
    if (!CurrentUser) return;
    QSize size = WindowSize();
    if (CurrentUser->IEWidth > 0) size.setWidth(CurrentUser->IEWidth);
    if (CurrentUser->IEHeight > 0) size.setHeight(CurrentUser->IEHeight);
    SetWindowSize(size.width(), size.height());
}

void TIEForm::AppyBtnClick() {
    if (DefChk->isChecked() && CurrentUser) {
        CurrentUser->IEWidth = WSpn->value();
        CurrentUser->IEHeight = HSpn->value();
    }
    SizeGrp->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    SizeGrp->hide();
    SetWindowSize(WSpn->value(), HSpn->value());
}

void TIEForm::CloseBtnClick() { close(); }
void TIEForm::Close1Click() { close(); }
void TIEForm::Image1Click() { Navigate(MakerURL()); }

void TIEForm::hgimgClick() {
    BrowsPan->hide();
    SubPan->show();
}

void TIEForm::hg_imgClick() {
    BrowsPan->show();
    SubPan->hide();
}

void TIEForm::norimgMouseMove() {
    norimg->hide();
    hgimg->show();
}

void TIEForm::nor_imgMouseMove() {
    nor_img->hide();
    hg_img->show();
}

void TIEForm::BrowsPanMouseMove() {
    hgimg->hide();
    norimg->show();
}

void TIEForm::SubPanMouseMove() {
    hg_img->hide();
    nor_img->show();
}

QSize TIEForm::WindowSize() const { return frameGeometry().size(); }

void TIEForm::SetWindowSize(int width, int height) {
    // The frame's share where the window system reports one.
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(qMax(1, width - frame.width()), qMax(1, height - frame.height()));
    // A shown window stays on its screen: one larger than that shrinks to it.
    KeepOnScreen(*this, false);
}

void TIEForm::closeEvent(QCloseEvent *event) {
    FormClose();
    hide();
    event->ignore();
}

void TIEForm::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

bool TIEForm::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (watched == CustomSzBtn) CustomSzBtnMouseUp(me->modifiers());
        else if (watched == Image1) Image1Click();
        else if (watched == hgimg) hgimgClick();
        else if (watched == hg_img) hg_imgClick();
    } else if (event->type() == QEvent::MouseMove) {
        if (watched == norimg) norimgMouseMove();
        else if (watched == nor_img) nor_imgMouseMove();
        else if (watched == BrowsPan) BrowsPanMouseMove();
        else if (watched == SubPan) SubPanMouseMove();
    }
    return QMainWindow::eventFilter(watched, event);
}
