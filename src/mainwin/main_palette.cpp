// The command palette: one page of flat buttons per command package in use,
// the same commands in the Commands menu, and their shortcuts, which win over
// the editor's own key bindings.
#include "mainwin/MyBtn.h"
#include "mainwin/MyEdit.h"
#include "mainwin/main.h"
#include "model/Packages.h"
#include "model/znclasses.h"
#include "platform/Prompt.h"
#include "utilities/IniLang.h"
#include "utilities/ui/PlainToolTip.h"
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabWidget>
#include <QToolBar>

namespace {
constexpr int kBtnWidth = 26;   // a picture button; a caption widens its button
constexpr int kBtnHeight = 25;
constexpr int kBtnGap = 1;
constexpr int kGlyphSize = 20;

const QString kLoadError = QStringLiteral("Ошибка при загрузке коллекции ");
// The property of a palette page and a Commands sub-menu that holds its
// package's name.
constexpr const char *kPackName = "kestovaPackage";

// A page of absolutely placed buttons: as large as its buttons need.
class PalettePage : public QWidget {
public:
    QSize sizeHint() const override { return minimumSize(); }
};

int KeyOf(const QKeySequence &shortcut) { return shortcut.isEmpty() ? 0 : shortcut[0].toCombined(); }

// The editor's own key bindings (key, alternate key) by command position, as
// a fresh editor has them.
const QList<QPair<int, int>> &DefaultEditorKeys() {
    static const QList<QPair<int, int>> keys = [] {
        QsciScintilla fresh;
        QList<QPair<int, int>> list;
        for (const QsciCommand *c : fresh.standardCommands()->commands()) list.append({c->key(), c->alternateKey()});
        return list;
    }();
    return keys;
}
}   // namespace

void TMainForm::BuildPalette() {
    MenuBand = addToolBar(tr("Commands"));
    MenuBand->setObjectName(QStringLiteral("MenuBand"));
    MenuPages = new QTabWidget;
    MenuPages->setObjectName(QStringLiteral("MenuPages"));
    MenuPages->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    MenuBand->addWidget(MenuPages);
}

void TMainForm::BuildCommandPalette() {
    if (AllCmd || MenuPages->count() > 0 || !CommandMPM->isEmpty()) ClearCommandPalette();
    AllCmd = new TAllCmd;
    if (AllCmd->LoadPackList() == 0) {
        ShowError(kLoadError + QStringLiteral("(all)"));
        return;
    }
    // Shortcuts of the main menu stay with it; a package shortcut that is
    // taken already is left out (two actions with one key would both be
    // disabled).
    QSet<int> taken;
    for (const QAction *action : findChildren<QAction *>())
        for (const QKeySequence &shortcut : action->shortcuts())
            if (const int key = KeyOf(shortcut)) taken.insert(key);

    for (int i = 0; i < AllCmd->PackFileNames.size(); ++i) {
        if (!AllCmd->IsPackInUse(i)) continue;
        const int first = AllCmd->Count();
        const int count = AllCmd->LoadPackage(AllCmd->GetPackFileName(i));
        if (count == 0) {
            ShowError(kLoadError);
            continue;
        }
        auto *page = new PalettePage;
        page->setProperty(kPackName, AllCmd->GetPackName(i));
        MenuPages->addTab(page, AllCmd->GetPackName(i));
        QMenu *sub = CommandMPM->addMenu(AllCmd->GetPackName(i));
        sub->setProperty(kPackName, AllCmd->GetPackName(i));
        int x = kBtnGap;
        for (int k = first; k < first + count; ++k) {
            const TMyCmd &cmd = *AllCmd->Command(k);
            QAction *item = nullptr;
            if (cmd.MenuEnabled) {
                if (cmd.IsSeparator()) sub->addSeparator();
                else item = sub->addAction(cmd.ShortName);
            }
            if (!cmd.TrueButton) continue;
            auto *btn = new TMyBtn(page);
            btn->setAutoRaise(true);
            btn->setFocusPolicy(Qt::NoFocus);
            btn->setToolTip(PlainToolTip(cmd.LongName));
            btn->CommandNumber = cmd.CommandNumber;
            if (!cmd.Glyph.isNull()) {
                btn->setIcon(QIcon(QPixmap::fromImage(cmd.Glyph)));
                btn->setIconSize(QSize(kGlyphSize, kGlyphSize));
            } else {
                btn->setText(cmd.Caption);
            }
            const int width = cmd.Glyph.isNull() ? std::max(kBtnWidth, btn->sizeHint().width()) : kBtnWidth;
            btn->setGeometry(x, 0, width, kBtnHeight);
            x += width + kBtnGap;
            connect(btn, &QToolButton::clicked, this, [this, btn] { RunCommand(btn); });
            if (!item) continue;
            const int key = KeyOf(cmd.HotKey);
            if (key && !taken.contains(key)) {
                item->setShortcut(cmd.HotKey);
                taken.insert(key);
                paletteKeys_.append(key);
            }
            item->setData(cmd.CommandNumber);
            connect(item, &QAction::triggered, this, [this, item] { RunCommand(item); });
        }
        page->setMinimumSize(x, kBtnHeight);
    }
    ShowPackageNames();
    for (int i = 0; i < EditorCount(); ++i) ApplyPaletteKeys(GetEditor(i));
}

void TMainForm::ShowPackageNames() {
    const auto shown = [](const QObject *o) {
        const QString name = o->property(kPackName).toString();
        return LangText(QStringLiteral("Packages"), name, name);
    };
    for (int i = 0; i < MenuPages->count(); ++i) MenuPages->setTabText(i, shown(MenuPages->widget(i)));
    for (QMenu *sub : CommandMPM->findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
        if (sub->property(kPackName).isValid()) sub->setTitle(shown(sub));
    MenuPages->adjustSize();
}

void TMainForm::ClearCommandPalette() {
    for (int i = MenuPages->count() - 1; i >= 0; --i) {
        QWidget *page = MenuPages->widget(i);
        MenuPages->removeTab(i);
        delete page;
    }
    for (QMenu *sub : CommandMPM->findChildren<QMenu *>(Qt::FindDirectChildrenOnly)) delete sub;
    CommandMPM->clear();
    delete AllCmd;
    AllCmd = nullptr;
    paletteKeys_.clear();
    for (int i = 0; i < EditorCount(); ++i) ApplyPaletteKeys(GetEditor(i));
}

void TMainForm::RunCommand(QObject *sender) {
    int number = -1;
    if (const auto *btn = qobject_cast<TMyBtn *>(sender)) number = btn->CommandNumber;
    else if (const auto *item = qobject_cast<QAction *>(sender))
        number = item->data().isValid() ? item->data().toInt() : -1;
    const TMyCmd *cmd = AllCmd ? AllCmd->CommandByNumber(number) : nullptr;
    if (!cmd) return;
    ConsoleEd->setPlainText(cmd->Marco);
    ExecuteConsole();
}

void TMainForm::ApplyPaletteKeys(TMyEdit *editor) const {
    if (!editor) return;
    const QList<QPair<int, int>> &defaults = DefaultEditorKeys();
    QList<QsciCommand *> &commands = editor->standardCommands()->commands();
    for (int i = 0; i < commands.size() && i < defaults.size(); ++i) {
        const int key = paletteKeys_.contains(defaults[i].first) ? 0 : defaults[i].first;
        const int alternate = paletteKeys_.contains(defaults[i].second) ? 0 : defaults[i].second;
        if (commands[i]->key() != key) commands[i]->setKey(key);
        if (commands[i]->alternateKey() != alternate) commands[i]->setAlternateKey(alternate);
    }
}
