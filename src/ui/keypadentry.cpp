/*
 * Sends keypad keys to the watched line edit that last gained focus or was given to setTarget, and
 * signals when focus leaves an edited one. fresh_ means that the next key replaces the target's
 * text; pending_ holds the last edited field until takePending hands it over.
 */
#include "keypadentry.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace zadu {

KeypadEntry::KeypadEntry(QObject *parent)
    : QObject(parent)
{
}

void KeypadEntry::watch(QLineEdit *e)
{
    e->installEventFilter(this);
    connect(e, &QLineEdit::textEdited, this, [this, e] {
        pending_ = e;
        if (target_ == e)
            fresh_ = false;
    });
}

void KeypadEntry::setTarget(QLineEdit *e)
{
    target_ = e;
    fresh_ = true;
}

// With "12" in a fresh target, "3" gives "3" and then "4" gives "34". "Sil" empties the whole
// field.
void KeypadEntry::press(const QString &key)
{
    QLineEdit *e = target_;
    if (!e || !e->isEnabled() || e->isReadOnly())
        return;
    if (key == QLatin1String("Sil"))
        e->clear();
    else if (fresh_ || e->hasSelectedText())
        e->setText(key);
    else
        e->setText(e->text() + key);
    fresh_ = false;
    // Set by hand because setText and clear do not emit textEdited.
    pending_ = e;
    e->setFocus();
}

QLineEdit *KeypadEntry::takePending()
{
    QLineEdit *e = pending_;
    pending_ = nullptr;
    return e;
}

bool KeypadEntry::eventFilter(QObject *o, QEvent *e)
{
    auto *edit = qobject_cast<QLineEdit *>(o);
    if (edit && e->type() == QEvent::FocusIn) {
        // Focus returning to the same target must not make it fresh again, or each keypad key
        // would replace the one before.
        if (target_ != edit)
            setTarget(edit);
    } else if (edit && e->type() == QEvent::KeyPress && edit == target_ && fresh_) {
        // The first character typed on the keyboard replaces the text as the first
        // keypad key does.
        const QString typed = static_cast<QKeyEvent *>(e)->text();
        // Arrow keys carry no text and Backspace no printable character, so they leave the old
        // text open to editing.
        if (!typed.isEmpty() && typed.at(0).isPrint()) {
            edit->clear();
            fresh_ = false;
        }
    } else if (edit && e->type() == QEvent::FocusOut && pending_ == edit) {
        const Qt::FocusReason why = static_cast<QFocusEvent *>(e)->reason();
        // A message box or a menu taking the focus is not leaving the field.
        if (why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason)
            emit left(edit);
    }
    return QObject::eventFilter(o, e);
}

} // namespace zadu
