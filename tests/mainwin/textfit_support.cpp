// Whether the texts of a window's controls fit the places they are drawn in.
#include "textfit_support.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionToolButton>
#include <QToolButton>

namespace {

QString Named(const QWidget *w, const QString &text, int need, int room) {
    return QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(w->objectName(), text).arg(need).arg(room);
}

// A label's text, unless it wraps, shows a picture or is rich text.
void CheckLabel(const QLabel *label, QStringList &clipped) {
    const QString text = label->text();
    if (text.isEmpty() || label->wordWrap() || !label->pixmap().isNull()) return;
    if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return;
    const QFontMetrics fm = label->fontMetrics();
    const int need = fm.size(label->buddy() ? Qt::TextShowMnemonic : 0, text).width();
    int indent = label->indent();
    if (indent < 0) indent = label->frameWidth() > 0 ? fm.horizontalAdvance(u'x') / 2 : 0;
    const int room = label->contentsRect().width() - 2 * label->margin() - indent;
    if (need > room) clipped << Named(label, text, need, room);
}

// A button's caption within the part of the button that holds its text.
void CheckButton(const QAbstractButton *button, QStringList &clipped) {
    const QString text = button->text();
    if (text.isEmpty()) return;
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = text;
    opt.icon = button->icon();
    opt.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    int extra = opt.icon.isNull() ? 0 : opt.iconSize.width() + 4;
    if (qobject_cast<const QCheckBox *>(button)) contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton *>(button)) contents = QStyle::SE_RadioButtonContents;
    else if (auto *push = qobject_cast<const QPushButton *>(button)) {
        if (push->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
        if (push->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isFlat()) opt.features |= QStyleOptionButton::Flat;
        if (push->menu()) {
            opt.features |= QStyleOptionButton::HasMenu;
            extra += button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, button);
        }
    } else {
        return;
    }
    const int need = button->fontMetrics().size(Qt::TextShowMnemonic, text).width() + extra;
    const int room = button->style()->subElementRect(contents, &opt, button).width();
    if (need > room) clipped << Named(button, text, need, room);
}

// A tool button's caption, when it shows one, within the button less its
// frame, the icon beside the text and the arrow of a menu drawn inside it.
void CheckToolButton(const QToolButton *button, QStringList &clipped) {
    const QString text = button->text();
    const Qt::ToolButtonStyle look = button->toolButtonStyle();
    const bool hasIcon = !button->icon().isNull();
    if (text.isEmpty() || button->arrowType() != Qt::NoArrow || (hasIcon && look == Qt::ToolButtonIconOnly)) return;
    QStyleOptionToolButton opt;
    opt.initFrom(button);
    opt.text = text;
    opt.icon = button->icon();
    opt.iconSize = button->iconSize();
    opt.toolButtonStyle = look;
    opt.subControls = QStyle::SC_ToolButton;
    int extra = hasIcon && look == Qt::ToolButtonTextBesideIcon ? opt.iconSize.width() + 4 : 0;
    if (button->menu()) {
        opt.features |= QStyleOptionToolButton::HasMenu;
        if (button->popupMode() == QToolButton::MenuButtonPopup) {
            opt.features |= QStyleOptionToolButton::MenuButtonPopup;
            opt.subControls |= QStyle::SC_ToolButtonMenu;
        } else {
            // The arrow stands in the button's corner and the text in its
            // middle: the text keeps clear of the arrow's width on each side.
            extra += 2 * button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, button);
        }
    }
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, button);
    const int need = button->fontMetrics().size(Qt::TextShowMnemonic, text).width() + extra;
    const int room =
        button->style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButton, button).width() - 2 * frame;
    if (need > room) clipped << Named(button, text, need, room);
}

// Each item of a drop-down list, as the closed box shows it when chosen.
void CheckCombo(const QComboBox *combo, QStringList &clipped) {
    if (combo->isEditable()) return;
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.frame = combo->hasFrame();
    opt.editable = false;
    // The style draws the text one pixel in from each side of its field.
    const int room =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo).width() - 2;
    for (int i = 0; i < combo->count(); ++i) {
        const int icon = combo->itemIcon(i).isNull() ? 0 : combo->iconSize().width() + 4;
        const int need = combo->fontMetrics().horizontalAdvance(combo->itemText(i)) + icon;
        if (need > room) clipped << Named(combo, combo->itemText(i), need, room);
    }
}

}   // namespace
QStringList ClippedTexts(const QWidget &window) {
    QStringList clipped;
    for (const QWidget *w : window.findChildren<QWidget *>()) {
        if (!w->isVisibleTo(&window)) continue;
        if (auto *label = qobject_cast<const QLabel *>(w)) CheckLabel(label, clipped);
        else if (auto *tool = qobject_cast<const QToolButton *>(w)) CheckToolButton(tool, clipped);
        else if (auto *button = qobject_cast<const QAbstractButton *>(w)) CheckButton(button, clipped);
        else if (auto *combo = qobject_cast<const QComboBox *>(w)) CheckCombo(combo, clipped);
    }
    return clipped;
}
