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
    // The window manager gives the keys back to the viewer.
    viewer->requestActivate();
    Settle();

    QWindow *focus = QGuiApplication::focusWindow();
    EXPECT_EQ(focus, viewer);
    if (focus) QTest::keyClick(focus, Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(SrcViewForm->isVisible());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
}
