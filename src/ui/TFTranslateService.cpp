/*
 * Sends one text to the outside translation service and shows the question and the answer side by
 * side. translate() fills the boxes for its caller, shows the window and runs translateNow(), then
 * reads the answer back out of the target box. The button runs the same translateNow() on whatever
 * the boxes hold at that moment, so the widgets themselves carry the state between the two
 * methods.
 */
#include "TFTranslateService.h"

#include "db/gateway.h"
#include "login/machinetranslator.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zadu {

TFTranslateService::TFTranslateService(Gateway &g, MachineTranslator &m, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , g_(g)
    , m_(m)
{
    setObjectName(QStringLiteral("TFTranslateService"));
    setWindowTitle(QStringLiteral("Translate by ") + m_.serviceName());
    // The window shows texts it translates; its own captions are the service's.
    setProperty("noTranslate", true);
    sourceLang_ = new QLineEdit(QStringLiteral("tr"));
    sourceLang_->setObjectName(QStringLiteral("sourceLanguage"));
    sourceLang_->setMaxLength(5);
    targetLang_ = new QLineEdit;
    targetLang_->setObjectName(QStringLiteral("targetLanguage"));
    // The limit holds for setText() too: a longer language handed to translate() is cut to five
    // characters.
    targetLang_->setMaxLength(5);
    source_ = new QPlainTextEdit;
    source_->setObjectName(QStringLiteral("sourceText"));
    target_ = new QPlainTextEdit;
    target_->setObjectName(QStringLiteral("targetText"));
    go_ = new QPushButton(QStringLiteral("Translate ->"));
    go_->setObjectName(QStringLiteral("translate"));
    connect(go_, &QPushButton::clicked, this, &TFTranslateService::translateNow);
    auto *lay = new QGridLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("From")), 0, 0);
    lay->addWidget(sourceLang_, 0, 1);
    lay->addWidget(new QLabel(QStringLiteral("To")), 0, 3);
    lay->addWidget(targetLang_, 0, 4);
    lay->addWidget(source_, 1, 0, 1, 2);
    lay->addWidget(go_, 1, 2, Qt::AlignCenter);
    lay->addWidget(target_, 1, 3, 1, 2);
    resize(640, 260);
}

QString TFTranslateService::translate(const QString &text, const QString &language)
{
    sourceLang_->setText(QStringLiteral("tr"));
    targetLang_->setText(language.trimmed().toLower());
    source_->setPlainText(MachineTranslator::requestText(text));
    // Emptied first, because translateNow() stops without touching the target when a language is
    // blank; translate() then returns an empty text and not the answer to an earlier one.
    target_->clear();
    show();
    raise();
    translateNow();
    return target_->toPlainText();
}

void TFTranslateService::translateNow()
{
    if (sourceLang_->text().trimmed().isEmpty()) {
        g_.ui().ShowInfo(QStringLiteral("Hangi Dilden Çevirileceğini Seçiniz!"));
        return;
    }
    if (targetLang_->text().trimmed().isEmpty()) {
        g_.ui().ShowInfo(QStringLiteral("Hangi Dile Çevirileceğini Seçiniz!"));
        return;
    }
    const QString text = source_->toPlainText();
    // Off until the request has returned, so that the button cannot start a second one in the
    // meantime.
    go_->setEnabled(false);
    const QString answer
        = m_.request(text, sourceLang_->text().trimmed(), targetLang_->text().trimmed());
    go_->setEnabled(true);
    target_->setPlainText(answer.isEmpty() ? text : answer);
}

} // namespace zadu
