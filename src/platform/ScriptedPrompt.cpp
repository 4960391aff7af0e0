#include "platform/ScriptedPrompt.h"

namespace {
MsgResult firstButton(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel: return MsgResult::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
    case MsgButtons::YesCancel:
    case MsgButtons::YesNoCancelAll: return MsgResult::Yes;
    case MsgButtons::RetryCancel: return MsgResult::Retry;
    case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
    }
    return MsgResult::Ok;
}

template <class T> bool take(std::deque<T> &queue, T &out) {
    if (queue.empty()) return false;
    out = std::move(queue.front());
    queue.pop_front();
    return true;
}
}   // namespace

QStringList ScriptedPrompt::Messages() const {
    QStringList out;
    for (const Asked &a : history_)
        if (a.kind == u"message") out << a.text;
    return out;
}

void ScriptedPrompt::Clear() {
    answers_.clear();
    files_.clear();
    folders_.clear();
    colors_.clear();
    inputs_.clear();
    history_.clear();
}

MsgResult ScriptedPrompt::Message(const QString &text, const QString &caption, MsgIcon icon, MsgButtons buttons) {
    history_.append({QStringLiteral("message"), text, caption, icon, buttons, {}, {}});
    MsgResult r;
    return take(answers_, r) ? r : firstButton(buttons);
}

MsgResult ScriptedPrompt::MessageAt(const QString &text, const QString &caption, MsgIcon icon, MsgButtons buttons,
                                    QPoint at) {
    const MsgResult r = Message(text, caption, icon, buttons);
    history_.last().at = at;
    return r;
}

MsgResult ScriptedPrompt::MessageWithDefault(const QString &text, const QString &caption, MsgIcon icon,
                                             MsgButtons buttons, MsgResult defaultButton) {
    const MsgResult r = Message(text, caption, icon, buttons);
    history_.last().defaultButton = defaultButton;
    return r;
}

QStringList ScriptedPrompt::OpenFiles(const FileDialogOptions &opts) {
    history_.append(
        {QStringLiteral("open"), opts.title, QString(), MsgIcon::None, MsgButtons::Ok, {}, {}, opts.filter});
    QStringList files;
    take(files_, files);
    if (!opts.multiSelect && files.size() > 1) files = files.mid(0, 1);
    return files;
}

QString ScriptedPrompt::SaveFile(const FileDialogOptions &opts) {
    history_.append(
        {QStringLiteral("save"), opts.title, QString(), MsgIcon::None, MsgButtons::Ok, {}, {}, opts.filter});
    QStringList files;
    take(files_, files);
    return files.isEmpty() ? QString() : files.first();
}

QString ScriptedPrompt::ChooseFolder(const QString &title, const QString &folder) {
    Q_UNUSED(folder);
    history_.append({QStringLiteral("folder"), title, QString(), MsgIcon::None, MsgButtons::Ok, {}, {}});
    QString chosen;
    take(folders_, chosen);
    return chosen;
}

bool ScriptedPrompt::ChooseColor(QColor &color) {
    history_.append({QStringLiteral("colour"), QString(), QString(), MsgIcon::None, MsgButtons::Ok, {}, {}});
    QColor c;
    if (!take(colors_, c) || !c.isValid()) return false;
    color = c;
    return true;
}

bool ScriptedPrompt::InputText(const QString &caption, const QString &label, QString &value) {
    history_.append({QStringLiteral("input"), label, caption, MsgIcon::None, MsgButtons::Ok, {}, {}});
    std::pair<QString, bool> answer;
    if (!take(inputs_, answer) || !answer.second) return false;
    value = answer.first;
    return true;
}
