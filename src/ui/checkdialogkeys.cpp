/*
 * Supplies number formatting, large captions and fields, and on-screen keys for the check's
 * dialogs. Both pads return a finished widget with its keys connected, which the caller only has
 * to place. The digit pad writes into a given field, while the letter keyboard leaves the effect
 * of a key to a callback.
 */
#include "checkdialogkeys.h"

#include "touchwidgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zadu {
QString numberText(double v, QChar sep)
{
    // Twelve significant digits without trailing zeros: 12.50 with a comma gives "12,5", and 3.0
    // gives "3". From 1e12 on the text turns to exponent form.
    return QString::number(v, 'g', 12).replace(QLatin1Char('.'), sep);
}

QLabel *titleLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    setTouchFont(l, 18, true);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

QLineEdit *bigEdit(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    setTouchFont(e, 20, true);
    e->setMinimumHeight(kTouchLarge);
    return e;
}

QWidget *makeDigitPad(QWidget *parent, QLineEdit *edit, QChar sep)
{
    auto *w = new QWidget(parent);
    auto *g = new QGridLayout(w);
    const QStringList keys
        = {"7", "8", "9", "4", "5", "6", "1", "2", "3", QString(sep), "0", QStringLiteral("Sil")};
    for (int i = 0; i < keys.size(); ++i) {
        QPushButton *b = makeTouchButton(keys[i], w);
        b->setObjectName(QStringLiteral("key_") + keys[i]);
        const QString k = keys[i];
        // edit is held as a plain pointer, so the field must live as long as the pad.
        QObject::connect(b, &QPushButton::clicked, w, [edit, k] {
            if (k == QLatin1String("Sil"))
                edit->clear();
            else
                edit->setText(edit->text() + k);
        });
        g->addWidget(b, i / 3, i % 3);
    }
    return w;
}

QWidget *makeLetterKeyboard(QWidget *parent, bool withDigits,
                            const std::function<void(const QString &)> &onKey)
{
    auto *w = new QWidget(parent);
    auto *g = new QGridLayout(w);
    g->setSpacing(3);
    QStringList rows;
    if (withDigits)
        rows << QStringLiteral("1234567890");
    rows << QStringLiteral("QWERTYUIOPĞÜ") << QStringLiteral("ASDFGHJKLŞİ")
         << QStringLiteral("ZXCVBNMÖÇ.");
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QString k = rows[r].mid(c, 1);
            QPushButton *b = makeTouchButton(k, w, kTouchCompact);
            b->setMinimumHeight(48);
            b->setObjectName(QStringLiteral("key_") + k);
            // Each key keeps its own copy of onKey; whatever that function refers to must outlive
            // the keyboard.
            QObject::connect(b, &QPushButton::clicked, w, [onKey, k] { onKey(k); });
            g->addWidget(b, r, c);
        }
    }
    return w;
}

} // namespace zadu
