/*
 * Edits one account card, starting from a blank one supplied by MemberCards. card_data_ holds the
 * record behind the form: show copies a card into it and into the fields, and save writes the
 * fields back before handing it to cards_. When a name or e-mail has been entered, the cards are
 * searched for another with the same value, and the user may switch the form to that one. An
 * attached card reader fills in the card number.
 */
#include "TFYenikart.h"

#include "db/ui.h"
#include "devices/cardreader.h"
#include "touchstyle.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

TFYenikart::TFYenikart(MemberCards &cards, Ui &ui, QWidget *parent)
    : QDialog(parent)
    , cards_(cards)
    , ui_(ui)
{
    setObjectName(QStringLiteral("TFYenikart"));
    setWindowTitle(QStringLiteral("Yeni Cari Kartı"));
    auto *v = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // The object name is the only thing that tells these fields apart from outside; size and font
    // are shared for touch use.
    const auto field = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumHeight(kTouchCompact);
        setTouchFont(e, 14);
        return e;
    };
    name_ = field("AdiSoyadi");
    name_->setMaxLength(100);
    mobile_ = field("CepTel");
    email_ = field("EMail");
    card_ = field("KartNo");
    card_->setEchoMode(QLineEdit::PasswordEchoOnEdit); // shown while typed only
    address_ = field("Adres");
    city_ = field("Sehir");
    rate_ = field("IndOran");
    limit_ = field("Limit");
    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("KartTuru"));
    kind_->addItems({QStringLiteral("IKRAM"), QStringLiteral("ODENMEZ"), QStringLiteral("PERSONEL"),
                     QStringLiteral("SATIS"), QStringLiteral("UYE")});
    kind_->setMinimumHeight(kTouchCompact);
    form->addRow(QStringLiteral("Adı Soyadı"), name_);
    form->addRow(QStringLiteral("Cep Tel"), mobile_);
    form->addRow(QStringLiteral("EMail"), email_);
    form->addRow(QStringLiteral("Kart No"), card_);
    form->addRow(QStringLiteral("Adres"), address_);
    form->addRow(QStringLiteral("Şehir"), city_);
    form->addRow(QStringLiteral("İnd %"), rate_);
    auto *limitRow = new QHBoxLayout;
    limitRow->addWidget(limit_, 1);
    limitRow->addWidget(kind_);
    form->addRow(QStringLiteral("Limit / Kart Türü"), limitRow);
    v->addLayout(form);
    auto *buttons = new QHBoxLayout;
    QPushButton *saveButton
        = makeTouchButton(QStringLiteral("&Kaydet"), this, 140, kTouchDialog, 14);
    QPushButton *cancel = makeTouchButton(QStringLiteral("&Vazgeç"), this, 140, kTouchDialog, 14);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    // The dialog closes only if the card was stored; otherwise it stays open with the entries.
    connect(saveButton, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // editingFinished comes on Enter or when the field loses focus, so the search runs once per
    // entry and not on each key.
    connect(name_, &QLineEdit::editingFinished, this, &TFYenikart::nameEntered);
    connect(email_, &QLineEdit::editingFinished, this, &TFYenikart::emailEntered);
    show(cards_.newCard());
    resize(640, 560);
}

// The reader is a child of the dialog and is deleted by the base class afterwards, so it still
// exists here and can be closed first.
TFYenikart::~TFYenikart()
{
    if (reader_)
        reader_->close();
}

// Takes ownership of the reader by making it a child of the dialog. Null is accepted and means
// working without one. A number read goes into the card field whichever field has the focus, and
// is stored only by save.
void TFYenikart::setCardReader(CardReader *reader)
{
    reader_ = reader;
    if (!reader)
        return;
    reader->setParent(this);
    connect(reader, &CardReader::cardRead, this,
            [this](const QString &number) { card_->setText(number); });
}

// Fills the form; it does not open the window. The whole card is kept, so its cariId and any
// values without a field are still there when save runs.
void TFYenikart::show(const AccountCard &c)
{
    card_data_ = c;
    const QLocale tr(QLocale::Turkish);
    name_->setText(c.unvani);
    mobile_->setText(c.cepTel);
    email_->setText(c.email);
    card_->setText(c.kartNo);
    address_->setText(c.adres);
    city_->setText(c.sehir);
    // A rate of 0 shows as an empty field, and save reads an empty field as 0 again. Others use
    // the Turkish decimal comma: 12.5 shows as "12,5".
    rate_->setText(c.indOran != 0 ? tr.toString(c.indOran) : QString());
    limit_->setText(c.kLimiti != 0 ? tr.toString(c.kLimiti) : QString());
    // findText gives -1 for a kind not in the list; the lower bound of 0 then selects the first
    // row, IKRAM.
    kind_->setCurrentIndex(std::max(0, int(kind_->findText(c.kartTuru))));
}

// A result of 0 means no other card. If the user agrees, the found card replaces everything
// entered so far, and a later save applies to that card. If not, entry goes on with the same name.
void TFYenikart::nameEntered()
{
    const qint64 other = cards_.cardWithName(name_->text(), card_data_.cariId);
    if (other != 0
        && ui_.AskConfirm(
            QStringLiteral("Ayni İsimli Bir Kart Daha Önce Açılmış Görmek İster misiniz ?")))
        show(cards_.load(other));
}

// Works like nameEntered, with the e-mail as the search value.
void TFYenikart::emailEntered()
{
    const qint64 other = cards_.cardWithEmail(email_->text(), card_data_.cariId);
    if (other != 0
        && ui_.AskConfirm(
            QStringLiteral("Ayni EMaile Bir Kart Daha Önce Açılmış Görmek İster misiniz ?")))
        show(cards_.load(other));
}

// Updates card_data_ in place, so values that have no field keep what show put there. The result
// is that of cards_.save and decides whether the dialog closes.
bool TFYenikart::save()
{
    const QLocale tr(QLocale::Turkish);
    card_data_.unvani = name_->text().trimmed();
    card_data_.cepTel = mobile_->text().trimmed();
    card_data_.email = email_->text().trimmed();
    card_data_.kartNo = card_->text().trimmed();
    card_data_.adres = address_->text().trimmed();
    card_data_.sehir = city_->text().trimmed();
    // Must use the same locale as show, or "12,5" would not be read as 12.5. Text that is not a
    // number gives 0.
    card_data_.indOran = tr.toDouble(rate_->text().trimmed());
    card_data_.kLimiti = tr.toDouble(limit_->text().trimmed());
    card_data_.kartTuru = kind_->currentText();
    return cards_.save(card_data_);
}

} // namespace zadu
