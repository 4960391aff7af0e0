// The source viewer shown from a modal dialog, checked as a user meets it.
#include "viewer_support.h"
#include "mainwin/srcview.h"
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>

namespace {
void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// The window manager gives the keys to window, and Escape is pressed there.
void EscapeIn(QWindow *window) {
    window->requestActivate();
    Settle();
    QWindow *focus = QGuiApplication::focusWindow();
    EXPECT_EQ(focus, window);
    if (focus) QTest::keyClick(focus, Qt::Key_Escape);
    Settle();
}

// Escape in the viewer closes it alone: the dialog stays, modal again.
void ExpectEscapeClosesTheViewerAlone(QDialog &dialog) {
    EscapeIn(SrcViewForm->windowHandle());
    EXPECT_FALSE(SrcViewForm->isVisible());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
}

// Opens the find box as a user does: a right click on the text, then the
// menu's "Find" by its key.
void OpenFindBox() {
    QPlainTextEdit *memo = SrcViewForm->Memo1;
    const QPoint inText = memo->viewport()->mapTo(SrcViewForm, memo->cursorRect().center());
    QTest::mouseClick(SrcViewForm->windowHandle(), Qt::RightButton, {}, inText);
    Settle();
    ASSERT_TRUE(SrcViewForm->PopupMenu1->isVisible());
    QTest::keyClick(SrcViewForm->PopupMenu1, Qt::Key_F);
    Settle();
    ASSERT_TRUE(SrcViewForm->FindDialog1->isVisible());
}
}   // namespace

void ExpectViewerTakesInputOverDialog(QDialog &dialog) {
    Settle();
    ASSERT_NE(SrcViewForm, nullptr);
    ASSERT_TRUE(SrcViewForm->isVisible());
    ASSERT_FALSE(SrcViewForm->Memo1->toPlainText().isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), SrcViewForm);
    EXPECT_EQ(QGuiApplication::focusWindow(), SrcViewForm->windowHandle()) << "the keys go to the viewer";

    // The input goes through the window system, which drops what a blocked
    // window would get.
    QPlainTextEdit *memo = SrcViewForm->Memo1;
    QWindow *viewer = SrcViewForm->windowHandle();
    ASSERT_NE(viewer, nullptr);
    memo->moveCursor(QTextCursor::Start);
    const QPoint word = memo->viewport()->mapTo(SrcViewForm, memo->cursorRect().center() + QPoint(4, 0));
    QTest::mouseDClick(viewer, Qt::LeftButton, {}, word);
    EXPECT_TRUE(memo->textCursor().hasSelection());
    QTest::mouseClick(viewer, Qt::RightButton, {}, word);
    Settle();
    EXPECT_TRUE(SrcViewForm->PopupMenu1->isVisible());
    SrcViewForm->PopupMenu1->close();
    ExpectEscapeClosesTheViewerAlone(dialog);
}

void ExpectFindBoxTakesEscapeOverViewer(QDialog &dialog) {
    Settle();
    ASSERT_NE(SrcViewForm, nullptr);
    ASSERT_TRUE(SrcViewForm->isVisible());
    QWindow *viewer = SrcViewForm->windowHandle();
    ASSERT_NE(viewer, nullptr);
    OpenFindBox();
    QDialog *box = SrcViewForm->FindDialog1;
    // The keys go to the box; where the window manager gives them back to
    // the viewer, the viewer takes none while its box shows.
    EXPECT_EQ(QGuiApplication::focusWindow(), box->windowHandle());
    viewer->requestActivate();
    Settle();
    if (QWindow *focus = QGuiApplication::focusWindow()) QTest::keyClick(focus, Qt::Key_Escape);
    Settle();
    EXPECT_TRUE(SrcViewForm->isVisible()) << "Escape closed the viewer under its find box";
    EXPECT_TRUE(dialog.isVisible());

    EscapeIn(box->windowHandle());
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(SrcViewForm->isVisible()) << "Escape in the find box closed the viewer";
    EXPECT_TRUE(dialog.isVisible());
    // A second Escape: the viewer.
    ExpectEscapeClosesTheViewerAlone(dialog);

    // The viewer shown again with its box open, then closed by its menu's
    // Exit: the box goes with it.
    SrcViewForm->ShowText(SrcViewForm->windowTitle(), SrcViewForm->Memo1->toPlainText());
    Settle();
    OpenFindBox();
    SrcViewForm->Close1->trigger();
    Settle();
    EXPECT_FALSE(SrcViewForm->isVisible());
    EXPECT_FALSE(box->isVisible()) << "the find box stayed without its viewer";
    EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
}
