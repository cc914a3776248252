#pragma once

// The keypads and captions the check's dialogs share.

#include <QChar>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

namespace zadu {

// A number as the check's dialogs show it, with the locale's decimal separator.
QString numberText(double v, QChar sep);
// The large centred title at the top of a dialog.
QLabel *titleLabel(const QString &text, QWidget *parent);
// A large entry field.
QLineEdit *bigEdit(QWidget *parent);
// Digits, the locale's separator and "Sil" appending to / clearing edit.
QWidget *makeDigitPad(QWidget *parent, QLineEdit *edit, QChar sep);
// A keyboard of letter (and optionally digit) keys; each key calls onKey with its caption.
QWidget *makeLetterKeyboard(QWidget *parent, bool withDigits,
                            const std::function<void(const QString &)> &onKey);

} // namespace zadu
