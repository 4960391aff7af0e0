#pragma once
// The preview window: a page shown by the built-in browser (Qt WebEngine)
// with back, forward, stop, reload, three preset window sizes and a custom
// size, and the page's address in the status bar. The main window creates it
// on first use; closing it only hides it.
//
// The page keeps nothing on disk (an off-the-record profile, no disk cache),
// answers JavaScript alert, confirm and prompt itself (no box ever blocks),
// opens links meant for a new window in the same view, refuses downloads and
// permission requests, and shows a message when its render process dies
// (Reload brings the page back).
#include <QMainWindow>
#include <QStringList>
#include <QWebEnginePage>

class QCheckBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class QToolButton;
class QWebEngineProfile;
class QWebEngineView;
class QWidget;

class TIEPage : public QWebEnginePage {
    Q_OBJECT
public:
    TIEPage(QWebEngineProfile *profile, QObject *parent);
    // What the page's scripts asked, "alert: text", "confirm: text",
    // "prompt: text", in order.
    QStringList ScriptDialogs;

protected:
    void javaScriptAlert(const QUrl &origin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &origin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &origin, const QString &msg, const QString &defaultValue,
                          QString *result) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
};

class TIEForm : public QMainWindow {
    Q_OBJECT
public:
    static const QString MakerURL;
    // Minimum and maximum of the custom size.
    static constexpr int MinSize = 100, MaxWidth = 1880, MaxHeight = 1440;

    explicit TIEForm(QWidget *parent = nullptr);
    ~TIEForm() override;

    // Shows the address: a local file name or a web address.
    void Navigate(const QString &address);
    // The address as the view loads it.
    static QUrl AddressUrl(const QString &address);

    void FormCreate();
    void FormShow();
    void FormClose();
    void IEDocumentComplete(bool ok);
    void IETitleChange(const QString &title);
    void IERenderProcessTerminated();
    void BackBtnClick();
    void FwdBtnClick();
    void StopBtnClick();
    void RefreshBtnClick();
    void Btn640Click();
    void Btn800Click();
    void Btn1000Click();
    // With Shift: shows SizeGrp set to the window's size; without: takes the
    // user's default preview size (each side only when above 0).
    void CustomSzBtnMouseUp(Qt::KeyboardModifiers modifiers);
    void AppyBtnClick();
    void CloseBtnClick();
    void Close1Click();
    void Image1Click();
    void hgimgClick();
    void hg_imgClick();
    void norimgMouseMove();
    void nor_imgMouseMove();
    void BrowsPanMouseMove();
    void SubPanMouseMove();

    // The whole window's size (frame included where the platform knows it).
    void SetWindowSize(int width, int height);
    QSize WindowSize() const;

    QWebEngineView *IE = nullptr;
    TIEPage *Page = nullptr;
    QWidget *BrowsPan = nullptr;
    QToolButton *BackBtn = nullptr, *FwdBtn = nullptr, *StopBtn = nullptr, *RefreshBtn = nullptr,
                *Btn640 = nullptr, *Btn800 = nullptr, *Btn1000 = nullptr, *CustomSzBtn = nullptr,
                *CloseBtn = nullptr;
    QLabel *hgimg = nullptr, *norimg = nullptr;
    QWidget *Panel1 = nullptr;
    QLabel *Image1 = nullptr;
    QWidget *SubPan = nullptr;
    QLabel *hg_img = nullptr, *nor_img = nullptr;
    QGroupBox *SizeGrp = nullptr;
    QSpinBox *WSpn = nullptr, *HSpn = nullptr;
    QCheckBox *DefChk = nullptr;
    QToolButton *AppyBtn = nullptr;
    QLabel *AddressBar = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWebEngineProfile *profile_ = nullptr;
};

// The preview window once created (nullptr before the first preview).
extern TIEForm *IEForm;
