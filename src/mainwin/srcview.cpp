// The source viewer.
#include "mainwin/srcview.h"
#include "mainwin/PlacedWindow.h"
#include "utilities/IniLang.h"
#include "utilities/ui/LangApply.h"
#include <QAction>
#include <QFontDatabase>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSrcViewForm::TSrcViewForm(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SrcViewForm"));
    setWindowTitle(QStringLiteral("Source"));
    setSizeGripEnabled(true);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // The interaction flags allow selection by mouse and keyboard but no editing, so copying works
    // while the text cannot change.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // CustomContextMenu makes the edit emit customContextMenuRequested instead of showing its own
    // menu; the handler below shows PopupMenu1 there.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    copy1 = PopupMenu1->addAction(QStringLiteral("&Copy"));
    copy1->setObjectName(QStringLiteral("copy1"));
    Find1 = PopupMenu1->addAction(QStringLiteral("&Find"));
    Find1->setObjectName(QStringLiteral("Find1"));
    PopupMenu1->addSeparator();
    Close1 = PopupMenu1->addAction(QStringLiteral("E&xit"));
    Close1->setObjectName(QStringLiteral("Close1"));
    // Copy is re-enabled or disabled each time the menu opens, from whether Memo1 has a selection.
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TSrcViewForm::PopupMenu1Popup);
    connect(copy1, &QAction::triggered, this, &TSrcViewForm::copy1Click);
    connect(Find1, &QAction::triggered, this, &TSrcViewForm::Find1Click);
    connect(Close1, &QAction::triggered, this, &TSrcViewForm::Close1Click);
    // The request position is in viewport coordinates, so it is mapped from the viewport, not from
    // Memo1 itself, to place the menu under the pointer.
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(Memo1->viewport()->mapToGlobal(pos)); });

    BuildFindDialog();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
    resize(640, 480);
}

void TSrcViewForm::BuildFindDialog() {
    FindDialog1 = new QDialog(this);
    FindDialog1->setObjectName(QStringLiteral("FindDialog1"));
    FindDialog1->setWindowTitle(QStringLiteral("Поиск"));
    // Modal to its viewer alone: while it shows, the keys are its own, so
    // Escape closes the box and nothing under it.
    FindDialog1->setWindowModality(Qt::WindowModal);
    auto *label = new QLabel(QStringLiteral("&Найти:"), FindDialog1);
    label->setObjectName(QStringLiteral("FindLbl"));
    FindEd = new QLineEdit(FindDialog1);
    FindEd->setObjectName(QStringLiteral("FindEd"));
    FindEd->setMinimumWidth(180);
    label->setBuddy(FindEd);
    auto *findBtn = new QPushButton(QStringLiteral("Найти &далее"), FindDialog1);
    findBtn->setObjectName(QStringLiteral("FindBtn"));
    // As the default button, Find next answers Enter in the field.
    findBtn->setDefault(true);
    auto *cancelBtn = new QPushButton(QStringLiteral("Отмена"), FindDialog1);
    cancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(findBtn, &QPushButton::clicked, this, &TSrcViewForm::FindDialog1Find);
    connect(cancelBtn, &QPushButton::clicked, FindDialog1, &QDialog::reject);

    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(FindEd, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(findBtn);
    buttons->addWidget(cancelBtn);
    buttons->addStretch(1);
    auto *layout = new QHBoxLayout(FindDialog1);
    layout->addLayout(row, 1);
    layout->addLayout(buttons);
    // Fixing the size to the size hint after the layout is set keeps the box at its natural size
    // and stops it from being resized.
    FindDialog1->setFixedSize(FindDialog1->sizeHint());
}

// Title and text are set before the window is shown, because showEvent keeps whatever these hold
// when it applies the language file.
void TSrcViewForm::ShowText(const QString &caption, const QString &text) {
    setWindowTitle(caption);
    Memo1->setPlainText(text);
    ShowOverModal(*this);
}

void TSrcViewForm::PopupMenu1Popup() { copy1->setEnabled(Memo1->textCursor().hasSelection()); }

void TSrcViewForm::copy1Click() { Memo1->copy(); }

void TSrcViewForm::Find1Click() {
    // The find box opens at the viewer's outer top-left corner, and raise plus activateWindow
    // bring it to the front with focus.
    FindDialog1->move(frameGeometry().topLeft());
    FindDialog1->show();
    FindDialog1->raise();
    FindDialog1->activateWindow();
}

void TSrcViewForm::FindDialog1Find() {}

void TSrcViewForm::Close1Click() { close(); }

// Only hides made by code, such as the close() in Close1Click, hide the find box; spontaneous ones
// from the window system, e.g. minimising, leave it.
void TSrcViewForm::hideEvent(QHideEvent *event) {
    // The find box goes with its viewer.
    if (!event->spontaneous()) FindDialog1->hide();
    QDialog::hideEvent(event);
}

void TSrcViewForm::showEvent(QShowEvent *event) {
    // The language file translates the menu; the caption and the text are
    // the ones the opener set.
    if (LangIni) {
        // ApplyLanguage may replace the title and the memo text, so both are saved first and put
        // back. The text is only reset when it changed, since setPlainText resets the document and
        // with it the cursor and scroll position.
        const QString caption = windowTitle();
        const QString text = Memo1->toPlainText();
        ApplyLanguage({this}, LangIni.get());
        setWindowTitle(caption);
        if (Memo1->toPlainText() != text) Memo1->setPlainText(text);
    }
    QDialog::showEvent(event);
}
