/*
 * Searches members into found_, shows them in a grid and lets the selected one give the check a
 * discount or spend points on it. The grid row is the index into found_, and selected() is the one
 * place that turns it into a member for both tabs. Opening the points tab asks MemberPoints for a
 * fresh offer, which fills the labels and decides whether use_ is enabled. The rules for discounts
 * and points lie in MemberPoints; the dialog passes it the check and closes only when it reports
 * success.
 */
#include "TFPuanInd.h"

#include "check/tfdm.h"
#include "db/gateway.h"
#include "devices/cardmask.h"
#include "screenhelpers.h"
#include "touchstyle.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zadu {

namespace {

// An invalid date, such as a missing birthday, gives an empty cell.
QString dateText(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// Turkish format with two decimals: 1234.5 becomes "1.234,50".
QString amount(double v)
{
    return QLocale(QLocale::Turkish).toString(v, 'f', 2);
}

} // namespace

TFPuanInd::TFPuanInd(MemberPoints &members, TFDM &dm, Rights &rights, QWidget *parent)
    : QDialog(parent)
    , members_(members)
    , dm_(dm)
    , rights_(rights)
{
    setObjectName(QStringLiteral("TFPuanInd"));
    setWindowTitle(QStringLiteral("Üye Puan ve İndirim"));
    auto *v = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    v->addWidget(tabs_, 1);

    // ---- "Arama Sonuçları" ----
    auto *searchPage = new QWidget(tabs_);
    auto *sv = new QVBoxLayout(searchPage);
    auto *top = new QHBoxLayout;
    search_ = new QLineEdit(searchPage);
    search_->setObjectName(QStringLiteral("search"));
    search_->setEchoMode(QLineEdit::Password); // card numbers are not shown
    search_->setMinimumHeight(kTouchCompact);
    setTouchFont(search_, 16);
    // Enter on an empty field does nothing, while "Ara" searches even with empty text.
    connect(search_, &QLineEdit::returnPressed, this, [this] {
        if (!search_->text().isEmpty())
            search();
    });
    top->addWidget(search_, 1);
    QPushButton *find = makeTouchButton(QStringLiteral("Ara"), searchPage, 100, kTouchCompact, 14);
    connect(find, &QPushButton::clicked, this, &TFPuanInd::search);
    top->addWidget(find);
    auto *kindBox = new QGroupBox(QStringLiteral("Kart Türü"), searchPage);
    auto *kh = new QHBoxLayout(kindBox);
    const char *kindNames[] = {"Rezervasyon Yapan", "Fitness", "Hepsi"};
    auto *group = new QButtonGroup(this);
    // The order matters: setKind() takes the same indexes, and search() maps 0 to Bookers, 1 to
    // Fitness and the rest to All.
    for (int i = 0; i < 3; ++i) {
        kinds_[i] = new QRadioButton(QString::fromUtf8(kindNames[i]), kindBox);
        group->addButton(kinds_[i], i);
        kh->addWidget(kinds_[i]);
    }
    kinds_[2]->setChecked(true);
    top->addWidget(kindBox);
    sv->addLayout(top);

    keyboard_ = new QWidget(searchPage);
    keyboard_->setObjectName(QStringLiteral("keyboard"));
    auto *pad = new QGridLayout(keyboard_);
    pad->setSpacing(3);
    QStringList keys;
    for (char c = '0'; c <= '9'; ++c)
        keys << QString(QLatin1Char(c));
    for (char c = 'A'; c <= 'Z'; ++c)
        keys << QString(QLatin1Char(c));
    keys << QStringLiteral("Ç") << QStringLiteral("Ğ") << QStringLiteral("İ") << QStringLiteral("Ö")
         << QStringLiteral("Ş") << QStringLiteral("Ü") << QStringLiteral("SİL");
    // 10 digits, 26 Latin letters, 6 Turkish letters and "SİL" make 43 keys. At 14 to a row, "SİL"
    // has index 42 and stands alone in row 3, column 0.
    for (int i = 0; i < keys.size(); ++i) {
        QPushButton *b = makeTouchButton(keys[i], keyboard_, 40, kTouchCompact, 13);
        // Without this a tap would move the focus to the key, and the handler below could no
        // longer tell which field is being edited.
        b->setFocusPolicy(Qt::NoFocus);
        // The key text is captured by value because keys is gone once the constructor returns.
        connect(b, &QPushButton::clicked, this, [this, k = keys[i]] {
            auto *edit = qobject_cast<QLineEdit *>(focusWidget());
            if (!edit)
                edit = tabs_->currentIndex() == 0 ? search_ : points_;
            if (k == QLatin1String("SİL"))
                edit->clear();
            else
                edit->setText(edit->text() + k);
        });
        pad->addWidget(b, i / 14, i % 14);
    }
    sv->addWidget(keyboard_);
    // The setting "0" does not remove the keyboard, it only limits its height to 60 pixels; a
    // missing setting counts as "1".
    if (dm_.db().ReadSetting(QStringLiteral("Gorunum"),
                             QStringLiteral("Puan Ind Ekranında Klavye Aktif"), QStringLiteral("1"))
        == QLatin1String("0"))
        keyboard_->setMaximumHeight(60);

    grid_ = new QTableWidget(0, 12, searchPage);
    grid_->setObjectName(QStringLiteral("members"));
    grid_->setHorizontalHeaderLabels(
        {QStringLiteral("Adı"), QStringLiteral("Soyadı"), QStringLiteral("D Tarihi"),
         QStringLiteral("Ünvanı"), QStringLiteral("Uyruk"), QStringLiteral("Kart Türü"),
         QStringLiteral("Kart No"), QStringLiteral("İnd Oran"), QStringLiteral("RezYapan"),
         QStringLiteral("Uye"), QStringLiteral("Üyelik Bitiş"),
         QStringLiteral("Diğ.Üyelik Bitiş")});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cells are copies of found_, so an edit in the grid would change nothing but the display.
    // Sorting must stay off as well, or a row would no longer match its index in found_.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    sv->addWidget(grid_, 1);
    tabs_->addTab(searchPage, QStringLiteral("Arama Sonuçları"));

    // ---- "Puan Kullanarak İndirim Yap" ----
    auto *pointsPage = new QWidget(tabs_);
    auto *pf = new QFormLayout(pointsPage);
    name_ = new QLabel(pointsPage);
    name_->setObjectName(QStringLiteral("memberName"));
    mid_ = new QLabel(pointsPage);
    balanceButton_
        = makeTouchButton(QStringLiteral("Birikmiş Puan "), pointsPage, 200, kTouchCompact, 13);
    balance_ = new QLabel(pointsPage);
    balance_->setObjectName(QStringLiteral("balance"));
    totalButton_
        = makeTouchButton(QStringLiteral("Adisyon Toplam"), pointsPage, 200, kTouchCompact, 13);
    total_ = new QLabel(pointsPage);
    points_ = new QLineEdit(pointsPage);
    points_->setObjectName(QStringLiteral("points"));
    points_->setValidator(new QIntValidator(0, 100000000, points_));
    points_->setMinimumHeight(kTouchCompact);
    setTouchFont(points_, 18);
    for (QLabel *l : {name_, balance_, total_, mid_})
        setTouchFont(l, 15);
    pf->addRow(QStringLiteral("Adı Soyadı / Doğum Tarihi"), name_);
    pf->addRow(QStringLiteral("MID"), mid_);
    pf->addRow(balanceButton_, balance_);
    pf->addRow(totalButton_, total_);
    pf->addRow(QStringLiteral("Bu Çekteki Kullanılabilecek Max Puan "), points_);
    use_ = makeTouchButton(QStringLiteral("Puanı Kullan ve İndirimi Çeke Aktar"), pointsPage, 360,
                           kTouchDialog, 14);
    // Stays disabled until enterPointsTab() has an offer above zero.
    use_->setEnabled(false);
    pf->addRow(use_);
    tabs_->addTab(pointsPage, QStringLiteral("Puan Kullanarak İndirim Yap"));
    connect(use_, &QPushButton::clicked, this, &TFPuanInd::usePoints);
    // Enter in the field does not go through the button, which is why usePoints() checks for
    // itself that use_ is enabled.
    connect(points_, &QLineEdit::returnPressed, this, &TFPuanInd::usePoints);
    for (QPushButton *b : {balanceButton_, totalButton_})
        connect(b, &QPushButton::clicked, this, [this] {
            // Both buttons open the same list. Without a selected member, the operation right or a
            // callback set by the owner, the click has no effect.
            const Member *m = selected();
            if (!m || !rights_.hasOperationRight(QStringLiteral("PUAN LISTESI")))
                return;
            if (openPointsList)
                openPointsList(*m);
        });
    // Runs on each switch to the points tab, so the offer follows the member selected now and the
    // present state of the check.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1)
            enterPointsTab();
    });

    auto *buttons = new QHBoxLayout;
    QPushButton *apply
        = makeTouchButton(QStringLiteral("Seç ve  uygula"), this, 200, kTouchDialog, 14);
    QPushButton *close = makeTouchButton(QStringLiteral("&Kapat"), this, 140, kTouchDialog, 14);
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(close);
    v->addLayout(buttons);
    connect(apply, &QPushButton::clicked, this, &TFPuanInd::selectAndApply);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    tabs_->setCurrentIndex(0);
    search_->setFocus();
    resize(980, 700);
}

QPushButton *TFPuanInd::button(const QString &caption) const
{
    return buttonByCaption(this, caption);
}

void TFPuanInd::setKind(int index)
{
    if (index >= 0 && index < 3)
        kinds_[index]->setChecked(true);
}

// The pointer leads into found_ and holds only until the next search() replaces that list, so it
// must not be kept. It is null when no row is current, as after a search without hits.
const Member *TFPuanInd::selected() const
{
    const int r = grid_->currentRow();
    return r >= 0 && r < found_.size() ? &found_[r] : nullptr;
}

void TFPuanInd::search()
{
    const MemberPoints::Kind kind = kinds_[0]->isChecked() ? MemberPoints::Kind::Bookers
        : kinds_[1]->isChecked()                           ? MemberPoints::Kind::Fitness
                                                           : MemberPoints::Kind::All;
    // Replaces the list before the grid is refilled; pointers from an earlier selected() end here.
    found_ = members_.search(search_->text(), kind);
    grid_->setRowCount(int(found_.size()));
    const QLocale tr(QLocale::Turkish);
    for (int i = 0; i < found_.size(); ++i) {
        const Member &m = found_[i];
        const QStringList cells = {m.ad,
                                   m.soyad,
                                   dateText(m.dogumTarihi),
                                   m.unvani,
                                   m.uyruk,
                                   m.kartTuru,
                                   maskedCardNumber(m.kartNo),
                                   tr.toString(m.indOran),
                                   m.rezYapan ? QStringLiteral("Evet") : QString(),
                                   m.fitness ? QStringLiteral("Evet") : QString(),
                                   dateText(m.uyelikBitis),
                                   dateText(m.digerUyelikBitis)};
        for (int c = 0; c < cells.size(); ++c)
            grid_->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    // The first hit is selected at once, so with a single match "Seç ve  uygula" works without a
    // tap on the grid.
    if (!found_.isEmpty())
        grid_->setCurrentCell(0, 0);
    tabs_->setCurrentIndex(0);
}

// The button stands below the tabs and works from either one, with the member selected in the
// search grid. When the discount is refused the dialog stays open for another choice.
void TFPuanInd::selectAndApply()
{
    const Member *m = selected();
    if (!m)
        return;
    if (members_.applyMemberDiscount(dm_, *m))
        accept();
}

void TFPuanInd::enterPointsTab()
{
    const Member *m = selected();
    // Disabled first, so that leaving early without a member cannot keep the button enabled from
    // an earlier offer.
    use_->setEnabled(false);
    if (!m) {
        name_->clear();
        balance_->clear();
        points_->clear();
        return;
    }
    // Must come before the total is read: the call gets the check itself and clears its line
    // discounts, so TOPLAM taken earlier could still include them.
    const MemberPoints::PointsOffer o = members_.offerPoints(dm_, *m);
    name_->setText(m->ad + QLatin1Char(' ') + m->soyad + QStringLiteral("  ")
                   + dateText(m->dogumTarihi));
    mid_->setText(QString::number(m->mid));
    balance_->setText(amount(o.balance));
    total_->setText(amount(dm_.header().num(QStringLiteral("TOPLAM"))));
    // The cast drops the fraction and does not round up: an offer of 125.75 shows 125, so the
    // suggested number stays within the maximum.
    points_->setText(QString::number(qint64(o.maxPoints)));
    use_->setEnabled(o.maxPoints > 0);
}

void TFPuanInd::usePoints()
{
    const Member *m = selected();
    if (!m || !use_->isEnabled())
        return;
    // The text goes over as typed, since the user may lower the suggested points; MemberPoints
    // decides whether it is accepted, and false leaves the dialog open.
    if (members_.usePoints(dm_, *m, points_->text()))
        accept();
}

} // namespace zadu
