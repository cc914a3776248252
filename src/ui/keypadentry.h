#pragma once

// Entry through an on-screen keypad into the fields of a payment screen. A key writes
// into the field that last had the focus: the first key after the field got the focus
// or after the screen filled it replaces the text, the following keys append, "Sil"
// empties it. Nothing is read per key: the screen reads a field when it is left or
// when an action confirms it (takePending), and only then shows it formatted.

#include <QLineEdit>
#include <QObject>
#include <QPointer>

namespace zadu {

class KeypadEntry : public QObject
{
    Q_OBJECT
public:
    explicit KeypadEntry(QObject *parent = nullptr);

    // Follows the focus of e and notices typing into it.
    void watch(QLineEdit *e);
    // The field the keys write into (the last one focused, or the one set here).
    QLineEdit *target() const { return target_; }
    void setTarget(QLineEdit *e);
    // A keypad key: a digit, ",", a letter, "/" or "Sil".
    void press(const QString &key);
    // The screen wrote the fields' texts: the next key replaces the target's text.
    void filled() { fresh_ = true; }
    // The field typed into since it was last read, or null.
    QLineEdit *pending() const { return pending_; }
    // pending(), and forgets it: the caller reads the field now.
    QLineEdit *takePending();

signals:
    // A field with unread input lost the focus.
    void left(QLineEdit *field);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QPointer<QLineEdit> target_, pending_;
    bool fresh_ = true;
};

} // namespace zadu
