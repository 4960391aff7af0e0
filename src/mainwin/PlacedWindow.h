#pragma once
// A top-level window (the main window, a dialog) as its placement record
// (TWindowOpt) sees it, stored under the window's component name.
#include "model/SysUser.h"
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
