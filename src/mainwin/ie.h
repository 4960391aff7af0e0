#pragma once
// The preview window: a page shown by the built-in browser (Qt WebEngine)
// with back, forward, stop, reload, three preset window sizes and a custom
// size, and the page's address in the status bar. The main window creates it
// on first use; closing it only hides it.
//
// The browser itself comes from the browser plugin (BrowserView.h), loaded
// with the first window; a window whose engine cannot start here or whose
// plugin cannot be loaded is not made (the constructor throws
// std::runtime_error with the reason, in UTF-8). The page keeps nothing on
// disk, answers script boxes itself, and when its render process dies the
// window says so (Reload brings the page back).
#include <QMainWindow>
#include <QUrl>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class QToolButton;
class QWidget;
class TBrowserView;

class TIEForm : public QMainWindow {
    Q_OBJECT
public:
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
    // A shown window keeps within its screen: it shrinks to a smaller one and
    // moves in where the size would take it off. So does a window shown at a
    // place kept from a larger screen.
    void SetWindowSize(int width, int height);
    QSize WindowSize() const;

    // The browser and its view widget.
    std::unique_ptr<TBrowserView> Browser;
    QWidget *IE = nullptr;
    QWidget *BrowsPan = nullptr;
    QToolButton *BackBtn = nullptr, *FwdBtn = nullptr, *StopBtn = nullptr, *RefreshBtn = nullptr, *Btn640 = nullptr,
                *Btn800 = nullptr, *Btn1000 = nullptr, *CustomSzBtn = nullptr, *CloseBtn = nullptr;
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

signals:
    // A page finished loading (ok false when it failed).
    void DocumentComplete(bool ok);
};

// The preview window once created (nullptr before the first preview).
extern TIEForm *IEForm;
