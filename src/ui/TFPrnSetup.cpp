/*
 * Builds a form of combo boxes from one table of setting keys, defaults and choices, and writes
 * the chosen texts back as terminal settings. The constructor loads each value and keeps the box
 * beside its key in boxes_; save() walks that same list, so a row added to the table is loaded and
 * stored with no further code. The output type takes another path: it is read from and put back
 * into the shared Printing state.
 */
#include "TFPrnSetup.h"

#include "db/gateway.h"
#include "printing/printers.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zadu {

namespace {
const QString kPrinter = QStringLiteral("Printer");

// The upper end is included when the steps reach it: range(45, 85, 5) gives "45", "50" and so on
// up to "85". The step must be positive or the loop does not end.
QStringList range(int from, int to, int step)
{
    QStringList l;
    for (int i = from; i <= to; i += step)
        l << QString::number(i);
    return l;
}
} // namespace

TFPrnSetup::TFPrnSetup(Gateway &g, Printing &printing, QWidget *parent)
    : QDialog(parent)
    , g_(g)
    , printing_(printing)
{
    setObjectName(QStringLiteral("TFPrnSetup"));
    setWindowTitle(QStringLiteral("Ekran ve Yazici Ayarlari"));
    auto *v = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    const QStringList families = QFontDatabase::families();
    const struct
    {
        const char *key;
        const char *def;
        QStringList choices;
        bool editable;
    } rows[] = {
        {"Windows Çıktısında Satır Sayısı", "75", range(45, 85, 5), false},
        {"Windows Çıktısındaki Font Büyüklüğü", "9", range(6, 16, 1), true},
        {"Windows Çıktısındaki Font Adı", "Courier New", families, true},
        {"Ekran Çıktı Font Adı", "Courier", families, true},
        {"Ekran Çıktı Font Büyüklüğü", "9", {"7", "8", "9", "10", "11", "12", "14", "16"}, false},
        {"DOS Çıktı Satır Sayısı", "55", {"45", "47", "50", "52", "55", "57", "60"}, false},
        {"DOS Çıktı Koyu Yazı Komutu", "027014", {"027014", "027069"}, true},
        {"DOS Çıktı Dar Yazı Modu", "027015", {"027015", "015"}, true},
    };
    for (const auto &r : rows) {
        // This text is both the form label and the setting key, so rewording a label would also
        // switch to another stored setting.
        const QString key = QString::fromUtf8(r.key);
        auto *c = new QComboBox(this);
        c->setEditable(r.editable);
        c->addItem(QString());
        c->addItems(r.choices);
        const QString cur = g_.ReadTerminalSetting(kPrinter, key, QString::fromUtf8(r.def));
        // A box that is not editable can only select an item it has, so a stored value outside the
        // choices, say 72 lines, is added before it is made current.
        if (c->findText(cur) < 0)
            c->addItem(cur);
        c->setCurrentText(cur);
        c->setMinimumWidth(220);
        form->addRow(key, c);
        boxes_ << qMakePair(key, c);
    }
    v->addLayout(form);

    auto *group = new QGroupBox(QStringLiteral("Standart Çikti Türü"), this);
    auto *gl = new QHBoxLayout(group);
    outputType_ = new QButtonGroup(this);
    const char *types[] = {"Ekran I", "Ekran II", "Excel", "Dosya"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QRadioButton(QString::fromUtf8(types[i]), group);
        outputType_->addButton(b, i);
        gl->addWidget(b);
    }
    // An id outside 0 to 3 has no button; nothing is checked then, and save() leaves the state
    // alone.
    if (QAbstractButton *b = outputType_->button(printing_.state().outputType))
        b->setChecked(true);
    v->addWidget(group);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("Kaydet"), this);
    auto *cancel = new QPushButton(QStringLiteral("&Vazgeç"), this);
    ok->setMinimumHeight(40);
    cancel->setMinimumHeight(40);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        save();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QComboBox *TFPrnSetup::box(const QString &key) const
{
    for (const auto &p : boxes_)
        if (p.first == key)
            return p.second;
    return nullptr;
}

void TFPrnSetup::save()
{
    for (const auto &p : boxes_) {
        const QString v = p.second->currentText().trimmed();
        // A blank box is skipped, so picking the empty first item keeps the stored value and does
        // not erase it.
        if (!v.isEmpty())
            g_.WriteTerminalSetting(kPrinter, p.first, v);
    }
    if (outputType_->checkedId() >= 0)
        printing_.state().outputType = outputType_->checkedId();
    emit saved();
}

} // namespace zadu
