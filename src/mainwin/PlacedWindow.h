#pragma once
// A top-level window (the main window, a dialog) as its placement record
// (TWindowOpt) sees it, stored under the window's component name; the place
// of a window that has none stored (centred on its owner); and the showing
// of a window that dialogs open while they run modally.
#include "model/SysUser.h"
#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

class TPlacedWindow : public IPlacedWindow {
public:
    TPlacedWindow(QWidget &w, const QString &name) : w_(w), name_(name) {}
    QString WindowName() const override { return name_; }
    bool IsMaximized() const override { return w_.isMaximized(); }
    QRect Bounds() const override { return w_.isMaximized() ? w_.normalGeometry() : w_.geometry(); }
    void SetBounds(const QRect &r) override {
        if (r.width() > 0 && r.height() > 0) w_.setGeometry(r);
    }
    void Maximize() override { w_.setWindowState(w_.windowState() | Qt::WindowMaximized); }

private:
    QWidget &w_;
    QString name_;
};

// The frame rectangle moved as little as it takes to lie within room (its
// top-left corner within it, where the frame is larger).
inline QRect WithinRoom(QRect frame, const QRect &room) {
    frame.moveLeft(qMax(room.left(), qMin(frame.left(), room.right() + 1 - frame.width())));
    frame.moveTop(qMax(room.top(), qMin(frame.top(), room.bottom() + 1 - frame.height())));
    return frame;
}

// Moves the top-level window w, frame included, to the middle of the owner's
// window, kept within the owner's screen. A window not yet shown has no frame
// of its own yet: it will have the owner's.
inline void CentreOnOwner(QWidget &w, const QWidget &owner) {
    const QWidget *top = owner.window();
    const auto margins = [](const QWidget &x) {
        const QRect f = x.frameGeometry(), g = x.geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    };
    const QMargins own = margins(w);
    QRect frame(QPoint(), w.size().grownBy(own.isNull() ? margins(*top) : own));
    frame.moveCenter(top->frameGeometry().center());
    if (const QScreen *screen = top->screen()) frame = WithinRoom(frame, screen->availableGeometry());
    w.move(frame.topLeft());
}

// The frame rectangle kept within room: one larger than the room shrinks to
// it (not below least, the least frame size), one that stands out of it
// moves in as little as it takes; centred stands it in the middle.
inline QRect FrameWithinRoom(QRect frame, const QSize &least, const QRect &room, bool centred) {
    frame.setSize(frame.size().boundedTo(room.size()).expandedTo(least));
    if (centred) frame.moveCenter(room.center());
    return WithinRoom(frame, room);
}

// Keeps the shown top-level window w, frame included, within the free area
// of the screen that holds it (FrameWithinRoom; the least size is the
// window's own); centred tells it to stand in the middle.
inline void KeepOnScreen(QWidget &w, bool centred) {
    const QScreen *screen = w.screen();
    if (!screen || !w.isVisible() || w.isMaximized() || w.isFullScreen()) return;
    // The least size the layout sets follows texts changed since it last ran.
    if (w.layout()) w.layout()->activate();
    const QRect f = w.frameGeometry();
    const QSize border = f.size() - w.geometry().size();
    const QSize least = w.minimumSizeHint().expandedTo(w.minimumSize());
    const QRect want = FrameWithinRoom(f, least + border, screen->availableGeometry(), centred);
    if (want.size() != f.size()) w.resize(want.size() - border);
    if (want.topLeft() != f.topLeft()) w.move(want.topLeft());
}

// Shows the top-level window w in front. While a modal dialog runs, w is
// modal over it, so that it takes input (a modeless window would stay
// blocked by the dialog); otherwise it is modeless.
inline void ShowOverModal(QWidget &w) {
    const QWidget *modal = QApplication::activeModalWidget();
    Qt::WindowModality modality = modal ? Qt::ApplicationModal : Qt::NonModal;
    if (modal == &w) modality = w.windowModality();
    if (w.windowModality() != modality) {
        w.hide();
        w.setWindowModality(modality);
    }
    if (w.isMinimized()) w.showNormal();
    w.show();
    w.raise();
    w.activateWindow();
}
