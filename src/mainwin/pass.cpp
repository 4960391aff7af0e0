// The login form.
#include "mainwin/pass.h"
#include "utilities/IniLang.h"
#include "utilities/ui/LangApply.h"
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPassForm::TPassForm(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PassForm"));
    setWindowTitle(QStringLiteral("Secure access"));
    setModal(true);

    LoginEd = new QLineEdit(this);
    LoginEd->setObjectName(QStringLiteral("LoginEd"));
    PassEd = new QLineEdit(this);
    PassEd->setObjectName(QStringLiteral("PassEd"));
    PassEd->setEchoMode(QLineEdit::Password);
    // Every typed character shows as "*", whatever the style's own mask is.
    PassEd->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    Label1 = new QLabel(QStringLiteral("&Login:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(LoginEd);
    Label2 = new QLabel(QStringLiteral("&Password:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setBuddy(PassEd);

    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    ExitBtn->setObjectName(QStringLiteral("ExitBtn"));
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ExitBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *fields = new QFormLayout;
    fields->addRow(Label1, LoginEd);
    fields->addRow(Label2, PassEd);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(OkBtn, QDialogButtonBox::AcceptRole);
    buttons->addButton(ExitBtn, QDialogButtonBox::RejectRole);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    LoginEd->setMinimumWidth(200);
    setFixedSize(sizeHint());
}

void TPassForm::showEvent(QShowEvent *event) {
    if (LangIni) ApplyLanguage({this}, LangIni.get());
    QDialog::showEvent(event);
}
