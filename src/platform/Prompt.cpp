#include "platform/Prompt.h"
#include "platform/ScriptedPrompt.h"

namespace {
std::shared_ptr<IPrompt> &current() {
    static std::shared_ptr<IPrompt> p;
    return p;
}
}   // namespace

IPrompt &Prompt() {
    auto &p = current();
    // Nothing installed: a scripted service, so that code run without a user
    // interface (tests, tools) never blocks on a box.
    if (!p) p = std::make_shared<ScriptedPrompt>();
    return *p;
}

std::shared_ptr<IPrompt> SetPrompt(std::shared_ptr<IPrompt> prompt) {
    std::shared_ptr<IPrompt> old = std::move(current());
    current() = std::move(prompt);
    return old;
}

void ShowMessage(const QString &text) { Prompt().Message(text, QString(), MsgIcon::None, MsgButtons::Ok); }

void ShowError(const QString &text) { Prompt().Message(text, QString(), MsgIcon::Error, MsgButtons::Ok); }

MsgResult AskYesNo(const QString &text, const QString &caption) {
    return Prompt().Message(text, caption, MsgIcon::Question, MsgButtons::YesNo);
}

MsgResult AskYesCancel(const QString &text, const QString &caption) {
    return Prompt().Message(text, caption, MsgIcon::Question, MsgButtons::YesCancel);
}

MsgResult AskYesNoCancel(const QString &text, const QString &caption) {
    return Prompt().Message(text, caption, MsgIcon::Question, MsgButtons::YesNoCancel);
}

bool AskOverwrite(const QString &path) {
    return AskYesNo(QStringLiteral("Перезаписать существующий файл ") + path + u'?') == MsgResult::Yes;
}

QString WithReason(const QString &text, const QString &reason) {
    return reason.isEmpty() ? text : text + u'\n' + reason;
}
